#pragma once

#include "core/utils/Record.h"

#include <QDateTime>
#include <QString>

// The day of programmes offered for a channel that has no guide: a fixed template of twelve slots
// whose titles follow the genre guessed from the channel's name. Also the one place that turns a
// start and an end into a programme card, so guide programmes look exactly like generated ones.
//
// A programme is a record with "title", "genre", "start_time" and "end_time" (local date-times),
// "time_slot" ("19:00 - 20:30"), "duration_min", "duration_str" ("1h 30m"), "is_past",
// "is_current", "has_started" (only a programme that has begun is in any archive) and
// "description".
class CatchupSchedule {
public:
    enum Genre { Sport, Cinema, News, Documentary, General };

    static constexpr int kSlotCount = 12;

    // The first rule that matches the lower-cased name wins, so "HBO Sports" is sport.
    [[nodiscard]] static Genre genreFor(const QString& channelName);
    // "Sports", "Movie", "News", "Documentary", "Entertainment".
    [[nodiscard]] static QString genreLabel(Genre genre);

    // The twelve template slots of the day that starts at `dayStart`, marked past or current
    // against `now`.
    [[nodiscard]] static RecordList generatedDay(const QString& channelName,
                                                 const QDateTime& dayStart, const QDateTime& now);

    // One card. An empty description gets the standard archive text.
    [[nodiscard]] static Record programme(const QString& channelName, const QString& title,
                                          const QString& genre, const QDateTime& start,
                                          const QDateTime& end, const QDateTime& now,
                                          const QString& description = {});

    // "45m", "2h", "1h 30m".
    [[nodiscard]] static QString durationText(int minutes);
};
