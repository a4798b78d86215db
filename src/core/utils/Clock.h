#pragma once

#include <QDateTime>
#include <QObject>
#include <QtGlobal>

#include <functional>

// Where time-dependent rules read the time and start their timers. Screens and elements never
// call QDateTime or QTimer directly for rules a user can observe (double presses, hide delays,
// minimum display times, scrolling); they go through a Clock so that a test can substitute a
// manual one and fire the timers exactly, without sleeping.
class Clock {
public:
    using TimerId = quint64;

    Clock() = default;
    virtual ~Clock() = default;
    Clock(const Clock&) = delete;
    Clock& operator=(const Clock&) = delete;

    // Milliseconds on a monotonic scale (only differences are meaningful).
    [[nodiscard]] virtual qint64 nowMs() const = 0;
    // The local wall-clock time a user reads (clocks on screen, guide progress).
    [[nodiscard]] virtual QDateTime wallTime() const { return QDateTime::currentDateTime(); }

    // Runs `callback` once after `delayMs` unless cancelled first or `context` is destroyed.
    // Returns an id for cancel(); never 0, so 0 can mean "no timer".
    virtual TimerId start(qint64 delayMs, QObject* context, std::function<void()> callback) = 0;
    // Cancelling an unknown, fired or zero id does nothing.
    virtual void cancel(TimerId id) = 0;

    // The process-wide real clock.
    [[nodiscard]] static Clock& system();
};
