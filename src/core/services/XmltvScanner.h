#pragma once

#include "core/services/EpgGuide.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>

// Reads an XMLTV guide into an EpgGuide in one forward scan over its UTF-8 bytes, without a
// document tree: channel display names first, then every programme with its channel, times,
// first usable title and first description. Tag and attribute names match in any letter case.
// A pure function of the text, safe to run on any thread; malformed input yields fewer
// programmes, never a crash.
class XmltvScanner {
public:
    // `threads` > 1 splits the programme scan between that many workers (at most 2 are used);
    // the result is identical to the sequential scan.
    [[nodiscard]] static EpgGuide scan(QByteArrayView utf8, int threads = 1);

    // Channel id (as written in the file) -> its first display name, trimmed and decoded.
    [[nodiscard]] static QHash<QByteArray, QString> channelNames(QByteArrayView utf8);

    // The five predefined entities decoded in one pass; other references stay as written.
    [[nodiscard]] static QByteArray unescape(QByteArrayView text);

    // The channel key used for guide ids, display names and the playlist's channel names and ids.
    [[nodiscard]] static QString normalizeName(const QString& text);
};
