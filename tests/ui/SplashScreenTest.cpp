/*
 * Runs SplashScreen against a fake store, from opening the route to the page it leads to. Fixture
 * registers SplashLaunchSteps whose functions read their answers from a FakeStore and count their
 * calls in it, then opens /splash. A test therefore has to set up the store before it builds the
 * Fixture, and the store has to outlive it. Coroutines move on through RouterHarness::settle(),
 * and the splash's minimum time passes only through harness.clock.
 */
#include "features/splash/SplashScreen.h"
#include "core/database/StorageError.h"
#include "core/router/RouteCompletion.h"
#include "features/splash/SplashLaunchSteps.h"
#include "support/RouterHarness.h"

#include <gtest/gtest.h>

namespace {

// The store's answer, and when it comes: immediately, or when the test resolves it.
struct FakeStore {
    bool answer = false;
    bool throws = false;
    int setAside = 0;
    int quits = 0;
    bool deferred = false;
    int syncs = 0;
    // With deferred set, hasPlaylists waits here until resolve() finishes the gate, which lets a
    // test choose what happens before the answer.
    RouteCompletion gate;
    void resolve() { gate.finish({}); }
};

struct Fixture {
    explicit Fixture(FakeStore& store) {
        // The steps have to be registered before go() below opens the splash that uses them. They
        // hold the store by reference, so a flag changed later applies to the next call.
        harness.container.provide<SplashLaunchSteps>([&store](AppContainer&) {
            auto steps = std::make_unique<SplashLaunchSteps>();
            steps->hasPlaylists = [&store]() -> QCoro::Task<bool> {
                if (store.deferred) {
                    co_await store.gate;
                }
                // Read on every call and after the wait, so a retry fails again until
                // startNewStore clears the flag.
                if (store.throws) {
                    throw StorageError(QStringLiteral("disk I/O error"));
                }
                co_return store.answer;
            };
            steps->startBackgroundSync = [&store] { ++store.syncs; };
            steps->storePath = [] { return QStringLiteral("/home/u/.local/share/iptv_data.db"); };
            steps->startNewStore = [&store]() -> QCoro::Task<QString> {
                ++store.setAside;
                store.throws = false; // the new store opens
                co_return QStringLiteral("/home/u/.local/share/iptv_data.db.broken-x");
            };
            steps->quit = [&store] { ++store.quits; };
            return steps;
        });
        harness.router->go(QStringLiteral("/splash"));
    }
    RouterHarness harness;
};

} // namespace

TEST(SplashScreen, GoesToThePlaylistManagerOrHomeAfterTheMinimumTime) {
    for (const bool hasPlaylist : {false, true}) {
        FakeStore store;
        store.answer = hasPlaylist;
        Fixture f(store);
        EXPECT_EQ(store.syncs, 1) << "the sync starts at once, in the background";
        // The minimum is 750 ms: after 749 the splash still stands although the answer is known,
        // and one more millisecond moves on to /auth without a playlist or to / with one.
        f.harness.clock.advance(749);
        EXPECT_EQ(f.harness.router->currentPath(), "/splash");
        f.harness.clock.advance(1);
        EXPECT_EQ(f.harness.router->currentPath(), hasPlaylist ? "/" : "/auth");
        EXPECT_EQ(f.harness.router->depth(), 1) << "the splash is replaced, not kept below";
    }
}

TEST(SplashScreen, ASlowStoreIsNotWaitedForTwice) {
    FakeStore store;
    store.deferred = true;
    store.answer = true;
    Fixture f(store);
    // The minimum time has long passed here, so only the missing answer holds the splash back.
    f.harness.clock.advance(2000);
    EXPECT_EQ(f.harness.router->currentPath(), "/splash");
    store.resolve();
    RouterHarness::settle();
    // No time is added, so the late answer must lead straight on; the minimum counts from the
    // start of the splash, not from the answer.
    f.harness.clock.advance(0);
    EXPECT_EQ(f.harness.router->currentPath(), "/");
}

// The buttons of the store problem dialog: Retry, Start with a new store, Quit.
TvDialogModel* storeProblem(Fixture& f) {
    RouterHarness::settle();
    auto* splash = f.harness.top<SplashScreen>();
    return splash ? splash->activeDialog() : nullptr;
}

TEST(SplashScreen, AStoreThatCannotOpenSaysWhereAndWhyAndOffersTheWaysOut) {
    FakeStore store;
    store.throws = true;
    Fixture f(store);
    TvDialogModel* dialog = storeProblem(f);
    ASSERT_NE(dialog, nullptr) << "never a splash that swallows every key";
    EXPECT_EQ(dialog->title(), "Your library cannot be opened");
    EXPECT_EQ(dialog->subtitle(), "/home/u/.local/share/iptv_data.db");
    EXPECT_EQ(dialog->message(), "disk I/O error");
    ASSERT_EQ(dialog->count(), 3);

    // Back brings the choices straight back; Retry tries again and fails the same way.
    press(f.harness.top<SplashScreen>(), Qt::Key_Escape);
    dialog = storeProblem(f);
    ASSERT_NE(dialog, nullptr);
    dialog->tap(0);
    dialog = storeProblem(f);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(f.harness.router->currentPath(), "/splash");

    // A new store: the old file is set aside and the app goes on to the playlist manager.
    dialog->tap(1);
    RouterHarness::settle();
    EXPECT_EQ(store.setAside, 1);
    f.harness.clock.advance(1000);
    EXPECT_EQ(f.harness.router->currentPath(), "/auth");
    EXPECT_EQ(store.quits, 0);
}

TEST(SplashScreen, QuitLeavesTheApplication) {
    FakeStore store;
    store.throws = true;
    Fixture f(store);
    TvDialogModel* dialog = storeProblem(f);
    ASSERT_NE(dialog, nullptr);
    dialog->tap(2);
    // No settle() is needed: the tap calls quit directly.
    EXPECT_EQ(store.quits, 1);
    EXPECT_EQ(store.setAside, 0);
}

TEST(SplashScreen, LeftBeforeTheDecisionNavigatesNowhere) {
    FakeStore store;
    store.deferred = true;
    Fixture f(store);
    f.harness.router->go(QStringLiteral("/settings"));
    // The answer arrives when /settings is already open. Even after settling and a full second on
    // the clock, the list of navigations must not grow.
    store.resolve();
    RouterHarness::settle();
    f.harness.clock.advance(1000);
    EXPECT_EQ(f.harness.navigations, QStringList({"go /splash", "go /settings"}));
}
