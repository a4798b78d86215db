/*
 * Drives the router through a harness and checks the route table, the stack, the results of pushes
 * and the life of screens. A push returns a task that stays open until its route leaves, whether
 * by a pop, by go() replacing the stack, or by the router's destruction. Most tests use a small
 * table of placeholder screens; those about the app's real routes use the harness without a table
 * of their own.
 */
#include "core/router/ErrorScreen.h"
#include "core/router/PlaceholderScreen.h"
#include "features/splash/SplashScreen.h"
#include "support/RouterHarness.h"

#include <QPointer>
#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

namespace {

// Three routes are enough for the stack rules. Their view address is empty, as the placeholder
// screens are created directly in code.
QList<RouteDefinition> simpleRoutes() {
    auto make = [](const QString& path, PageKind page = PageKind::Default, int ms = 250) {
        return RouteDefinition{path, page, ms, QUrl(), [](const ScreenContext& c) -> Screen* {
                                   return new PlaceholderScreen(c);
                               }};
    };
    return {make(QStringLiteral("/")), make(QStringLiteral("/movies")),
            make(QStringLiteral("/player"), PageKind::Fade, 300)};
}

} // namespace

TEST(AppRouter, TableHasTheFifteenRoutesInOrderWithTheirPages) {
    const auto table = AppRoutes::table();
    QStringList paths;
    for (const auto& r : table) {
        paths << r.path;
        EXPECT_TRUE(r.create) << r.path.toStdString();
        // Unlike the placeholder routes above, each route of the app must name a view as well as a
        // way to create its screen.
        EXPECT_TRUE(r.view.isValid()) << r.path.toStdString();
    }
    EXPECT_EQ(paths,
              QStringList({"/splash", "/", "/search", "/favorites", "/auth", "/live-tv", "/catchup",
                           "/movies", "/series", "/movie-details", "/series-details", "/player",
                           "/trailer", "/settings", "/manage-categories",
                           // The programme guide (ggrid).
                           "/guide"}));
    const struct {
        const char* path;
        PageKind page;
        int ms;
    } fades[] = {{"/movie-details", PageKind::Fade, 200},
                 {"/series-details", PageKind::Fade, 200},
                 {"/player", PageKind::Fade, 300},
                 {"/trailer", PageKind::Fade, 250},
                 {"/settings", PageKind::Default, 250}};
    RouterHarness h;
    for (const auto& f : fades) {
        const RouteDefinition* r = h.router->find(QString::fromLatin1(f.path));
        ASSERT_NE(r, nullptr) << f.path;
        EXPECT_EQ(r->page, f.page) << f.path;
        // The duration is compared for fades alone, so the 250 in the /settings row is not
        // checked.
        if (f.page == PageKind::Fade) {
            EXPECT_EQ(r->transitionMs, f.ms) << f.path;
        }
    }
    EXPECT_EQ(AppRoutes::initialLocation(), "/splash");
}

TEST(AppRouter, PushCompletesWithThePopResultAndGoReplacesTheStack) {
    RouterHarness h(simpleRoutes());
    h.router->go(QStringLiteral("/"));
    // The task is kept because it delivers the value the pushed screen is later popped with.
    auto task = h.router->push(QStringLiteral("/movies"));
    EXPECT_EQ(h.router->stackPaths(), QStringList({"/", "/movies"}));
    EXPECT_TRUE(h.router->canPop());
    EXPECT_FALSE(task.isReady());

    h.router->pop(QStringLiteral("picked"));
    EXPECT_EQ(QCoro::waitFor(task), QVariant(QStringLiteral("picked")));
    EXPECT_EQ(h.router->stackPaths(), QStringList({"/"}));
    EXPECT_FALSE(h.router->canPop());

    // A pushed route cleared by go() also resolves its push, so awaiting callers never hang.
    auto cleared = h.router->push(QStringLiteral("/player"));
    // Replaces the whole stack, so /player leaves without a pop: its task ends with a null result,
    // and the log below shows no "pop /player".
    h.router->go(QStringLiteral("/movies"));
    EXPECT_TRUE(QCoro::waitFor(cleared).isNull());
    EXPECT_EQ(h.router->stackPaths(), QStringList({"/movies"}));
    EXPECT_EQ(h.navigations,
              QStringList({"go /", "push /movies", "pop /movies", "push /player", "go /movies"}));
}

// A screen that awaits a push still shown when the router goes (the app closing, a test ending)
// must not wait forever: its coroutine frame would never be freed. It resumes with no result,
// and by then it reads as gone, so it stops at its guard.
TEST(AppRouter, APushStillShownWhenTheRouterGoesEndsAndItsCallerFindsItselfGone) {
    // Each field starts as the opposite of what is expected, and the result starts non-null, so
    // the checks pass only if the coroutine really resumed.
    struct Outcome {
        bool ended = false;
        bool callerAlive = true;
        QVariant result = QStringLiteral("unset");
    } outcome;
    auto h = std::make_unique<RouterHarness>(simpleRoutes());
    h->router->go(QStringLiteral("/"));
    Screen* caller = h->router->currentScreen();
    // Everything arrives as a parameter and nothing is captured. The lambda object is gone after
    // this statement while the coroutine is still suspended, but parameters live on in its frame.
    // The outcome is declared before the harness, so it is still there when the coroutine resumes.
    auto waiting = [](AppRouter* router, Screen* screen, Outcome& out) -> QCoro::Task<> {
        // Taken before the wait, while the screen certainly exists; afterwards the screen pointer
        // itself may no longer be used.
        const auto alive = screen->aliveGuard();
        out.result = co_await router->push(QStringLiteral("/movies"));
        out.callerAlive = static_cast<bool>(alive);
        out.ended = true;
    }(h->router.get(), caller, outcome);
    // Puts the awaited /movies in the middle of the stack, so ending only the top route's push
    // would not be enough.
    h->router->push(QStringLiteral("/player")); // nobody waits on this one
    EXPECT_FALSE(outcome.ended);

    // The coroutine has to resume during this call: the checks that follow do not run the event
    // loop first.
    h.reset();
    EXPECT_TRUE(outcome.ended);
    EXPECT_FALSE(outcome.callerAlive);
    EXPECT_TRUE(outcome.result.isNull());
    EXPECT_TRUE(waiting.isReady());
}

TEST(AppRouter, PopOnTheLastRouteIsRefused) {
    RouterHarness h(simpleRoutes());
    h.router->go(QStringLiteral("/"));
    h.router->pop();
    EXPECT_EQ(h.router->stackPaths(), QStringList({"/"}));
}

TEST(AppRouter, ScreensAreDeletedOnceTheirRouteLeaves) {
    RouterHarness h(simpleRoutes());
    h.router->go(QStringLiteral("/"));
    auto pending = h.router->push(QStringLiteral("/player"));
    // Becomes null by itself when the screen is deleted, which makes the deletion visible without
    // touching freed memory.
    QPointer<Screen> player = h.router->currentScreen();
    ASSERT_TRUE(player);
    h.router->pop();
    // Directly after the pop the screen may still exist, but it must not be shown. It has to be
    // gone only after settle().
    EXPECT_FALSE(player && player->isShown());
    RouterHarness::settle();
    EXPECT_TRUE(player.isNull());
}

TEST(AppRouter, BackRulePopsWhenPossibleElseGoesHomeAndIgnoresASecondBack) {
    RouterHarness h(simpleRoutes());
    h.router->go(QStringLiteral("/"));
    auto pending = h.router->push(QStringLiteral("/player"));
    Screen* player = h.router->currentScreen();
    EXPECT_TRUE(player->navigateBack());
    // The screen is leaving: another Back (a key repeat, a double press) changes nothing.
    EXPECT_FALSE(player->navigateBack());
    // Both Back calls use the same raw pointer with no settle() between them, since the leaving
    // screen is deleted soon after. One pop too many would have shown in this stack.
    EXPECT_EQ(h.router->stackPaths(), QStringList({"/"}));

    // Opened by go(), the player is alone: Back lands on "/".
    h.router->go(QStringLiteral("/player"));
    EXPECT_EQ(press(h.router->currentScreen(), Qt::Key_Escape), KeyResult::Handled);
    EXPECT_EQ(h.router->stackPaths(), QStringList({"/"}));
    // With nothing beneath the player to pop to, Back is recorded as a go and not as a pop.
    EXPECT_EQ(h.navigations.last(), "go /");
}

TEST(AppRouter, UnknownPathShowsTheErrorPageWhoseButtonGoesHome) {
    RouterHarness h(simpleRoutes());
    h.router->go(QStringLiteral("/no-such-page"));
    auto* error = h.top<ErrorScreen>();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->path(), "/no-such-page");
    EXPECT_EQ(error->focusArea(), "home");
    // The button already has the focus when the page opens, so Return works without moving to it
    // first.
    EXPECT_EQ(press(error, Qt::Key_Return), KeyResult::Handled);
    EXPECT_EQ(h.router->stackPaths(), QStringList({"/"}));
    // The stack path alone would not prove it: the screen on top must also have changed from the
    // error page to the one for "/".
    EXPECT_NE(h.top<PlaceholderScreen>(), nullptr);
}

TEST(AppRouter, InitialRouteIsTheSplash) {
    RouterHarness h;
    h.router->go(AppRoutes::initialLocation());
    EXPECT_NE(h.top<SplashScreen>(), nullptr);
}
