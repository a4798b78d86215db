#pragma once

#include "core/player/AppTrack.h"
#include "core/player/PlaybackFailure.h"
#include "core/player/UnifiedPlayerState.h"

#include <QFuture>
#include <QMap>
#include <QObject>
#include <QString>

#include <chrono>
#include <optional>

class MpvVideoController;

// The one interface every screen that shows video talks to. Operations return a future that
// completes when the engine accepted the command; the engine's state reaches the screens through
// the signals below, each emitted only when its value changes.
class UnifiedPlayerController : public QObject {
    Q_OBJECT

public:
    using Headers = QMap<QString, QString>;

    explicit UnifiedPlayerController(QObject* parent = nullptr) : QObject(parent) {}
    ~UnifiedPlayerController() override = default;

    // Opens `url` as the only media item. Without `httpHeaders` the request carries the player's
    // own User-Agent and nothing else of ours. Playback starts as soon as the media is open.
    virtual QFuture<void> open(const QString& url, std::optional<Headers> httpHeaders = {},
                               bool play = true) = 0;
    virtual QFuture<void> playOrPause() = 0;
    virtual QFuture<void> pause() = 0;
    virtual QFuture<void> seek(std::chrono::milliseconds position) = 0;
    virtual QFuture<void> setVolume(double volume) = 0;
    virtual QFuture<void> setAudioTrack(const AppTrack& track) = 0;
    virtual QFuture<void> setSubtitleTrack(const AppTrack& track) = 0;
    virtual QFuture<void> setSubtitleSize(double size) = 0;
    [[nodiscard]] virtual UnifiedPlayerState state() const = 0;
    virtual QFuture<void> dispose() = 0;

    // The surface a VideoView draws; null once the player is disposed.
    [[nodiscard]] virtual MpvVideoController* videoController() const = 0;

signals:
    void positionChanged(std::chrono::milliseconds position);
    void durationChanged(std::chrono::milliseconds duration);
    void bufferChanged(std::chrono::milliseconds buffer);
    void playingChanged(bool playing);
    void bufferingChanged(bool buffering);
    void completed(bool completed);
    void volumeChanged(double volume);
    void tracksChanged(const AppTracks& tracks);
    void currentTrackChanged(const AppCurrentTrack& track);
    // A media item could not be played; the text is fit for the log and a short message.
    void errorOccurred(const QString& message);
    // Why, once the engine's report was read: follows errorOccurred (possibly a moment later).
    void failed(const PlaybackFailure& failure);
};
