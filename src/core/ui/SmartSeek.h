#pragma once

#include "core/utils/Clock.h"

#include <QObject>

#include <functional>
#include <optional>

// The one pending seek of the player's controls. Quick presses of a seek key grow the step
// (10 s twice, then 30, 60, 120 and 300 s), add up to one target and are committed 900 ms after
// the last press; a pause of more than 799 ms between presses starts the steps again while the
// pending target stays. The pointer's drag on the timeline moves the same target, and a tap or
// a release seeks at once, so a key seek never lands somewhere else afterwards.
class SmartSeek : public QObject {
    Q_OBJECT

public:
    static constexpr qint64 kCommitDelayMs = 900;
    static constexpr qint64 kPressResetMs = 799;

    // `seekTo` is called with the position a seek lands on.
    SmartSeek(Clock& clock, std::function<void(qint64)> seekTo, QObject* parent = nullptr);
    ~SmartSeek() override;

    [[nodiscard]] bool seeking() const { return m_seeking; }
    [[nodiscard]] qint64 targetMs() const { return m_targetMs; }
    [[nodiscard]] int currentStep() const { return m_currentStep; }
    [[nodiscard]] int accumulatedSeconds() const { return m_accumulatedSeconds; }

    // One press of a seek key (-1 back, +1 forward) from `positionMs`, or from the pending
    // target while one is pending; clamped to the stream.
    void press(int direction, qint64 positionMs, qint64 durationMs);
    // The step the next press takes, in seconds, counting that press.
    int calculateStep();
    void resetSteps();
    void commit();
    // Pointer on the timeline, at `fraction` of the stream.
    void tap(double fraction, qint64 durationMs);
    void drag(double fraction, qint64 durationMs);
    void release();

signals:
    void seekingChanged();
    void targetChanged();
    void currentStepChanged();

private:
    void setSeeking(bool seeking);
    void setCurrentStep(int step);
    void cancelCommitTimer();

    Clock& m_clock;
    std::function<void(qint64)> m_seekTo;
    bool m_seeking = false;
    qint64 m_targetMs = 0;
    int m_accumulatedSeconds = 0;
    int m_consecutivePresses = 0;
    std::optional<qint64> m_lastPressMs;
    Clock::TimerId m_commitTimer = 0;
    int m_currentStep = 10;
};
