#pragma once

#include "core/utils/Clock.h"
#include "core/utils/Record.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

class LiveTvNotifier;
class TimeFormat;

// The playing channel's guide as the details pane and the full-screen bar show it, and the clock
// they are drawn at. The time is read once a second from the wall clock the screen is given (a
// test's fixed time), so the "NOW" card's progress moves with the clock; the clock's dial (12 or
// 24 hours) is the one every other clock shares.
class LiveTvGuidePane : public QObject {
    Q_OBJECT

public:
    static constexpr qint64 kTickMs = 1000;
    static constexpr int kUpcomingCount = 6;

    // `timeFormat` may be null (a 24-hour dial).
    LiveTvGuidePane(Clock& clock, LiveTvNotifier& liveTv, std::function<QDateTime()> wallClock,
                    TimeFormat* timeFormat, QObject* parent = nullptr);
    ~LiveTvGuidePane() override;

    // Keeps the time current until stop().
    void start();
    void stop();

    [[nodiscard]] bool hasEpg() const;
    [[nodiscard]] QVariantMap now() const;
    [[nodiscard]] QVariantList upcoming() const;
    [[nodiscard]] QString overlayNowTitle() const;
    [[nodiscard]] QString overlayNextTitle() const;
    [[nodiscard]] QString clockText() const;

signals:
    void clockChanged();
    // The time moved: what is on air, and its progress, may have too.
    void epgChanged();

private:
    void tick();
    [[nodiscard]] RecordList entries() const;

    Clock& m_clock;
    LiveTvNotifier& m_liveTv;
    std::function<QDateTime()> m_wallClock;
    TimeFormat* m_timeFormat;
    QDateTime m_now;
    Clock::TimerId m_timer = 0;
};
