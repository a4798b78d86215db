/*
 * Gathers key presses and timeline drags into one pending target position and hands it to the seek
 * callback once it is settled. press() moves the target and restarts a timer on the injected
 * clock, whose expiry runs commit(); drag() moves the same target without a timer and waits for
 * release(). m_seeking marks the target as pending, and commit() and release() do nothing while it
 * is false.
 */
#include "core/ui/SmartSeek.h"

#include "core/ui/PlaybackTexts.h"
#include "core/utils/LogCategories.h"

#include <QDebug>

#include <algorithm>
#include <cmath>

SmartSeek::SmartSeek(Clock& clock, std::function<void(qint64)> seekTo, QObject* parent)
    : QObject(parent), m_clock(clock), m_seekTo(std::move(seekTo)) {}

SmartSeek::~SmartSeek() {
    cancelCommitTimer();
}

void SmartSeek::press(int direction, qint64 positionMs, qint64 durationMs) {
    if (durationMs <= 0) {
        return;
    }
    const int step = calculateStep();
    const int delta = direction * step;
    const qint64 base = m_seeking ? m_targetMs : positionMs;
    // A pending target is the base, so presses add up before the player has moved: three quick
    // forward presses from 60000 ms give 70000, 80000 and 110000.
    m_targetMs = std::clamp<qint64>(base + qint64(delta) * 1000, 0, durationMs);
    m_accumulatedSeconds += delta;
    setSeeking(true);
    qCInfo(lcPlayer).noquote() << "[Player] seeking"
                               << playbacktexts::seekOffset(m_accumulatedSeconds) << "step" << step
                               << "s";
    emit targetChanged();
    cancelCommitTimer();
    // The id is zeroed before commit() so that its cancelCommitTimer() does not cancel a timer
    // that has already fired.
    m_commitTimer = m_clock.start(kCommitDelayMs, this, [this] {
        m_commitTimer = 0;
        commit();
    });
}

int SmartSeek::calculateStep() {
    const qint64 now = m_clock.nowMs();
    int presses = 1;
    // A gap of exactly 799 ms still counts as quick; at 800 ms the count restarts at 1 and the
    // step at 10 s.
    if (m_lastPressMs && now - *m_lastPressMs > kPressResetMs) {
        resetSteps();
    } else if (m_lastPressMs) {
        presses = m_consecutivePresses + 1;
    }
    m_consecutivePresses = presses;
    m_lastPressMs = now;
    const int step = presses <= 2    ? 10
                     : presses <= 5  ? 30
                     : presses <= 9  ? 60
                     : presses <= 14 ? 120
                                     : 300;
    setCurrentStep(step);
    return step;
}

void SmartSeek::resetSteps() {
    m_accumulatedSeconds = 0;
    m_consecutivePresses = 0;
    m_lastPressMs.reset();
    setCurrentStep(10);
    emit targetChanged();
}

void SmartSeek::commit() {
    // Stops a key timer still running after release(), which ends the seek without cancelling it.
    if (!m_seeking) {
        return;
    }
    cancelCommitTimer();
    m_accumulatedSeconds = 0;
    m_consecutivePresses = 0;
    m_lastPressMs.reset();
    setSeeking(false);
    emit targetChanged();
    qCInfo(lcPlayer).noquote() << "[Player] seek to" << m_targetMs << "ms";
    m_seekTo(m_targetMs);
}

void SmartSeek::tap(double fraction, qint64 durationMs) {
    // A tap wins over a pending key seek, which would otherwise land somewhere else later.
    cancelCommitTimer();
    resetSteps();
    setSeeking(false);
    m_targetMs = std::llround(std::clamp(fraction, 0.0, 1.0) * double(durationMs));
    emit targetChanged();
    m_seekTo(m_targetMs);
}

void SmartSeek::drag(double fraction, qint64 durationMs) {
    // Without this, an earlier key press could commit while the pointer is still down.
    cancelCommitTimer();
    m_targetMs = std::llround(std::clamp(fraction, 0.0, 1.0) * double(durationMs));
    setSeeking(true);
    emit targetChanged();
}

void SmartSeek::release() {
    if (!m_seeking) {
        return;
    }
    resetSteps();
    setSeeking(false);
    m_seekTo(m_targetMs);
}

void SmartSeek::setSeeking(bool seeking) {
    if (m_seeking != seeking) {
        m_seeking = seeking;
        emit seekingChanged();
    }
}

void SmartSeek::setCurrentStep(int step) {
    if (m_currentStep != step) {
        m_currentStep = step;
        emit currentStepChanged();
    }
}

void SmartSeek::cancelCommitTimer() {
    if (m_commitTimer != 0) {
        m_clock.cancel(m_commitTimer);
        m_commitTimer = 0;
    }
}
