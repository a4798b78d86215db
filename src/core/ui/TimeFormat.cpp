/*
 * Formats clock times on one shared dial, which starts at 24 hours and can be switched by the
 * stored setting or by a direct call, with changed() sent only when the dial really flips.
 */
#include "core/ui/TimeFormat.h"

#include "core/database/DatabaseHelper.h"
#include "core/database/SettingKeys.h"

#include <QPointer>

TimeFormat::TimeFormat(DatabaseHelper* store) : m_store(store) {
    if (m_store) {
        load();
    }
}

void TimeFormat::setSetting(const QString& value) {
    m_told = true;
    const bool twentyFour = value != k12h;
    if (twentyFour != m_twentyFourHours) {
        m_twentyFourHours = twentyFour;
        emit changed();
    }
}

QString TimeFormat::format(const QTime& time, bool twentyFourHours) {
    const QString minute = QStringLiteral("%1").arg(time.minute(), 2, 10, QLatin1Char('0'));
    if (twentyFourHours) {
        return QStringLiteral("%1:%2").arg(time.hour(), 2, 10, QLatin1Char('0')).arg(minute);
    }
    // The remainder turns 13 into 1, while 0 and 12 both give 0 and are shown as 12: 00:05 is
    // "12:05 AM", 12:05 is "12:05 PM".
    const int hour = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    return QStringLiteral("%1:%2 %3")
        .arg(hour)
        .arg(minute, time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

QString TimeFormat::text(const TimeFormat* format, const QTime& time) {
    return TimeFormat::format(time, !format || format->twentyFourHours());
}

QCoro::Task<> TimeFormat::load() {
    if (!m_store) {
        co_return;
    }
    // The object may be destroyed during the wait, so self is tested before any member is read.
    const QPointer<TimeFormat> self(this);
    auto read = m_store->getSetting(settingkeys::kTimeFormat);
    const std::optional<QString> stored = co_await std::move(read);
    if (!self || m_told || !stored) {
        co_return;
    }
    const bool twentyFour = *stored != k12h;
    if (twentyFour != m_twentyFourHours) {
        m_twentyFourHours = twentyFour;
        emit changed();
    }
}
