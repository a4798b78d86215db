#pragma once

#include <memory>
#include <string>
#include <string_view>

struct z_stream_s;

// gzip packing of an answer made piece by piece: each piece packs into what can be sent so far,
// and the last call closes the file.
class GzipStream {
public:
    GzipStream();
    ~GzipStream();
    GzipStream(const GzipStream&) = delete;
    GzipStream& operator=(const GzipStream&) = delete;

    [[nodiscard]] std::string pack(std::string_view piece, bool last);

private:
    std::unique_ptr<z_stream_s> m_stream;
    bool m_open = false;
};
