/*
 * Picks one day's programmes out of raw guide entries and makes cards of them. Entries are first
 * checked and sorted by start time, then stripped of repeats and untitled ones, and passed to
 * CatchupSchedule::programme().
 */
#include "features/live_tv/catchup/CatchupGuideDay.h"

#include "features/live_tv/catchup/CatchupSchedule.h"

#include <QSet>
#include <QTime>

#include <algorithm>
#include <vector>

RecordList CatchupGuideDay::programmes(const RecordList& guideEntries, const QString& channelName,
                                       const QDateTime& dayStart, const QDateTime& now) {
    const qint64 from = dayStart.toSecsSinceEpoch();
    // The end is the next calendar midnight, not 86400 seconds on, because a day with a clock
    // change lasts 23 or 25 hours.
    const qint64 to = QDateTime(dayStart.date().addDays(1), QTime(0, 0)).toSecsSinceEpoch();
    struct Timed {
        qint64 start;
        qint64 stop;
        // Points into guideEntries, so nothing is copied while sorting; it is valid only during
        // this call.
        const Record* entry;
    };
    std::vector<Timed> timed;
    for (const Record& entry : guideEntries) {
        const qint64 start = record::intOf(entry, QStringLiteral("start_timestamp"), -1);
        const qint64 stop = record::intOf(entry, QStringLiteral("stop_timestamp"), -1);
        // A programme belongs to the day it starts on: one from 23:30 to 00:30 is listed on the
        // first day only.
        if (start < from || start >= to || stop <= start) {
            continue;
        }
        timed.push_back({start, stop, &entry});
    }
    // Stable, so of two entries with the same start and title the one the guide sent first becomes
    // the card.
    std::stable_sort(timed.begin(), timed.end(),
                     [](const Timed& a, const Timed& b) { return a.start < b.start; });

    const QString genre = CatchupSchedule::genreLabel(CatchupSchedule::genreFor(channelName));
    RecordList cards;
    QSet<QString> seen;
    for (const Timed& t : timed) {
        const QString title = record::textOf(*t.entry, QStringLiteral("title")).trimmed();
        // Guides repeat programmes; one card each.
        const QString key = QString::number(t.start) + QLatin1Char('|') + title;
        if (title.isEmpty() || seen.contains(key)) {
            continue;
        }
        seen.insert(key);
        cards << CatchupSchedule::programme(
            channelName, title, genre, QDateTime::fromSecsSinceEpoch(t.start).toLocalTime(),
            QDateTime::fromSecsSinceEpoch(t.stop).toLocalTime(), now,
            record::textOf(*t.entry, QStringLiteral("description")).trimmed());
    }
    return cards;
}
