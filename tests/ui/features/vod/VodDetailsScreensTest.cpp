#include "features/vod/MovieDetailsScreen.h"
#include "features/vod/SeriesDetailsScreen.h"

#include "../../../unit/core/database/StoreTestSupport.h"
#include "ui/features/trailer/TrailerTestSupport.h"
#include "core/app/StoreAccess.h"
#include "features/vod/ExternalPlayerHandoff.h"
#include "features/vod/MoviesNotifier.h"
#include "features/vod/SeriesNotifier.h"
#include "support/AwaitTask.h"
#include "support/RouterHarness.h"
#include "ProviderSim.h"
#include "features/vod/SeriesDetailsNotifier.h"

#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using testsupport::awaitTask;
using Focus = std::pair<QString, int>;

// A store with one movie and one series, the details routes over it, a stand-in player route and
// an external player that records what it was handed.
struct Fixture {
    Fixture() {
        playlist = awaitTask(db.store().insertPlaylist(storetest::playlist("Demo")));
        awaitTask(db.store().setActivePlaylistId(playlist));
        awaitTask(db.store().insertChannelsBatch(
            {storetest::stream(playlist, "Film", "Drama", "movie"),
             storetest::stream(playlist, "Show", "Drama", "series")}));
        // The rows are read back and not reused from above, so the records carry the ids the store
        // gave them, which the favourite and progress tests need.
        movie = awaitTask(db.store().getChannelsByCategory("Drama", "movie")).first();
        show = awaitTask(db.store().getChannelsByCategory("Drama", "series")).first();

        AppContainer& c = harness.container;
        // The factories below capture the store this name refers to, so they still work when the
        // constructor has returned.
        DatabaseHelper& store = db.store();
        c.provide<StoreAccess>(
            [&store](AppContainer&) { return std::make_unique<StoreAccess>(store); });
        c.provide<MoviesNotifier>(
            [&store](AppContainer&) { return std::make_unique<MoviesNotifier>(store); });
        c.provide<SeriesNotifier>(
            [&store](AppContainer&) { return std::make_unique<SeriesNotifier>(store); });
        c.provide<TrailerPlayback>([this](AppContainer&) { return trailers.make(); });
        // Both the engine setting and the answer are read through this at the time of use, so a
        // test can change f.engine or f.externalAnswers after the fixture is built. Each handoff
        // is recorded before it is answered, including those that are refused.
        c.provide<ExternalPlayerHandoff>([this](AppContainer&) {
            return std::make_unique<ExternalPlayerHandoff>(
                [this] { return engine; },
                [this](QString url, QString title) -> QCoro::Task<bool> {
                    handedOff << url + QStringLiteral(" | ") + title;
                    co_return externalAnswers;
                });
        });
        harness.setRoutes({{"/movie-details", PageKind::Fade, 200, QUrl(),
                            [](const ScreenContext& ctx) -> Screen* {
                                return new MovieDetailsScreen(ctx);
                            }},
                           {"/series-details", PageKind::Fade, 200, QUrl(),
                            [](const ScreenContext& ctx) -> Screen* {
                                return new SeriesDetailsScreen(ctx);
                            }},
                           {"/player", PageKind::Fade, 300, QUrl(),
                            [this](const ScreenContext& ctx) -> Screen* {
                                // Kept for the tests, which check the address, progress and
                                // playlist that the details screen passed on.
                                playerArguments = ctx.arguments;
                                return new Screen(ctx);
                            }},
                           RouterHarness::standIn("/"), RouterHarness::standIn("/movies"),
                           RouterHarness::standIn("/series")});
    }

    // With home underneath, Back has a route to pop to. Without it the details route is the only
    // one, and the record is not passed along.
    template <class S> S* open(const QString& path, const Record& record, bool withHome = true) {
        if (withHome) {
            harness.router->go("/");
            harness.router->push(path, record);
        } else {
            harness.router->go(path);
        }
        return harness.top<S>();
    }

    // Reads the store and not the screen, so it shows whether a change was really written. It
    // takes the first row of the record's group and type, which is enough because the fixture
    // stores one row of each.
    [[nodiscard]] qint64 storedFavorite(const Record& r) {
        const RecordList rows = awaitTask(db.store().getChannelsByCategory(
            r.value("group_title").toString(), r.value("stream_type").toString()));
        return rows.first().value("is_favorite").toLongLong();
    }

    storetest::StoreFixture db;
    RouterHarness harness{QList<RouteDefinition>{}};
    qint64 playlist = 0;
    Record movie;
    Record show;
    QString engine = QStringLiteral("Quality Mode");
    bool externalAnswers = true;
    QStringList handedOff;
    Record playerArguments;
    trailertest::Playback trailers;
};

TEST(MovieDetailsScreen, FavoriteTwiceLeavesTheStoreAndTheButtonAsTheyWere) {
    Fixture f;
    auto* s = f.open<MovieDetailsScreen>("/movie-details", f.movie);
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->isFavorite());
    s->toggleFavorite();
    EXPECT_TRUE(s->isFavorite());
    s->toggleFavorite();
    EXPECT_FALSE(s->isFavorite());
    // The button changes at once but the store is written later. The pause lets the writes of both
    // toggles land, so a 0 here is the final value and not one read too early.
    QTest::qWait(200);
    EXPECT_EQ(f.storedFavorite(f.movie), 0);
    s->toggleFavorite();
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.storedFavorite(f.movie) == 1; }, 3000));
}

TEST(MovieDetailsScreen, AFilmWithoutAnAddressSaysSoAndOpensNoPlayer) {
    Fixture f;
    // The check has to come before the choice of player, so it is tried with both the built-in and
    // the external one, and with a blank address as well as an empty one.
    for (const QString& engine :
         {QStringLiteral("Quality Mode"), QStringLiteral("External Player (VLC / System Player)")}) {
        f.engine = engine;
        for (const char* address : {"", "  "}) {
            Record noAddress = f.movie;
            noAddress.insert("stream_url", address);
            auto* s = f.open<MovieDetailsScreen>("/movie-details", noAddress);
            // The key press below only means PLAY if the screen opens with the focus on its first
            // button.
            ASSERT_EQ(Focus(s->focusArea(), s->focusIndex()), Focus("buttons", 0));
            press(s, Qt::Key_Return); // PLAY
            RouterHarness::settle();
            EXPECT_EQ(s->message(), "This film has no address to play.") << engine.toStdString();
            EXPECT_EQ(f.harness.router->currentPath(), "/movie-details");
            EXPECT_FALSE(f.harness.navigations.contains("push /player"));
            EXPECT_TRUE(f.handedOff.isEmpty());
        }
    }
}

TEST(MovieDetailsScreen, PlayGoesToTheExternalPlayerWhenOneIsWanted) {
    Fixture f;
    f.engine = QStringLiteral("External Player (VLC / System Player)");
    auto* s = f.open<MovieDetailsScreen>("/movie-details", f.movie);
    s->play();
    RouterHarness::settle();
    // The recorded form is the address, " | " and the title; the route stays because the external
    // player accepted it.
    EXPECT_EQ(f.handedOff, QStringList{f.movie.value("stream_url").toString() + " | Film"});
    EXPECT_EQ(f.harness.router->currentPath(), "/movie-details");

    // Nobody took it: it plays here rather than not at all.
    f.externalAnswers = false;
    s->play();
    RouterHarness::settle();
    EXPECT_EQ(f.harness.router->currentPath(), "/player");
}

TEST(MovieDetailsScreen, KeysAndBack) {
    Fixture f;
    // A name that is present but null must fall back to the default title.
    auto* s = f.open<MovieDetailsScreen>("/movie-details", Record{{"name", QVariant()}});
    EXPECT_EQ(s->title(), "Unknown Movie");
    EXPECT_EQ(s->categoryName(), "");
    EXPECT_EQ(Focus(s->focusArea(), s->focusIndex()), Focus("buttons", 0));
    // The three buttons are numbered 0 to 2, and Right stops at 2. Up goes to the back button, and
    // Down from there returns to button 0, not to the button 2 that was left. Left from button 0
    // also reaches the back button.
    const std::pair<int, Focus> walk[] = {
        {Qt::Key_Right, {"buttons", 1}}, {Qt::Key_Right, {"buttons", 2}},
        {Qt::Key_Right, {"buttons", 2}}, {Qt::Key_Down, {"buttons", 2}},
        {Qt::Key_Up, {"back", 0}},       {Qt::Key_Left, {"back", 0}},
        {Qt::Key_Down, {"buttons", 0}},  {Qt::Key_Left, {"back", 0}},
        {Qt::Key_Right, {"buttons", 0}},
    };
    for (const auto& [k, expected] : walk) {
        press(s, k);
        EXPECT_EQ(Focus(s->focusArea(), s->focusIndex()), expected) << k;
    }
    // The second Escape must be ignored, or it would pop a second route.
    press(s, Qt::Key_Escape);
    press(s, Qt::Key_Escape);
    EXPECT_EQ(f.harness.navigations.count("pop /movie-details"), 1);

    // Opened as the only route, back lands on the movies screen.
    s = f.open<MovieDetailsScreen>("/movie-details", f.movie, false);
    press(s, Qt::Key_Backspace);
    EXPECT_EQ(f.harness.router->currentPath(), "/movies");
}

// The Trailer button opens the modal over the screen; while it is open it takes every key, so
// Back closes it and leaves the screen where it was.
TEST(VodDetailsScreens, TheTrailerButtonOpensTheModalAndBackClosesOnlyIt) {
    Fixture f;
    // Set before the modal opens, because the lookup runs as soon as it does.
    f.trailers.result =
        TrailerResult{QStringLiteral("http://cdn/trailer.mp4"), QStringLiteral("Film")};
    auto* movie = f.open<MovieDetailsScreen>("/movie-details", f.movie);
    press(movie, Qt::Key_Right);
    press(movie, Qt::Key_Return);
    ASSERT_NE(movie->trailer()->modal(), nullptr);
    // Lets the lookup answer and the player be created, which happens in the event loop after the
    // key press.
    QTest::qWait(20);
    ASSERT_NE(f.trailers.player(), nullptr);
    EXPECT_EQ(f.trailers.player()->opened, QStringList{"http://cdn/trailer.mp4"});
    // The recorded question carries the kind of title, which has to be "movie" here and "series"
    // below.
    EXPECT_TRUE(f.trailers.asked.first().contains("|movie|"))
        << f.trailers.asked.first().toStdString();
    press(movie, Qt::Key_Escape);
    EXPECT_EQ(movie->trailer()->modal(), nullptr);
    EXPECT_EQ(f.harness.router->currentPath(), "/movie-details");
    // The focus is still on the Trailer button, so the Escape never reached the screen's own
    // handling.
    EXPECT_EQ(Focus(movie->focusArea(), movie->focusIndex()), Focus("buttons", 1));

    auto* series = f.open<SeriesDetailsScreen>("/series-details", f.show);
    series->openTrailer();
    ASSERT_NE(series->trailer()->modal(), nullptr);
    QTest::qWait(20);
    EXPECT_TRUE(f.trailers.asked.last().contains("|series|"))
        << f.trailers.asked.last().toStdString();
    // The remote's Back key has to close the modal just as Escape does.
    press(series, Qt::Key_Back);
    EXPECT_EQ(series->trailer()->modal(), nullptr);
    EXPECT_EQ(f.harness.router->currentPath(), "/series-details");
}

// Every control reaches every other by the arrows alone: a walk over the key table from each.
template <class S> void expectEveryControlReachesEveryOther(S* s, const QList<Focus>& controls) {
    const Focus saved(s->focusArea(), s->focusIndex());
    const auto movesFrom = [&](const Focus& from) {
        QList<Focus> out;
        for (int k : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right}) {
            // Set again for each arrow, because the previous press has already moved the focus.
            s->setFocus(from.first, from.second);
            press(s, k);
            out << Focus(s->focusArea(), s->focusIndex());
        }
        return out;
    };
    for (const Focus& start : controls) {
        QList<Focus> seen{start};
        // Goes by index because seen grows inside the loop, which would invalidate iterators. Only
        // new positions are added, so the search ends once no arrow leads anywhere new.
        for (qsizetype i = 0; i < seen.size(); ++i) {
            for (const Focus& next : movesFrom(seen.at(i))) {
                if (!seen.contains(next)) {
                    seen << next;
                }
            }
        }
        for (const Focus& target : controls) {
            EXPECT_TRUE(seen.contains(target))
                << target.first.toStdString() << " " << target.second << " is out of reach from "
                << start.first.toStdString() << " " << start.second;
        }
        for (const Focus& reached : seen) {
            EXPECT_TRUE(controls.contains(reached))
                << "focus reached " << reached.first.toStdString() << " " << reached.second;
        }
    }
    s->setFocus(saved.first, saved.second);
}

struct SeriesFixture : Fixture {
    SeriesFixture() { sim.start(); }
    // A series of the simulator's account: id 2 has two seasons of four episodes.
    Record series(int id) {
        Record r = show;
        r.insert("stream_url",
                 QString::fromStdString(sim.baseUrl()) + "/series/user/pass/" + QString::number(id));
        return r;
    }
    // Loading has ended when this returns, whether it succeeded or not, so callers check loadError
    // themselves. EXPECT is used because ASSERT only works in functions that return nothing.
    SeriesDetailsScreen* openLoaded(const Record& r) {
        auto* s = open<SeriesDetailsScreen>("/series-details", r);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !s->isLoading(); }, 5000));
        RouterHarness::settle();
        return s;
    }
    ProviderSim sim{ProviderSimConfig{.liveCount = 1, .movieCount = 1, .seriesCount = 4}};
};

TEST(SeriesDetailsScreen, EveryControlIsReachableAndTheArrowsGoToTheNearest) {
    SeriesFixture f;
    auto* s = f.openLoaded(f.series(2));
    ASSERT_EQ(s->seasons(), (QStringList{"1", "2"}));
    ASSERT_EQ(s->episodes()->count(), 4);
    // Ten controls in all: back, three actions, two season tabs and, from the loop, the four
    // episodes of the season shown.
    QList<Focus> controls{{"back", 0}, {"main", 0}, {"trailer", 0}, {"mylist", 0},
                          {"tabs", 0}, {"tabs", 1}};
    for (int i = 0; i < 4; ++i) {
        controls << Focus("episodes", i);
    }
    expectEveryControlReachesEveryOther(s, controls);

    // Season 2 and the trailer from where the screen opens, as a viewer would go.
    const std::pair<int, Focus> walk[] = {
        {Qt::Key_Right, {"episodes", 0}}, {Qt::Key_Up, {"tabs", 0}},
        {Qt::Key_Right, {"tabs", 1}},     {Qt::Key_Return, {"tabs", 1}},
        {Qt::Key_Down, {"episodes", 0}},  {Qt::Key_Down, {"episodes", 1}},
        {Qt::Key_Up, {"episodes", 0}},    {Qt::Key_Up, {"tabs", 1}},
        {Qt::Key_Left, {"tabs", 0}},      {Qt::Key_Left, {"back", 0}},
        {Qt::Key_Right, {"tabs", 1}},     {Qt::Key_Down, {"episodes", 0}},
        {Qt::Key_Down, {"episodes", 1}},  {Qt::Key_Left, {"main", 0}},
        {Qt::Key_Right, {"episodes", 1}}, {Qt::Key_Left, {"main", 0}},
        {Qt::Key_Down, {"trailer", 0}},   {Qt::Key_Right, {"mylist", 0}},
        {Qt::Key_Down, {"mylist", 0}},    {Qt::Key_Up, {"main", 0}},
        {Qt::Key_Up, {"back", 0}},        {Qt::Key_Down, {"main", 0}},
    };
    for (const auto& [k, expected] : walk) {
        press(s, k);
        EXPECT_EQ(Focus(s->focusArea(), s->focusIndex()), expected) << k;
    }
    EXPECT_EQ(s->selectedSeason(), "2");

    s->setFocus("mylist", 0);
    // Two presses cancel out; as with the film, the store is checked after a pause so that both
    // writes have landed.
    press(s, Qt::Key_Return);
    press(s, Qt::Key_Return);
    EXPECT_FALSE(s->isFavorite());
    QTest::qWait(200);
    EXPECT_EQ(f.storedFavorite(f.show), 0);
    press(s, Qt::Key_Escape);
    press(s, Qt::Key_Escape);
    EXPECT_EQ(f.harness.navigations.count("pop /series-details"), 1);
}

// What the provider sent and nothing more: counts and running times written for people, and no
// year, genre, rating, date or score it did not send.
TEST(SeriesDetailsScreen, ShowsTheProvidersOwnFiguresOnly) {
    SeriesFixture f;
    // The simulator's second series, with two seasons, is compared with its first, which has one,
    // to cover plural and singular.
    auto* two = f.openLoaded(f.series(2));
    EXPECT_EQ(two->seasonsText(), "2 seasons");
    EXPECT_EQ(two->episodes()->get(0).value("duration"), "45 min");
    EXPECT_FALSE(two->year().isEmpty());
    EXPECT_EQ(two->rating(), "6");
    auto* one = f.openLoaded(f.series(1));
    EXPECT_EQ(one->seasonsText(), "1 season");

    // A playlist entry filed as a series: no account behind it, so only the record speaks.
    Record own = f.show;
    own.insert("stream_url", "http://example.test/show.mkv");
    auto* s = f.openLoaded(own);
    EXPECT_EQ(s->loadError(), "");
    EXPECT_EQ(s->seasonsText(), "1 season");
    EXPECT_EQ(s->year(), "");
    EXPECT_EQ(s->rating(), "");
    EXPECT_EQ(s->plot(), "");
    EXPECT_EQ(s->genre(), "Drama");
    ASSERT_EQ(s->episodes()->count(), 1);
    EXPECT_EQ(s->episodes()->get(0).value("title"), "Show");
    EXPECT_EQ(s->episodes()->get(0).value("date"), "");
    EXPECT_EQ(s->episodes()->get(0).value("duration"), "");
    press(s, Qt::Key_Return);
    RouterHarness::settle();
    ASSERT_EQ(f.harness.router->currentPath(), "/player");
    // The episode plays the record's own address, unchanged.
    EXPECT_EQ(f.playerArguments.value("stream_url"), "http://example.test/show.mkv");
}

TEST(SeriesDetailsScreen, WithTheProviderDownItSaysSoAndRetryLoadsTheSeasons) {
    SeriesFixture f;
    Record down = f.show;
    // Nothing listens there: the request fails at once.
    down.insert("stream_url", "http://127.0.0.1:1/series/u/p/42");
    auto* s = f.openLoaded(down);
    EXPECT_EQ(s->loadError(), SeriesDetailsNotifier::kNotAnswered);
    EXPECT_TRUE(s->seasons().isEmpty());
    EXPECT_EQ(s->episodes()->count(), 0);
    EXPECT_EQ(s->seasonsText(), "");
    EXPECT_EQ(s->title(), "Show");
    // Without seasons there are no tabs or episodes, and a retry control takes their place. It has
    // to be within reach of the arrows, or the viewer could not recover.
    expectEveryControlReachesEveryOther(
        s, {{"back", 0}, {"main", 0}, {"trailer", 0}, {"mylist", 0}, {"retry", 0}});
    press(s, Qt::Key_Return); // the main action has nothing to play
    EXPECT_EQ(f.harness.router->currentPath(), "/series-details");

    // The provider answers with an error, then comes back: Retry shows its seasons.
    ASSERT_TRUE(f.sim.faults().parse("action=get_series_info=503"));
    s = f.openLoaded(f.series(2));
    // The text for a refusal names the status, unlike the one above for a server that didn't
    // answer.
    EXPECT_EQ(s->loadError(), SeriesDetailsNotifier::refusedText(503));
    // Lifted before Retry is pressed, or the second request would be refused too.
    f.sim.faults().clear();
    press(s, Qt::Key_Right);
    EXPECT_EQ(Focus(s->focusArea(), s->focusIndex()), Focus("retry", 0));
    press(s, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return s->seasons().size() == 2; }, 5000));
    EXPECT_EQ(s->loadError(), "");
    EXPECT_EQ(s->episodes()->count(), 4);
    // The retry control that had the focus is gone after loading; one Right must still lead to the
    // first episode.
    press(s, Qt::Key_Right);
    EXPECT_EQ(Focus(s->focusArea(), s->focusIndex()), Focus("episodes", 0));
}

// An M3U entry filed as a series (its group says "Shows") is itself the stream: PLAY opens the
// player on its own address, file extension included, and the M3U link is never asked for
// series information as if it were a provider's server.
TEST(SeriesDetailsScreen, AnM3uEntryPlaysItsOwnAddressAndNothingAsksTheLink) {
    SeriesFixture f;
    const QString base = QString::fromStdString(f.sim.baseUrl());
    // An M3U playlist saved from the edit form keeps empty account fields, not none.
    const qint64 m3u = awaitTask(f.db.store().insertPlaylist(
        Record{{"name", "Talk"},
               {"type", "M3U"},
               {"url", base + "/get.php?username=user&password=pass&type=m3u_plus"},
               {"username", ""},
               {"password", ""}}));
    awaitTask(f.db.store().setActivePlaylistId(m3u));
    // The second address has exactly the form of a provider's series address, on a server that
    // would answer. The form of the address alone is therefore not enough to decide that there is
    // a provider to ask.
    for (const QString& address :
         {base + "/live/talk/7.ts", base + "/series/user/pass/12345.mkv"}) {
        SCOPED_TRACE(address.toStdString());
        Record entry = f.show;
        entry.insert("group_title", "Talk Shows");
        entry.insert("stream_url", address);
        auto* s = f.openLoaded(entry);
        EXPECT_EQ(s->loadError(), "");
        ASSERT_EQ(s->episodes()->count(), 1);
        // Return only means PLAY while the main action has the focus, so this is checked first.
        ASSERT_EQ(Focus(s->focusArea(), s->focusIndex()), Focus("main", 0));
        press(s, Qt::Key_Return); // PLAY
        RouterHarness::settle();
        EXPECT_EQ(s->message(), "");
        ASSERT_EQ(f.harness.router->currentPath(), "/player");
        EXPECT_EQ(f.playerArguments.value("stream_url"), address);
        f.harness.router->pop();
    }
    // Checked after both rounds: the simulator was running throughout, so a request for series
    // information would have been logged.
    EXPECT_TRUE(f.sim.requestLog().matching("player_api.php").empty());
}

TEST(SeriesDetailsScreen, ProgressShowsAndFollowsThePlayer) {
    SeriesFixture f;
    const Record show = f.series(2);
    const qint64 id = show.value("id").toLongLong();
    // Episode 2 of season 2 (the simulator's episode ids: 10000000 + id * 1000 + s * 100 + e).
    const QString episode = QString::number(10000000 + 2 * 1000 + 202);
    // Written before the screen opens, so it must be picked up on loading. 400 of 1000 gives the
    // 40 percent expected below.
    awaitTask(f.db.store().updateEpisodeProgress(id, "2", episode, "E2", 400, 1000));
    auto* s = f.openLoaded(show);
    ASSERT_TRUE(QTest::qWaitFor([&] { return s->mainActionResumes(); }, 3000));
    EXPECT_EQ(s->mainActionLabel(), "RESUME S2");
    // The season with the progress is selected on opening, so the episode at index 1 below is
    // episode 2 of season 2.
    EXPECT_EQ(s->selectedSeason(), "2");
    EXPECT_EQ(s->episodes()->get(1).value("watched"), "40% watched");
    press(s, Qt::Key_Return);
    RouterHarness::settle();
    ASSERT_EQ(f.harness.router->currentPath(), "/player");
    EXPECT_EQ(f.playerArguments.value("episode_id"), episode);
    EXPECT_EQ(f.playerArguments.value("progress_position").toLongLong(), 400);
    // The player gets all four episodes of the season, not just the one being resumed.
    EXPECT_EQ(f.playerArguments.value("playlist").toList().size(), 4);

    // The player saved more progress; coming back shows it.
    awaitTask(f.db.store().updateEpisodeProgress(id, "2", episode, "E2", 950, 1000));
    f.harness.router->pop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return s->mainActionLabel() == "PLAY"; }, 3000));
    EXPECT_EQ(s->episodes()->get(1).value("watched"), "95% watched");
}

// The button labels from left to right, so that one comparison checks both their wording and their
// order.
QStringList labels(const MovieDetailsScreen* s) {
    QStringList out;
    for (const QVariant& b : s->buttons()) {
        out << b.toMap().value("label").toString();
    }
    return out;
}

// Progress saved earlier in the same run (the record the screen is opened with is older): the
// screen reads the stored position when it opens and again when the player returns.
TEST(MovieDetailsScreen, ResumesWhatWasSavedInThisRunAndOffersToStartOver) {
    Fixture f;
    const qint64 id = f.movie.value("id").toLongLong();
    // Positions are in milliseconds: 754'000 is 754 seconds, or 12 * 60 + 34, shown as 12:34. The
    // film's record was read before this write and doesn't contain it.
    awaitTask(f.db.store().updateWatchProgress(id, 754'000, 1'200'000));
    auto* s = f.open<MovieDetailsScreen>("/movie-details", f.movie);
    // The stored position arrives after the screen opens; the fourth button, "Start over", is the
    // sign that it has.
    ASSERT_TRUE(QTest::qWaitFor([&] { return s->buttons().size() == 4; }, 3000));
    EXPECT_EQ(labels(s), (QStringList{"Resume from 12:34", "Start over", "Trailer", "Favorite"}));
    expectEveryControlReachesEveryOther(
        s, {{"back", 0}, {"buttons", 0}, {"buttons", 1}, {"buttons", 2}, {"buttons", 3}});
    EXPECT_EQ(Focus(s->focusArea(), s->focusIndex()), Focus("buttons", 0));

    press(s, Qt::Key_Return);
    RouterHarness::settle();
    ASSERT_EQ(f.harness.router->currentPath(), "/player");
    EXPECT_EQ(f.playerArguments.value("progress_position").toLongLong(), 754'000);
    EXPECT_EQ(f.playerArguments.value("progress_duration").toLongLong(), 1'200'000);

    // The player saved a later position and came back: Resume follows it.
    awaitTask(f.db.store().updateWatchProgress(id, 800'000, 1'200'000));
    f.harness.router->pop();
    // 800'000 ms is 800 seconds, or 13 * 60 + 20.
    ASSERT_TRUE(QTest::qWaitFor([&] { return labels(s).first() == "Resume from 13:20"; }, 3000));

    // Right moves from Resume to "Start over", which has to send position 0 although a later one
    // is stored.
    press(s, Qt::Key_Right);
    press(s, Qt::Key_Return);
    RouterHarness::settle();
    ASSERT_EQ(f.harness.router->currentPath(), "/player");
    EXPECT_EQ(f.playerArguments.value("progress_position").toLongLong(), 0);

    // Watched to the end: Play again from the start, with the focus on it.
    awaitTask(f.db.store().updateWatchProgress(id, 1'200'000, 1'200'000));
    f.harness.router->pop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return s->buttons().size() == 3; }, 3000));
    EXPECT_EQ(labels(s), (QStringList{"Play", "Trailer", "Favorite"}));
    // The focus was on "Start over", button 1. With that button gone, index 1 would be Trailer, so
    // the focus has to be moved to Play.
    EXPECT_EQ(Focus(s->focusArea(), s->focusIndex()), Focus("buttons", 0));
}

struct MovieFixture : Fixture {
    MovieFixture() {
        // Started first, because the playlist below stores the simulator's address.
        sim.start();
        const QString base = QString::fromStdString(sim.baseUrl());
        xtream = awaitTask(db.store().insertPlaylist(Record{
            {"name", "X"}, {"type", "Xtream"}, {"url", base}, {"username", "user"},
            {"password", "pass"}}));
    }
    // The simulator's film at `index`, stored as an Xtream import stores it.
    Record film(int index) {
        Record r = movie;
        r.insert("playlist_id", xtream);
        r.insert("stream_url", QString::fromStdString(sim.baseUrl()) +
                                   QString("/movie/user/pass/%1.mkv")
                                       .arg(sim.catalogue().movieStreamId(index)));
        return r;
    }
    // Counts only the requests for film details, since other actions go through the same
    // player_api.php.
    std::size_t asked() {
        std::size_t n = 0;
        for (const auto& r : sim.requestLog().matching("player_api.php")) {
            n += r.param("action") == "get_vod_info" ? 1 : 0;
        }
        return n;
    }
    ProviderSim sim{ProviderSimConfig{.liveCount = 1, .movieCount = 8, .seriesCount = 1}};
    qint64 xtream = 0;
};

// The provider's own details of a film, in the shapes providers send them; an M3U film, or a
// film the provider holds nothing on, shows what its record has and no boilerplate.
TEST(MovieDetailsScreen, ShowsTheProvidersDetailsAndNothingInvented) {
    MovieFixture f;
    // What the screen should show for one film. The description is compared by its beginning and
    // the meta line by a part of it; an empty string means the field itself must be empty.
    struct Case {
        int index;
        const char* description;
        const char* meta;
        const char* rating;
        const char* director;
    };
    const Case cases[] = {
        {0, "A film about ", " \u00b7 1 h 30 min \u00b7 ", "\u2605 5", "Jo Poe"},
        {4, "The story of ", " \u00b7 1 h 34 min", "\u2605 7.3", ""},
        {5, "", "", "", ""}, // "info": []
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        auto* s = f.open<MovieDetailsScreen>("/movie-details", f.film(c.index));
        if (*c.description) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !s->description().isEmpty(); }, 3000));
        } else {
            // With no description to wait for, the test waits for the request to be logged and
            // then gives the answer a moment to arrive. Checking at once would pass before
            // anything could have been shown.
            ASSERT_TRUE(QTest::qWaitFor([&] { return f.asked() > 0; }, 3000));
            QTest::qWait(100);
        }
        EXPECT_EQ(s->description().left(int(qstrlen(c.description))), c.description);
        EXPECT_EQ(*c.description == 0, s->description().isEmpty());
        EXPECT_TRUE(*c.meta ? s->metaText().contains(c.meta) : s->metaText().isEmpty())
            << s->metaText().toStdString();
        EXPECT_EQ(s->ratingBadge(), c.rating);
        EXPECT_EQ(s->director(), c.director);
        EXPECT_EQ(s->qualityLabel(), ""); // "Film" names no quality
        // Emptied after each case so that asked() counts from 0 for the next one, and so that the
        // 0 expected further down speaks for the reopened film alone.
        f.sim.requestLog().clear();
    }
    // Opened again: the answer kept, no second request.
    auto* again = f.open<MovieDetailsScreen>("/movie-details", f.film(0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !again->description().isEmpty(); }, 3000));
    // The meta line is a year from 1900 to 2099, the running time and then the start of a genre,
    // in that order.
    EXPECT_TRUE(QRegularExpression("^(19|20)\\d\\d \u00b7 1 h 30 min \u00b7 \\w")
                    .match(again->metaText())
                    .hasMatch())
        << again->metaText().toStdString();
    EXPECT_EQ(again->cast(), "Alex Doe, Sam Roe");
    EXPECT_EQ(f.asked(), 0U);

    // An M3U film: nobody to ask.
    auto* m3u = f.open<MovieDetailsScreen>("/movie-details", f.movie);
    // Nothing is expected to happen, so there is no condition to wait for; the pause gives an
    // unwanted request time to show up.
    QTest::qWait(150);
    EXPECT_EQ(f.asked(), 0U);
    EXPECT_EQ(m3u->description(), "");
    EXPECT_EQ(m3u->ratingBadge(), "");
    EXPECT_EQ(m3u->metaText(), "");
    Record rated = f.movie;
    // The title is the only source here: "(8.3)" gives the rating badge and "1080p" the quality
    // label FHD.
    rated.insert("name", "Heat 1080p (8.3)");
    auto* titled = f.open<MovieDetailsScreen>("/movie-details", rated);
    EXPECT_EQ(titled->ratingBadge(), "\u2605 8.3");
    EXPECT_EQ(titled->qualityLabel(), "FHD");
}

} // namespace
