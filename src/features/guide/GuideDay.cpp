/*
 * Converts between epoch seconds and a zone's calendar: dates and midnights come from QDateTime,
 * half-hour marks from arithmetic on the offset in force at the instant.
 */
#include "features/guide/GuideDay.h"

#include <QDateTime>

GuideDay::Window GuideDay::window(QDate date, const QTimeZone& zone) {
    const QDateTime start(date, QTime(0, 0), zone);
    const QDateTime end(date.addDays(1), QTime(0, 0), zone);
    return {start.toSecsSinceEpoch(), end.toSecsSinceEpoch()};
}

QDate GuideDay::dateOf(qint64 time, const QTimeZone& zone) {
    return QDateTime::fromSecsSinceEpoch(time, zone).date();
}

qint64 GuideDay::slotFloor(qint64 time, const QTimeZone& zone) {
    const qint64 offset = zone.offsetFromUtc(QDateTime::fromSecsSinceEpoch(time, Qt::UTC));
    const qint64 local = time + offset;
    // The second modulo keeps the remainder non-negative before the epoch. In a zone 20700 s
    // ahead, 21600 becomes local 42300, floors to 41400 and returns as 20700.
    qint64 floored = local - (local % kSlotSeconds + kSlotSeconds) % kSlotSeconds;
    return floored - offset;
}

qint64 GuideDay::sameTimeOn(qint64 time, int days, const QTimeZone& zone) {
    return QDateTime::fromSecsSinceEpoch(time, zone).addDays(days).toSecsSinceEpoch();
}

QList<qint64> GuideDay::halfHours(qint64 from, qint64 to, const QTimeZone& zone) {
    QList<qint64> marks;
    qint64 mark = slotFloor(from, zone);
    if (mark < from) {
        mark += kSlotSeconds;
    }
    for (; mark < to; mark += kSlotSeconds) {
        marks.append(mark);
    }
    return marks;
}
