#pragma once

#include "core/player/BufferProfile.h"
#include "core/player/MpvCore.h"
#include "core/player/MpvEngineCalls.h"
#include "core/player/MpvObserved.h"
#include "core/player/MpvSubtitlePreference.h"
#include "core/player/MpvTrackList.h"
#include "core/player/PlayerSettings.h"
#include "core/player/UnifiedPlayerController.h"

#include <QPromise>
#include <QTimer>

#include <atomic>
#include <memory>
#include <optional>

class MpvVideoController;

// The player over the embedded engine. Everything runs on the UI thread: the engine's wake-up
// posts one coalesced call that drains its events.
//
// After `dispose` the player keeps no engine: every operation returns a future that fails with
// "The player has been disposed." (except `setSubtitleSize`, which completes and does nothing),
// `state()` is an empty snapshot, `videoController()` is null, no signal is emitted, and a second
// `dispose` completes at once. An `open` still waiting then fails with "The player was closed
// before the stream opened."
class MpvPlayerAdapter final : public UnifiedPlayerController {
    Q_OBJECT

public:
    explicit MpvPlayerAdapter(PlayerSettings settings, QObject* parent = nullptr);
    // The default choices with `profile`.
    explicit MpvPlayerAdapter(BufferProfile profile, QObject* parent = nullptr);
    ~MpvPlayerAdapter() override;

    QFuture<void> open(const QString& url, std::optional<Headers> httpHeaders = {},
                       bool play = true) override;
    QFuture<void> playOrPause() override;
    QFuture<void> pause() override;
    QFuture<void> seek(std::chrono::milliseconds position) override;
    QFuture<void> setVolume(double volume) override;
    QFuture<void> setAudioTrack(const AppTrack& track) override;
    QFuture<void> setSubtitleTrack(const AppTrack& track) override;
    QFuture<void> setSubtitleSize(double size) override;
    [[nodiscard]] UnifiedPlayerState state() const override;
    QFuture<void> dispose() override;
    [[nodiscard]] MpvVideoController* videoController() const override;

    [[nodiscard]] BufferProfile profile() const { return m_settings.profile; }
    [[nodiscard]] bool isDisposed() const { return !m_core; }
    // An engine property as text, or nothing when the engine has no such value (or is gone).
    [[nodiscard]] std::optional<QString> engineProperty(const char* name) const;

    // The schemes an address may use; anything else is refused before it reaches the engine.
    [[nodiscard]] static bool isAllowedAddress(const QString& url);

signals:
    // The first frame after an open or a seek is ready to be drawn (what the benchmarks time).
    void playbackRestarted();

private:
    struct PendingOpen {
        std::shared_ptr<QPromise<void>> promise;
        QString url;
        std::optional<qint64> entryId; // engine playlist entry, once known
        quint64 loadReply = 0;
    };

    [[nodiscard]] mpv_handle* handle() const { return m_calls.handle(); }
    void applySettings();
    void observeEngine();
    void followRenderContext();
    QFuture<void> selectTrack(const char* kind, const char* property, const AppTrack& track);
    void startLoad();

    void scheduleDrain();
    void drainEvents();
    void handleEvent(const mpv_event& event);
    void handleEndFile(const mpv_event_end_file& end);
    void handlePropertyChange(MpvObserved which, const mpv_event_property& property);
    void handleReply(quint64 id, int error, const QVariant& result);
    void finishOpen(const QString& error);
    void setPlaying(bool playing);
    void setBuffering(bool buffering);
    void setCompleted(bool completed);
    void tellTracks();
    void tellCurrentTrack();

    PlayerSettings m_settings;
    MpvCorePtr m_core;
    MpvEngineCalls m_calls;
    MpvTrackList m_tracks;
    MpvSubtitlePreference m_subtitles;
    MpvVideoController* m_videoController = nullptr;

    std::shared_ptr<std::atomic_bool> m_drainQueued;
    std::optional<PendingOpen> m_pendingOpen;
    QTimer m_renderWait;
    bool m_videoHeldBack = false;

    // Last values the engine reported.
    double m_position = 0;
    double m_duration = 0;
    double m_buffer = 0;
    bool m_paused = false;
    bool m_pausedForCache = false;
    bool m_fileActive = false;
    bool m_fileLoaded = false;
    qint64 m_startedEntry = -1;
    bool m_playbackStarted = false;
    bool m_playing = false;
    bool m_buffering = false;
    bool m_completed = false;
    double m_volume = 100;
    std::optional<AppCurrentTrack> m_lastCurrentTrack;
    // What the engine's log said about the failing item. Its lines come after the end of the
    // item they belong to, so the reason is told at the end of the batch of events.
    std::optional<PlaybackFailure> m_failureSeen;
    bool m_failurePending = false;
};
