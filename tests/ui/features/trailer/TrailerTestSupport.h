/*
 * Replaces the two outside parts of trailer playback, the lookup and the player, with ones a test
 * controls. Playback::make() builds a real TrailerPlayback from two lambdas: one logs the request
 * and answers it from a preset result or a gate, the other creates a fake player and remembers it.
 * Tests set result or gate before opening a trailer, then read the logs and emit signals on the
 * fake.
 */
#pragma once

#include "core/player/UnifiedPlayerController.h"
#include "shared/trailer/TrailerPlayback.h"

#include <QFuture>
#include <QPointer>

#include <QPromise>

#include <qcoro/qcorofuture.h>

#include <memory>
#include <optional>

namespace trailertest {

// Records what a trailer presentation asks of its player; nothing is decoded.
class FakePlayer : public UnifiedPlayerController {
public:
    // One entry for each open(), so a retry shows up as a second one.
    QStringList opened;
    std::optional<Headers> headers;
    int toggles = 0;
    int pauses = 0;
    bool disposed = false;
    bool playingNow = false;

    // What the engine reports when playback starts or stops.
    void setPlaying(bool playing) {
        playingNow = playing;
        emit playingChanged(playing);
    }

    QFuture<void> open(const QString& url, std::optional<Headers> h, bool) override {
        opened << url;
        headers = std::move(h);
        return done();
    }
    QFuture<void> playOrPause() override {
        ++toggles;
        return done();
    }
    QFuture<void> pause() override {
        ++pauses;
        return done();
    }
    QFuture<void> seek(std::chrono::milliseconds) override { return done(); }
    QFuture<void> setVolume(double) override { return done(); }
    QFuture<void> setAudioTrack(const AppTrack&) override { return done(); }
    QFuture<void> setSubtitleTrack(const AppTrack&) override { return done(); }
    QFuture<void> setSubtitleSize(double) override { return done(); }
    [[nodiscard]] UnifiedPlayerState state() const override {
        UnifiedPlayerState s;
        s.playing = playingNow;
        return s;
    }
    // Only records the call; deleting the player is left to its owner.
    QFuture<void> dispose() override {
        disposed = true;
        return done();
    }
    [[nodiscard]] MpvVideoController* videoController() const override { return nullptr; }

private:
    // An already finished future, so code awaiting the player goes on without an engine.
    static QFuture<void> done() { return QtFuture::makeReadyFuture(); }
};

// Holds a lookup until the test lets it answer.
struct Gate {
    QPromise<std::optional<TrailerResult>> promise;

    Gate() { promise.start(); }
    // May be called once: the result has to be added before finish(), after which the promise
    // takes no more.
    void answer(std::optional<TrailerResult> r) {
        promise.addResult(std::move(r));
        promise.finish();
    }
};

// A TrailerPlayback whose lookup answers `result` (at once, or when `gate` opens) and whose
// players are FakePlayers the test can reach.
struct Playback {
    std::optional<TrailerResult> result;
    // Not owned. The gate must live until the lookup has taken its future.
    Gate* gate = nullptr;
    QList<QPointer<FakePlayer>> players;
    int lookups = 0;
    QStringList asked;

    // The newest player, or null when none was made or it has been deleted.
    [[nodiscard]] FakePlayer* player() const {
        return players.isEmpty() ? nullptr : players.last().data();
    }

    // Both lambdas capture this, so the Playback must outlive what it makes.
    std::unique_ptr<TrailerPlayback> make() {
        return std::make_unique<TrailerPlayback>(
            [this](QString reference, bool isSeries, QString url,
                   QString title) -> QCoro::Task<std::optional<TrailerResult>> {
                ++lookups;
                asked << QStringList{reference, isSeries ? "series" : "movie", url, title}.join(
                    '|');
                if (gate) {
                    QFuture<std::optional<TrailerResult>> answered = gate->promise.future();
                    co_return co_await answered;
                }
                co_return result;
            },
            [this] {
                auto p = std::make_unique<FakePlayer>();
                // Noted before ownership moves to the caller; the QPointer does not keep the
                // player alive.
                players << p.get();
                return std::unique_ptr<UnifiedPlayerController>(std::move(p));
            });
    }
};

} // namespace trailertest
