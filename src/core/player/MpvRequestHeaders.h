#pragma once

#include <mpv/client.h>

#include <QByteArrayList>
#include <QMap>
#include <QString>

#include <optional>

// The request header lines of the next open. Without headers of the caller's the request carries
// the player's own User-Agent alone. A name or value that could end the header line or the
// request early is dropped, never sent.
class MpvRequestHeaders {
public:
    MpvRequestHeaders() = delete;

    using Headers = QMap<QString, QString>;

    // "Name: value" lines, in name order.
    [[nodiscard]] static QByteArrayList linesFor(const std::optional<Headers>& headers);
    // Hands `lines` to the engine for every request of the next item (logged if refused).
    static void apply(mpv_handle* handle, const QByteArrayList& lines);
};
