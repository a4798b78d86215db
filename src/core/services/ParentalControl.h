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

// What a PIN entry came to: let in, or not; when the user must wait before the next try, how long.
struct PinVerdict {
    bool granted = false;
    qint64 waitSeconds = 0;
};

// The parental lock's settings and PIN. The PIN is checked against its salted hash off the UI
// thread; an installation that never set one uses the build's default PIN.
class ParentalControl {
public:
    // After this many wrong PINs in a row each further one makes the user wait, 30 s first,
    // twice as long each time after (at most kMaxWaitSeconds).
    static constexpr int kFreeAttempts = 5;
    static constexpr qint64 kFirstWaitSeconds = 30;
    static constexpr qint64 kMaxWaitSeconds = 3600;

    explicit ParentalControl(DatabaseHelper& store) : m_store(store) {}

    // Never fails: unreadable settings mean the lock is off.
    QCoro::Task<ParentalSettings> load();
    QCoro::Task<> setLock(bool on);
    QCoro::Task<> setBlockAdult(bool on);
    // False for anything but the current PIN; never fails. No limit on tries: what the user
    // types goes through checkPin.
    QCoro::Task<bool> verifyPin(QString pin);
    // Checks a PIN the user typed at `nowSecs`, counting wrong ones; while the user must wait,
    // nothing is checked and the verdict says for how much longer.
    QCoro::Task<PinVerdict> checkPin(QString pin, qint64 nowSecs);
    // How long a wrong PIN that makes `failures` in a row makes the user wait.
    [[nodiscard]] static qint64 waitAfter(int failures);
    // Stores the default PIN (hashed).
    QCoro::Task<> resetPin();
    QCoro::Task<> setPin(QString pin);

private:
    DatabaseHelper& m_store;
};
