/*
 * Splits a player into two halves that never feed each other. Commands append their arguments to
 * public lists, or set a counter or flag, and return a finished future without touching `current`.
 * The report methods write `current` and then emit. After playOrPause(), state() therefore still
 * holds the old value until the test calls reportPlaying().
 */
#pragma once

#include "core/player/UnifiedPlayerController.h"

#include <QFuture>
#include <QList>
#include <QStringList>

#include <chrono>

// A player that decodes nothing: it records what it was asked and reports the state a test gives
// it. report*() change the state and emit the signal the engine would.
class FakePlayer : public UnifiedPlayerController {
public:
    QStringList opened;
    // Gains one entry per open(), so index i belongs to `opened[i]`; an open without headers adds
    // an empty set.
    QList<Headers> openedHeaders;
    QList<qint64> seeks;
    QList<double> volumes;
    QList<double> subtitleSizes;
    QStringList audioChoices;
    QStringList subtitleChoices;
    // Counts playOrPause() alone; pause() leaves no trace.
    int toggles = 0;
    bool disposed = false;
    UnifiedPlayerState current;

    QFuture<void> open(const QString& url, std::optional<Headers> headers, bool) override {
        opened << url;
        openedHeaders << headers.value_or(Headers());
        return done();
    }
    QFuture<void> playOrPause() override {
        ++toggles;
        return done();
    }
    QFuture<void> pause() override { return done(); }
    QFuture<void> seek(std::chrono::milliseconds position) override {
        seeks << position.count();
        return done();
    }
    QFuture<void> setVolume(double volume) override {
        volumes << volume;
        return done();
    }
    QFuture<void> setAudioTrack(const AppTrack& track) override {
        audioChoices << track.id;
        return done();
    }
    QFuture<void> setSubtitleTrack(const AppTrack& track) override {
        subtitleChoices << track.id;
        return done();
    }
    QFuture<void> setSubtitleSize(double size) override {
        subtitleSizes << size;
        return done();
    }
    [[nodiscard]] UnifiedPlayerState state() const override { return current; }
    QFuture<void> dispose() override {
        disposed = true;
        return done();
    }
    [[nodiscard]] MpvVideoController* videoController() const override { return nullptr; }

    void reportPosition(qint64 ms) {
        // Stored before the signal, so a slot that reads state() while handling it sees the new
        // position; the other reports keep this order.
        current.position = std::chrono::milliseconds(ms);
        emit positionChanged(current.position);
    }
    void reportDuration(qint64 ms) {
        current.duration = std::chrono::milliseconds(ms);
        emit durationChanged(current.duration);
    }
    void reportPlaying(bool playing) {
        current.playing = playing;
        emit playingChanged(playing);
    }
    void reportBuffering(bool buffering) {
        current.buffering = buffering;
        emit bufferingChanged(buffering);
    }
    // The stream could not be played, as the engine tells it: the error, then its reason.
    void reportFailure(const PlaybackFailure& failure) {
        // Playback stops without a playingChanged signal, so listeners learn of it from the two
        // signals below or from state().
        current.playing = false;
        emit errorOccurred(QStringLiteral("The stream could not be opened (loading failed)."));
        emit failed(failure);
    }
    void reportTracks(const AppTracks& tracks) {
        current.tracks = tracks;
        emit tracksChanged(tracks);
    }

private:
    // Already finished when returned, so code that awaits a command has no engine to wait for.
    static QFuture<void> done() { return QtFuture::makeReadyFuture(); }
};
