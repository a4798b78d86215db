/*
 * Turns a day index or a date into the start of a local day and into fixed English texts.
 * dayLabel() builds on dayStart() and dateText(), so labels and day starts count days the same
 * way.
 */
#include "features/live_tv/catchup/CatchupDays.h"

#include "features/live_tv/catchup/CatchupTexts.h"

#include <QTime>

#include <array>

namespace {

constexpr std::array<const char*, 7> kWeekdays = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

} // namespace

QDateTime CatchupDays::dayStart(int index, const QDateTime& now) {
    const QDate day = now.toLocalTime().date().addDays(-index);
    return QDateTime(day, QTime(0, 0));
}

QString CatchupDays::dayLabel(int index, const QDateTime& now) {
    if (index == 0) {
        return catchuptexts::kToday;
    }
    if (index == 1) {
        return catchuptexts::kYesterday;
    }
    return dateText(dayStart(index, now).date());
}

QString CatchupDays::dateText(const QDate& date) {
    if (!date.isValid()) {
        return {};
    }
    // Qt numbers weekdays from Monday = 1 and months from 1, hence the - 1: a Saturday in March
    // reads kWeekdays[5] and kMonths[2]. An invalid date reports 0 for both and would index
    // outside the arrays, so it is turned away above.
    return QStringLiteral("%1, %2 %3")
        .arg(QLatin1String(kWeekdays[static_cast<size_t>(date.dayOfWeek() - 1)]),
             QLatin1String(kMonths[static_cast<size_t>(date.month() - 1)]),
             QString::number(date.day()));
}

QString CatchupDays::clockText(const QDateTime& now) {
    return now.toLocalTime().toString(QStringLiteral("HH:mm"));
}
