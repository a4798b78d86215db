#pragma once

#include "core/utils/Record.h"

#include <QDateTime>
#include <QString>

// Where a past programme of a live channel is replayed from. Xtream Codes live addresses
// (scheme://host[:port]/live/user/password/id.ts) have a timeshift twin; any other address gets
// the start and the duration as query parameters.
class CatchupArchiveAddress {
public:
    // The programme's local start as the timeshift layout writes it: 2025-03-08:19-00.
    [[nodiscard]] static QString startText(const QDateTime& start);

    // The archive address of `programme` (a programme card) on `channel` (a stream record),
    // chosen at `now`. A channel with a catch-up template of its own uses it.
    [[nodiscard]] static QString forProgramme(const Record& channel, const Record& programme,
                                              const QDateTime& now = QDateTime::currentDateTime());

    // The two layouts, for a live address, a local start and a duration in minutes.
    [[nodiscard]] static QString build(const QString& liveUrl, const QDateTime& start,
                                       int durationMinutes);
};
