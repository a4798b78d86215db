#pragma once

#include "core/utils/Clock.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The timing of TvMarqueeText: while active, wait `startDelay`, scroll linearly to the end at
// `velocity`, pause, scroll back, pause, and so on. It publishes the target offset and the
// duration the view animates it over; a duration of 0 is a jump. Text that fits never scrolls.
class MarqueeController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(double extent READ extent WRITE setExtent NOTIFY extentChanged)
    Q_PROPERTY(int startDelay READ startDelay WRITE setStartDelay NOTIFY timingChanged)
    Q_PROPERTY(int pauseDuration READ pauseDuration WRITE setPauseDuration NOTIFY timingChanged)
    Q_PROPERTY(double velocity READ velocity WRITE setVelocity NOTIFY timingChanged)
    Q_PROPERTY(double offset READ offset NOTIFY offsetChanged)
    Q_PROPERTY(int animationMs READ animationMs NOTIFY offsetChanged)
    QML_ELEMENT

public:
    explicit MarqueeController(QObject* parent = nullptr);
    ~MarqueeController() override;

    [[nodiscard]] bool active() const { return m_active; }
    [[nodiscard]] QString text() const { return m_text; }
    // How far the text can scroll: its width minus the box width (0 or less: it fits).
    [[nodiscard]] double extent() const { return m_extent; }
    [[nodiscard]] int startDelay() const { return m_startDelay; }
    [[nodiscard]] int pauseDuration() const { return m_pauseDuration; }
    [[nodiscard]] double velocity() const { return m_velocity; }
    [[nodiscard]] double offset() const { return m_offset; }
    [[nodiscard]] int animationMs() const { return m_animationMs; }

    void setActive(bool active);
    void setText(const QString& text);
    void setExtent(double extent);
    void setStartDelay(int ms);
    void setPauseDuration(int ms);
    void setVelocity(double pxPerSecond);
    void setClock(Clock* clock) { m_clock = clock; }

signals:
    void activeChanged();
    void textChanged();
    void extentChanged();
    void timingChanged();
    void offsetChanged();

private:
    void restart();
    void step(bool forward);
    void moveTo(double offset, int ms);
    void schedule(qint64 ms, std::function<void()> then);

    Clock* m_clock;
    Clock::TimerId m_timer = 0;
    bool m_active = false;
    QString m_text;
    double m_extent = 0;
    int m_startDelay = 800;
    int m_pauseDuration = 1200;
    double m_velocity = 32;
    double m_offset = 0;
    int m_animationMs = 0;
};
