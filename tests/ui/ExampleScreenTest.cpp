/*
 * Drives a screen through its keys and search text with no view attached. The loader passed to the
 * screen records each search text in `loads`, so the tests can count reloads and see what caused
 * them. Time moves only through the manual clock, and work that resumes after a route returns
 * needs settle.
 */
#include "core/ui/ExampleScreen.h"
#include "support/RouterHarness.h"

#include <QAbstractItemModelTester>
#include <gtest/gtest.h>

namespace {

// The search text starts each name, so "ab" gives "abRow 1" and a row tells which load produced
// it.
RecordList rows(const QString& search) {
    RecordList out;
    for (int i = 1; i <= 3; ++i) {
        out << Record{{"id", i}, {"name", search + QStringLiteral("Row %1").arg(i)}};
    }
    return out;
}

// `loads` is declared before the harness so that it outlives the router and its screens, whose
// loader appends to it. `screen` is borrowed from the router.
struct Fixture {
    Fixture()
        : harness(
              {RouteDefinition{QStringLiteral("/example"), PageKind::Default, 250, QUrl(),
                               [this](const ScreenContext& c) -> Screen* {
                                   return new ExampleScreen(
                                       c, [this](QString search) -> QCoro::Task<RecordList> {
                                           // The loader does not wait for anything, so the first
                                           // rows are there as soon as the constructor returns.
                                           loads << search;
                                           co_return rows(search);
                                       });
                               }},
               RouteDefinition{QStringLiteral("/movie-details"), PageKind::Fade, 200, QUrl(),
                               [](const ScreenContext& c) -> Screen* { return new Screen(c); }}}) {
        harness.router->go(QStringLiteral("/example"));
        screen = harness.top<ExampleScreen>();
    }
    // Asks the router each time, because after a row is opened the key belongs to the details
    // screen and not to `screen`.
    KeyResult key(int k) { return press(harness.router->currentScreen(), k); }
    std::pair<QString, int> focus() const { return {screen->focusArea(), screen->focusIndex()}; }

    QStringList loads;
    RouterHarness harness;
    ExampleScreen* screen = nullptr;
};

} // namespace

TEST(ExampleScreen, KeyTableMovesFocusBetweenAreas) {
    Fixture f;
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
    // A single Up then reaches the search field, so Left does not go back to row 2, where the
    // focus was before.
    f.key(Qt::Key_Left);
    f.key(Qt::Key_Up);
    EXPECT_EQ(f.focus(), std::make_pair(QString("search"), 0));
    // In the field, letters and Backspace are typing, not navigation.
    EXPECT_EQ(f.key(Qt::Key_A), KeyResult::Unhandled);
    EXPECT_EQ(f.key(Qt::Key_Backspace), KeyResult::Unhandled);
    EXPECT_EQ(f.harness.router->currentPath(), "/example");
}

TEST(ExampleScreen, SearchReloadsOncePerTypingPause) {
    Fixture f;
    f.screen->setSearchText(QStringLiteral("a"));
    // The pause is 150 ms and each edit restarts it. "a" comes at 0 and "ab" at 100; at 249
    // nothing has loaded, and at 250 "ab" loads. The empty text in `loads` is the load made on
    // opening.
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
    // Opening the row does not reload by itself; the second load waits for the pushed route to
    // return.
    EXPECT_EQ(f.loads.size(), 1);
    EXPECT_EQ(f.key(Qt::Key_Escape), KeyResult::Handled);
    EXPECT_EQ(f.harness.router->currentPath(), "/example");
    // The waiting push resumes from the event loop, so the reload shows only after this.
    RouterHarness::settle();
    EXPECT_EQ(f.loads.size(), 2);
    // The reload keeps the focus on the row that was opened.
    EXPECT_EQ(f.focus(), std::make_pair(QString("list"), 1));
}

TEST(ExampleScreen, BackLeavesByTheBackRuleAndPendingWorkIsDropped) {
    Fixture f;
    // Starts the typing pause, and the clock is not advanced, so the timer is still pending when
    // Escape closes the screen.
    f.screen->setSearchText(QStringLiteral("x"));
    EXPECT_EQ(f.key(Qt::Key_Escape), KeyResult::Handled);
    // No screen lies below this one, so back is recorded as a go to "/" and not as a pop.
    EXPECT_EQ(f.harness.navigations.last(), "go /");
    EXPECT_EQ(f.harness.clock.pendingCount(), 0) << "a closed screen leaves no timer behind";
}
