#pragma once

#include "core/database/SettingKeys.h"
#include "core/router/RouteArguments.h"
#include "core/ui/Screen.h"
#include "core/ui/TvPlaybackController.h"
#include "core/ui/TvVideoControlsState.h"
#include "features/player/PlayerEndPanel.h"

#include <QMetaObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class DatabaseHelper;

// The full-screen player behind "/player": one movie, episode, live channel or catch-up
// programme. It resumes where the viewer left off, saves the watch progress every ten seconds
// and on leaving (never for live or catch-up), plays the next episode of a season, and hosts the
// TV controls. The controls hide four seconds after the last activity while playing; any key
// brings them back (the seek keys seek at once).
//
// At the end of a film or an episode it is marked watched and the end panel takes the place of
// the last frame (watch again, back, or the next episode after a countdown).
//
// Focus areas: "controls" while the controls are shown (the controls keep their own focus),
// "screen" while they are hidden, "end" while the end panel is shown.
class VideoPlayerScreen : public Screen {
    Q_OBJECT
    Q_PROPERTY(TvPlaybackController* playback READ playback CONSTANT)
    Q_PROPERTY(TvVideoControlsState* controls READ controls CONSTANT)
    Q_PROPERTY(PlayerEndPanel* endPanel READ endPanel CONSTANT)
    Q_PROPERTY(bool controlsVisible READ controlsVisible NOTIFY controlsVisibleChanged)
    Q_PROPERTY(bool pointerHidden READ pointerHidden NOTIFY pointerHiddenChanged)
    Q_PROPERTY(double subtitleSize READ subtitleSize NOTIFY subtitleSizeChanged)
    Q_PROPERTY(QString toastText READ toastText NOTIFY toastChanged)
    Q_PROPERTY(QString toastIcon READ toastIcon NOTIFY toastChanged)
    QML_ELEMENT
    QML_UNCREATABLE("Created by the router")

public:
    static constexpr qint64 kProgressSaveMs = 10'000;
    static constexpr qint64 kPointerHideMs = 3000;
    static constexpr qint64 kToastMs = 1800;
    static constexpr double kDefaultSubtitleSize = 44;
    static inline const QString kUserAgent = QStringLiteral("VLC/3.0.9 LibVLC/3.0.9");

    // What the screen reaches outside itself; tests give a fake player and their own store.
    struct Services {
        DatabaseHelper* store = nullptr;
        std::function<std::unique_ptr<UnifiedPlayerController>()> createPlayer;
    };

    explicit VideoPlayerScreen(const ScreenContext& context, QObject* parent = nullptr);
    VideoPlayerScreen(const ScreenContext& context, Services services, QObject* parent = nullptr);
    ~VideoPlayerScreen() override;

    [[nodiscard]] TvPlaybackController* playback() { return &m_playback; }
    [[nodiscard]] TvVideoControlsState* controls() { return &m_controls; }
    [[nodiscard]] PlayerEndPanel* endPanel() { return &m_endPanel; }
    [[nodiscard]] UnifiedPlayerController* player() const { return m_playback.player(); }
    [[nodiscard]] bool controlsVisible() const { return m_playback.overlayVisible(); }
    [[nodiscard]] bool pointerHidden() const { return m_pointerHidden; }
    [[nodiscard]] double subtitleSize() const { return m_subtitleSize; }
    [[nodiscard]] QString toastText() const;
    [[nodiscard]] QString toastIcon() const;
    [[nodiscard]] QString aspectMode() const { return m_playback.aspectMode(); }
    [[nodiscard]] const PlayerRouteArguments& routeArguments() const { return m_args; }
    [[nodiscard]] QString currentTitle() const { return m_currentTitle; }
    [[nodiscard]] int currentIndex() const { return m_currentIndex; }
    [[nodiscard]] bool resumeDone() const { return m_resumeDone; }

    void start() override;
    KeyResult handleKey(const KeyPress& key) override;

    // Pointer input of the view.
    Q_INVOKABLE void tapScreen() {
        if (!m_endPanel.shown()) {
            wakeUpUi();
        }
    }
    Q_INVOKABLE void pointerMoved() { onPointerActivity(); }

    // The control row's picture-mode and subtitle-size buttons.
    void toggleAspectRatio();
    void toggleSubtitleSize();
    // Leaves once: the progress is saved and the back rule applies.
    void leave();

signals:
    void controlsVisibleChanged();
    void pointerHiddenChanged();
    void subtitleSizeChanged();
    void toastChanged();

private:
    // Focus areas.
    static inline const QString kControlsArea = QStringLiteral("controls");
    static inline const QString kScreenArea = QStringLiteral("screen");
    static inline const QString kEndArea = QStringLiteral("end");
    // The size the viewer chose last, read on opening and written on every change.
    static inline const QString kSubtitleSetting = settingkeys::kSubtitleFontSize;

    void startPlayback(const QString& url, qint64 startMs);
    void startProgressTracking();
    void saveProgress();
    // The watch record of what is playing: the episode's or the film's.
    void storeProgress(qint64 positionMs, qint64 durationMs);
    [[nodiscard]] bool hasNextEpisode() const;
    QCoro::Task<> playNextEpisode();
    void onPointerActivity();
    void wakeUpUi();
    void onHide();
    void onMenuStateChanged(bool open);
    void onUserInteraction();
    void setControlsVisible(bool visible);
    void setPointerHidden(bool hidden);
    void showToast(QString& text, Clock::TimerId& timer, const QString& value);
    void saveSetting(const QString& key, const QString& value);
    void runDetached(QCoro::Task<> task, const char* what);
    QCoro::Task<> loadSubtitleSize();
    QCoro::Task<> applyDefaultSubtitle(AppTracks tracks);
    QCoro::Task<> onCompleted();
    void markWatched();
    void showEndPanel(bool countdown);
    void connectPlayer();
    void setSubtitleSize(double size);
    [[nodiscard]] bool busy() const;
    [[nodiscard]] bool isPlaying() const;

    Services m_services;
    PlayerRouteArguments m_args;
    TvPlaybackController m_playback;
    TvVideoControlsState m_controls;
    PlayerEndPanel m_endPanel;
    QString m_currentUrl;
    // The last duration above zero the stream reported: at its end the engine reports none.
    qint64 m_lastDurationMs = 0;
    // Played to its end and marked watched: whatever the engine still reports is not progress.
    bool m_finished = false;
    QVariantList m_playlist;
    int m_currentIndex = 0;
    QString m_currentTitle;
    std::optional<QString> m_episodeId;
    QString m_seasonKey;
    std::optional<QString> m_logoUrl;
    bool m_menuOpen = false;
    bool m_pointerHidden = false;
    bool m_resumeDone = false;
    bool m_leaving = false;
    bool m_savedOnLeave = false;
    bool m_playerConnected = false;
    bool m_subtitleSizeLoaded = false;
    double m_subtitleSize = kDefaultSubtitleSize;
    QString m_aspectToast;
    QString m_subtitleToast;
    Clock::TimerId m_progressTimer = 0;
    Clock::TimerId m_pointerTimer = 0;
    Clock::TimerId m_aspectToastTimer = 0;
    Clock::TimerId m_subtitleToastTimer = 0;
    QMetaObject::Connection m_durationListener;
};
