#pragma once

#include "core/database/Reminder.h"
#include "core/utils/Record.h"

#include <QTimeZone>

#include <optional>

// The rules reminders live by, free of the store and the clock so they can be read and tested
// on their own. Times are seconds since the epoch.
namespace reminderrules {

struct Times {
    qint64 start = 0;
    qint64 stop = 0;
    friend bool operator==(const Times&, const Times&) = default;
};

// A guide entry's start and stop: its timestamps when it has them, else its "start" and
// "stop"/"end" as numbers or as the guide's "YYYY-MM-DD hh:mm:ss" (UTC). Nothing for an entry
// without a usable start or with a stop not after it.
[[nodiscard]] std::optional<Times> programmeTimes(const Record& programme);

// Titles compare without case or surrounding space: guides re-send the same programme with
// small differences in either.
[[nodiscard]] bool sameTitle(const QString& a, const QString& b);

enum class Due {
    NotYet, // the notice comes at start - lead
    Now,    // from start - lead until the programme ends: the notice is shown
    Over,   // the programme has ended: the reminder has no more use
};
[[nodiscard]] Due dueState(const Reminder& reminder, qint64 nowSecs, qint64 leadSecs);

// Where a reminder's programme went after a guide refresh: the same title on the same channel
// starting on the same day (in `zone`) as before, the closest to the old start. Nothing when it
// did not move (the same title still starts and ends at the same times) or when no such programme
// is left (the guide may simply not cover it any more; the reminder stays as it was).
[[nodiscard]] std::optional<Times> follow(const Reminder& reminder, const RecordList& programmes,
                                          const QTimeZone& zone = QTimeZone::systemTimeZone());

} // namespace reminderrules
