#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// The seven days of the archive and how they are named on the day bar, the clock and the date.
// Names are English on purpose: the whole interface is, whatever the machine's locale says.
class CatchupDays {
public:
    static constexpr int kDayCount = 7;

    // Local midnight of the day `index` days before `now` (0 = today). Counted in calendar days,
    // so a change to or from summer time never lands a day start at 23:00 or 01:00.
    [[nodiscard]] static QDateTime dayStart(int index, const QDateTime& now);
    // "Today", "Yesterday", then for example "Sat, Mar 8".
    [[nodiscard]] static QString dayLabel(int index, const QDateTime& now);
    // "Sat, Mar 8".
    [[nodiscard]] static QString dateText(const QDate& date);
    // "09:05".
    [[nodiscard]] static QString clockText(const QDateTime& now);
};
