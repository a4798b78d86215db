/*
 * Drives the playback controller with a fake player and a clock moved by hand, so waits of seconds
 * pass at once and can be checked to the millisecond. A test opens an address or calls
 * ensurePlayer(), which makes the controller create its player; it then emits the player's signals
 * as a real engine would and advances the clock. This covers reopening a dropped live stream,
 * hiding the overlay, choosing the next channel and the volume keys. The Controller struct holds
 * all that a test needs to act from both sides.
 */
#include "core/ui/TvPlaybackController.h"

#include "support/FakePlayer.h"
#include "support/ManualClock.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

struct Controller {
    explicit Controller(bool keepWhilePaused = false) {
        TvPlaybackController::Options options;
        // The controller owns the player; `player` only points to it and stays null until one is
        // created, which lets a test check that none was. Both callbacks capture `this`, so this
        // struct must stay where it was built.
        options.createPlayer = [this] {
            auto p = std::make_unique<FakePlayer>();
            player = p.get();
            return p;
        };
        options.busy = [this] { return busy; };
        options.keepOverlayWhilePaused = keepWhilePaused;
        controller = std::make_unique<TvPlaybackController>(clock, std::move(options));
    }

    ManualClock clock;
    FakePlayer* player = nullptr;
    bool busy = false;
    // Declared last, so it is destroyed first, while the clock, `busy` and the player pointer it
    // works with still exist.
    std::unique_ptr<TvPlaybackController> controller;
};

Record channel(const char* id) {
    return {{"id", id}};
}

} // namespace

TEST(TvPlaybackController, ALiveStreamThatDropsIsReopenedWithGrowingWaits) {
    Controller c;
    c.controller->setReconnectEnabled(true);
    QSignalSpy failed(c.controller.get(), &TvPlaybackController::reconnectFailed);
    ASSERT_TRUE(c.controller->open("http://127.0.0.1/live/u/p/1.ts"));
    emit c.player->completed(true);
    EXPECT_TRUE(c.controller->reconnecting());
    // Each wait is double the one before. One millisecond short of it nothing is opened, the last
    // millisecond opens the same address again, and the error then starts the next wait.
    for (const qint64 wait : {1000, 2000, 4000, 8000}) {
        const auto opened = c.player->opened.size();
        c.clock.advance(wait - 1);
        EXPECT_EQ(c.player->opened.size(), opened) << wait;
        c.clock.advance(1);
        ASSERT_EQ(c.player->opened.size(), opened + 1) << wait;
        EXPECT_EQ(c.player->opened.last(), "http://127.0.0.1/live/u/p/1.ts");
        emit c.player->errorOccurred("The stream could not be opened.");
    }
    EXPECT_FALSE(c.controller->reconnecting());
    EXPECT_EQ(failed.size(), 1) << "four attempts, then give up";
    c.clock.advance(60'000);
    // One first open and four attempts make five; another minute adds none.
    EXPECT_EQ(c.player->opened.size(), 5);

    // Coming back resets the waits; a zap cancels a pending attempt.
    emit c.player->completed(true);
    // The first wait is 1000 ms again after giving up, and the report of playing ends the
    // reconnecting.
    c.clock.advance(1000);
    c.player->reportPlaying(true);
    EXPECT_FALSE(c.controller->reconnecting());
    emit c.player->completed(true);
    EXPECT_TRUE(c.controller->reconnecting());
    // An attempt for the first address is still waiting here. Were it not cancelled, it would
    // replace the new channel a moment later.
    c.controller->open("http://127.0.0.1/live/u/p/2.ts");
    EXPECT_FALSE(c.controller->reconnecting());
    c.clock.advance(60'000);
    EXPECT_EQ(c.player->opened.last(), "http://127.0.0.1/live/u/p/2.ts");
    EXPECT_EQ(c.clock.pendingCount(), 0);
}

TEST(TvPlaybackController, FilmsAndAddressesThatLeadNowhereAreNotReopened) {
    Controller c;
    // Refused are an empty address, one without a scheme and one whose scheme is not supported.
    EXPECT_FALSE(c.controller->open(""));
    EXPECT_FALSE(c.controller->open("nowhere/film.mkv"));
    EXPECT_FALSE(c.controller->open("gopher://127.0.0.1/film"));
    EXPECT_EQ(c.player, nullptr) << "no engine for an address it cannot play";
    ASSERT_TRUE(c.controller->open("http://127.0.0.1/movie/u/p/1.mkv"));
    // Reconnecting is not switched on in this test, unlike in the one above.
    emit c.player->completed(true);
    EXPECT_FALSE(c.controller->reconnecting()) << "reconnecting is for live streams";
}

TEST(TvPlaybackController, TheOverlayHidesAfterFourQuietSeconds) {
    Controller c;
    c.controller->ensurePlayer();
    c.controller->startHideTimer();
    c.clock.advance(3999);
    EXPECT_TRUE(c.controller->overlayVisible());
    c.clock.advance(1);
    EXPECT_FALSE(c.controller->overlayVisible());

    // The drawer keeps it; a busy screen makes the timer wait and try again.
    c.controller->setOverlayVisible(true);
    c.controller->setDrawerOpen(true);
    c.controller->startHideTimer();
    c.clock.advance(10'000);
    EXPECT_TRUE(c.controller->overlayVisible());
    c.controller->setDrawerOpen(false);
    c.controller->startHideTimer();
    // The timer is not started again after this, so it has to renew itself while the screen is
    // busy; the overlay then goes within four seconds of `busy` being cleared.
    c.busy = true;
    c.clock.advance(10'000);
    EXPECT_TRUE(c.controller->overlayVisible());
    c.busy = false;
    c.clock.advance(4000);
    EXPECT_FALSE(c.controller->overlayVisible());

    // The player's controls stay while paused.
    Controller paused(true);
    paused.controller->ensurePlayer();
    paused.controller->startHideTimer();
    paused.clock.advance(5000);
    EXPECT_TRUE(paused.controller->overlayVisible());
    paused.player->reportPlaying(true);
    paused.controller->startHideTimer();
    paused.clock.advance(4000);
    EXPECT_FALSE(paused.controller->overlayVisible());
}

TEST(TvPlaybackController, ZappingWrapsAndStartsFromTheTopWhenThePlayingOneIsGone) {
    const RecordList list = {channel("1"), channel("2"), channel("3")};
    // The result is an index into the list: -1 from "1" goes round to 2. An id that is not in the
    // list, or an empty one, gives 0 whichever the direction.
    const struct {
        const char* playing;
        int delta;
        int target;
    } table[] = {{"1", -1, 2}, {"3", +1, 0}, {"2", +1, 2}, {"9", +1, 0}, {"", -1, 0}};
    for (const auto& row : table) {
        EXPECT_EQ(TvPlaybackController::zapTarget(list, row.playing, row.delta), row.target)
            << row.playing << row.delta;
    }
    // An empty list has no target, which is reported as -1.
    EXPECT_EQ(TvPlaybackController::zapTarget({}, "1", 1), -1);
}

// The remote's volume keys step by ten within 0–100, mute returns to the level it left, and a
// level set from the controls' slider is where the keys go on from.
TEST(TvPlaybackController, VolumeKeysStepMuteAndFollowTheSlider) {
    Controller c;
    ASSERT_TRUE(c.controller->open("http://127.0.0.1/movie/u/p/1.mkv"));
    QSignalSpy changed(c.controller.get(), &TvPlaybackController::volumeChanged);
    // The rows build on each other, starting from 100. Volume down while muted steps from the
    // remembered level, 90 to 80, and ends the mute.
    const struct {
        int key;
        int volume;
        bool muted;
    } steps[] = {
        {Qt::Key_VolumeUp, 100, false},  {Qt::Key_VolumeDown, 90, false},
        {Qt::Key_VolumeMute, 0, true},   {Qt::Key_VolumeMute, 90, false},
        {Qt::Key_VolumeMute, 0, true},   {Qt::Key_VolumeDown, 80, false},
        {Qt::Key_VolumeDown, 70, false},
    };
    for (const auto& step : steps) {
        EXPECT_TRUE(c.controller->handleVolumeKey(step.key));
        EXPECT_EQ(c.controller->volume(), step.volume);
        EXPECT_EQ(c.controller->muted(), step.muted);
        EXPECT_EQ(c.player->volumes.last(), step.volume);
    }
    // One signal for each of the seven keys, although the first leaves the volume at 100.
    EXPECT_EQ(changed.size(), 7);
    // Any other key is refused, so the caller can still use it.
    EXPECT_FALSE(c.controller->handleVolumeKey(Qt::Key_Up));

    // The player reports the slider's level as a double. From 5 a step down stops at 0 instead of
    // reaching -5.
    emit c.player->volumeChanged(5.0);
    EXPECT_EQ(c.controller->volume(), 5);
    c.controller->handleVolumeKey(Qt::Key_VolumeDown);
    EXPECT_EQ(c.controller->volume(), 0);
    c.controller->handleVolumeKey(Qt::Key_VolumeDown);
    EXPECT_EQ(c.controller->volume(), 0);
}
