#pragma once

#include <QByteArray>
#include <QByteArrayView>

// Playlists come in whatever their writer's editor saved: UTF-8 mostly, UTF-16 with or without a
// byte order mark, and in regional lists a single-byte code page (Windows-1251 for Cyrillic,
// Windows-1252 elsewhere) that nothing in the file names. A playlist read as the wrong one shows
// every name as U+FFFD, so the encoding is told from the bytes.
class PlaylistEncoding {
public:
    enum class Encoding { Utf8, Utf16LE, Utf16BE, Windows1251, Windows1252 };

    [[nodiscard]] static Encoding guess(QByteArrayView content);
    // The playlist as UTF-8 (a byte order mark of UTF-16 is dropped; UTF-8 is returned as it is).
    [[nodiscard]] static QByteArray toUtf8(QByteArray content);
};
