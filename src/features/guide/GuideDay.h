#pragma once

#include <QDate>
#include <QList>
#include <QTimeZone>
#include <QtGlobal>

// The guide's calendar: days and half-hours as the viewer's wall clock has them. A day is from
// one local midnight to the next, so the days a clock change falls on last 23 or 25 hours, and
// half-hours are counted on the local clock (a zone a quarter-hour off UTC still gets :00/:30).
class GuideDay {
public:
    static constexpr qint64 kSlotSeconds = 1800;

    struct Window {
        qint64 from = 0;
        qint64 to = 0;
    };

    [[nodiscard]] static Window window(QDate date, const QTimeZone& zone);
    [[nodiscard]] static QDate dateOf(qint64 time, const QTimeZone& zone);
    // The local half-hour `time` falls in, as the instant it starts.
    [[nodiscard]] static qint64 slotFloor(qint64 time, const QTimeZone& zone);
    // The same wall-clock time `days` later (earlier when negative); an hour a clock change
    // skipped becomes the hour after it.
    [[nodiscard]] static qint64 sameTimeOn(qint64 time, int days, const QTimeZone& zone);
    // The half-hour marks in [from, to), the first one at or after `from`.
    [[nodiscard]] static QList<qint64> halfHours(qint64 from, qint64 to, const QTimeZone& zone);
};
