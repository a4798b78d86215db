#pragma once

#include "core/player/BufferProfile.h"
#include "core/player/MpvCore.h"
#include "core/player/PlayerSettings.h"
#include "core/player/UnifiedPlayerController.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QPromise>
#include <QTimer>
#include <QVariantMap>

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
    // Internal engine streams the track forwarding listens to.
    void _engineTrackListChanged();
    void _engineCurrentTrackChanged();

private:
    enum class Observed : quint64 {
        Position = 1,
        Duration,
        Buffer,
        Pause,
        PausedForCache,
        Volume,
        TrackList,
        Aid,
        Sid,
        SubText,
        VideoWidth,
        VideoHeight,
        HwdecCurrent,
    };

    struct PendingOpen {
        std::shared_ptr<QPromise<void>> promise;
        QString url;
        std::optional<qint64> entryId; // engine playlist entry, once known
        quint64 loadReply = 0;
    };

    void _createEngine();
    void _observeEngine();
    void _applyMpvDemuxerSettings();
    void _applyDefaultSubtitle();
    void _applyHardwareDecoding();
    void _setupTrackStreamForwarding();

    QCoro::Task<std::optional<QString>> _storedDefaultSubtitle() const;
    QCoro::Task<void> _applyDefaultSubtitleAsync();
    QCoro::Task<void> _applyPreferredSubtitleLanguage();

    void _setProperty(const char* name, const QString& value);
    QFuture<void> _setPropertyAsync(const char* name, const QString& value);
    QFuture<void> _commandAsync(const QList<QByteArray>& args);
    QFuture<void> _selectTrack(const char* kind, const char* property, const AppTrack& track);
    void _startLoad();

    void _scheduleDrain();
    void _drainEvents();
    void _handleEvent(const mpv_event& event);
    void _handlePropertyChange(Observed which, const mpv_event_property& property);
    void _handleReply(quint64 id, int error, const QVariant& result);
    void _finishOpen(const QString& error);
    void _failOpen(const QString& message);
    void _setPlaying(bool playing);
    void _setBuffering(bool buffering);
    void _setCompleted(bool completed);

    [[nodiscard]] QList<QVariantMap> _engineTracks(const char* kind) const;
    [[nodiscard]] AppTracks _mapTracks() const;
    [[nodiscard]] AppCurrentTrack _mapCurrentTrack() const;
    [[nodiscard]] AppTrack _currentTrackOf(const char* kind, const QString& selection) const;
    [[nodiscard]] static AppTrack _mapTrack(const QVariantMap& engineTrack);
    [[nodiscard]] static AppTrack _pseudoTrack(const char* kind, const char* id);
    [[nodiscard]] static QFuture<void> _failed(const QString& message);
    [[nodiscard]] static QFuture<void> _done();

    PlayerSettings m_settings;
    MpvCorePtr m_core;
    mpv_handle* m_handle = nullptr;
    MpvVideoController* m_videoController = nullptr;
    bool m_tracksClosed = false;
    bool m_currentTrackClosed = false;
    QList<QMetaObject::Connection> m_listeners;

    std::shared_ptr<std::atomic_bool> m_drainQueued;
    QHash<quint64, std::shared_ptr<QPromise<void>>> m_replies;
    quint64 m_nextReply = 1;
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
    QVariantList m_trackList;
    QString m_aid = QStringLiteral("auto");
    QString m_sid = QStringLiteral("auto");
    std::optional<AppCurrentTrack> m_lastCurrentTrack;
    QStringList m_preferredAppliedFor;
    quint64 m_subtitleChoices = 0;
    // What the engine's log said about the failing item. Its lines come after the end of the
    // item they belong to, so the reason is told at the end of the batch of events.
    std::optional<PlaybackFailure> m_failureSeen;
    bool m_failurePending = false;
};
