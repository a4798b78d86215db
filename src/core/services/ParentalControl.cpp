/*
 * Keeps the lock switch, the adult-blocking switch and the PIN hash under three keys of the
 * settings store. Nothing is cached: load() and verifyPin() read the store again on each call, and
 * the setters write straight through to it. Hashing runs on the thread pool and is awaited, so the
 * calling thread stays free meanwhile.
 */
#include "core/services/ParentalControl.h"

#include "core/database/DatabaseHelper.h"
#include "core/services/ParentalPin.h"

#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

QCoro::Task<ParentalSettings> ParentalControl::load() {
    ParentalSettings settings;
    auto readLock = m_store.getSetting(kLockKey);
    const std::optional<QString> lock = co_await std::move(readLock);
    // Only the exact text "On" turns the lock on; a missing value or "on" leaves it off.
    settings.lockOn = lock.value_or(QString()) == QLatin1String("On");
    auto readBlock = m_store.getBoolSetting(kBlockAdultKey, false);
    settings.blockAdult = co_await std::move(readBlock);
    co_return settings;
}

QCoro::Task<> ParentalControl::setLock(bool on) {
    auto write = m_store.setSetting(kLockKey, on ? QStringLiteral("On") : QStringLiteral("Off"));
    co_await std::move(write);
}

QCoro::Task<> ParentalControl::setBlockAdult(bool on) {
    auto write = m_store.setBoolSetting(kBlockAdultKey, on);
    co_await std::move(write);
}

QCoro::Task<bool> ParentalControl::verifyPin(QString pin) {
    if (!ParentalPin::isWellFormed(pin)) {
        co_return false;
    }
    auto read = m_store.getSetting(kPinKey);
    const std::optional<QString> stored = co_await std::move(read);
    if (!stored || stored->isEmpty()) {
        co_return pin == ParentalPin::defaultPin();
    }
    const QString hashed = *stored;
    QFuture<bool> check =
        QtConcurrent::run([pin, hashed] { return ParentalPin::matches(pin, hashed); });
    co_return co_await check;
}

QCoro::Task<> ParentalControl::resetPin() {
    auto write = setPin(ParentalPin::defaultPin());
    co_await std::move(write);
}

// The PIN is stored unchecked, so pass four digits: verifyPin() refuses anything else before it
// looks at the hash.
QCoro::Task<> ParentalControl::setPin(QString pin) {
    QFuture<QString> hashing = QtConcurrent::run([pin] { return ParentalPin::hash(pin); });
    const QString hashed = co_await hashing;
    auto write = m_store.setSetting(kPinKey, hashed);
    co_await std::move(write);
}
