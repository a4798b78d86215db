#include "core/platform/MprisPlayerAdaptor.h"

#include "core/player/MediaSession.h"
#include "core/ui/TvPlaybackController.h"
#include "support/FakePlayer.h"
#include "support/ManualClock.h"

#include <QDBusObjectPath>
#include <gtest/gtest.h>

namespace {


// The controls follow the screen's playback controller: its player while it exists, the item it
// names, and every command as the key a remote would send.
struct Harness {
    Harness() {
        TvPlaybackController::Options options;
        options.createPlayer = [this] {
            auto p = std::make_unique<FakePlayer>();
            player = p.get();
            return p;
        };
        playback = std::make_unique<TvPlaybackController>(clock, std::move(options));
        playback->setMediaSession(&session);
    }

    ManualClock clock;
    MediaSession session;
    FakePlayer* player = nullptr;
    std::unique_ptr<TvPlaybackController> playback;
    QObject exported;
    QList<int> keys;
    MprisPlayerAdaptor adaptor{&exported, session, [this](int key) { keys << key; }};
};

TEST(MprisPlayerAdaptor, FollowsThePlayerAndTurnsCommandsIntoKeys) {
    Harness h;
    EXPECT_EQ(h.adaptor.playbackStatus(), "Stopped");
    EXPECT_TRUE(h.adaptor.metadata().isEmpty());
    h.adaptor.PlayPause();
    h.adaptor.Next();
    EXPECT_TRUE(h.keys.isEmpty()) << "nothing plays, nothing to control";

    h.playback->setNowPlaying("The Big Film", "http://img/1.png", false);
    h.playback->open("http://127.0.0.1:1/movie/1.mp4");
    ASSERT_NE(h.player, nullptr);
    h.player->reportPlaying(true);
    h.player->reportDuration(90 * 60'000);
    h.player->reportPosition(1500);
    EXPECT_EQ(h.adaptor.playbackStatus(), "Playing");
    const QVariantMap meta = h.adaptor.metadata();
    EXPECT_EQ(meta.value("xesam:title").toString(), "The Big Film");
    EXPECT_EQ(meta.value("mpris:artUrl").toString(), "http://img/1.png");
    EXPECT_EQ(meta.value("mpris:length").toLongLong(), 90LL * 60'000'000);
    EXPECT_TRUE(meta.value("mpris:trackid").canConvert<QDBusObjectPath>());
    EXPECT_EQ(h.adaptor.position(), 1'500'000);

    h.adaptor.Play(); // already playing: nothing
    h.adaptor.PlayPause();
    h.adaptor.Pause();
    h.adaptor.Next();
    h.adaptor.Previous();
    h.adaptor.Stop();
    EXPECT_EQ(h.keys, (QList<int>{Qt::Key_MediaTogglePlayPause, Qt::Key_MediaTogglePlayPause,
                                  Qt::Key_MediaNext, Qt::Key_MediaPrevious, Qt::Key_MediaStop}));
    h.player->reportPlaying(false);
    EXPECT_EQ(h.adaptor.playbackStatus(), "Paused");

    // A live channel has neither length nor position.
    h.playback->setNowPlaying("News 24", {}, true);
    EXPECT_FALSE(h.adaptor.metadata().contains("mpris:length"));
    EXPECT_FALSE(h.adaptor.metadata().contains("mpris:artUrl"));
    EXPECT_EQ(h.adaptor.position(), 0);

    h.playback->close();
    EXPECT_EQ(h.adaptor.playbackStatus(), "Stopped");
    EXPECT_FALSE(h.session.active());
    EXPECT_TRUE(h.adaptor.metadata().isEmpty());
}

} // namespace
