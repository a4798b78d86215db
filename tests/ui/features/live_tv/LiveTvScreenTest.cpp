/*
 * Tests the live TV screen as a whole: browsing, preview and full screen, zapping, search, guide,
 * favourites, parental lock and failures. The fixture joins a real store and LiveTvNotifier to the
 * screen, with fake players and a clock that moves only when a test advances it. Keys go to the
 * screen, the screen changes the notifier or opens a stream on the player, and the tests read the
 * result from these three. Timed behaviour is checked just before and at its limit, while database
 * results are polled in real time. Wall-clock time for the guide is a separate value that tests
 * set by hand.
 */
#include "features/live_tv/LiveTvScreen.h"

#include "../../../unit/core/database/StoreTestSupport.h"
#include "core/services/ParentalPin.h"
#include "core/utils/EpgFormat.h"
#include "core/ui/QmlView.h"
#include "features/live_tv/LiveTvNotifier.h"
#include "support/AwaitTask.h"
#include "support/FakePlayer.h"
#include "support/KeyboardTyping.h"
#include "support/QmlWarningCatcher.h"
#include "support/RouterHarness.h"

#include <QDir>
#include <QFuture>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using testsupport::awaitTask;

// A store with "News" (4 channels, the third without an address) and "Sports" (2), the live TV
// state holder over it and the screen at "/live-tv" on a manual clock.
struct Fixture {
    // The order matters: the store is filled and its playlist made active before the notifier
    // reads it, and the notifier has finished loading before the router creates the screen. The
    // aspect setting, too, must be stored before the screen exists.
    explicit Fixture(const QString& storedAspect = {}) {
        const qint64 playlist = awaitTask(db.store().insertPlaylist(storetest::playlist("Demo")));
        awaitTask(db.store().setActivePlaylistId(playlist));
        RecordList rows;
        for (int i = 1; i <= 4; ++i) {
            Record row =
                storetest::stream(playlist, QStringLiteral("News %1").arg(i), "News", "live");
            // News 3 has no address, for the tests about a channel that can be chosen but not
            // opened.
            if (i == 3) {
                row.insert("stream_url", QString());
            }
            if (i == 2) { // a channel its playlist opens with a User-Agent and a Referer
                row.insert("http_user_agent", "Agent 2");
                row.insert("http_referrer", "http://portal.example/");
            }
            rows << row;
        }
        rows << storetest::stream(playlist, "Sport News", "Sports", "live")
             << storetest::stream(playlist, "Football", "Sports", "live");
        awaitTask(db.store().insertChannelsBatch(rows));
        if (!storedAspect.isEmpty()) {
            awaitTask(db.store().setSetting("aspect_ratio", storedAspect));
        }
        liveTv = std::make_unique<LiveTvNotifier>(
            db.store(), harness.clock, [this](const Record& channel) -> std::optional<RecordList> {
                // A channel without an entry in guides gets no guide at all, which differs from an
                // empty one. The table is read at the time of the request, so a test can fill it
                // after the fixture is built, before it plays the channel.
                const QString name = channel.value("name").toString();
                if (!guides.contains(name)) {
                    return std::nullopt;
                }
                return guides.value(name);
            });
        // The screen chooses its first category on entry, so the categories have to be there
        // before it opens.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !liveTv->state().isLoading; }, 5000));
        fontSize = std::make_unique<ChannelFontSizeNotifier>(db.store());

        // Set here and not when the harness is built, because the route needs the notifier and the
        // font size object created above.
        harness.setRoutes(
            QList<RouteDefinition>{
                {QStringLiteral("/live-tv"), PageKind::Default, 250, QUrl(),
                 [this](const ScreenContext& c) -> Screen* {
                     return new LiveTvScreen(
                         c, LiveTvScreen::Services{&db.store(), liveTv.get(), fontSize.get(),
                                                   [this] {
                                                       // The screen owns the player it asks for; the
                                                       // fixture keeps a plain pointer to the newest one to
                                                       // inspect it. It stays null until something is
                                                       // played.
                                                       auto p = std::make_unique<FakePlayer>();
                                                       player = p.get();
                                                       return p;
                                                   },
                                                   [this] { return wallNow; }});
                 }},
                {QStringLiteral("/"), PageKind::Default, 250, QUrl(),
                 [](const ScreenContext& c) -> Screen* { return new Screen(c); }},
                {routes::kGuide, PageKind::Default, 250, QUrl(),
                 [this](const ScreenContext& c) -> Screen* {
                     // A bare page stands in for the guide and keeps the arguments it was opened
                     // with.
                     guideArguments = c.arguments;
                     return new Screen(c);
                 }}});
        harness.router->go(QStringLiteral("/live-tv"));
        screen = harness.top<LiveTvScreen>();
    }

    // Loads the category through the notifier instead of by keys, then puts the focus on its first
    // row, so a test does not depend on where the category stands in the list.
    void openCategory(const QString& name) {
        awaitTask(liveTv->loadChannels(name));
        RouterHarness::settle();
        screen->setFocus(QStringLiteral("channels"), 0);
    }
    KeyResult key(int k) { return press(screen, k); }
    // No clock time passes between these presses, so two Returns in a row count as a double
    // select.
    void keys(std::initializer_list<int> ks) {
        for (int k : ks) {
            key(k);
        }
    }
    [[nodiscard]] std::pair<QString, int> focus() const {
        return {screen->focusArea(), screen->focusIndex()};
    }
    // Gives an empty name while nothing plays.
    [[nodiscard]] QString playing() const {
        return liveTv->state().playingChannel.value_or(Record()).value("name").toString();
    }
    void advance(qint64 ms) { harness.clock.advance(ms); }

    // Declared before liveTv, which is given this store: members are destroyed in reverse order,
    // so the store outlives it.
    storetest::StoreFixture db;
    RouterHarness harness{QList<RouteDefinition>{}};
    QHash<QString, RecordList> guides;
    // What the screen takes for the time of day. Advancing the harness clock fires timers but does
    // not change this value.
    QDateTime wallNow = QDateTime(QDate(2025, 1, 1), QTime(20, 30));
    std::unique_ptr<LiveTvNotifier> liveTv;
    std::unique_ptr<ChannelFontSizeNotifier> fontSize;
    FakePlayer* player = nullptr;
    Record guideArguments;
    // The screen that receives the keys. A test that opens another one has to point this at it.
    LiveTvScreen* screen = nullptr;
};

using Focus = std::pair<QString, int>;

} // namespace

TEST(LiveTvScreen, BrowsingKeysMoveBetweenPanesWithoutWrapping) {
    Fixture f;
    // Nothing is a favourite: Live TV opens on the first category with channels, on its rows.
    EXPECT_EQ(f.screen->selectedCategory(), "News");
    EXPECT_EQ(f.focus(), Focus("channels", 0));
    // Left enters the categories, Up moves to Favorites at the top and Return chooses it.
    f.keys({Qt::Key_Left, Qt::Key_Up, Qt::Key_Return});
    RouterHarness::settle();
    // The empty Favorites: Right from its row lands on the search field.
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.screen->selectedCategory() == "Favorites"; }, 3000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.screen->isLoading(); }, 3000));
    EXPECT_EQ(f.screen->emptyMessage(), "No channels in this category.");
    EXPECT_EQ(f.focus(), Focus("categories", 0));
    // There are no rows to enter, so Right goes past the list to the search field. Going there by
    // hand first would hide a focus stuck on an empty list.
    f.key(Qt::Key_Right);
    EXPECT_EQ(f.focus(), Focus("search", 0));
    // The key still counts as handled, and the focus stays in the search field, as the Left below
    // confirms by returning to the categories.
    EXPECT_EQ(f.key(Qt::Key_Right), KeyResult::Handled) << "nothing plays: no favourite button";
    f.key(Qt::Key_Left);
    EXPECT_EQ(f.focus(), Focus("categories", 0));

    // Looked up, not assumed, because the list also holds entries that are not categories of the
    // playlist, such as Favorites.
    const int news = int(f.screen->categories().indexOf("News"));
    ASSERT_GT(news, 0);
    // A continuous walk: each row starts from the focus the one before left. Moving past the top
    // of the categories or of the sidebar, or left of the sidebar, is handled and changes nothing.
    const struct {
        int key;
        Focus after;
    } table[] = {
        {Qt::Key_Up, {"categories", 0}}, // no wrap at the top
        {Qt::Key_Left, {"sidebar", 1}},     {Qt::Key_Up, {"sidebar", 0}},
        {Qt::Key_Up, {"sidebar", 0}},       {Qt::Key_Left, {"sidebar", 0}},
        {Qt::Key_Right, {"categories", 0}},
    };
    for (const auto& row : table) {
        EXPECT_EQ(f.key(row.key), KeyResult::Handled);
        EXPECT_EQ(f.focus(), row.after) << row.key;
    }
    for (int i = 0; i < news; ++i) {
        f.key(Qt::Key_Down);
    }
    f.key(Qt::Key_Return);
    RouterHarness::settle();
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.screen->channels()->count() == 4; }, 3000));
    EXPECT_EQ(f.focus(), Focus("categories", news)) << "choosing a category keeps the focus";
    // Right enters the list at row 0; three Downs reach row 3 and the fourth stays there.
    f.keys({Qt::Key_Right, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down});
    EXPECT_EQ(f.focus(), Focus("channels", 3)) << "no wrap at the last row";
    // Three Ups return to row 0 and the fourth leaves the list for the search field above it.
    f.keys({Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up});
    EXPECT_EQ(f.focus(), Focus("search", 0));
    f.key(Qt::Key_Down);
    EXPECT_EQ(f.focus(), Focus("channels", 0));
    f.key(Qt::Key_Left);
    // Left goes back to the row of the chosen category, not to the top of the list.
    EXPECT_EQ(f.focus(), Focus("categories", news));
    // Moving the focus and choosing categories must not navigate.
    EXPECT_EQ(f.harness.navigations, QStringList({"go /live-tv"}));
    EXPECT_EQ(f.player, nullptr) << "nothing plays on entry, and no engine starts for a visit";
}

TEST(LiveTvScreen, SelectPreviewsAndASecondSelectOpensFullScreen) {
    Fixture f;
    f.openCategory("News");

    f.key(Qt::Key_Return);
    EXPECT_EQ(f.playing(), "News 1");
    EXPECT_FALSE(f.screen->isFullscreen());
    f.advance(300);
    // Inside the double select window but on another row, so it starts a new preview and does not
    // open full screen.
    f.keys({Qt::Key_Down, Qt::Key_Return});
    EXPECT_EQ(f.playing(), "News 2") << "another channel within 600 ms only previews";
    EXPECT_FALSE(f.screen->isFullscreen());
    f.advance(10 * 60 * 1000);
    f.key(Qt::Key_Return);
    EXPECT_TRUE(f.screen->isFullscreen()) << "selecting the playing channel, even much later";
    // One stream for each of the two previews. Going full screen must not open a third, which
    // would interrupt the picture.
    EXPECT_EQ(f.player->opened.size(), 2) << "the preview's stream goes on full screen";
    using Headers = UnifiedPlayerController::Headers;
    // The first entry is empty, so the headers of News 2 belong to its own stream and News 1 was
    // opened without any.
    EXPECT_EQ(
        f.player->openedHeaders,
        (QList<Headers>{{}, {{"User-Agent", "Agent 2"}, {"Referer", "http://portal.example/"}}}))
        << "the channel's own headers, and the player's defaults for a channel without";

    // A channel without an address becomes the playing one; the player keeps its stream.
    f.key(Qt::Key_Escape);
    // After leaving full screen the focus returns to the list with a short delay; Down pressed
    // earlier would not reach the row.
    f.advance(100);
    f.keys({Qt::Key_Down, Qt::Key_Return});
    EXPECT_EQ(f.playing(), "News 3");
    EXPECT_EQ(f.player->opened.size(), 2);
    // News 3 has nothing to open, so the stream address is still that of News 2.
    EXPECT_TRUE(f.screen->streamUrl().endsWith("News 2"));
}

TEST(LiveTvScreen, DoubleSelectWindow) {
    // The second select on the same channel opens full screen both inside the 600 ms window and
    // after it (the channel plays by then); another channel inside the window only previews.
    const struct {
        qint64 gapMs;
        bool sameChannel;
        bool fullscreen;
    } table[] = {{599, true, true}, {601, true, true}, {599, false, false}};
    for (const auto& row : table) {
        // A new fixture for each row, so the gap is measured from a first select with nothing
        // played before it.
        Fixture f;
        f.openCategory("News");
        f.key(Qt::Key_Return);
        f.advance(row.gapMs);
        if (!row.sameChannel) {
            f.key(Qt::Key_Down);
        }
        f.key(Qt::Key_Return);
        EXPECT_EQ(f.screen->isFullscreen(), row.fullscreen) << row.gapMs << row.sameChannel;
    }
}

TEST(LiveTvScreen, SearchWaitsForAPauseAndBackClearsItBeforeLeaving) {
    Fixture f;
    f.openCategory("Sports");
    f.key(Qt::Key_Up);
    ASSERT_EQ(f.focus(), Focus("search", 0));
    // Backspace must be consumed even with nothing to delete. Treated as a back key, it would
    // leave the page.
    EXPECT_EQ(f.key(Qt::Key_Backspace), KeyResult::Handled);
    EXPECT_EQ(f.harness.router->currentPath(), "/live-tv") << "Backspace in an empty field";

    f.screen->setSearchText("new");
    // One millisecond short of the 100 ms pause: the search has not started.
    f.advance(99);
    EXPECT_FALSE(f.screen->isSearching());
    f.advance(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.screen->isSearching(); }, 3000));
    // The four News channels and "Sport News" from Sports; the match ignores case.
    EXPECT_EQ(f.screen->channels()->count(), 5) << "every category, not only Sports";

    f.screen->setSearchText("zzz");
    f.advance(100);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.screen->channels()->count() == 0; }, 3000));
    EXPECT_EQ(f.screen->emptyMessage(), "No channels found for \"zzz\"");

    f.key(Qt::Key_Down); // to nowhere: the list is empty
    // The first back only clears the search, and the list returns to the two channels of Sports
    // without choosing the category again.
    EXPECT_EQ(f.key(Qt::Key_Escape), KeyResult::Handled);
    EXPECT_EQ(f.screen->searchText(), "");
    EXPECT_FALSE(f.screen->isSearching());
    EXPECT_EQ(f.screen->channels()->count(), 2) << "back on the category's list";
    EXPECT_EQ(f.focus(), Focus("search", 0));
    EXPECT_EQ(f.harness.router->currentPath(), "/live-tv");
    // With the field empty, this press leaves. The second one arrives after the screen has left
    // and must not navigate again.
    f.key(Qt::Key_Escape);
    f.key(Qt::Key_Escape);
    EXPECT_EQ(f.harness.navigations, QStringList({"go /live-tv", "go /"}))
        << "the second back leaves once";
    // The screen must take its timers with it: one still pending would fire for a page that is
    // gone.
    EXPECT_EQ(f.harness.clock.pendingCount(), 0);
}

TEST(LiveTvScreen, DeletingInTheSearchField) {
    Fixture f;
    // A selection of -1, -1 means none. With the cursor at 4 the "w" goes, at 2 the "e" goes and
    // the cursor moves to 1. Position 0 and a position beyond the text both act as the end of the
    // text. A selection from 1 to 3 removes "ew", its end not included, and leaves the cursor at
    // 1.
    const struct {
        QString text;
        int cursor, selStart, selEnd;
        QString after;
        int cursorAfter;
    } table[] = {
        {"news", 4, -1, -1, "new", 3},  {"news", 2, -1, -1, "nws", 1},
        {"news", 0, -1, -1, "new", 3},  {"news", 4, 1, 3, "ns", 1},
        {"news", 99, -1, -1, "new", 3}, {"n", 1, -1, -1, "", 0},
    };
    f.screen->setFocus("search", 0);
    for (const auto& row : table) {
        f.screen->setSearchText(row.text, row.cursor);
        // Set after the text, so the cursor and selection refer to the text of this row and not to
        // that of the row before.
        f.screen->setSearchSelection(row.cursor, row.selStart, row.selEnd);
        f.key(Qt::Key_Backspace);
        EXPECT_EQ(f.screen->searchText(), row.after) << row.text.toStdString() << row.cursor;
        EXPECT_EQ(f.screen->searchCursor(), row.cursorAfter) << row.text.toStdString();
    }
}

TEST(LiveTvScreen, OkOnTheSearchOpensTheKeyboardWhichSearchesAsItTypes) {
    Fixture f;
    f.openCategory("Sports");
    f.key(Qt::Key_Up);
    // Return on the focused field opens the on-screen keyboard and does not start a search.
    f.key(Qt::Key_Return);
    ASSERT_NE(f.screen->keyboard(), nullptr);
    typeOnScreenKeyboard(f.screen, "new");
    EXPECT_EQ(f.screen->searchText(), "new");
    // Letters from the on-screen keyboard wait for the same pause as text set directly.
    f.advance(100);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.screen->isSearching(); }, 3000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.screen->channels()->count() == 5; }, 3000))
        << "every channel with news in its name, in any category";
    // Done goes to the results, as Enter does.
    typeOnScreenKeyboard(f.screen, "", true);
    // Done closes the keyboard and moves the focus to the first result, while the text stays in
    // the field.
    EXPECT_EQ(f.screen->keyboard(), nullptr);
    EXPECT_EQ(f.focus(), Focus("channels", 0));
    EXPECT_EQ(f.screen->searchText(), "new");
}

TEST(LiveTvScreen, FullScreenOverlayHidesAndHiddenKeysZap) {
    Fixture f;
    f.openCategory("News");
    f.keys({Qt::Key_Return, Qt::Key_Return});
    ASSERT_TRUE(f.screen->isFullscreen());
    // The focus reaches the controls shortly after full screen opens, and this time counts towards
    // hiding: 100 + 3899 + 1 gives the 4000 ms.
    f.advance(100);
    EXPECT_EQ(f.focus(), Focus("controls", LiveTvScreen::FsPlayPause));

    f.advance(3899);
    EXPECT_TRUE(f.screen->showOverlay());
    f.advance(1);
    EXPECT_FALSE(f.screen->showOverlay()) << "4 s without input";
    // Hidden, the overlay lets Up and Down change the channel, and the change shows it again. The
    // next Down therefore finds it visible and does not zap.
    f.key(Qt::Key_Down);
    EXPECT_EQ(f.playing(), "News 2") << "Down zaps while hidden";
    EXPECT_TRUE(f.screen->showOverlay());
    f.key(Qt::Key_Down);
    EXPECT_EQ(f.playing(), "News 2") << "with the overlay shown Down only wakes it";

    f.harness.clock.advance(4000);
    // From News 2 back to News 1. After another four seconds the overlay is hidden again, and the
    // next Up leaves the start of the list and arrives at News 4.
    f.keys({Qt::Key_Up});
    f.harness.clock.advance(4000);
    f.key(Qt::Key_Up);
    EXPECT_EQ(f.playing(), "News 4") << "Up from the first wraps to the last";
    f.harness.clock.advance(4000);
    // Page Up wakes the overlay without zapping, unlike Up.
    f.key(Qt::Key_PageUp);
    EXPECT_TRUE(f.screen->showOverlay()) << "any key brings the overlay back";
    EXPECT_EQ(f.playing(), "News 4");

    // Along the bar and back.
    f.keys({Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right});
    EXPECT_EQ(f.focus(), Focus("controls", LiveTvScreen::FsFav));
    // One step back from the favourite button is the aspect control; each press moves it to the
    // next mode, first 4:3 and then Fill.
    f.keys({Qt::Key_Left, Qt::Key_Return});
    EXPECT_EQ(f.screen->aspectMode(), "4:3");
    f.key(Qt::Key_Space);
    EXPECT_EQ(f.screen->aspectMode(), "Fill") << "Space selects the focused control";
    // Compared with a starting count, so toggles made earlier in the test do not matter.
    const int toggles = f.player->toggles;
    f.keys({Qt::Key_Left, Qt::Key_Left, Qt::Key_Left, Qt::Key_Return});
    EXPECT_EQ(f.focus(), Focus("controls", LiveTvScreen::FsPlayPause));
    EXPECT_EQ(f.player->toggles, toggles + 1);
}

TEST(LiveTvScreen, OkOnHiddenBarsTogglesPlaybackAndUpDownStayOnTheRow) {
    Fixture f;
    f.openCategory("News");
    f.keys({Qt::Key_Return, Qt::Key_Return});
    // Just over the four seconds after which the overlay hides.
    f.advance(4100);
    ASSERT_FALSE(f.screen->showOverlay());
    const int toggles = f.player->toggles;
    f.key(Qt::Key_Return);
    EXPECT_EQ(f.player->toggles, toggles + 1) << "OK plays or pauses as it wakes the bars";
    EXPECT_TRUE(f.screen->showOverlay());
    EXPECT_EQ(f.focus(), Focus("controls", LiveTvScreen::FsPlayPause));

    // On the row, Up and Down move nowhere and zap nothing; with the bars hidden again they zap.
    f.keys({Qt::Key_Right, Qt::Key_Right});
    for (const int key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Up}) {
        f.key(key);
        EXPECT_EQ(f.focus(), Focus("controls", LiveTvScreen::FsDrawer));
        EXPECT_EQ(f.playing(), "News 1");
        EXPECT_TRUE(f.screen->showOverlay());
    }
    // Once the overlay is hidden, the same Down key changes the channel again.
    f.advance(4100);
    f.key(Qt::Key_Down);
    EXPECT_EQ(f.playing(), "News 2");
    // Zapping changes the stream but must not also toggle play and pause.
    EXPECT_EQ(f.player->toggles, toggles + 1);
}

TEST(LiveTvScreen, DrawerKeepsTheOverlayAndBackStepsOut) {
    Fixture f;
    f.openCategory("News");
    // Plays News 2 and opens it full screen, so the drawer has a row other than the first to start
    // on.
    f.keys({Qt::Key_Down, Qt::Key_Return, Qt::Key_Return});
    f.advance(4100);
    ASSERT_FALSE(f.screen->showOverlay());
    // With the overlay hidden, Left opens the drawer. Its focus follows 60 ms later, which the
    // next steps check at 59 and 60.
    f.key(Qt::Key_Left);
    EXPECT_TRUE(f.screen->isDrawerOpen());
    f.advance(59);
    EXPECT_NE(f.screen->focusArea(), "drawer");
    f.advance(1);
    EXPECT_EQ(f.focus(), Focus("drawer", 1)) << "on the playing channel";
    // A full minute, far beyond the four seconds that hide the overlay otherwise.
    f.advance(60'000);
    EXPECT_TRUE(f.screen->showOverlay()) << "never hides while the drawer is open";
    // From row 1 two Downs reach row 3 and the third stays there; Return then plays News 4.
    f.keys({Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return});
    EXPECT_EQ(f.focus(), Focus("drawer", 3));
    EXPECT_EQ(f.playing(), "News 4");
    EXPECT_TRUE(f.screen->isDrawerOpen()) << "playing from the drawer keeps it open";
    f.key(Qt::Key_Right);
    EXPECT_FALSE(f.screen->isDrawerOpen());
    // Closing puts the focus on the button that belongs to the drawer.
    EXPECT_EQ(f.focus(), Focus("controls", LiveTvScreen::FsDrawer));
    f.advance(4000);
    EXPECT_FALSE(f.screen->showOverlay()) << "closing restarts the 4 s";

    // The drawer is opened again to check Back, which takes one layer off at a time: drawer, full
    // screen, page.
    f.key(Qt::Key_Left);
    f.key(Qt::Key_Escape);
    EXPECT_FALSE(f.screen->isDrawerOpen());
    EXPECT_TRUE(f.screen->isFullscreen()) << "the first back closes only the drawer";
    f.key(Qt::Key_Escape);
    EXPECT_FALSE(f.screen->isFullscreen());
    f.advance(100);
    // The list is focused on News 4, the channel chosen in the drawer, and not on the row that
    // full screen was entered from.
    EXPECT_EQ(f.focus(), Focus("channels", 3));
    EXPECT_FALSE(f.player->disposed) << "playback continues in the preview";
    f.key(Qt::Key_Escape);
    EXPECT_EQ(f.harness.navigations.last(), "go /");
}

TEST(LiveTvScreen, AspectModeComesFromTheSharedSetting) {
    // The spaces and the name "Zoom" are deliberate: the stored text is trimmed and translated to
    // the screen's own "Cover".
    Fixture f(QStringLiteral(" Zoom "));
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.screen->aspectMode() == "Cover"; }, 3000));
    EXPECT_EQ(f.screen->boxFit(), "cover");
    // Cover is followed by 16:9, and the new mode is written to the same setting it was read from.
    f.screen->runControl(LiveTvScreen::FsAspect);
    EXPECT_EQ(f.screen->aspectMode(), "16:9");
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return awaitTask(f.db.store().getSetting("aspect_ratio")) == "16:9"; }, 3000));
    // Names from the setting are mapped to the modes of live TV: "Stretch to Screen" becomes Fill,
    // and a ratio that live TV does not offer, such as 21:9, falls back to 16:9.
    for (const auto& [stored, mode] : {std::pair{"Stretch to Screen", "Fill"},
                                       {"4:3", "4:3"},
                                       {"Fill", "Fill"},
                                       {"21:9", "16:9"}}) {
        EXPECT_EQ(TvPlaybackController::liveAspects().fromSetting(stored), mode) << stored;
    }
}

TEST(LiveTvScreen, GuideTimesAndProgress) {
    // Start and end may be separated from their date by a space or a "T". A start that cannot be
    // read is returned as it stands, without the end, and an empty one gives an empty range.
    EXPECT_EQ(EpgFormat::timeRange("2025-01-01 20:00:00", "2025-01-01 21:30:00"),
              "20:00 - 21:30");
    EXPECT_EQ(EpgFormat::timeRange("2025-01-01T06:05:00", "2025-01-01T07:00:00"),
              "06:05 - 07:00");
    EXPECT_EQ(EpgFormat::timeRange("soon", "2025-01-01 21:30:00"), "soon");
    EXPECT_EQ(EpgFormat::timeRange("", "2025-01-01 21:30:00"), "");

    // Half past eight, so a programme from 20:00 to 21:00 is half over.
    const QDateTime now(QDate(2025, 1, 1), QTime(20, 30));
    const qint64 t = now.toSecsSinceEpoch();
    // With both timestamps usable the share is elapsed time over length: 100 s of 400 s is 0.25.
    // Before the start it is 0 and from the end on it is 1. Timestamps may be integers, doubles
    // without a fraction, or digits in a string. If the stop is not after the start, the start and
    // end texts are used instead: 30 of 60 minutes is 0.5. When neither pair can be read, the
    // result is the fixed 0.35.
    const struct {
        QVariantMap entry;
        double progress;
    } table[] = {
        {{{"start_timestamp", t - 100}, {"stop_timestamp", t + 300}}, 0.25},
        {{{"start_timestamp", QString::number(t - 100)}, {"stop_timestamp", QString::number(t)}},
         1.0},
        {{{"start_timestamp", t + 10}, {"stop_timestamp", t + 20}}, 0.0},
        // Timestamps out of order fall back to the texts.
        {{{"start_timestamp", t},
          {"stop_timestamp", t - 5},
          {"start", "2025-01-01 20:00:00"},
          {"end", "2025-01-01 21:00:00"}},
         0.5},
        {{{"start", "2025-01-01 21:00:00"}, {"end", "2025-01-01 22:00:00"}}, 0.0},
        {{{"start", "2025-01-01 19:00:00"}, {"end", "2025-01-01 20:00:00"}}, 1.0},
        {{{"start", "later"}, {"end", "2025-01-01 20:00:00"}}, 0.35},
        {{{"start_timestamp", "abc"}, {"stop_timestamp", t}}, 0.35},
        // JSON numbers arrive as doubles; a fraction is not a timestamp.
        {{{"start_timestamp", double(t - 100)}, {"stop_timestamp", double(t + 300)}}, 0.25},
        {{{"start_timestamp", t - 0.5}, {"stop_timestamp", double(t + 300)}}, 0.35},
        {{}, 0.35},
    };
    for (const auto& row : table) {
        EXPECT_DOUBLE_EQ(EpgFormat::progress(row.entry, now), row.progress)
            << QVariant(row.entry).toString().toStdString();
    }
    // A programme given as bare text is turned into an entry with that text as its title.
    EXPECT_EQ(EpgFormat::normalizeProgram(QStringLiteral("Late show")).value("title"),
              "Late show");
    // Bare text has no times, so it gets the same fixed share as an entry without them.
    EXPECT_EQ(EpgFormat::progress(QStringLiteral("text"), now), 0.35);
}

TEST(LiveTvScreen, GuidePaneShowsNowAndUpToSixNext) {
    Fixture f;
    RecordList guide;
    // Nine programmes of one hour from 20:00 on, more than the pane lists. The first has an empty
    // title, to bring out the substitute text.
    for (int i = 0; i < 9; ++i) {
        guide << Record{{"title", i == 0 ? QString() : QStringLiteral("Show %1").arg(i)},
                        {"start", QStringLiteral("2025-01-01 %1:00:00").arg(20 + i)},
                        {"end", QStringLiteral("2025-01-01 %1:00:00").arg(21 + i)}};
    }
    f.guides.insert("News 1", guide);
    f.openCategory("News");
    f.key(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.screen->hasEpg(); }, 3000));
    // The pane fills in a title for an unnamed programme, while overlayNowTitle below stays empty
    // for the same one.
    EXPECT_EQ(f.screen->epgNow().value("title"), "Live Broadcast");
    EXPECT_EQ(f.screen->epgNow().value("timeRange"), "20:00 - 21:00");
    EXPECT_DOUBLE_EQ(f.screen->epgNow().value("progress").toDouble(), 0.5);
    const QVariantList next = f.screen->epgUpcoming();
    // Eight programmes follow the current one and the list stops at six, Show 1 to Show 6.
    ASSERT_EQ(next.size(), 6);
    EXPECT_EQ(next.first().toMap().value("start"), "21:00");
    EXPECT_EQ(next.last().toMap().value("title"), "Show 6");
    EXPECT_EQ(f.screen->overlayNowTitle(), "");
    EXPECT_EQ(f.screen->overlayCategory(), "• NEWS");
    // The full-screen bar: the channel's number and the programme after this one.
    EXPECT_EQ(f.screen->playingNumber(), 1);
    EXPECT_EQ(f.screen->overlayNextTitle(), "Next: 21:00 Show 1");
    // News 2 has no entry in guides. The next title of News 1 must not remain in the bar.
    f.keys({Qt::Key_Down, Qt::Key_Return});
    EXPECT_EQ(f.screen->playingNumber(), 2);
    EXPECT_EQ(f.screen->overlayNextTitle(), "") << "no guide for this one";
}

TEST(LiveTvScreen, GuideAndClockReadTheWallClockEverySecondUntilTheScreenLeaves) {
    Fixture f;
    f.guides.insert("News 1", RecordList{Record{{"title", "Evening news"},
                                                {"start", "2025-01-01 20:00:00"},
                                                {"end", "2025-01-01 21:00:00"}}});
    f.openCategory("News");
    f.key(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.screen->hasEpg(); }, 3000));
    // Asks the screen again on each call, so the same name can be used before and after the clock
    // moves.
    const auto progress = [&] { return f.screen->epgNow().value("progress").toDouble(); };
    EXPECT_EQ(f.screen->clockText(), "20:30");
    EXPECT_DOUBLE_EQ(progress(), 0.5);

    // Changing the wall time alone alters nothing on screen: the screen looks at it on its
    // one-second timer, at 1000 ms and not at 999.
    f.wallNow = QDateTime(QDate(2025, 1, 1), QTime(20, 45));
    f.advance(999);
    EXPECT_EQ(f.screen->clockText(), "20:30") << "read once a second";
    f.advance(1);
    EXPECT_EQ(f.screen->clockText(), "20:45");
    // 45 of 60 minutes; the next reading at 20:54 gives 54 of 60, which is 0.9.
    EXPECT_DOUBLE_EQ(progress(), 0.75);
    f.wallNow = QDateTime(QDate(2025, 1, 1), QTime(20, 54));
    f.advance(1000);
    EXPECT_DOUBLE_EQ(progress(), 0.9) << "and again on the next second";

    // Once the route has left, its page may still be drawn while it animates out: it stops.
    QSignalSpy redraws(f.screen, &LiveTvScreen::clockChanged);
    f.harness.router->go(QStringLiteral("/"));
    // Drops what was emitted while leaving. The five seconds that follow would bring five more
    // signals if the timer were still running.
    redraws.clear();
    f.advance(5000);
    EXPECT_TRUE(redraws.isEmpty());
}

TEST(LiveTvScreen, ViewDrawsBrowsingAndFullScreenWithoutWarnings) {
    Fixture f;
    f.guides.insert("News 1", RecordList{Record{{"title", "Evening news"},
                                                {"start", "2025-01-01 20:00:00"},
                                                {"end", "2025-01-01 21:00:00"}},
                                         Record{{"title", "Weather"},
                                                {"start", "2025-01-01 21:00:00"},
                                                {"end", "2025-01-01 21:15:00"}}});
    // Created before the engine and the view, so warnings given while they load are caught as
    // well.
    QmlWarningCatcher warnings;
    // The offscreen platform has no OpenGL: the picture stays blank, which is not the view's fault.
    warnings.expect("does not draw with OpenGL");
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQuickWindow window;
    window.resize(1280, 720);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QQmlComponent component(&engine, qmlView("features/live_tv/LiveTvScreenView.qml"));
    ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
    // The test owns the view. It is declared after the engine and the window and is therefore
    // destroyed before them.
    std::unique_ptr<QQuickItem> item(
        qobject_cast<QQuickItem*>(component.createWithInitialProperties(
            {{"screen", QVariant::fromValue<QObject*>(f.screen)}})));
    ASSERT_NE(item, nullptr);
    item->setParentItem(window.contentItem());
    item->setSize(window.contentItem()->size());

    // Pictures of what the view drew at both common sizes, for people to look at.
    const auto snapshots = [&](const QString& name) {
        const QString dir = QStringLiteral(QT_TESTCASE_BUILDDIR "/../e2e-shots");
        QDir().mkpath(dir);
        for (const QSize size : {QSize(1920, 1080), QSize(1280, 720)}) {
            // The window and the view are resized separately, because giving the view a parent
            // item does not make it follow the window's size.
            window.resize(size);
            item->setSize(QSizeF(size));
            // Real time, since the view's animations do not run on the manual clock.
            QTest::qWait(400);
            window.grabWindow().save(dir + QStringLiteral("/view-livetv-%1-%2.png")
                                               .arg(name)
                                               .arg(size.height()));
        }
    };

    f.openCategory("News");
    snapshots(QStringLiteral("list"));
    f.key(Qt::Key_Return);
    QTest::qWait(50);
    // The failure panel, in the preview and then full screen.
    f.screen->playback()->failure()->show(PlaybackFailure{PlaybackFailure::Kind::Refused});
    QTest::qWait(50);
    snapshots(QStringLiteral("failed-preview"));
    f.screen->setSearchText("News");
    f.key(Qt::Key_Return);
    f.advance(100);
    snapshots(QStringLiteral("fullscreen-overlay"));
    f.screen->runControl(LiveTvScreen::FsDrawer);
    // The delay after which the drawer takes the focus, so the picture shows its focused row.
    f.advance(60);
    QTest::qWait(50);
    snapshots(QStringLiteral("drawer"));
    window.resize(800, 600); // the compact overlay
    item->setSize(window.contentItem()->size());
    QTest::qWait(50);
    // Checked last, so a warning from the list, the failure panel, full screen, the drawer or the
    // small layout fails the test.
    EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join('\n').toStdString();
}

// Digits typed on the remote pick the channel at that place of the list once typing pauses.
TEST(LiveTvScreen, ATypedChannelNumberPlaysThatChannel) {
    Fixture f;
    f.openCategory("News");
    // The focus is moved away from the first row so that the jump to row 3 below is visible.
    f.key(Qt::Key_Down);
    f.key(Qt::Key_4);
    EXPECT_EQ(f.screen->typedChannelNumber(), "4");
    // The limit is checked from both sides: one millisecond before the pause ends nothing has
    // changed, and with the next one the channel plays and the typed digits disappear.
    f.advance(ChannelNumberEntry::kPauseMs - 1);
    EXPECT_NE(f.playing(), "News 4") << "not before the pause";
    f.advance(1);
    EXPECT_EQ(f.playing(), "News 4");
    EXPECT_EQ(f.screen->typedChannelNumber(), "");
    // Channel numbers count from 1 and rows from 0, so number 4 is row 3.
    EXPECT_EQ(f.screen->focusIndex(), 3);

    // Two digits make one number; one past the end plays nothing.
    f.key(Qt::Key_1);
    // Still within the pause, so the second digit joins the first. It also restarts the pause,
    // which is why a full one is needed after it.
    f.advance(ChannelNumberEntry::kPauseMs - 100);
    f.key(Qt::Key_2);
    EXPECT_EQ(f.screen->typedChannelNumber(), "12");
    f.advance(ChannelNumberEntry::kPauseMs);
    // The list has four channels, so 12 has no match and News 4 goes on playing.
    EXPECT_EQ(f.playing(), "News 4");

    // In full screen the number zaps; in the search field digits are typed instead.
    f.key(Qt::Key_Return);
    // The typed number had moved the focus to the playing channel, so a single Return was enough
    // for full screen.
    ASSERT_TRUE(f.screen->isFullscreen());
    f.key(Qt::Key_2);
    f.advance(ChannelNumberEntry::kPauseMs);
    EXPECT_EQ(f.playing(), "News 2");
}

TEST(LiveTvScreen, AnAdultCategoryOpensOnlyWithTheParentalPin) {
    Fixture f;
    DatabaseHelper& db = f.db.store();
    const qint64 playlist = record::intOf(awaitTask(db.getActivePlaylist()).value(), "id");
    // The category's name is what marks it as adult; nothing else in the row differs from the
    // other channels.
    awaitTask(db.insertChannelsBatch({storetest::stream(playlist, "Late", "XXX Night", "live")}));
    awaitTask(db.setSetting("parental_control", "On"));
    // The channel was added behind the notifier's back, so its category list has to be read again
    // before the row can be found.
    awaitTask(f.liveTv->refresh());
    RouterHarness::settle();
    const int row = static_cast<int>(f.screen->categories().indexOf("XXX Night"));
    ASSERT_GE(row, 0);
    f.screen->selectCategoryRow(row);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.screen->activeDialog() != nullptr; }, 5000));
    // The category must not be selected behind the dialog while the PIN is still being asked for.
    EXPECT_NE(f.screen->selectedCategory(), "XXX Night");
    // A wrong PIN keeps it closed; the right one (the build's default here) opens it.
    const auto enter = [&f](const QString& pin) {
        for (const QChar c : pin) {
            f.key(Qt::Key_0 + c.digitValue());
        }
        QTest::qWait(300);
    };
    // Chooses a PIN that differs from the default in whatever build is tested, so this attempt is
    // certain to be wrong.
    enter(ParentalPin::defaultPin() == "1111" ? "2222" : "1111");
    EXPECT_NE(f.screen->activeDialog(), nullptr);
    EXPECT_NE(f.screen->selectedCategory(), "XXX Night");
    enter(ParentalPin::defaultPin());
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.screen->selectedCategory() == "XXX Night"; }, 5000));
    // Once opened it stays open for this visit.
    f.screen->selectCategoryRow(0);
    f.screen->selectCategoryRow(row);
    // Leaving the category and coming back must not ask for the PIN again.
    EXPECT_EQ(f.screen->activeDialog(), nullptr);
}

// The heart marks the row it was reached from, whatever plays, and the list keeps its place.
TEST(LiveTvScreen, TheHeartMarksTheFocusedRowInPlace) {
    Fixture f;
    f.openCategory("News");
    f.key(Qt::Key_Return); // News 1 plays
    // From News 1 down to News 3 and right to the heart, so the marked row and the playing channel
    // differ.
    f.keys({Qt::Key_Down, Qt::Key_Down, Qt::Key_Right});
    ASSERT_EQ(f.focus(), Focus("favorite", 0));
    EXPECT_EQ(f.screen->heartCaption(), "News 3");
    EXPECT_EQ(f.screen->heartRow(), 2) << "the row stays marked while the heart has the focus";
    EXPECT_FALSE(f.screen->heartIsFavorite());
    // A model reset would throw the view back to the top, so the mark has to arrive as a change
    // within the existing rows.
    QSignalSpy resets(f.screen->channels(), &QAbstractItemModel::modelReset);
    f.key(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.screen->heartIsFavorite(); }, 3000));
    EXPECT_EQ(f.screen->channels()->get(2).value("is_favorite").toInt(), 1);
    EXPECT_NE(f.screen->channels()->get(0).value("is_favorite").toInt(), 1)
        << "not the playing one";
    EXPECT_FALSE(f.screen->playingIsFavorite());
    EXPECT_EQ(resets.size(), 0) << "the rows stay, and the view's scroll with them";
    f.key(Qt::Key_Left);
    EXPECT_EQ(f.focus(), Focus("channels", 2)) << "back to the row it marked";

    // In the favourites, unmarking takes that row out and leaves the others where they are.
    awaitTask(f.db.store().toggleFavorite(record::intOf(f.screen->channels()->get(3), "id"), true));
    // The favourites now hold News 3, marked with the heart, and News 4, marked directly in the
    // store.
    f.openCategory("Favorites");
    ASSERT_EQ(f.screen->channels()->count(), 2);
    QSignalSpy removed(f.screen->channels(), &QAbstractItemModel::rowsRemoved);
    // Opening the category may itself have reset the model; what counts is what happens from here
    // on.
    resets.clear();
    // The names are noted before the removal, so the test does not rely on the order of the
    // favourites.
    const QString first = f.screen->channels()->get(0).value("name").toString();
    const QString second = f.screen->channels()->get(1).value("name").toString();
    f.keys({Qt::Key_Right});
    EXPECT_EQ(f.screen->heartCaption(), first);
    f.key(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.screen->channels()->count() == 1; }, 3000));
    // One removal and no reset: the other row was left in place and not loaded again.
    EXPECT_EQ(removed.size(), 1);
    EXPECT_EQ(resets.size(), 0);
    EXPECT_EQ(f.screen->channels()->get(0).value("name"), second);

    // A search's rows show the new mark too.
    f.screen->setSearchText("News 2");
    f.advance(LiveTvScreen::kSearchDebounceMs);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.screen->channels()->count() == 1; }, 3000));
    // The favourites also had a single row at this point, so the count alone could be true before
    // the search is done. The name tells the result apart.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return f.screen->channels()->get(0).value("name") == "News 2"; }, 3000));
    // The search may have left the focus elsewhere; the heart applies to the row it is reached
    // from.
    f.screen->setFocus("channels", 0);
    f.keys({Qt::Key_Right, Qt::Key_Return});
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return f.screen->channels()->get(0).value("is_favorite").toInt() == 1; }, 3000));
}

// The search lists the active playlist's channels only, in the order the lists show them.
TEST(LiveTvScreen, SearchListsTheActivePlaylistInListOrder) {
    Fixture f;
    DatabaseHelper& db = f.db.store();
    const qint64 active = record::intOf(awaitTask(db.getActivePlaylist()).value(), "id");
    const qint64 other = awaitTask(db.insertPlaylist(storetest::playlist("Old copy")));
    // Three rows that could go wrong: a namesake in another playlist, a News channel stored after
    // those of Sports, and a matching channel in a category that is about to be hidden.
    awaitTask(db.insertChannelsBatch({storetest::stream(other, "News 1", "News", "live"),
                                      storetest::stream(active, "News 5", "News", "live"),
                                      storetest::stream(active, "Hidden News", "Gone", "live")}));
    awaitTask(db.toggleCategoryVisibility("live", "Gone", true));
    f.screen->setSearchText("news");
    f.advance(LiveTvScreen::kSearchDebounceMs);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.screen->isSearching(); }, 3000));
    // News 5 was inserted last but stands with its category, before Sport News. The second News 1
    // and Hidden News are absent.
    EXPECT_EQ(storetest::names(f.screen->channels()->rows()),
              QStringList({"News 1", "News 2", "News 3", "News 4", "News 5", "Sport News"}))
        << "News's channels (the later one too) before Sports', none of another playlist";
}

// Back in Live TV the channel of the last visit plays again in the preview.
TEST(LiveTvScreen, ReturningPlaysTheLastChannelAgain) {
    Fixture f;
    f.openCategory("News");
    f.keys({Qt::Key_Down, Qt::Key_Return});
    // News 2 plays in the preview, not full screen, so one back leaves the page.
    f.key(Qt::Key_Escape);
    RouterHarness::settle();
    ASSERT_EQ(f.harness.router->currentPath(), "/");
    // Cleared so that a value found below can only come from a player made for the new visit.
    f.player = nullptr;
    f.harness.router->go(QStringLiteral("/live-tv"));
    auto* again = f.harness.top<LiveTvScreen>();
    ASSERT_NE(again, nullptr);
    // Not polled: the screen has to start the channel as it opens.
    ASSERT_NE(f.player, nullptr);
    EXPECT_TRUE(f.player->opened.value(0).endsWith("News 2"));
    EXPECT_TRUE(again->streamUrl().endsWith("News 2")) << "no placeholder";
    EXPECT_FALSE(again->isFullscreen());
}

// A channel chosen elsewhere opens full screen on it; zapping goes through the list named; Back
// returns to where it was chosen.
TEST(LiveTvScreen, AChannelFromTheRouteOpensFullScreenAndZaps) {
    Fixture f;
    DatabaseHelper& db = f.db.store();
    f.openCategory("News");
    // Kept as a copy, since the screen it comes from is left before the record is used.
    const Record news2 = f.screen->channels()->get(1);
    awaitTask(db.toggleFavorite(record::intOf(news2, "id"), true));
    // With News 2 and News 4 as favourites, the next channel differs between the two lists: News 4
    // here, but News 3 in News.
    awaitTask(db.toggleFavorite(record::intOf(f.screen->channels()->get(3), "id"), true));
    f.harness.router->go(QStringLiteral("/"));
    // From here on the list holds just the push and the way back.
    f.harness.navigations.clear();
    auto pushed = f.harness.router->push(QStringLiteral("/live-tv"),
                                         LiveTvRouteArguments::make(news2, "Favorites"));
    auto* live = f.harness.top<LiveTvScreen>();
    ASSERT_NE(live, nullptr);
    EXPECT_TRUE(live->isFullscreen());
    EXPECT_EQ(f.playing(), "News 2");
    // Playback starts at once, but zapping needs the named list, which is loaded afterwards.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return live->selectedCategory() == "Favorites" && live->channels()->count() == 2; },
        3000));
    // Directs f.key to the new screen; until now the fixture still pointed at the first one.
    f.screen = live;
    // Long enough for the focus to arrive and the overlay to hide, because Down zaps only while it
    // is hidden.
    f.advance(LiveTvFullscreen::kFocusDelayMs + TvPlaybackController::kOverlayHideMs);
    ASSERT_FALSE(live->showOverlay());
    f.key(Qt::Key_Down);
    EXPECT_EQ(f.playing(), "News 4") << "zapping through the favourites";
    f.key(Qt::Key_Escape);
    RouterHarness::settle();
    // Back pops the page in one step, instead of going through the preview as it does when full
    // screen was entered from the list.
    EXPECT_EQ(f.harness.navigations, QStringList({"push /live-tv", "pop /live-tv"}));
}

// A channel that stays dead after the reconnect attempts says why, in the preview and full
// screen; Retry opens it again and the panel's other button zaps on.
TEST(LiveTvScreen, ADeadChannelSaysWhyWithRetryAndTheNextChannel) {
    Fixture f;
    f.openCategory("News");
    f.key(Qt::Key_Return);
    PlaybackFailurePanel* panel = f.screen->playback()->failure();
    // Reports the same failure the player would give for a stream answered with 404.
    const auto drop = [&] { f.player->reportFailure({PlaybackFailure::Kind::NotFound, 404}); };
    drop();
    // The waits between the attempts double: 1, 2, 4 and 8 seconds. The panel stays hidden through
    // these four attempts and appears when the fifth failure in all is reported.
    for (int wait : {1000, 2000, 4000, 8000}) {
        EXPECT_FALSE(panel->shown()) << "still trying";
        EXPECT_TRUE(f.screen->playback()->reconnecting());
        f.advance(wait);
        drop();
    }
    ASSERT_TRUE(panel->shown()) << "the preview says it too";
    EXPECT_FALSE(f.screen->playback()->reconnecting());
    EXPECT_EQ(panel->title(), "This channel is not available right now");
    EXPECT_EQ(panel->reason(), "The provider does not have it (not found, HTTP 404).");
    EXPECT_EQ(panel->actions(), QStringList({"Retry", "Next channel"}));
    // Taken after the reconnects, which opened the stream several times themselves.
    const int opens = int(f.player->opened.size());

    // Full screen: the same player goes on, the panel takes the keys.
    f.key(Qt::Key_Return);
    ASSERT_TRUE(f.screen->isFullscreen());
    EXPECT_EQ(f.player->opened.size(), opens);
    // The panel has the keys now, and Retry is its first action, so Return opens the channel again
    // and does not reach the playback controls.
    f.key(Qt::Key_Return);
    EXPECT_EQ(f.player->opened.size(), opens + 1) << "Retry opens the channel again";
    EXPECT_FALSE(panel->shown());
    EXPECT_EQ(f.playing(), "News 1");
    // The retried stream is reported as playing before it stalls, so the time-out below starts
    // from a working channel.
    f.player->reportPlaying(true);

    // Buffering without a picture for too long counts as timed out, without further attempts.
    f.player->reportBuffering(true);
    f.advance(TvPlaybackController::kStallTimeoutMs);
    ASSERT_TRUE(panel->shown());
    EXPECT_EQ(panel->reason(), "The provider did not answer in time (timed out).");
    // The stall goes straight to the panel; a reconnect would have opened the stream once more.
    EXPECT_EQ(f.player->opened.size(), opens + 1);
    // Right moves from Retry to the panel's second action.
    f.keys({Qt::Key_Right, Qt::Key_Return});
    EXPECT_EQ(f.playing(), "News 2") << "the next channel";
    EXPECT_FALSE(panel->shown());
}

// The Guide key opens the guide over full screen with the playing channel, which the guide plays
// in its picture meanwhile; Back returns to the picture, playing that channel again.
TEST(LiveTvScreen, TheGuideKeyOpensTheGuideAndBackReturnsToThePicture) {
    Fixture f;
    f.openCategory("News");
    f.key(Qt::Key_Return);
    // Lets a little time pass between the selects; the channel is already playing, so the second
    // one still opens full screen.
    f.advance(100);
    f.key(Qt::Key_Return);
    ASSERT_TRUE(f.screen->isFullscreen());
    f.key(Qt::Key_Guide);
    RouterHarness::settle();
    EXPECT_EQ(f.harness.navigations.last(), "push /guide");
    // The guide is told the channel and the list it came from, so it can go on with both.
    EXPECT_EQ(f.guideArguments.value("channel").toMap().value("name").toString(), "News 1");
    EXPECT_EQ(f.guideArguments.value("category").toString(), "News");
    EXPECT_EQ(f.screen->player(), nullptr) << "one stream at a time: the guide plays it";
    f.harness.router->pop();
    RouterHarness::settle();
    // Polled, because the screen builds a new player after the guide has gone. The fixture's
    // pointer then refers to that new player, whose last opened address is checked.
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.screen->player() != nullptr; }, 3000));
    EXPECT_TRUE(f.screen->isFullscreen());
    EXPECT_TRUE(f.player->opened.last().endsWith("News 1"));
}
