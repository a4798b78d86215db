#pragma once

#include "core/utils/Record.h"

#include <QDateTime>
#include <QHash>
#include <QString>

#include <functional>
#include <optional>

// The programmes of a channel on one day of the bar: the guide's where it knows the channel for
// that day, else the generated day. Each list is made once per channel and calendar day and kept
// while the screen lives, so "past" and "on air" keep the moment the list was first shown.
class CatchupProgrammeCache {
public:
    // Guide entries of a channel overlapping [fromSecs, toSecs), or nothing when no guide knows
    // the channel.
    using Guide = std::function<std::optional<RecordList>(const Record& channel, qint64 fromSecs,
                                                          qint64 toSecs)>;

    explicit CatchupProgrammeCache(Guide guide = {}) : m_guide(std::move(guide)) {}

    // Keyed by the calendar day rather than its index: after midnight "Yesterday" is another day.
    [[nodiscard]] static QString keyOf(const Record& channel, const QDateTime& dayStart);

    // The cards of `channel` on the day starting at `dayStart`; a list not made yet is made
    // against `now`.
    [[nodiscard]] RecordList programmes(const Record& channel, const QString& channelName,
                                        const QDateTime& dayStart, const QDateTime& now);

    // The card on air in `programmes`, or -1.
    [[nodiscard]] static int onAirIndexOf(const RecordList& programmes);

private:
    Guide m_guide;
    QHash<QString, RecordList> m_lists;
};
