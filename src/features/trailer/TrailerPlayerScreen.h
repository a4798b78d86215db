#pragma once

#include "core/router/RouteArguments.h"
#include "core/ui/Screen.h"
#include "core/ui/TvPlaybackController.h"
#include "shared/trailer/TrailerSession.h"

#include <QVariantMap>

#include <memory>

// The trailer full screen at "/trailer": it finds the trailer, plays it on the kit's playback
// controller (which owns the player and the bars' hide timer), and shows a top bar (back, badge,
// title) and a bottom bar (progress, times, Play/Pause) that hide after 4 s of playing without
// keys. Focus areas:
//   "back"        the top bar's back arrow
//   "playPause"   the bottom bar's Play/Pause
//   "errorBack"   "Back to Details" on the not-found card
// Keys: the back keys leave (once). While the bars are shown a key restarts their timer and goes
// to the focused button (arrows move between back and Play/Pause, select and Enter press). While
// they are hidden the select keys (Space too) toggle play/pause and bring them back; any other
// key only brings them back.
class TrailerPlayerScreen : public Screen {
    Q_OBJECT
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(bool isSeries READ isSeries CONSTANT)
    Q_PROPERTY(TrailerSession* session READ session CONSTANT)
    Q_PROPERTY(UnifiedPlayerController* player READ player NOTIFY playerChanged)
    Q_PROPERTY(bool controlsVisible READ controlsVisible NOTIFY controlsVisibleChanged)
    Q_PROPERTY(TvPlaybackController* playback READ playback CONSTANT)
    Q_PROPERTY(QVariantMap texts READ texts CONSTANT)
    QML_ELEMENT
    QML_UNCREATABLE("Created by the router")

public:
    static constexpr qint64 kHideControlsMs = TvPlaybackController::kOverlayHideMs;
    static inline const QString kBack = QStringLiteral("back");
    static inline const QString kPlayPause = QStringLiteral("playPause");
    static inline const QString kErrorBack = QStringLiteral("errorBack");

    explicit TrailerPlayerScreen(const ScreenContext& context, QObject* parent = nullptr);
    ~TrailerPlayerScreen() override;

    [[nodiscard]] QString title() const { return m_arguments.title; }
    [[nodiscard]] bool isSeries() const { return m_arguments.isSeries; }
    [[nodiscard]] TrailerSession* session() const { return m_session; }
    [[nodiscard]] UnifiedPlayerController* player() const { return m_playback.player(); }
    [[nodiscard]] bool controlsVisible() const { return m_playback.overlayVisible(); }
    [[nodiscard]] TvPlaybackController* playback() { return &m_playback; }
    [[nodiscard]] static QVariantMap texts();
    [[nodiscard]] bool hideTimerRunning() const { return m_playback.hideTimerRunning(); }

    void start() override;
    KeyResult handleKey(const KeyPress& key) override;

    // Taps on the buttons and on the picture.
    Q_INVOKABLE void press(const QString& button);
    Q_INVOKABLE void togglePlayPause();
    Q_INVOKABLE void wakeControls();
    // Leaves the screen once: pops, or goes to the series or movies screen.
    Q_INVOKABLE void leave();

signals:
    void playerChanged();
    void controlsVisibleChanged();

private:
    UnifiedPlayerController* ensurePlayer();
    void setControlsVisible(bool visible);
    void restartHideTimer();

    TrailerRouteArguments m_arguments;
    TvPlaybackController m_playback;
    TrailerSession* m_session = nullptr;
    bool m_leaving = false;
};
