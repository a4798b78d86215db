/*
 * Runs the scroll as a chain of one-shot timers: a callback publishes the next offset or waits out
 * a pause, then starts the following timer. One timer is pending at a time, so cancelling m_timer
 * stops the whole chain. A change of active or text restarts from offset 0, while extent and
 * timing values are picked up when a later step reads them.
 */
#include "shared/widgets/MarqueeController.h"

#include <cmath>

MarqueeController::MarqueeController(QObject* parent)
    : QObject(parent), m_clock(&Clock::system()) {}

MarqueeController::~MarqueeController() {
    m_clock->cancel(m_timer);
}

void MarqueeController::setActive(bool active) {
    if (m_active == active) {
        return;
    }
    m_active = active;
    emit activeChanged();
    restart();
}

void MarqueeController::setText(const QString& text) {
    if (m_text == text) {
        return;
    }
    m_text = text;
    emit textChanged();
    restart();
}

void MarqueeController::setExtent(double extent) {
    // qFuzzyCompare() is relative and does not work against 0, hence the shift by 1 on both sides.
    if (qFuzzyCompare(m_extent + 1.0, extent + 1.0)) {
        return;
    }
    m_extent = extent;
    emit extentChanged();
}

void MarqueeController::setStartDelay(int ms) {
    if (m_startDelay != ms) {
        m_startDelay = ms;
        emit timingChanged();
    }
}

void MarqueeController::setPauseDuration(int ms) {
    if (m_pauseDuration != ms) {
        m_pauseDuration = ms;
        emit timingChanged();
    }
}

void MarqueeController::setVelocity(double pxPerSecond) {
    // step() divides by the velocity, so zero and negative values are ignored.
    if (m_velocity != pxPerSecond && pxPerSecond > 0) {
        m_velocity = pxPerSecond;
        emit timingChanged();
    }
}

void MarqueeController::restart() {
    m_clock->cancel(m_timer);
    m_timer = 0;
    moveTo(0, 0);
    if (m_active) {
        schedule(m_startDelay, [this] { step(true); });
    }
}

void MarqueeController::step(bool forward) {
    // Returning without a new timer ends the chain; restart() is what begins it again.
    if (!m_active || m_extent <= 0) {
        return;
    }
    const double target = forward ? m_extent : 0.0;
    const double distance = std::abs(target - m_offset);
    if (distance > 0.5) {
        // An extent of 160 at 32 px per second takes 5000 ms.
        const int ms = static_cast<int>(std::lround(distance / m_velocity * 1000.0));
        // m_offset takes the target at once, not the animated position, so the next step measures
        // its distance from there.
        moveTo(target, ms);
        schedule(ms, [this, forward] {
            if (m_active) {
                schedule(m_pauseDuration, [this, forward] { step(!forward); });
            }
        });
    } else {
        schedule(m_pauseDuration, [this, forward] { step(!forward); });
    }
}

void MarqueeController::moveTo(double offset, int ms) {
    if (m_offset == offset && m_animationMs == ms) {
        return;
    }
    m_offset = offset;
    m_animationMs = ms;
    emit offsetChanged();
}

void MarqueeController::schedule(qint64 ms, std::function<void()> then) {
    m_timer = m_clock->start(ms, this, std::move(then));
}
