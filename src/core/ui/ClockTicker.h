#pragma once

#include "core/utils/Clock.h"

#include <QDateTime>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The one source of the clocks drawn on screens: the wall-clock time, refreshed on every new
// second (or minute) from the injectable Clock, so a test moves it with a manual clock. Ticks
// land just after the boundary, so a "12:00" clock never shows 11:59 for most of a second.
// A screen owns one, starts it in start() and formats now() as its view needs.
class ClockTicker : public QObject {
    Q_OBJECT
    Q_PROPERTY(QDateTime now READ now NOTIFY nowChanged)
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a screen")

public:
    enum class Every { Second, Minute };

    explicit ClockTicker(Clock& clock, Every every = Every::Second, QObject* parent = nullptr);
    ~ClockTicker() override;

    [[nodiscard]] QDateTime now() const { return m_now; }
    [[nodiscard]] bool isRunning() const { return m_timer != 0; }

    // Reads the time at once and keeps it current until stop().
    void start();
    void stop();

signals:
    void nowChanged();

private:
    void tick();

    Clock& m_clock;
    Every m_every;
    QDateTime m_now;
    Clock::TimerId m_timer = 0;
};
