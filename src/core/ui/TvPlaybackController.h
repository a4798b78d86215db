#pragma once

#include "core/player/UnifiedPlayerController.h"
#include "core/ui/PlaybackFailurePanel.h"
#include "core/utils/Clock.h"
#include "core/utils/Record.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class DatabaseHelper;
class MediaSession;

// What every full-screen picture shares: the player it owns (made on first use, disposed with
// the controller), whether the player plays, the overlay that shows on activity and hides itself
// after a pause, the quick channel drawer, zapping through a list, and the picture mode with its
// saved setting. Live TV's full screen, the player, catch-up and trailers compose one each; their
// views draw `player`, `fit` and `forcedRatio` with a VideoView and fade their overlay on
// `overlayVisible`.
class TvPlaybackController : public QObject {
    Q_OBJECT
    Q_PROPERTY(UnifiedPlayerController* player READ player NOTIFY playerChanged)
    Q_PROPERTY(bool playing READ playing NOTIFY playingChanged)
    Q_PROPERTY(bool overlayVisible READ overlayVisible NOTIFY overlayVisibleChanged)
    Q_PROPERTY(bool drawerOpen READ drawerOpen NOTIFY drawerOpenChanged)
    Q_PROPERTY(QString aspectMode READ aspectMode NOTIFY aspectModeChanged)
    Q_PROPERTY(QString fit READ fit NOTIFY aspectModeChanged)
    Q_PROPERTY(double forcedRatio READ forcedRatio NOTIFY aspectModeChanged)
    Q_PROPERTY(bool reconnecting READ reconnecting NOTIFY reconnectingChanged)
    Q_PROPERTY(int volume READ volume NOTIFY volumeChanged)
    Q_PROPERTY(bool muted READ muted NOTIFY volumeChanged)
    Q_PROPERTY(PlaybackFailurePanel* failure READ failure CONSTANT)
    QML_ELEMENT
    QML_UNCREATABLE("Made by the screen that plays")

public:
    static constexpr qint64 kOverlayHideMs = 4000;
    // Waits before reopening a live stream that ended or dropped: 1, 2, 4, 8 s, then give up.
    static constexpr int kReconnectAttempts = 4;
    static constexpr qint64 kFirstReconnectMs = 1000;
    // Buffering this long without a picture counts as the provider not answering: the engine has
    // been trying again all along, so the viewer is told rather than kept waiting.
    static constexpr qint64 kStallTimeoutMs = 15000;

    // The picture modes a screen cycles through, how a stored setting reads as one of them, and
    // the picture each gives ("contain", "cover" or "fill", inside a box of `ratio` when > 0).
    struct AspectScheme {
        QStringList cycle;
        std::function<QString(const QString& stored)> fromSetting;
        std::function<QString(const QString& mode)> fitOf;
        std::function<double(const QString& mode)> ratioOf;
    };
    // Live TV: 16:9, 4:3, Fill, Cover; both ratios letterbox the whole picture.
    [[nodiscard]] static AspectScheme liveAspects();
    // The player: Fit, Fill, Zoom, 16:9, 4:3; the two ratios draw inside a box of that shape.
    [[nodiscard]] static AspectScheme playerAspects();

    struct Options {
        std::function<std::unique_ptr<UnifiedPlayerController>()> createPlayer;
        DatabaseHelper* store = nullptr;
        AspectScheme aspects = liveAspects();
        // Whether the screen is still shown; a timer that fires later does nothing.
        std::function<bool()> isShown;
        // While true (a track menu open, a seek pending) the hide timer waits and starts again.
        std::function<bool()> busy;
        // The player keeps its controls while paused.
        bool keepOverlayWhilePaused = false;
    };

    TvPlaybackController(Clock& clock, Options options, QObject* parent = nullptr);
    ~TvPlaybackController() override;

    // ---- player
    [[nodiscard]] UnifiedPlayerController* player() const { return m_player.get(); }
    // The player, made now if it does not exist yet (null when there is no way to make one).
    UnifiedPlayerController* ensurePlayer();
    // Opens `url` on the player (made if needed). An address that cannot be a stream (empty, a
    // protocol the engine refuses, a local file that does not exist) opens nothing: false.
    bool open(const QString& url,
              std::optional<UnifiedPlayerController::Headers> headers = std::nullopt);
    [[nodiscard]] static bool isPlayableAddress(const QString& url);
    // `url` was opened on the player by someone else (the trailer session): what Retry opens.
    void adoptOpened(const QString& url, std::optional<UnifiedPlayerController::Headers> headers);
    // The desktop's media controls follow this controller's player while it exists, and show
    // what setNowPlaying named.
    void setMediaSession(MediaSession* session);
    void setNowPlaying(const QString& title, const QString& artUrl, bool live);
    void playOrPause();
    [[nodiscard]] bool playing() const { return m_playing; }
    // Stops the timers and disposes the player; the screen's close step.
    void close();

    // ---- volume
    static constexpr int kVolumeStep = 10;
    // A remote's or keyboard's volume keys (up, down, mute) on any full-screen picture: a step of
    // ten within 0–100, or mute and back to the level before. Other keys: false.
    bool handleVolumeKey(int key);
    [[nodiscard]] int volume() const { return m_volume; }
    [[nodiscard]] bool muted() const { return m_volumeBeforeMute >= 0; }

    // ---- reconnecting
    // Live streams: when the stream ends or drops while playing, reopen it by itself with growing
    // waits. A new open (a zap) or cancelReconnect() (leaving) stops the attempts.
    void setReconnectEnabled(bool enabled);
    [[nodiscard]] bool reconnecting() const { return m_reconnecting; }
    void cancelReconnect();

    // ---- failure
    // Shown when the stream cannot be played: at once for a film or trailer, after the reconnect
    // attempts for live, and after kStallTimeoutMs of buffering for either. A new open, a retry
    // or the picture coming back hides it.
    [[nodiscard]] PlaybackFailurePanel* failure() { return &m_failure; }
    [[nodiscard]] bool failed() const { return m_failure.shown(); }
    // Opens the last address again, with a fresh round of reconnect attempts for live.
    void retry();

    // ---- overlay
    [[nodiscard]] bool overlayVisible() const { return m_overlayVisible; }
    void setOverlayVisible(bool visible);
    // Whether the hide timer may hide the overlay at all (Live TV: only in full screen).
    void setActive(bool active) { m_active = active; }
    [[nodiscard]] bool active() const { return m_active; }
    // Restarts the 4-second hide timer (nothing while the drawer is open or the screen is busy).
    void startHideTimer();
    void cancelHideTimer();
    [[nodiscard]] bool hideTimerRunning() const { return m_hideTimer != 0; }

    // ---- drawer
    [[nodiscard]] bool drawerOpen() const { return m_drawerOpen; }
    void setDrawerOpen(bool open);

    // ---- zapping
    // The row `delta` away from the one whose "id" is `playingId`, wrapping at both ends; the
    // first row when the playing one is not in the list; -1 for an empty list.
    [[nodiscard]] static int zapTarget(const RecordList& list, const QString& playingId, int delta);

    // ---- picture mode
    [[nodiscard]] QString aspectMode() const { return m_aspectMode; }
    [[nodiscard]] QString fit() const;
    [[nodiscard]] double forcedRatio() const;
    void setAspectMode(const QString& mode);
    // The next mode of the cycle, saved without waiting.
    void cycleAspectRatio();
    // Reads the saved mode; an empty or unreadable setting keeps the current one.
    QCoro::Task<> loadSavedAspectRatio();

signals:
    void playerChanged();
    void playingChanged();
    void overlayVisibleChanged();
    // The hide timer hid the overlay (not the screen itself).
    void overlayHiddenByTimer();
    void drawerOpenChanged();
    void aspectModeChanged();
    void reconnectingChanged();
    // The level or the mute changed by a key (the view shows the level for a moment).
    void volumeChanged();
    // Every attempt failed; the picture stays as the engine left it.
    void reconnectFailed();

private:
    void onHideTimer();
    void onStreamLost();
    void onPlaybackError();
    void onBufferingChanged(bool buffering);
    void showFailure(const PlaybackFailure& failure);
    void cancelStallTimer();
    void setReconnecting(bool reconnecting);
    [[nodiscard]] bool isShown() const { return !m_options.isShown || m_options.isShown(); }
    [[nodiscard]] bool busy() const { return m_options.busy && m_options.busy(); }

    Clock& m_clock;
    Options m_options;
    std::unique_ptr<UnifiedPlayerController> m_player;
    MediaSession* m_session = nullptr;
    bool m_playing = true;
    bool m_overlayVisible = true;
    bool m_active = true;
    bool m_drawerOpen = false;
    QString m_aspectMode;
    Clock::TimerId m_hideTimer = 0;
    bool m_reconnectEnabled = false;
    bool m_reconnecting = false;
    int m_reconnectAttempt = 0;
    Clock::TimerId m_reconnectTimer = 0;
    int m_volume = 100;
    // The level to go back to while muted; -1 when not muted.
    int m_volumeBeforeMute = -1;
    QString m_url;
    std::optional<UnifiedPlayerController::Headers> m_headers;
    PlaybackFailurePanel m_failure{this};
    // The last reason the player gave since the last open.
    PlaybackFailure m_lastFailure;
    Clock::TimerId m_stallTimer = 0;
    // The first "playing" after an open is logged (once per open).
    bool m_pictureAnnounced = false;
};
