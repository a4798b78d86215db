/*
 * Chains single timers: each tick() reads the time, announces it and arms the next.
 */
#include "core/ui/ClockTicker.h"

#include <QTime>

ClockTicker::ClockTicker(Clock& clock, Every every, QObject* parent)
    : QObject(parent), m_clock(clock), m_every(every), m_now(clock.wallTime()) {}

ClockTicker::~ClockTicker() {
    stop();
}

void ClockTicker::start() {
    stop();
    tick();
}

void ClockTicker::stop() {
    m_clock.cancel(m_timer);
    m_timer = 0;
}

void ClockTicker::tick() {
    m_now = m_clock.wallTime();
    emit nowChanged();
    const qint64 period = m_every == Every::Minute ? 60'000 : 1'000;
    // With Every::Minute at 12:00:59.250 this is 59250, so the timer waits 750 ms; measuring
    // afresh keeps lateness from adding up.
    const qint64 intoPeriod = m_now.time().msecsSinceStartOfDay() % period;
    m_timer = m_clock.start(period - intoPeriod, this, [this] {
        m_timer = 0;
        tick();
    });
}
