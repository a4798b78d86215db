#pragma once

#include "core/network/M3uEntry.h"
#include "core/utils/Record.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QStringList>

// Turns the text of an extended M3U playlist into stream records for the catalogue. A pure
// function of the bytes: no network, no database, and it never fails on malformed input — lines
// it does not understand are skipped.
//
// The scan works on the UTF-8 bytes in one pass and never decodes the whole text: providers
// send playlists of tens of megabytes, and the import must not stall on them.
class M3uParser {
public:
    // Records with the keys playlist_id (qint64), name, stream_url, logo_url (invalid QVariant
    // when the entry has no tvg-logo attribute), group_title and stream_type, in file order,
    // plus the per-channel details some playlists carry (see toRecords). A group-title naming
    // several groups ("News;Documentaries") gives the first as group_title and the others, as
    // a QStringList, under extra_groups.
    [[nodiscard]] static RecordList parse(QByteArrayView content, qint64 playlistId);

    // The same entries without building records; the views point into `content`, which must
    // be UTF-8 (see asUtf8).
    [[nodiscard]] static QList<M3uEntry> parseEntries(QByteArrayView content);

    // The playlist as UTF-8: UTF-8 is returned as it is; UTF-16 (with or without its byte order
    // mark) and single-byte code pages are told from the bytes and converted.
    [[nodiscard]] static QByteArray asUtf8(QByteArray content);

    // One entry as a catalogue record. Invalid UTF-8 becomes U+FFFD. Request headers appended
    // to the address after a "|" move to the record's header fields.
    [[nodiscard]] static Record toRecord(const M3uEntry& entry, qint64 playlistId);

    // Entries [begin, end) as records that all have the same fields: a per-channel detail
    // (tvg_id, http_user_agent, http_referrer, tvg_shift, catchup, catchup_days,
    // catchup_source, extra_groups) that any of them has is a field of every record, null where
    // absent.
    // `header` is the playlist's #EXTM3U line (headerLine), whose tvg-shift and catch-up
    // attributes apply to every entry that does not name its own.
    [[nodiscard]] static RecordList toRecords(const M3uEntry* begin, const M3uEntry* end,
                                              qint64 playlistId, QByteArrayView header = {});

    // The playlist's #EXTM3U line, or empty when the first line is not one.
    [[nodiscard]] static QByteArrayView headerLine(QByteArrayView content);

    // The guide addresses the playlist's header names (x-tvg-url or url-tvg, several separated
    // by commas), in order and without repeats.
    [[nodiscard]] static QStringList guideAddresses(QByteArrayView content);
};
