#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

class DatabaseHelper;

// What the parental switches mean for the screens.
struct ParentalSettings {
    bool lockOn = false;
    bool blockAdult = false;

    // Adult categories and their streams are left out of every list.
    [[nodiscard]] bool hidesAdult() const { return lockOn && blockAdult; }
    // Adult categories stay listed but open only with the PIN.
    [[nodiscard]] bool asksPinForAdult() const { return lockOn && !blockAdult; }
};

// The parental lock's settings and PIN. The PIN is checked against its salted hash off the UI
// thread; an installation that never set one uses the build's default PIN.
class ParentalControl {
public:
    static inline const QString kLockKey = QStringLiteral("parental_control");
    static inline const QString kPinKey = QStringLiteral("parental_pin");
    static inline const QString kBlockAdultKey = QStringLiteral("block_adult");

    explicit ParentalControl(DatabaseHelper& store) : m_store(store) {}

    // Never fails: unreadable settings mean the lock is off.
    QCoro::Task<ParentalSettings> load();
    QCoro::Task<> setLock(bool on);
    QCoro::Task<> setBlockAdult(bool on);
    // False for anything but the current PIN; never fails.
    QCoro::Task<bool> verifyPin(QString pin);
    // Stores the default PIN (hashed).
    QCoro::Task<> resetPin();
    QCoro::Task<> setPin(QString pin);

private:
    DatabaseHelper& m_store;
};
