#pragma once

#include "core/services/EpgGuide.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>

// Reads an XMLTV guide into an EpgGuide in one forward scan over its UTF-8 bytes, without a
// document tree: channel display names first, then every programme with its channel, times,
// title and description (each in the interface's language when the guide has one; markup in a
// description reduced to its text; a title left unclosed read up to the next tag). Texts decode
// XML's and HTML's named references and the entities the guide declares itself. Tag and
// attribute names match in any letter case, attribute values may be in either kind of quotes,
// comments are skipped. A programme without a stop ends where the next one on its channel
// starts. A pure function of the text, safe to run on any thread; malformed input yields fewer
// programmes, never a crash.
class XmltvScanner {
public:
    // `threads` > 1 splits the programme scan between that many workers (at most 2 are used);
    // the result is identical to the sequential scan. `language` ("en") picks among several
    // titles by their `lang`; empty takes the first.
    [[nodiscard]] static EpgGuide scan(QByteArrayView utf8, int threads = 1,
                                       const QByteArray& language = QByteArrayLiteral("en"));

    // Channel id (as written in the file) -> its display names in file order, trimmed, decoded
    // and without repeats.
    [[nodiscard]] static QHash<QByteArray, QStringList> channelNames(QByteArrayView utf8);

    // The five predefined entities, HTML's named references and character references decoded in
    // one pass; anything else stays as written.
    [[nodiscard]] static QByteArray unescape(QByteArrayView text);

    // The channel key used for guide ids, display names and the playlist's channel names and ids.
    [[nodiscard]] static QString normalizeName(const QString& text);
};
