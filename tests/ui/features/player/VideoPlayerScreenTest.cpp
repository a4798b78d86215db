/*
 * Drives the video player screen through a real router and store with a fake engine, checking
 * resume, saved progress, episode order, menus, keys and failure panels. Each test builds a
 * Fixture, which fills the store and routes before open() pushes the player with a record, as a
 * caller in the app would. Two kinds of time are in play: the screen's timers run on the harness's
 * manual clock and move when advance() is called, while store work and the event loop need
 * settle(), flush() or qWaitFor. Tests then feed engine events through the FakePlayer and read
 * back the screen, the recorded navigations or the store.
 */
#include "features/player/VideoPlayerScreen.h"

#include "../../../unit/core/database/StoreTestSupport.h"
#include "core/ui/QmlView.h"
#include "support/AwaitTask.h"
#include "support/FakePlayer.h"
#include "support/QmlWarningCatcher.h"
#include "support/RouterHarness.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using testsupport::awaitTask;
using C = TvVideoControlsState;

constexpr qint64 kMinute = 60'000;

// "/" below "/player" on a manual clock, the player screen over its own store and a fake player.
// The store holds one movie row (id 1) and one series row (id 2).
struct Fixture {
    // Takes stored settings as key and value. They have to be in place before open(), since the
    // screen reads them once it exists; a setting left out tests the default.
    explicit Fixture(const QHash<QString, QString>& settings = {}) {
        const qint64 playlist = awaitTask(db.store().insertPlaylist(storetest::playlist("Demo")));
        awaitTask(db.store().setActivePlaylistId(playlist));
        awaitTask(db.store().insertChannelsBatch(
            {storetest::stream(playlist, "Film", "Movies", "movie"),
             storetest::stream(playlist, "Show", "Series", "series")}));
        for (auto it = settings.cbegin(); it != settings.cend(); ++it) {
            awaitTask(db.store().setSetting(it.key(), it.value()));
        }
        // The routes are set here rather than in the member initialiser because the player's
        // builder captures this and writes to the player member, which is declared after the
        // harness.
        harness.setRoutes(
            QList<RouteDefinition>{
                {QStringLiteral("/player"), PageKind::Fade, 300, QUrl(),
                 [this](const ScreenContext& c) -> Screen* {
                     return new VideoPlayerScreen(
                         c, VideoPlayerScreen::Services{&db.store(), [this] {
                                                            // The screen gets ownership of the engine, and the
                                                            // fixture keeps a bare pointer to drive it. That
                                                            // pointer stays null until the screen asks for an
                                                            // engine, so tests read null as "nothing was
                                                            // started". Opening another player screen replaces
                                                            // it.
                                                            auto p = std::make_unique<FakePlayer>();
                                                            player = p.get();
                                                            return p;
                                                        }});
                 }},
                {QStringLiteral("/"), PageKind::Default, 250, QUrl(),
                 [](const ScreenContext& c) -> Screen* { return new Screen(c); }},
                {QStringLiteral("/movie-details"), PageKind::Default, 250, QUrl(),
                 [](const ScreenContext& c) -> Screen* { return new Screen(c); }}});
        harness.router->go(QStringLiteral("/"));
    }

    // Settles before reading the top of the router, so the pushed screen is in place when it is
    // fetched. The screen pointer is not reset when the screen is popped: use it again only after
    // another open().
    VideoPlayerScreen* open(const Record& arguments) {
        harness.router->push(QStringLiteral("/player"), arguments);
        RouterHarness::settle();
        screen = harness.top<VideoPlayerScreen>();
        return screen;
    }
    // The press goes directly to the player screen, so the tests depend on neither window focus
    // nor a visible window.
    KeyResult key(int k, bool repeat = false) { return press(screen, k, repeat); }
    void keys(std::initializer_list<int> ks) {
        for (int k : ks) {
            key(k);
        }
    }
    // Moves the screen's timers without any real waiting, which is why the tests can check both
    // sides of a limit, such as 9999 ms and then 1 ms more.
    void advance(qint64 ms) { harness.clock.advance(ms); }
    // The stored progress of a row: position, duration.
    std::pair<qint64, qint64> progressOf(qint64 id) {
        // Reads the columns with plain SQL instead of through the screen, so it shows what was
        // really stored. Call flush() first when a write may still be on its way.
        RouterHarness::settle();
        return {
            db.scalar("SELECT progress_position FROM channels WHERE id = " + std::to_string(id)),
            db.scalar("SELECT progress_duration FROM channels WHERE id = " + std::to_string(id))};
    }
    // Lets fire-and-forget writes reach the store.
    void flush() {
        // The value read is ignored. Waiting for a request made after the writes gives those
        // writes time to finish, and settle() then runs what their completion queued.
        awaitTask(db.store().getSetting("flush"));
        RouterHarness::settle();
    }

    // Declared before the harness so that it is destroyed after it: the player screen holds a
    // pointer to this store.
    storetest::StoreFixture db;
    RouterHarness harness{QList<RouteDefinition>{}};
    FakePlayer* player = nullptr;
    VideoPlayerScreen* screen = nullptr;
};

// The id matches the film row in the store, so progress saved by the screen can be read with
// progressOf(1). Zero for both times means nothing to resume.
Record movie(qint64 position = 0, qint64 duration = 0) {
    return {{"id", 1},
            {"name", "Film"},
            {"stream_url", "http://127.0.0.1/movie/u/p/1.mkv"},
            {"stream_type", "movie"},
            {"progress_position", position},
            {"progress_duration", duration}};
}

// Episode n gets id 300 + n and an address ending in the same number, so season(3) runs from 301
// to 303. The entries carry no progress; tests that need some write it to the store under the
// series id.
QVariantList season(int episodes) {
    QVariantList list;
    for (int i = 1; i <= episodes; ++i) {
        list << Record{
            {"id", 300 + i},
            {"name", QStringLiteral("Episode %1").arg(i)},
            {"stream_url", QStringLiteral("http://127.0.0.1/series/u/p/%1.mkv").arg(300 + i)}};
    }
    return list;
}

} // namespace

TEST(VideoPlayerScreen, ResumesOnceTheDurationPassesTheSavedPoint) {
    // An empty seek means that the player must not be asked to seek at all.
    const struct {
        qint64 position, duration;
        const char* type;
        std::optional<qint64> seek;
    } table[] = {
        {89'000, 100'000, "movie", 89'000},
        {95'000, 100'000, "movie", std::nullopt}, // 90 % or more watched: from the start
        {1000, 0, "movie", std::nullopt},         // 1000 ms is the start
        {1001, 0, "movie", 1001},
        {50'000, 100'000, "live", std::nullopt},
        {50'000, 100'000, "catchup", std::nullopt},
    };
    for (const auto& row : table) {
        // Each row needs its own screen, because the resume is decided once for an opened stream.
        Fixture f;
        Record args = movie(row.position, row.duration);
        args.insert("stream_type", row.type);
        f.open(args);
        ASSERT_NE(f.player, nullptr);
        EXPECT_EQ(f.player->opened, QStringList({"http://127.0.0.1/movie/u/p/1.mkv"}));
        EXPECT_EQ(f.player->openedHeaders.value(0).value("User-Agent"), "VLC/3.0.9 LibVLC/3.0.9");
        f.player->reportDuration(0); // opening: skipped
        // For the 89 s row this duration is still short of the saved point, so the seek has to
        // wait for the 100 s report. For the 1001 ms row it is already enough, and the later
        // reports must not seek again.
        f.player->reportDuration(60'000);
        // A late duration past the point, and a change after it, seek once at most.
        f.player->reportDuration(100'000);
        f.player->reportDuration(120'000);
        if (row.seek) {
            EXPECT_EQ(f.player->seeks, QList<qint64>({*row.seek})) << row.position << row.type;
        } else {
            EXPECT_TRUE(f.player->seeks.isEmpty()) << row.position << row.type;
        }
    }
}

TEST(VideoPlayerScreen, AnEntrysOwnRequestHeadersGoWithTheStream) {
    Fixture f;
    Record args = movie();
    args.insert("http_referrer", "http://portal.example/");
    f.open(args);
    ASSERT_NE(f.player, nullptr);
    // Compares the whole header map, so an extra header would fail too. The record's http_referrer
    // has to arrive under the HTTP spelling "Referer", next to the default User-Agent.
    EXPECT_EQ(f.player->openedHeaders.value(0),
              (UnifiedPlayerController::Headers{{"User-Agent", "VLC/3.0.9 LibVLC/3.0.9"},
                                                {"Referer", "http://portal.example/"}}));

    Fixture own;
    // An agent in the record replaces the default instead of being added to it.
    args.insert("http_user_agent", "Agent 7");
    own.open(args);
    ASSERT_NE(own.player, nullptr);
    EXPECT_EQ(own.player->openedHeaders.value(0).value("User-Agent"), "Agent 7");
}

TEST(VideoPlayerScreen, AResumePointAt90PercentOfTheReportedDurationDoesNotSeek) {
    Fixture f;
    // With no saved duration the 90 % rule cannot be applied when opening. It is applied to the
    // reported one: 89'000 of 95'000 is about 94 %, so the film starts over.
    f.open(movie(89'000, 0));
    f.player->reportDuration(95'000);
    EXPECT_TRUE(f.player->seeks.isEmpty());
    // Deciding against a seek also settles the resume, so it is not left waiting for another
    // duration.
    EXPECT_TRUE(f.screen->resumeDone());
}

TEST(VideoPlayerScreen, ProgressIsSavedEveryTenSecondsAndOnceOnBack) {
    Fixture f;
    f.open(movie());
    // Plain assignment to the fake's state sends no signal, so the screen sees these times only
    // when it reads them itself, here at the ten second save.
    f.player->current.position = std::chrono::milliseconds(5 * kMinute);
    f.player->current.duration = std::chrono::milliseconds(100 * kMinute);
    f.advance(9999);
    f.flush();
    EXPECT_EQ(f.progressOf(1), std::make_pair(qint64(0), qint64(0)));
    f.advance(1);
    f.flush();
    EXPECT_EQ(f.progressOf(1), std::make_pair(5 * kMinute, 100 * kMinute));

    f.player->current.position = std::chrono::milliseconds(40 * kMinute);
    f.keys({Qt::Key_Escape}); // the first back hides the controls
    EXPECT_FALSE(f.screen->controlsVisible());
    f.key(Qt::Key_Escape);
    // The second Escape has already left and saved 40 minutes. Moving the position to 41 makes a
    // further save visible, and the third Escape must neither pop again nor write that value.
    f.player->current.position = std::chrono::milliseconds(41 * kMinute);
    f.key(Qt::Key_Escape);
    f.flush();
    EXPECT_EQ(f.harness.navigations, QStringList({"go /", "push /player", "pop /player"}));
    EXPECT_EQ(f.progressOf(1).first, 40 * kMinute) << "saved once, when leaving";
    RouterHarness::settle();
    f.flush();
    EXPECT_EQ(f.progressOf(1).first, 40 * kMinute) << "closing does not save again";
    // A timer left on the clock would later fire for a screen that is gone.
    EXPECT_EQ(f.harness.clock.pendingCount(), 0);
}

TEST(VideoPlayerScreen, LiveAndCatchUpNeverSaveAndNothingPlaysWithoutAnAddress) {
    for (const char* type : {"live", "catchup"}) {
        Fixture f;
        Record args = movie();
        args.insert("stream_type", type);
        f.open(args);
        f.player->current.position = std::chrono::milliseconds(kMinute);
        f.player->current.duration = std::chrono::milliseconds(10 * kMinute);
        // Thirty seconds covers three save periods, and leave() then takes the path that saves a
        // film on the way out. The row must stay at 0 through both.
        f.advance(30'000);
        f.screen->leave();
        f.flush();
        EXPECT_EQ(f.progressOf(1).first, 0) << type;
    }
    Fixture f;
    // The playlist and index have the wrong types, and there is no name. Opening has to cope with
    // all of that and fall back to a default title.
    f.open({{"stream_url", "nowhere/film.mkv"},
            {"stream_type", "movie"},
            {"playlist", "not a list"},
            {"current_index", "x"}});
    EXPECT_EQ(f.player, nullptr) << "an address that leads nowhere starts no engine";
    EXPECT_EQ(f.screen->controls()->title(), "Unknown Movie");
    EXPECT_TRUE(f.screen->playback()->failed()) << "it says so rather than stay black";
    f.key(Qt::Key_Escape);
    f.key(Qt::Key_Escape);
    EXPECT_EQ(f.harness.navigations.last(), "pop /player") << "a screen without a stream leaves";

    // A film whose record has no address at all: the failure panel, Retry first, and Back leaves.
    for (const char* address : {"", "   "}) {
        Fixture empty;
        Record args = movie();
        args.insert("stream_url", address);
        empty.open(args);
        EXPECT_EQ(empty.player, nullptr);
        const PlaybackFailurePanel* panel = empty.screen->playback()->failure();
        EXPECT_TRUE(panel->shown()) << '"' << address << '"';
        EXPECT_EQ(panel->title(), "This film cannot be played right now");
        EXPECT_EQ(panel->focusedAction(), 0);
        // The focus starts on Retry, action 0, so one step right is Back and Return takes it.
        empty.key(Qt::Key_Right);
        empty.key(Qt::Key_Return);
        EXPECT_EQ(empty.harness.navigations.last(), "pop /player");
    }
}

TEST(VideoPlayerScreen, EpisodesSaveWithTheSeasonKeyAndPlayOnInOrder) {
    Fixture f({{"auto_play_next", "1"}});
    // The record has no season_key on purpose: the progress must then be filed under season "1",
    // the key used for the rows written below.
    f.open({{"id", 2},
            {"series_id", 2},
            {"episode_id", "301"},
            {"name", "Episode 1"},
            {"stream_type", "series"},
            {"stream_url", "http://127.0.0.1/series/u/p/301.mkv"},
            {"playlist", season(3)},
            {"current_index", 0}});
    // The third episode was nearly finished, the second half watched.
    awaitTask(f.db.store().updateEpisodeProgress(2, "1", "302", "Episode 2", 30'000, 60'000));
    // Written after the screen was opened, yet used later in the test: an episode's progress is
    // looked up when that episode starts, not once for the season at opening.
    awaitTask(f.db.store().updateEpisodeProgress(2, "1", "303", "Episode 3", 58'000, 60'000));
    // The engine stands at 20 s of 60 s when the episode completes. The saved position must still
    // be 60'000, because completion counts as watched to the end whatever the last position was.
    f.player->current.position = std::chrono::milliseconds(20'000);
    f.player->current.duration = std::chrono::milliseconds(60'000);
    EXPECT_TRUE(f.screen->controls()->hasNextEpisode());

    emit f.player->completed(true);
    // The end panel counts down, then the next episode plays.
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.screen->endPanel()->shown(); }, 3000));
    EXPECT_EQ(f.screen->endPanel()->nextTitle(), "Episode 2");
    // The countdown runs on the manual clock, so this ends it at once. The waits around it use
    // real time, because showing the panel and starting the next episode go through the event
    // loop.
    f.advance(PlayerEndPanel::kCountdownSeconds * 1000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.player->opened.size() == 2; }, 3000));
    EXPECT_EQ(f.screen->currentTitle(), "Episode 2");
    EXPECT_FALSE(f.screen->endPanel()->shown());
    auto row = awaitTask(f.db.store().getEpisodeProgress(2, "301"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->value("season_key").toString(), "1") << "no season key given";
    EXPECT_EQ(row->value("progress_position").toLongLong(), 60'000) << "played to the end";
    // 30'000 of 60'000 is half watched, below the 90 % limit, so the saved point is used.
    f.player->reportDuration(60'000);
    EXPECT_EQ(f.player->seeks, QList<qint64>({30'000})) << "episode 2 resumes";

    f.screen->controls()->activate(C::NextEpisode);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.player->opened.size() == 3; }, 3000));
    f.player->reportDuration(0);
    f.player->reportDuration(60'000);
    // 58'000 of 60'000 is about 97 %, so no seek is added and the count stays at the one made for
    // episode 2.
    EXPECT_EQ(f.player->seeks.size(), 1) << "episode 3 was nearly finished: from the start";
    EXPECT_FALSE(f.screen->controls()->hasNextEpisode());
    emit f.player->completed(true);
    RouterHarness::settle();
    f.flush();
    // Far longer than the countdown, to show that nothing is started after the last episode.
    f.advance(60'000);
    EXPECT_EQ(f.player->opened.size(), 3) << "the last episode ends the season";
    EXPECT_TRUE(f.screen->endPanel()->shown());
    EXPECT_EQ(f.screen->endPanel()->nextTitle(), "");
}

TEST(VideoPlayerScreen, CompletionWithoutAutoPlayAndAnEpisodeWithoutAddress) {
    // A stored value that is not understood turns auto play off, just as "0" does. With no stored
    // value it is on, as the countdown test shows by using a fixture without settings.
    for (const char* setting : {"0", "garbage"}) {
        Fixture f({{"auto_play_next", setting}});
        // No current_index is given, so the screen takes the first entry as the one playing and
        // offers the second as next.
        f.open({{"id", 2},
                {"stream_type", "series"},
                {"stream_url", "http://127.0.0.1/a.mkv"},
                {"playlist", season(2)}});
        emit f.player->completed(true);
        f.flush();
        f.advance(60'000);
        EXPECT_EQ(f.player->opened.size(), 1) << setting;
        // No count, but the next episode is still one press away.
        EXPECT_EQ(f.screen->endPanel()->secondsLeft(), 0);
        EXPECT_EQ(f.screen->endPanel()->nextTitle(), "Episode 2");
    }
    Fixture f;
    QVariantList list = season(2);
    // The second entry has no address. Moving to it must change the index without handing the
    // engine an empty stream.
    list[1] = Record{{"id", 302}, {"name", "Broken"}};
    f.open({{"id", 2},
            {"stream_type", "series"},
            {"stream_url", "http://127.0.0.1/a.mkv"},
            {"playlist", list}});
    f.screen->controls()->activate(C::NextEpisode);
    f.flush();
    EXPECT_EQ(f.screen->currentIndex(), 1) << "the index moves on";
    EXPECT_EQ(f.player->opened.size(), 1) << "nothing plays";
}

// Reads the labels afresh on each call. The first one can contain the running count, so a list
// taken earlier goes out of date as the clock moves.
QStringList choiceLabels(PlayerEndPanel* panel) {
    QStringList out;
    for (const QVariant& c : panel->choices()) {
        out << c.toMap().value("label").toString();
    }
    return out;
}

// The engine at the end of a stream: playing stops and the times read zero, then "completed".
void playToTheEnd(FakePlayer* player, qint64 duration) {
    // Gives the screen a real duration and a position half a second short of it, 59'500 for a
    // 60'000 ms stream, before the engine clears both.
    player->reportDuration(duration);
    player->reportPosition(duration - 500);
    player->reportPlaying(true);
    // The zeros arrive before "completed", so a screen that saved the engine's times at completion
    // would store 0 of 0. It has to remember the last real duration to mark the stream as watched.
    player->reportDuration(0);
    player->reportPosition(0);
    player->reportPlaying(false);
    emit player->completed(true);
}

TEST(VideoPlayerScreen, AFilmPlayedToTheEndIsWatchedAndTheEndPanelOffersWatchAgainOrBack) {
    Fixture f;
    // The wording of the way out depends on the page below the player: with the details page there
    // it reads "Back to details".
    f.harness.router->push(QStringLiteral("/movie-details"));
    f.open(movie(30'000, 120'000));
    playToTheEnd(f.player, 120'000);
    EXPECT_EQ(f.player->seeks, QList<qint64>{30'000}); // the resume
    // Drops the resume seek, so that the later checks for no seeks cover only the panel's keys and
    // the replay.
    f.player->seeks.clear();
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.screen->endPanel()->shown(); }, 3000));
    f.flush();
    EXPECT_EQ(f.progressOf(1), std::make_pair(qint64(120'000), qint64(120'000)));
    EXPECT_EQ(choiceLabels(f.screen->endPanel()), (QStringList{"Watch again", "Back to details"}));
    EXPECT_EQ(f.screen->focusArea(), "end");
    EXPECT_FALSE(f.screen->controlsVisible());
    // Keys are the panel's: no seek, no controls, and no count for a film.
    f.keys({Qt::Key_Right, Qt::Key_Right, Qt::Key_Left});
    // With two choices the first Right reaches the last one, the second stays there and Left
    // returns to the first. Wrapping round would end on the other choice.
    EXPECT_EQ(f.screen->endPanel()->focusIndex(), 0);
    EXPECT_FALSE(f.screen->controlsVisible());
    EXPECT_TRUE(f.player->seeks.isEmpty());

    f.key(Qt::Key_Return);
    EXPECT_FALSE(f.screen->endPanel()->shown());
    EXPECT_EQ(f.player->opened.size(), 2);
    EXPECT_EQ(f.player->opened.last(), "http://127.0.0.1/movie/u/p/1.mkv");
    // The record still carries the 30 s resume point, which would be a valid seek in a 120 s film.
    // Watch again must not use it a second time.
    f.player->reportDuration(120'000);
    EXPECT_TRUE(f.player->seeks.isEmpty()) << "again from the start";
    EXPECT_TRUE(f.screen->controlsVisible());

    playToTheEnd(f.player, 120'000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.screen->endPanel()->shown(); }, 3000));
    f.keys({Qt::Key_Right, Qt::Key_Return});
    EXPECT_EQ(f.harness.navigations.count("pop /player"), 1);

    // Opened from elsewhere (home's continue watching), the way out is plainly "Back"; Back
    // takes it too.
    f.harness.router->go(QStringLiteral("/"));
    f.open(movie());
    playToTheEnd(f.player, 60'000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.screen->endPanel()->shown(); }, 3000));
    EXPECT_EQ(choiceLabels(f.screen->endPanel()).last(), "Back");
    f.key(Qt::Key_Escape);
    // The navigation log covers the whole fixture, so this is the second pop, after the one from
    // "Back to details".
    EXPECT_EQ(f.harness.navigations.count("pop /player"), 2);
    EXPECT_EQ(f.harness.router->currentPath(), "/");
}

TEST(VideoPlayerScreen, TheNextEpisodeCountsDownOnTheScreensClockAndOkPlaysItAtOnce) {
    const Record episode{{"id", 2},
                         {"series_id", 2},
                         {"episode_id", "301"},
                         {"season_key", "1"},
                         {"name", "Episode 1"},
                         {"stream_type", "series"},
                         {"stream_url", "http://127.0.0.1/series/u/p/301.mkv"},
                         {"playlist", season(3)},
                         {"current_index", 0}};
    Fixture f;
    f.open(episode);
    playToTheEnd(f.player, 60'000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.screen->endPanel()->shown(); }, 3000));
    PlayerEndPanel* panel = f.screen->endPanel();
    EXPECT_EQ(choiceLabels(panel),
              (QStringList{"Next episode in 10", "Watch again", "Back"}));
    // Three seconds off a count of ten leave seven, both in the number and in the label built from
    // it.
    f.advance(3000);
    EXPECT_EQ(panel->secondsLeft(), 7);
    EXPECT_EQ(choiceLabels(panel).first(), "Next episode in 7");
    auto row = awaitTask(f.db.store().getEpisodeProgress(2, "301"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->value("progress_position").toLongLong(), 60'000);
    EXPECT_EQ(row->value("progress_duration").toLongLong(), 60'000);

    // Choosing something else stops the count.
    f.key(Qt::Key_Right);
    EXPECT_EQ(panel->secondsLeft(), 0);
    // Longer than the whole count, to show that it was stopped and not just paused out of sight.
    // Going back to the first choice does not restart it either; Return has to be pressed.
    f.advance(30'000);
    EXPECT_EQ(f.player->opened.size(), 1);
    f.keys({Qt::Key_Left, Qt::Key_Return});
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.player->opened.size() == 2; }, 3000));
    EXPECT_EQ(f.player->opened.last(), "http://127.0.0.1/series/u/p/302.mkv");
    EXPECT_FALSE(panel->shown());

    // OK while counting plays it at once.
    playToTheEnd(f.player, 60'000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->shown(); }, 3000));
    // The count begins again at ten for each episode, although the last one was stopped early.
    EXPECT_EQ(panel->secondsLeft(), 10);
    f.key(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.player->opened.size() == 3; }, 3000));
    EXPECT_EQ(f.screen->currentTitle(), "Episode 3");
}

TEST(VideoPlayerScreen, AspectModesCycleBackToFitAndAreSaved) {
    // An older display name rather than a mode name: it has to be read as "Fill". The stored
    // setting arrives after opening, hence the wait for it.
    Fixture f({{"aspect_ratio", "Stretch to Screen"}});
    f.open(movie());
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.screen->aspectMode() == "Fill"; }, 3000));
    // Five presses from "Fill" go through the other four modes and come back, which also covers
    // the wrap from "4:3" to "Fit".
    const char* cycle[] = {"Zoom", "16:9", "4:3", "Fit", "Fill"};
    for (const char* mode : cycle) {
        f.screen->toggleAspectRatio();
        EXPECT_EQ(f.screen->aspectMode(), mode);
        EXPECT_EQ(f.screen->toastText(), QStringLiteral("Aspect Ratio: ") + mode);
    }
    EXPECT_EQ(f.screen->playback()->fit(), "fill");
    // A toast stays for 1800 ms, counted from the last press.
    f.advance(1799);
    EXPECT_FALSE(f.screen->toastText().isEmpty());
    f.advance(1);
    EXPECT_TRUE(f.screen->toastText().isEmpty());
    f.flush();
    // What is written back is the mode name, not the older name the setting started with.
    EXPECT_EQ(awaitTask(f.db.store().getSetting("aspect_ratio")), "Fill");

    const struct {
        const char* stored;
        const char* mode;
    } table[] = {{"Fit (16:9)", "16:9"}, {"Stretch to Screen", "Fill"},
                 {"Original", "Fit"},    {"zoom", "Zoom"},
                 {"Cover", "Zoom"},      {"4:3", "4:3"}};
    // The older names do not always match the mode they sound like: "Fit (16:9)" is "16:9", not
    // "Fit". A lower-case "zoom" is accepted too.
    for (const auto& row : table) {
        EXPECT_EQ(TvPlaybackController::playerAspects().fromSetting(row.stored), row.mode);
    }
}

TEST(VideoPlayerScreen, SubtitleSizeCyclesFromTheStoredSize) {
    // 44 is not one of the sizes in the cycle. It is kept as stored until the first press, which
    // goes to 64; the next one wraps to 32.
    Fixture f({{"subtitle_font_size", "44.0"}});
    f.open(movie());
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.screen->subtitleSize() == 44; }, 3000));
    const struct {
        double size;
        const char* toast;
    } cycle[] = {{64, "Subtitle Size: Extra Large (64px)"},
                 {32, "Subtitle Size: Small (32px)"},
                 {42, "Subtitle Size: Medium (42px)"},
                 {52, "Subtitle Size: Large (52px)"}};
    for (const auto& step : cycle) {
        f.screen->toggleSubtitleSize();
        EXPECT_EQ(f.screen->subtitleSize(), step.size);
        EXPECT_EQ(f.screen->toastText(), step.toast);
        EXPECT_EQ(f.player->subtitleSizes.last(), step.size);
    }
    f.flush();
    // Saved with a decimal, the same form in which the fixture stores "44.0".
    EXPECT_EQ(awaitTask(f.db.store().getSetting("subtitle_font_size")), "52.0");
}

TEST(VideoPlayerScreen, ControlsHideWhilePlayingAndKeysWakeThem) {
    Fixture f;
    f.open(movie());
    f.player->current.duration = std::chrono::milliseconds(100 * kMinute);
    f.player->current.position = std::chrono::milliseconds(10 * kMinute);
    EXPECT_TRUE(f.screen->controlsVisible());
    EXPECT_EQ(f.screen->controls()->focusedControl(), C::Timeline);
    f.advance(4000);
    EXPECT_TRUE(f.screen->controlsVisible()) << "paused (not yet playing): the controls stay";
    f.player->reportPlaying(true);
    // The 4 s start when playback does; the time that passed before it does not count.
    f.advance(3999);
    EXPECT_TRUE(f.screen->controlsVisible());
    f.advance(1);
    EXPECT_FALSE(f.screen->controlsVisible());
    EXPECT_TRUE(f.screen->pointerHidden());
    EXPECT_EQ(f.screen->focusArea(), "screen");

    // Hidden: Right wakes the controls and starts a 10 s seek.
    EXPECT_EQ(f.key(Qt::Key_Right), KeyResult::Handled);
    EXPECT_TRUE(f.screen->controlsVisible());
    EXPECT_TRUE(f.screen->controls()->seeking());
    // Ten minutes plus the step gives 610'000 ms. This is only a target: the engine is not asked
    // to move until 900 ms pass without another key, so several presses can add up to one seek.
    EXPECT_EQ(f.screen->controls()->seekTargetMs(), 10 * kMinute + 10'000);
    EXPECT_EQ(f.screen->controls()->focusedControl(), C::Timeline);
    f.advance(899);
    EXPECT_TRUE(f.player->seeks.isEmpty());
    f.advance(1);
    EXPECT_EQ(f.player->seeks, QList<qint64>({10 * kMinute + 10'000}));
    // 899 + 1 + 3100 ms make 4 s since Right was pressed, so the seek taking place in between does
    // not extend the time.
    f.advance(3100);
    EXPECT_FALSE(f.screen->controlsVisible()) << "4 s after the last key";
    f.key(Qt::Key_Down);
    EXPECT_TRUE(f.screen->controlsVisible()) << "any other key only wakes them";
    EXPECT_FALSE(f.screen->controls()->seeking());

    // A menu keeps them for as long as it is open.
    f.player->current.tracks.audio = {AppTrack{}};
    // Down leaves the timeline for the row of buttons, the first Right reaches the volume and the
    // second the audio button, whose menu Return opens. A change in the order of the buttons
    // breaks this walk.
    f.keys({Qt::Key_Down, Qt::Key_Right, Qt::Key_Right, Qt::Key_Return});
    ASSERT_EQ(f.screen->controls()->openMenu(), C::MenuAudio);
    f.advance(60'000);
    EXPECT_TRUE(f.screen->controlsVisible());
    f.key(Qt::Key_Escape);
    f.advance(4000);
    EXPECT_FALSE(f.screen->controlsVisible()) << "closing the menu starts the 4 s again";
    f.key(Qt::Key_Down);

    // Paused: the controls stay.
    f.player->reportPlaying(false);
    f.advance(60'000);
    EXPECT_TRUE(f.screen->controlsVisible());
    EXPECT_FALSE(f.screen->pointerHidden());
    // Compared with the count before the press, so the check does not depend on earlier toggles.
    const int toggles = f.player->toggles;
    f.key(Qt::Key_Space);
    EXPECT_EQ(f.player->toggles, toggles + 1);
}

TEST(VideoPlayerScreen, KeysDuringAPendingSeekAndLeavingWithOne) {
    Fixture f;
    f.open(movie());
    f.player->current.duration = std::chrono::milliseconds(100 * kMinute);
    f.keys({Qt::Key_Down, Qt::Key_Right}); // on the volume control
    // The media key starts a seek even though the focus is on the volume, where Right would not
    // mean seeking.
    f.key(Qt::Key_MediaNext);
    ASSERT_TRUE(f.screen->controls()->seeking());
    // A key the screen does not use is reported as unhandled and must not cancel the pending seek.
    EXPECT_EQ(f.key(Qt::Key_PageUp), KeyResult::Unhandled);
    EXPECT_TRUE(f.screen->controls()->seeking());
    f.key(Qt::Key_Escape); // hides the controls
    f.key(Qt::Key_Escape); // leaves with the seek still pending
    // Outlasts the 900 ms seek delay while the screen is already leaving, so a timer still tied to
    // it would fire here.
    f.advance(2000);
    RouterHarness::settle();
    EXPECT_EQ(f.harness.navigations.last(), "pop /player");
}

TEST(VideoPlayerScreen, DefaultSubtitleFollowsTheSetting) {
    // The setting holds a display name, while tracks carry codes such as "fre", so the screen has
    // to match the two. "Off" picks the entry with id "no". A language without a track makes no
    // choice at all, which is not the same as turning subtitles off.
    const struct {
        const char* setting;
        QStringList choice;
    } table[] = {{"French (Français)", {"4"}}, {"Off", {"no"}}, {"Japanese (日本語)", {}}};
    for (const auto& row : table) {
        Fixture f({{"default_subtitle", row.setting}});
        f.open(movie());
        AppTracks tracks;
        AppTrack off;
        off.id = "no";
        AppTrack english;
        english.id = "3";
        english.language = "eng";
        AppTrack french;
        french.id = "4";
        french.language = "fre";
        tracks.subtitle = {off, english, french};
        f.player->reportTracks(tracks);
        f.flush();
        EXPECT_EQ(f.player->subtitleChoices, row.choice) << row.setting;
    }
}

// A film that cannot be played says why, at once, with Retry and Back.
TEST(VideoPlayerScreen, AFilmThatCannotPlaySaysWhyWithRetryAndBack) {
    Fixture f;
    // The order of the checks matters: Retry must reuse the same engine and clear the panel before
    // the second failure can show its own reason.
    f.open({{"stream_url", "http://h/movie/1.mkv"},
            {"name", "Film"},
            {"id", 1},
            {"stream_type", "movie"}});
    PlaybackFailurePanel* panel = f.screen->playback()->failure();
    EXPECT_FALSE(panel->shown());
    f.player->reportFailure({PlaybackFailure::Kind::Refused});
    ASSERT_TRUE(panel->shown()) << "no reconnecting for a film";
    EXPECT_EQ(panel->title(), "This film cannot be played right now");
    EXPECT_EQ(panel->reason(), "The provider refused the connection.");
    EXPECT_EQ(panel->actions(), QStringList({"Retry", "Back"}));
    f.key(Qt::Key_Return);
    EXPECT_EQ(f.player->opened.size(), 2) << "Retry";
    EXPECT_FALSE(panel->shown());
    // With a status code the reason includes it, so the provider's answer can be read from the
    // screen.
    f.player->reportFailure({PlaybackFailure::Kind::ServerError, 503});
    EXPECT_EQ(panel->reason(), "The provider's server failed (HTTP 503).");
    f.keys({Qt::Key_Right, Qt::Key_Return});
    EXPECT_EQ(f.harness.navigations.last(), "pop /player");
    // The completed end of a film is not a failure.
    Fixture g;
    // A completion without any reported times: even then it must be taken as an end and not as a
    // failed start.
    g.open({{"stream_url", "http://h/movie/1.mkv"}, {"stream_type", "movie"}});
    emit g.player->completed(true);
    EXPECT_FALSE(g.screen->playback()->failure()->shown());
}

TEST(VideoPlayerScreen, ViewDrawsWithoutWarnings) {
    // Declared first so that it is destroyed last: the view created below is bound to this
    // fixture's screen and must go before it.
    Fixture f;
    QmlWarningCatcher warnings;
    warnings.expect("does not draw with OpenGL");
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQuickWindow window;
    window.resize(1280, 720);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    f.open(movie());
    f.player->current.duration = std::chrono::milliseconds(100 * kMinute);
    QQmlComponent component(&engine,
                            qmlView("features/player/VideoPlayerScreenView.qml"));
    ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
    // The screen is passed as an initial property, so it is set before the view's bindings are
    // first evaluated. Setting it after creation would have them run against null and print
    // warnings.
    std::unique_ptr<QQuickItem> item(
        qobject_cast<QQuickItem*>(component.createWithInitialProperties(
            {{"screen", QVariant::fromValue<QObject*>(f.screen)}})));
    ASSERT_NE(item, nullptr);
    item->setParentItem(window.contentItem());
    item->setSize(window.contentItem()->size());
    // From here the test walks through the states that draw something of their own: seeking, a
    // toast, an open menu, the end panel and the failure panel. The short real waits let bindings
    // and frames run, since a warning appears only once the part concerned is evaluated.
    f.key(Qt::Key_Right);
    QTest::qWait(50);
    f.screen->toggleSubtitleSize();
    f.player->current.tracks.audio = {AppTrack{}};
    f.keys({Qt::Key_Down, Qt::Key_Right, Qt::Key_Right, Qt::Key_Return});
    QTest::qWait(50);
    EXPECT_EQ(f.screen->controls()->openMenu(), C::MenuAudio);
    playToTheEnd(f.player, 100 * kMinute);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.screen->endPanel()->shown(); }, 3000));
    QTest::qWait(50);
    f.player->reportFailure({PlaybackFailure::Kind::NotFound, 404});
    QTest::qWait(50);
    EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join('\n').toStdString();
}
