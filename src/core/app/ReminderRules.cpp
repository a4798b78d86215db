/*
 * Turns guide records into start and stop times, tells whether a reminder is due, and finds where
 * its programme moved. The functions keep no state; following a programme builds on the same time
 * parsing and title comparison that callers use.
 */
#include "core/app/ReminderRules.h"

#include <QDateTime>

#include <cstdlib>

namespace reminderrules {

namespace {

// The stamp wins when it is a positive number; otherwise `keys` are tried in order, each as a
// number and then as text. 0 means nothing was usable.
qint64 reminderInstant(const Record& programme, const QString& stampKey,
                       std::initializer_list<const char*> keys) {
    bool ok = false;
    const qint64 stamp = programme.value(stampKey).toLongLong(&ok);
    if (ok && stamp > 0) {
        return stamp;
    }
    for (const char* key : keys) {
        const QVariant value = programme.value(QLatin1String(key));
        if (!value.isValid()) {
            continue;
        }
        const qint64 number = value.toLongLong(&ok);
        if (ok && number > 0) {
            return number;
        }
        QDateTime parsed = QDateTime::fromString(value.toString().trimmed(),
                                                 QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (parsed.isValid()) {
            // The text was parsed as local time; this keeps its digits and only changes the zone.
            parsed.setTimeSpec(Qt::UTC);
            return parsed.toSecsSinceEpoch();
        }
    }
    return 0;
}

} // namespace

std::optional<Times> programmeTimes(const Record& programme) {
    const qint64 start = reminderInstant(programme, QStringLiteral("start_timestamp"), {"start"});
    const qint64 stop =
        reminderInstant(programme, QStringLiteral("stop_timestamp"), {"stop", "end"});
    // A missing stop arrives as 0, so the second test rejects it too.
    if (start <= 0 || stop <= start) {
        return std::nullopt;
    }
    return Times{start, stop};
}

bool sameTitle(const QString& a, const QString& b) {
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

Due dueState(const Reminder& reminder, qint64 nowSecs, qint64 leadSecs) {
    if (nowSecs >= reminder.stop) {
        return Due::Over;
    }
    // With start 1000, stop 2000 and lead 300, the notice is due from 700 to 1999.
    return nowSecs >= reminder.start - leadSecs ? Due::Now : Due::NotYet;
}

std::optional<Times> follow(const Reminder& reminder, const RecordList& programmes,
                            const QTimeZone& zone) {
    const QDate day = QDateTime::fromSecsSinceEpoch(reminder.start, zone).date();
    std::optional<Times> best;
    for (const Record& programme : programmes) {
        if (!sameTitle(programme.value(QStringLiteral("title")).toString(), reminder.title)) {
            continue;
        }
        const std::optional<Times> times = programmeTimes(programme);
        if (!times) {
            continue;
        }
        if (times->start == reminder.start) {
            // Still there; only a changed end is news.
            return times->stop == reminder.stop ? std::nullopt : times;
        }
        if (QDateTime::fromSecsSinceEpoch(times->start, zone).date() != day) {
            continue;
        }
        // For an old start of 20:00, 21:00 beats 18:00; on a tie the earlier list entry stays.
        if (!best ||
            std::llabs(times->start - reminder.start) < std::llabs(best->start - reminder.start)) {
            best = times;
        }
    }
    return best;
}

} // namespace reminderrules
