/*
 * Drives the home screen through a fake clock, a recording router and a simulated provider, and
 * checks its clock, expiry texts, focus map, messages, continue watching row and playlist refresh.
 * A test first prepares what the screen will load (playlists, catalogue rows, simulator faults,
 * container overrides), then calls open(), and from there presses keys or calls the screen
 * directly. Data arrives asynchronously, so state that depends on loading is polled with until()
 * before it is asserted. Message lifetimes depend on the fake clock, which moves when a test
 * advances it. The plain TEST cases need no screen, because they exercise static or free
 * functions.
 */
#include "features/home/HomeScreen.h"
#include "core/app/PlaybackChoices.h"
#include "core/ui/TimeFormat.h"
#include "features/home/AppExit.h"
#include "features/home/PlaylistExpiry.h"
#include "ui/features/playlist/ScreenFixture.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Shared set-up for the tests that need a running home screen. The container overrides have to be
// in place before open(), since the screen takes its services from there.
class HomeScreenTest : public ::testing::Test {
protected:
    HomeScreenTest() {
        // Stands in for the real exit, which would end the test process: quitting adds one to
        // exits instead. Registering it in the constructor puts it in place before a test can open
        // home.
        f.harness.container.provide<AppExit>([this](AppContainer&) {
            auto exit = std::make_unique<AppExit>();
            exit->quit = [this] { ++exits; };
            return exit;
        });
    }

    void SetUp() override {
        // Where the app's start-up points lite mode: the process store, which the mode pill's
        // test reads back.
        LiteModeService& lite = f.harness.container.get<PlaybackChoices>().liteMode();
        // Finishing the initialization before setting the value means the tests start with lite
        // mode on, whatever an earlier test left in this process-wide store.
        testsupport::awaitTask(lite.initialize(DatabaseHelper::instance()));
        lite.isLiteModeNotifier().setValue(true);
    }

    // Catalogue rows of the playlist; `position` (of 100) > 0 puts a row into continue
    // watching, the later rows first (they were watched last).
    void addRows(qint64 playlistId, const QList<std::tuple<QString, QString, int>>& rows) {
        RecordList batch;
        // Counted up before use and only for watched rows. Positions 0, 25, 50 and 90 give watch
        // times 0, 1001, 1002 and 1003, so the last watched row of the list is the newest.
        qint64 watchedAt = 1000;
        for (const auto& [name, type, position] : rows) {
            batch << Record{{"playlist_id", playlistId},
                            {"name", name},
                            {"stream_url", "http://127.0.0.1:9/" + name},
                            {"group_title", "G"},
                            {"stream_type", type},
                            {"progress_position", position},
                            {"progress_duration", 100},
                            {"last_watched_at", position > 0 ? ++watchedAt : 0}};
        }
        // The insert must be complete before open(), because home reads the rows when it loads.
        storetest::wait(f.db().insertChannelsBatch(batch));
    }

    // Goes to "/" and hands back the screen on top. A null screen is reported but does not stop
    // the test, since a fatal assertion cannot be used in a function that returns a value.
    // Settling does not promise that the playlist or the cards are loaded: tests that need those
    // poll for them afterwards.
    HomeScreen* open() {
        f.harness.router->go(QStringLiteral("/"));
        auto* screen = f.harness.top<HomeScreen>();
        EXPECT_NE(screen, nullptr);
        RouterHarness::settle();
        return screen;
    }

    ScreenFixture f;
    int exits = 0;
};

} // namespace

// The day keeps its leading zero, so the 7th is "07", and the month is the English short name.
TEST(HomeClock, ShortDate) {
    EXPECT_EQ(HomeScreen::formatDate(QDate(2026, 3, 7)), "Mar 07, 2026");
}

TEST_F(HomeScreenTest, TheClockFollowsTheTimeFormatSetting) {
    storetest::wait(f.db().setSetting("time_format", "12h"));
    DatabaseHelper& db = f.db();
    // Registered before open() so that home and the later setSetting call share one TimeFormat,
    // bound to the store where "12h" was just written.
    f.harness.container.provide<TimeFormat>(
        [&db](AppContainer&) { return std::make_unique<TimeFormat>(&db); });
    // An afternoon time tells the two formats apart: 13:07 reads "1:07 PM" on the 12-hour dial and
    // "13:07" on the other.
    f.harness.clock.setWallTime(QDateTime(QDate(2026, 3, 7), QTime(13, 7)));
    HomeScreen* screen = open();
    QSignalSpy redraws(screen, &HomeScreen::clockChanged);
    // Polled, because the stored format may need some turns of the event loop to reach the screen.
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen->timeText() == "1:07 PM"; }))
        << screen->timeText().toStdString();
    // Switched in the settings: home draws the other dial at once.
    f.harness.container.get<TimeFormat>().setSetting("24h");
    // Compared without waiting: the new format has to apply within setSetting itself. The fake
    // clock has not moved, so a tick cannot be what changed the text.
    EXPECT_EQ(screen->timeText(), "13:07");
    // The view rereads the time when clockChanged is emitted, so a right value without the signal
    // would leave the old text on screen.
    EXPECT_FALSE(redraws.isEmpty());
}

TEST(HomeExpiry, TextAndExpiredFlag) {
    // A fixed present keeps the results independent of the day the test runs on.
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1'800'000'000);
    const QDateTime future = now.addDays(40);
    // The value is a QVariant because an expiry may be missing, a text or an integer. Blank values
    // and "null" give no text, "0" and "Lifetime" mean unlimited, and digits are read as seconds
    // since the epoch, whether they come as a string or a number. A number too large for a date
    // and an unknown word are shown unchanged. The flag is set in exactly the cases whose text is
    // "Expired".
    const struct {
        QVariant value;
        QString text;
        bool expired;
    } cases[] = {
        {QVariant(), "", false},
        {QString("null"), "", false},
        {QString("  "), "", false},
        {QString("0"), "Unlimited", false},
        {QString("Lifetime"), "Unlimited", false},
        {QString("EXPIRED / BLOCKED"), "Expired", true},
        {QString("expired"), "Expired", true},
        {QString("NOT FOUND (404)"), "Expired", true},
        {QString("Active"), "", false}, // a link that answers has no expiry
        {QString::number(now.toSecsSinceEpoch() - 60), "Expired", true},
        {qint64(future.toSecsSinceEpoch()),
         QLocale::c().toString(future.toLocalTime().date(), "d MMM yyyy"), false},
        {QString("99999999999999"), "99999999999999", false}, // beyond any date
        {QString("soon"), "soon", false},
    };
    // Both functions get the same value and the same now, so the label and the flag cannot drift
    // apart unnoticed.
    for (const auto& c : cases) {
        EXPECT_EQ(playlistexpiry::text(c.value, now), c.text) << c.value.toString().toStdString();
        EXPECT_EQ(playlistexpiry::isExpired(c.value, now), c.expired)
            << c.value.toString().toStdString();
    }
}

TEST(HomeCards, WatchedShare) {
    // 30 of 120 is a quarter.
    EXPECT_DOUBLE_EQ(HomeScreen::watchedShare(qint64(30), qint64(120)), 0.25);
    // A missing duration counts as fully watched, unlike the zero on the next line, which gives no
    // share and avoids a division by zero.
    EXPECT_DOUBLE_EQ(HomeScreen::watchedShare(qint64(30), QVariant()), 1.0);
    EXPECT_DOUBLE_EQ(HomeScreen::watchedShare(qint64(30), qint64(0)), 0.0);
    // 300 of 120 would be 2.5; the share is capped at 1.
    EXPECT_DOUBLE_EQ(HomeScreen::watchedShare(qint64(300), qint64(120)), 1.0);
}

// The first back arms the exit and shows the message; a second one exits only if it comes soon
// enough. Escape and the Back key count as the same press here, since the last pair mixes them.
TEST_F(HomeScreenTest, BackTwiceWithinTwoSecondsExits) {
    HomeScreen* s = open();
    press(s, Qt::Key_Escape);
    EXPECT_EQ(s->message(), "Press BACK again to exit Lumora");
    // Three seconds is beyond the two-second window and long enough for the message to go, so the
    // next press starts over instead of exiting.
    f.harness.clock.advance(3000);
    EXPECT_EQ(s->message(), "");
    press(s, Qt::Key_Escape);
    EXPECT_EQ(exits, 0) << "3 s apart: the message again";
    EXPECT_EQ(s->message(), "Press BACK again to exit Lumora");
    // 1.5 s after the second message lies inside the window, so this press calls the replaced quit
    // once.
    f.harness.clock.advance(1500);
    press(s, Qt::Key_Back);
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(f.harness.router->currentPath(), "/") << "home is never popped";
}

TEST_F(HomeScreenTest, FocusFollowsTheScreenLayout) {
    f.addXtream(QStringLiteral("Mine"));
    HomeScreen* s = open();
    // The playlist pill takes header index 0 once the playlist is loaded. Walking the header
    // earlier would start from the mode pill and shift the expected indexes.
    ASSERT_TRUE(ScreenFixture::until([s] { return s->hasPlaylist(); }));
    EXPECT_EQ(s->focusArea(), "tile");
    EXPECT_EQ(s->focusIndex(), 0);
    // Header: 0 playlist pill, 1 mode pill, 2 search, 3 refresh, 4 settings, 5 the TV guide.
    const struct {
        int key;
        const char* area;
        int index;
    } steps[] = {
        {Qt::Key_Left, "tile", 0},    {Qt::Key_Up, "header", 0},    {Qt::Key_Right, "header", 1},
        {Qt::Key_Right, "header", 2}, {Qt::Key_Right, "header", 3}, {Qt::Key_Right, "header", 4},
        {Qt::Key_Right, "header", 5}, {Qt::Key_Right, "header", 5}, {Qt::Key_Down, "tile", 2},
        {Qt::Key_Up, "header", 1},
        {Qt::Key_Down, "tile", 2},    {Qt::Key_Down, "quick", 0},   {Qt::Key_Down, "quick", 1},
        {Qt::Key_Down, "quick", 2},   {Qt::Key_Down, "quick", 2},   {Qt::Key_Left, "tile", 1},
        {Qt::Key_Down, "quick", 0},   {Qt::Key_Up, "tile", 2},
    };
    for (const auto& step : steps) {
        press(s, step.key);
        EXPECT_EQ(s->focusArea(), step.area) << step.area << step.index;
        EXPECT_EQ(s->focusIndex(), step.index) << step.area << step.index;
    }
    EXPECT_EQ(s->playlistName(), "Mine");
    // Selecting a tile pushes its area; home reloads when it comes back.
    press(s, Qt::Key_Return);
    // The walk ended on tile 2, so that is the tile Return opens. A change to the last step would
    // need another path here.
    EXPECT_EQ(f.harness.router->currentPath(), "/series");
    f.harness.router->pop();
    RouterHarness::settle();
    EXPECT_EQ(f.harness.router->currentPath(), "/");
}

TEST_F(HomeScreenTest, ModePillTogglesLiteModeWithItsMessage) {
    // No playlist is added, so the header begins at the mode pill, which keeps its index 1.
    HomeScreen* s = open();
    press(s, Qt::Key_Up);
    EXPECT_EQ(s->focusArea(), "header");
    EXPECT_EQ(s->focusIndex(), 1) << "without a playlist pill the mode pill comes first";
    // Puts the back message up first, to show that a toggle replaces it instead of waiting for it
    // to end.
    press(s, Qt::Key_Escape);
    ASSERT_EQ(s->message(), "Press BACK again to exit Lumora");

    press(s, Qt::Key_Return); // the back message gives way to the mode's
    // SetUp turned lite mode on, so the first press turns it off.
    EXPECT_FALSE(s->liteMode());
    EXPECT_TRUE(s->message().startsWith(QStringLiteral("\u2728 QUALITY MODE Active\n")))
        << s->message().toStdString();
    EXPECT_EQ(s->messageKind(), "mode");
    // The setting is read from the process store, not from f.db(), and polled because the write
    // finishes some time after the press.
    ASSERT_TRUE(ScreenFixture::until([] {
        return testsupport::awaitTask(DatabaseHelper::instance().getSetting("lite_mode")) ==
               std::optional<QString>("false");
    }));
    // Leaves one second of the first mode message's three, so the checks below can tell a
    // restarted timer from one that kept running.
    f.harness.clock.advance(2000);
    press(s, Qt::Key_Return);
    EXPECT_TRUE(s->liteMode());
    EXPECT_TRUE(s->message().startsWith(QStringLiteral("\u26A1 FAST MODE Active\n")));
    // This is 4999 ms after the first toggle but 2999 ms after the second. Without a restart the
    // message would have gone at 3000 ms after the first.
    f.harness.clock.advance(2999);
    EXPECT_FALSE(s->message().isEmpty()) << "the second toggle restarted the 3 s";
    f.harness.clock.advance(1);
    EXPECT_EQ(s->message(), "");
    ASSERT_TRUE(ScreenFixture::until([] {
        return testsupport::awaitTask(DatabaseHelper::instance().getSetting("lite_mode")) ==
               std::optional<QString>("true");
    }));
}

TEST_F(HomeScreenTest, ContinueWatchingCardsOpenByStreamType) {
    const qint64 id = f.addXtream(QStringLiteral("Mine"));
    // Oldest first: addRows gives the later rows the later watch times, so the cards are expected
    // in reverse, Show, News, Film.
    addRows(id, {{"Unwatched", "movie", 0},
                 {"Film", "movie", 25},
                 {"News", "live", 50},
                 {"Show", "series", 90}});
    HomeScreen* s = open();
    // Three, not four: a row at position 0 has not been started and gets no card.
    ASSERT_TRUE(ScreenFixture::until([s] { return s->continueWatching()->count() == 3; }));
    // The percentage equals the stored position because addRows gives the rows a duration of 100.
    // The stream type decides both the badge and the page: a series opens its details, a live
    // channel opens live TV and a film goes straight to the player.
    const struct {
        const char* name;
        const char* badge;
        int percent;
        const char* opens;
    } cards[] = {
        {"Show", "SERIES", 90, "/series-details"},
        {"News", "LIVE", 50, "/live-tv"},
        {"Film", "MOVIE", 25, "/player"},
    };
    for (int i = 0; i < 3; ++i) {
        const Record card = s->continueWatching()->get(i);
        EXPECT_EQ(card.value("name").toString(), cards[i].name);
        EXPECT_EQ(card.value("badge").toString(), cards[i].badge);
        EXPECT_EQ(card.value("percent").toInt(), cards[i].percent);
        s->activate(QStringLiteral("card"), i);
        EXPECT_EQ(f.harness.router->currentPath(), cards[i].opens) << cards[i].name;
        // Back to home before the next round, so that the next card is opened from home and not
        // from the page of the card before it.
        f.harness.router->pop();
        RouterHarness::settle();
    }
    EXPECT_EQ(f.harness.router->currentPath(), "/");
}

TEST_F(HomeScreenTest, RefreshWithoutAPlaylistOnlyTellsSo) {
    HomeScreen* s = open();
    s->refreshPlaylist();
    ASSERT_TRUE(ScreenFixture::until([s] { return !s->message().isEmpty(); }));
    EXPECT_EQ(s->message(), "No playlist found. Please add a playlist first.");
    EXPECT_EQ(s->messageKind(), "error");
    // The refresh has to end before the dialog state begins, otherwise the screen would stay
    // behind a dialog with nothing running.
    EXPECT_FALSE(s->refreshing());
    // The error goes away by itself within four seconds, without a key press.
    f.harness.clock.advance(4000);
    EXPECT_EQ(s->message(), "");
}

TEST_F(HomeScreenTest, RefreshWaitsOutARunningImport) {
    // Slows the series request down, so that the import started below is still running when the
    // screen is asked to refresh.
    f.sim.faults().parse("action=get_series=slow:300");
    const qint64 id = f.addXtream(QStringLiteral("Mine"));
    HomeScreen* s = open();
    auto& importer = f.harness.container.get<PlaylistImportNotifier>();
    // Started on the shared importer, not through the screen, as an import begun elsewhere in the
    // app would be. The task is kept so that its result can be checked at the end.
    auto running =
        importer.refreshPlaylist(storetest::wait(f.db().getPlaylistById(id)).value_or(Record{}));
    // The screen must have noticed the running import first; otherwise its own refresh could be
    // the one that starts.
    ASSERT_TRUE(ScreenFixture::until([s] { return s->importing(); }));
    s->refreshPlaylist();
    RouterHarness::settle();
    EXPECT_FALSE(s->refreshing()) << "no dialog while another import runs";
    // The import that was already running still succeeds, so the turned-down request did not
    // disturb it. Awaiting it also keeps it from running on into the fixture's teardown.
    EXPECT_TRUE(testsupport::awaitTask(std::move(running)));
}

TEST_F(HomeScreenTest, FailedRefreshKeepsThePlaylistAndItsRows) {
    // The account request is the one that fails. The row below is inserted directly into the
    // store, so it exists although nothing could be imported.
    f.sim.faults().parse("player_api.php=404");
    const qint64 id = f.addXtream(QStringLiteral("Mine"));
    addRows(id, {{"Film", "movie", 25}});
    HomeScreen* s = open();
    // The card must be on screen before the refresh, or its presence afterwards would not show
    // that it was kept.
    ASSERT_TRUE(ScreenFixture::until([s] { return s->continueWatching()->count() == 1; }));
    s->refreshPlaylist();
    ASSERT_TRUE(ScreenFixture::until([s] { return !s->message().isEmpty(); }));
    EXPECT_EQ(s->message(), "Failed to refresh playlist: Error: Server URL not found (HTTP 404). "
                            "Existing data preserved.");
    EXPECT_EQ(s->messageKind(), "error");
    EXPECT_FALSE(s->refreshing());
    EXPECT_TRUE(s->hasPlaylist());
    // Counted in the database as well as on the screen: an import that cleared the table before
    // failing would leave 0 here, even if the screen still showed its old card.
    EXPECT_EQ(f.fx.scalar("SELECT COUNT(*) FROM channels"), 1);
    EXPECT_EQ(s->continueWatching()->count(), 1);
    // From tile 0 to tile 1. Keys held back by the dialog would leave the index at 0.
    press(s, Qt::Key_Right);
    EXPECT_EQ(s->focusIndex(), 1) << "keys work again once the dialog is gone";
}

TEST_F(HomeScreenTest, RefreshRunsOnceAndReportsSuccess) {
    // Keeps the import running long enough for the second refresh and the Escape below to fall
    // inside it.
    f.sim.faults().parse("action=get_series=slow:300");
    f.addXtream(QStringLiteral("Mine"));
    HomeScreen* s = open();
    s->refreshPlaylist();
    ASSERT_TRUE(ScreenFixture::until([s] { return s->importing(); }));
    EXPECT_TRUE(s->refreshing());
    s->refreshPlaylist(); // ignored while running
    press(s, Qt::Key_Escape);
    // Escape on home would normally show the exit message; its absence means the dialog took the
    // key.
    EXPECT_EQ(s->message(), "") << "the dialog cannot be dismissed";
    ASSERT_TRUE(ScreenFixture::until([s] { return !s->refreshing(); }));
    EXPECT_EQ(s->message(), "Playlist refreshed successfully! All data updated.");
    int liveFetches = 0;
    // An import asks for the live streams once, so the number of such requests is the number of
    // imports that ran. A second import would make it 2.
    for (const auto& r : f.sim.requestLog().entries()) {
        liveFetches += r.target.find("action=get_live_streams") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(liveFetches, 1) << "a second press while refreshing starts nothing";
}

// A playlist whose provider cannot be reached is said to be so on home, with the reason, rather
// than leaving home to look as if all were well; switching to a playlist whose provider answers
// takes the notice away.
TEST_F(HomeScreenTest, SaysWhenTheProviderOfThePlaylistCannotBeReached) {
    // Served by the simulator, so it answers. It is added first and made active again later.
    const qint64 up = f.addXtream(QStringLiteral("Up TV"));
    // Nothing is expected to listen on port 1 of this machine, so the connection is refused at
    // once and the test needs no time-out.
    const qint64 down = storetest::wait(f.db().insertPlaylist({{"name", "Down TV"},
                                                               {"type", "Xtream"},
                                                               {"url", "http://127.0.0.1:1"},
                                                               {"username", "user"},
                                                               {"password", "pass"}}));
    // The active playlist is the one home asks about, so this has to be set before open().
    storetest::wait(f.db().setActivePlaylistId(down));
    HomeScreen* s = open();
    ASSERT_TRUE(ScreenFixture::until([s] { return !s->providerNotice().isEmpty(); }));
    EXPECT_TRUE(s->providerNotice().startsWith(
        "The provider of \"Down TV\" could not be reached: Connection refused"))
        << s->providerNotice().toStdString();

    // Through the playlist manager to the one that answers: the notice goes.
    s->activate(QStringLiteral("header"), 0);
    RouterHarness::settle();
    ASSERT_EQ(f.harness.router->currentPath(), "/auth");
    // Changed in the store while the manager is on top; home picks the new playlist up when the
    // pop brings it back.
    storetest::wait(f.db().setActivePlaylistId(up));
    f.harness.router->pop();
    ASSERT_TRUE(ScreenFixture::until([s] { return s->playlistName() == "Up TV"; }));
    // An empty notice proves nothing until the provider has been asked. The test waits for the
    // request to reach the simulator, and the pause after it gives the answer time to get back to
    // the screen.
    ASSERT_TRUE(ScreenFixture::until(
        [&] { return !f.sim.requestLog().matching("/player_api.php").empty(); }));
    RouterHarness::settle();
    QTest::qWait(100);
    EXPECT_EQ(s->providerNotice(), "");

    // A provider that answers with a server error is no better.
    f.sim.faults().parse("player_api.php=503");
    // Added after the fault is set, so the account request for this playlist is answered with 503.
    const qint64 failing = f.addXtream(QStringLiteral("Busy TV"));
    s->activate(QStringLiteral("header"), 0);
    RouterHarness::settle();
    storetest::wait(f.db().setActivePlaylistId(failing));
    f.harness.router->pop();
    // The notice was empty just before, so a text here must come from the new playlist.
    ASSERT_TRUE(ScreenFixture::until([s] { return !s->providerNotice().isEmpty(); }));
    // A provider that responds with an error is named by its HTTP status, where the refused
    // connection above gave the system's reason.
    EXPECT_EQ(s->providerNotice(),
              "The provider of \"Busy TV\" could not be reached: it answered HTTP 503. Channels "
              "and movies will not play until it answers.");
}

// The remote's Guide key opens the programme guide wherever the focus stands on home.
TEST_F(HomeScreenTest, TheGuideKeyOpensTheGuide) {
    f.addXtream(QStringLiteral("Mine"));
    HomeScreen* s = open();
    // The end of the quick column, away from the header's guide button, so the key itself must do
    // the work.
    s->setFocus(QStringLiteral("quick"), 2);
    EXPECT_EQ(press(s, Qt::Key_Guide), KeyResult::Handled);
    RouterHarness::settle();
    EXPECT_EQ(f.harness.router->currentPath(), routes::kGuide);
}

// A remote without a Guide key reaches it by arrows: the header's last button.
TEST_F(HomeScreenTest, TheHeadersGuideButtonOpensTheGuide) {
    f.addXtream(QStringLiteral("Mine"));
    HomeScreen* s = open();
    // The presses below are counted with the playlist pill in place: Up lands on header 0, five
    // times Right reaches 5, the guide button, and Return opens it.
    ASSERT_TRUE(ScreenFixture::until([s] { return s->hasPlaylist(); }));
    for (const int key : {Qt::Key_Up, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right,
                          Qt::Key_Right, Qt::Key_Return}) {
        press(s, key);
    }
    RouterHarness::settle();
    EXPECT_EQ(f.harness.router->currentPath(), routes::kGuide);
}
