/*
 * Implements the real clock with a monotonic elapsed timer and one single-shot QTimer per start().
 * Each timer is a child of the caller's context and is recorded in a table under a fresh id.
 * Firing, cancel() and the death of the context each take that entry out again, so the table holds
 * pending timers only.
 */
#include "core/utils/Clock.h"

#include <QElapsedTimer>
#include <QHash>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <limits>

namespace {

class SystemClock final : public Clock {
public:
    SystemClock() { m_elapsed.start(); }

    [[nodiscard]] qint64 nowMs() const override { return m_elapsed.elapsed(); }

    TimerId start(qint64 delayMs, QObject* context, std::function<void()> callback) override {
        const TimerId id = ++m_lastId;
        auto* timer = new QTimer(context);
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer, &QTimer::timeout, timer,
                         [this, id, timer, cb = std::move(callback)] {
                             // Forgotten before the callback runs, so cancelling this id from
                             // inside the callback finds nothing.
                             m_timers.remove(id);
                             timer->deleteLater();
                             cb();
                         });
        // A timer dies with its context; forget it then so cancel() never touches freed memory.
        QObject::connect(timer, &QObject::destroyed, [this, id] { m_timers.remove(id); });
        m_timers.insert(id, timer);
        // QTimer takes an int here: negative delays become 0, overlong ones are capped.
        timer->start(
            static_cast<int>(std::clamp<qint64>(delayMs, 0, std::numeric_limits<int>::max())));
        return id;
    }

    void cancel(TimerId id) override {
        if (QTimer* timer = m_timers.take(id)) {
            timer->stop();
            timer->deleteLater();
        }
    }

private:
    QElapsedTimer m_elapsed;
    QHash<TimerId, QTimer*> m_timers;
    TimerId m_lastId = 0;
};

} // namespace

Clock& Clock::system() {
    static SystemClock clock;
    return clock;
}
