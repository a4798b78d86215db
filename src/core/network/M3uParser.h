#pragma once

#include "core/network/M3uEntry.h"
#include "core/utils/Record.h"

#include <QByteArrayView>
#include <QList>

// Turns the text of an extended M3U playlist into stream records for the catalogue. A pure
// function of the bytes: no network, no database, and it never fails on malformed input — lines
// it does not understand are skipped.
//
// The scan works on the UTF-8 bytes in one pass and never decodes the whole text: providers
// send playlists of tens of megabytes, and the import must not stall on them.
class M3uParser {
public:
    // Records with the keys playlist_id (qint64), name, stream_url, logo_url (invalid QVariant
    // when the entry has no tvg-logo attribute), group_title and stream_type, in file order.
    [[nodiscard]] static RecordList parse(QByteArrayView content, qint64 playlistId);

    // The same entries without building records; the views point into `content`.
    [[nodiscard]] static QList<M3uEntry> parseEntries(QByteArrayView content);

    // One entry as a catalogue record. Invalid UTF-8 becomes U+FFFD.
    [[nodiscard]] static Record toRecord(const M3uEntry& entry, qint64 playlistId);
};
