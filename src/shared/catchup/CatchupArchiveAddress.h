#pragma once

#include "core/network/XtreamAddress.h"
#include "core/utils/Record.h"

#include <QDateTime>
#include <QString>

#include <optional>

// Where a past programme of a live channel is replayed from. A channel of an Xtream Codes account
// is replayed from the account's archive whatever its live address looks like (accounts give
// base/user/pass/id, without "/live/"); other Xtream-shaped live addresses
// (scheme://host[:port]/live/user/password/id.ts) have a timeshift twin; any other address gets
// the start and the duration as query parameters.
class CatchupArchiveAddress {
public:
    // The programme's local start as the timeshift layout writes it: 2025-03-08:19-00.
    [[nodiscard]] static QString startText(const QDateTime& start);

    // The archive address of `programme` (a programme card) on `channel` (a stream record),
    // chosen at `now`; `account` is the channel's Xtream account when its playlist is one. A
    // channel with a catch-up template of its own uses it.
    [[nodiscard]] static QString forProgramme(const Record& channel, const Record& programme,
                                              const QDateTime& now = QDateTime::currentDateTime(),
                                              const std::optional<XtreamAddress>& account = {});
    // The Xtream account of a playlist record, when it is one.
    [[nodiscard]] static std::optional<XtreamAddress> accountOf(const Record& playlist);

    // The two layouts, for a live address, a local start and a duration in minutes.
    [[nodiscard]] static QString build(const QString& liveUrl, const QDateTime& start,
                                       int durationMinutes);
};
