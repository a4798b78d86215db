/*
 * Keeps the parental switches and the PIN in the settings store and slows down repeated wrong
 * entries. A typed PIN goes through checkPin, which first honours a stored waiting time, then asks
 * verifyPin, and writes the failure count and any new waiting time back. Both values live in the
 * store rather than in the object, so a restart does not clear them.
 */
#include "core/services/ParentalControl.h"

#include "core/database/DatabaseHelper.h"
#include "core/database/SettingKeys.h"
#include "core/services/ParentalPin.h"

#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <qcoro/qcorofuture.h>

QCoro::Task<ParentalSettings> ParentalControl::load() {
    ParentalSettings settings;
    auto readLock = m_store.getSetting(settingkeys::kParentalLock);
    const std::optional<QString> lock = co_await std::move(readLock);
    // Just the exact text "On" locks; an absent setting or another text leaves the lock off.
    settings.lockOn = lock.value_or(QString()) == QLatin1String("On");
    auto readBlock = m_store.getBoolSetting(settingkeys::kBlockAdult, false);
    settings.blockAdult = co_await std::move(readBlock);
    co_return settings;
}

QCoro::Task<> ParentalControl::setLock(bool on) {
    auto write = m_store.setSetting(settingkeys::kParentalLock,
                                    on ? QStringLiteral("On") : QStringLiteral("Off"));
    co_await std::move(write);
}

QCoro::Task<> ParentalControl::setBlockAdult(bool on) {
    auto write = m_store.setBoolSetting(settingkeys::kBlockAdult, on);
    co_await std::move(write);
}

QCoro::Task<bool> ParentalControl::verifyPin(QString pin) {
    if (!ParentalPin::isWellFormed(pin)) {
        co_return false;
    }
    auto read = m_store.getSetting(settingkeys::kParentalPin);
    const std::optional<QString> stored = co_await std::move(read);
    // Without a stored hash the entry is compared with the default PIN directly, so nothing has to
    // be written before the first use.
    if (!stored || stored->isEmpty()) {
        co_return pin == ParentalPin::defaultPin();
    }
    const QString hashed = *stored;
    QFuture<bool> check =
        QtConcurrent::run([pin, hashed] { return ParentalPin::matches(pin, hashed); });
    co_return co_await check;
}

qint64 ParentalControl::waitAfter(int failures) {
    if (failures < kFreeAttempts) {
        return 0;
    }
    // 5 failures give 30 s, 6 give 60 s, 11 give 1920 s; 12 would give 3840 s and are cut to 3600
    // s. Capping the shift at 16 keeps it from overflowing however high the count goes.
    const int doublings = std::min(failures - kFreeAttempts, 16);
    return std::min(kFirstWaitSeconds << doublings, kMaxWaitSeconds);
}

QCoro::Task<PinVerdict> ParentalControl::checkPin(QString pin, qint64 nowSecs) {
    auto readWait = m_store.getSetting(settingkeys::kParentalPinWaitUntil);
    // An absent or unreadable text converts to 0, which means no wait.
    const qint64 waitUntil = (co_await std::move(readWait)).value_or(QString()).toLongLong();
    if (nowSecs < waitUntil) {
        co_return PinVerdict{false, waitUntil - nowSecs};
    }
    auto readFailures = m_store.getSetting(settingkeys::kParentalPinFailures);
    const int failures = (co_await std::move(readFailures)).value_or(QString()).toInt();
    auto verifying = verifyPin(std::move(pin));
    if (co_await std::move(verifying)) {
        if (failures != 0 || waitUntil != 0) {
            auto clearFailures =
                m_store.setSetting(settingkeys::kParentalPinFailures, QStringLiteral("0"));
            co_await std::move(clearFailures);
            auto clearWait =
                m_store.setSetting(settingkeys::kParentalPinWaitUntil, QStringLiteral("0"));
            co_await std::move(clearWait);
        }
        co_return PinVerdict{true, 0};
    }
    // A malformed entry counts too, since verifyPin answers false for it. The end of a wait does
    // not clear the count, so the next wrong PIN waits longer, up to the maximum.
    const int now = failures + 1;
    auto countFailure = m_store.setSetting(settingkeys::kParentalPinFailures, QString::number(now));
    co_await std::move(countFailure);
    const qint64 wait = waitAfter(now);
    if (wait > 0) {
        auto setWait =
            m_store.setSetting(settingkeys::kParentalPinWaitUntil, QString::number(nowSecs + wait));
        co_await std::move(setWait);
    }
    co_return PinVerdict{false, wait};
}

QCoro::Task<> ParentalControl::resetPin() {
    auto write = setPin(ParentalPin::defaultPin());
    co_await std::move(write);
}

QCoro::Task<> ParentalControl::setPin(QString pin) {
    QFuture<QString> hashing = QtConcurrent::run([pin] { return ParentalPin::hash(pin); });
    const QString hashed = co_await hashing;
    auto write = m_store.setSetting(settingkeys::kParentalPin, hashed);
    co_await std::move(write);
}
