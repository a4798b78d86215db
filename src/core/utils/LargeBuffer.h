#pragma once

#include <QByteArray>

#include <cstddef>
#include <optional>

class QIODevice;

// Buffers of tens or hundreds of megabytes (a guide, a catalogue answer, a parsed guide's texts)
// are backed by huge pages where the system offers them. Every first touch of a normal 4 KB page
// costs a fault, and on virtual machines that fault is dear: a first pass over a freshly read
// 240 MB guide took ten times as long as the second. With 2 MB pages the first pass costs what
// every later one does.
class LargeBuffer {
public:
    LargeBuffer() = delete;

    // Asks for huge pages over the whole 2 MB pages inside [data, data + size); pages already in
    // use keep what they have. Advice only: without transparent huge pages nothing changes.
    static void preferHugePages(void* data, std::size_t size);

    // `size` bytes, uninitialised, preferring huge pages.
    [[nodiscard]] static QByteArray allocate(qsizetype size);

    // The rest of an open device in one buffer that prefers huge pages; nullopt on a read error.
    [[nodiscard]] static std::optional<QByteArray> readAll(QIODevice& device);
};
