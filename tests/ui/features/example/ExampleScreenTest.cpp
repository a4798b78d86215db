/*
 * Drives ExampleScreen through a router on a manual clock, first with a canned loader and then
 * with a real store behind the app's own route row. Keys go in through press, and the tests read
 * back focus, status, loaded rows and the router's path. Typing pauses pass only when a test
 * advances the clock, whereas store answers arrive in real time and have to be waited for. The
 * loader tests count reloads by the searches that the Fixture records in loads.
 */
#include "features/example/ExampleScreen.h"

#include "../../../unit/core/database/StoreTestSupport.h"
#include "core/router/RoutePaths.h"
#include "main/AppRoutes.h"
#include "support/AwaitTask.h"
#include "support/RouterHarness.h"

#include <QAbstractItemModelTester>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using testsupport::awaitTask;

// Puts the search text in front of each name, so a row shows which load it came from: rows("ab")
// yields "abRow 1" to "abRow 3", with ids 1 to 3.
RecordList rows(const QString& search) {
    RecordList out;
    for (int i = 1; i <= 3; ++i) {
        out << Record{{"id", i}, {"name", search + QStringLiteral("Row %1").arg(i)}};
    }
    return out;
}

struct Fixture {
    Fixture()
        : harness(
              {RouteDefinition{QStringLiteral("/example"), PageKind::Default, 250, QUrl(),
                               [this](const ScreenContext& c) -> Screen* {
                                   // The screen gets its rows from this lambda instead of a store.
                                   // Each call first notes its search in loads, so the length of
                                   // that list is the number of loads started.
                                   return new ExampleScreen(
                                       c, ExampleScreen::Services{
                                              [this](QString search) -> QCoro::Task<RecordList> {
                                                  loads << search;
                                                  co_return rows(search);
                                              }});
                               }},
               RouteDefinition{QStringLiteral("/movie-details"), PageKind::Fade, 200, QUrl(),
                               [](const ScreenContext& c) -> Screen* { return new Screen(c); }}}) {
        harness.router->go(QStringLiteral("/example"));
        // The factory above creates the screen during go, so the pointer can be fetched only
        // afterwards. It does not own the screen; do not use it once a test has left the route for
        // good.
        screen = harness.top<ExampleScreen>();
    }
    // Keys go to whichever screen is current, not to the stored pointer. That lets Escape reach
    // the details screen after a row has been opened.
    KeyResult key(int k) { return press(harness.router->currentScreen(), k); }
    std::pair<QString, int> focus() const { return {screen->focusArea(), screen->focusIndex()}; }

    // Declared before harness and therefore destroyed after it, so the list outlives the screens
    // whose loader appends to it.
    QStringList loads;
    RouterHarness harness;
    ExampleScreen* screen = nullptr;
};

} // namespace

TEST(ExampleScreen, KeyTableMovesFocusBetweenAreas) {
    Fixture f;
    // Stays attached to the model for the whole test and checks that its signals and indexes
    // remain consistent.
    QAbstractItemModelTester tester(f.screen->items());
    ASSERT_EQ(f.screen->items()->count(), 3);
    EXPECT_EQ(f.focus(), std::make_pair(QString("list"), 0));

    EXPECT_EQ(f.key(Qt::Key_Down), KeyResult::Handled);
    EXPECT_EQ(f.key(Qt::Key_Down), KeyResult::Handled);
    EXPECT_EQ(f.key(Qt::Key_Down), KeyResult::Unhandled) << "lists do not wrap";
    EXPECT_EQ(f.focus(), std::make_pair(QString("list"), 2));
    f.key(Qt::Key_Right);
    EXPECT_EQ(f.focus(), std::make_pair(QString("button"), 0));
    f.key(Qt::Key_Return);
    EXPECT_EQ(f.screen->status(), "Done");
    f.key(Qt::Key_Left);
    f.key(Qt::Key_Up);
    EXPECT_EQ(f.focus(), std::make_pair(QString("search"), 0));
    // In the field, letters and Backspace are typing, not navigation.
    EXPECT_EQ(f.key(Qt::Key_A), KeyResult::Unhandled);
    EXPECT_EQ(f.key(Qt::Key_Backspace), KeyResult::Unhandled);
    // Backspace in the field must not act as Back, so the route is still the same.
    EXPECT_EQ(f.harness.router->currentPath(), "/example");
}

TEST(ExampleScreen, SearchReloadsOncePerTypingPause) {
    Fixture f;
    f.screen->setSearchText(QStringLiteral("a"));
    // The second text arrives 100 ms into the first pause and restarts it. The load is then due
    // 150 ms after "ab", at 250 ms in all: at 249 ms there is still just the opening load, and 1
    // ms later "ab" is loaded. "a" is never asked for.
    f.harness.clock.advance(100);
    f.screen->setSearchText(QStringLiteral("ab"));
    f.harness.clock.advance(149);
    EXPECT_EQ(f.loads, QStringList({""}));
    f.harness.clock.advance(1);
    EXPECT_EQ(f.loads, QStringList({"", "ab"}));
    EXPECT_EQ(f.screen->items()->get(0).value("name"), "abRow 1");
}

TEST(ExampleScreen, OpeningARowReloadsWhenThatRouteReturns) {
    Fixture f;
    f.key(Qt::Key_Down);
    f.key(Qt::Key_Return);
    EXPECT_EQ(f.harness.router->stackPaths(), QStringList({"/example", "/movie-details"}));
    // Leaving for the details must not load anything; the count is still that of the opening load.
    EXPECT_EQ(f.loads.size(), 1);
    EXPECT_EQ(f.key(Qt::Key_Escape), KeyResult::Handled);
    EXPECT_EQ(f.harness.router->currentPath(), "/example");
    // The path is back at once, but the reload is checked only after pending work has run. Row 1
    // must keep the focus across that reload.
    RouterHarness::settle();
    EXPECT_EQ(f.loads.size(), 2);
    EXPECT_EQ(f.focus(), std::make_pair(QString("list"), 1));
}

TEST(ExampleScreen, BackLeavesByTheBackRuleAndPendingWorkIsDropped) {
    Fixture f;
    // Starts a typing pause that is still running when Escape closes the screen.
    f.screen->setSearchText(QStringLiteral("x"));
    EXPECT_EQ(f.key(Qt::Key_Escape), KeyResult::Handled);
    // Nothing lies below this screen on the stack, so Back goes to the home path. In the last test
    // home lies below it, and the same key pops.
    EXPECT_EQ(f.harness.navigations.last(), "go /");
    EXPECT_EQ(f.harness.clock.pendingCount(), 0) << "a closed screen leaves no timer behind";
}

// As the app builds it: the route table's own row (the screen made from the context alone), its
// rows from the store the container hands out. Only the store's movies of the active playlist
// show, newest first, and a search asks the store again.
TEST(ExampleScreen, FromTheRouteTableItListsTheStoresMoviesMovesFocusAndGoesBack) {
    // Declared before the harness so that the store outlives the screens and the StoreAccess that
    // refer to it.
    storetest::StoreFixture db;
    const qint64 playlist = awaitTask(db.store().insertPlaylist(storetest::playlist("Demo")));
    awaitTask(db.store().setActivePlaylistId(playlist));
    RecordList stored;
    for (const char* name : {"Alpha", "Beta", "Gamma"}) {
        stored << storetest::stream(playlist, name, "Films", "movie");
    }
    // A live row in the same playlist: four rows are stored, but the screen may list only the
    // three movies.
    stored << storetest::stream(playlist, "Evening news", "News", "live");
    awaitTask(db.store().insertChannelsBatch(stored));

    const QString examplePath = QStringLiteral("/example");
    RouterHarness harness(
        {RouteDefinition{routes::kHome, PageKind::Default, 250, QUrl(),
                         [](const ScreenContext& c) -> Screen* { return new Screen(c); }},
         AppRoutes::route<ExampleScreen>(
             examplePath, QStringLiteral("features/example/ExampleScreenView.qml"))});
    // Has to be registered before the push, because the route row builds the screen from its
    // context alone.
    harness.container.provide<StoreAccess>(
        [&db](AppContainer&) { return std::make_unique<StoreAccess>(db.store()); });
    harness.router->go(routes::kHome);
    auto push = harness.router->push(examplePath);
    auto* screen = harness.top<ExampleScreen>();
    ASSERT_NE(screen, nullptr);
    const auto names = [screen] { return storetest::names(screen->items()->rows()); };
    // The store answers asynchronously in real time, which the manual clock does not drive, hence
    // the wait of up to 5 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->items()->count() == 3; }, 5000));
    EXPECT_EQ(names(), QStringList({"Gamma", "Beta", "Alpha"}));

    press(screen, Qt::Key_Down);
    EXPECT_EQ(screen->focusArea(), "list");
    EXPECT_EQ(screen->focusIndex(), 1);
    press(screen, Qt::Key_Right);
    EXPECT_EQ(screen->focusArea(), "button");

    // "amm" occurs only inside "Gamma", so this also shows that a match need not start the name.
    // The clock must pass the 150 ms typing pause before the store is asked, and the count falling
    // from 3 to 1 marks the answer's arrival.
    screen->setSearchText(QStringLiteral("amm"));
    harness.clock.advance(150);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->items()->count() == 1; }, 5000));
    EXPECT_EQ(names(), QStringList({"Gamma"}));

    EXPECT_EQ(press(screen, Qt::Key_Escape), KeyResult::Handled);
    EXPECT_EQ(harness.router->stackPaths(), QStringList({routes::kHome}));
    EXPECT_EQ(harness.navigations.last(), "pop " + examplePath);
}
