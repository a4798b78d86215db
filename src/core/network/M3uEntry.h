#pragma once

#include <QByteArrayView>
#include <QString>

// One stream of an M3U playlist as found by M3uParser::parseEntries. The texts are views into the
// parsed bytes (or into static texts such as "Uncategorized"), so an entry is only valid while
// the buffer it came from is alive and unchanged. Keeping views instead of strings lets a
// playlist of hundreds of thousands of entries be scanned without one allocation per entry;
// callers turn entries into records or strings in slices, as they store them.
struct M3uEntry {
    enum class StreamType : quint8 { Live, Movie, Series };

    QByteArrayView name;       // UTF-8, never empty
    QByteArrayView streamUrl;  // UTF-8, trimmed
    QByteArrayView logoUrl;    // UTF-8; meaningful only when hasLogo
    QByteArrayView groupTitle; // UTF-8; may be empty
    StreamType streamType = StreamType::Live;
    bool hasLogo = false;
    // The #EXTINF line went on over more lines (a value broken by a line break), so its texts
    // may hold line breaks.
    bool multiline = false;

    // The #EXTINF line and the directive lines after it, up to the address: what some
    // playlists say per channel beyond the fields above (guide id, request headers, time shift,
    // catch-up) is read from here when the entry becomes a record, so that scanning a playlist
    // stays as cheap as its six fields.
    QByteArrayView info;

    // "live", "movie" or "series", as stored in the catalogue.
    [[nodiscard]] static QString streamTypeText(StreamType type) {
        switch (type) {
        case StreamType::Movie:
            return QStringLiteral("movie");
        case StreamType::Series:
            return QStringLiteral("series");
        case StreamType::Live:
            break;
        }
        return QStringLiteral("live");
    }
};
