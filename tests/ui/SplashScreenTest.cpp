/*
 * Checks where the splash goes and when, with a fake playlist store and a clock the tests advance
 * by hand. The fixture registers the launch steps in the container and then opens /splash, so a
 * test sets the flags of its FakeStore beforehand. The store is held by reference and has to
 * outlive the fixture.
 */
#include "features/splash/presentation/SplashScreen.h"
#include "core/database/StorageError.h"
#include "core/router/RouteCompletion.h"
#include "features/splash/presentation/SplashLaunchSteps.h"
#include "support/RouterHarness.h"

#include <gtest/gtest.h>

namespace {

// The store's answer, and when it comes: immediately, or when the test resolves it.
struct FakeStore {
    bool answer = false;
    bool throws = false;
    bool deferred = false;
    int syncs = 0;
    RouteCompletion gate;
    void resolve() { gate.finish({}); }
};

struct Fixture {
    explicit Fixture(FakeStore& store) {
        harness.container.provide<SplashLaunchSteps>([&store](AppContainer&) {
            auto steps = std::make_unique<SplashLaunchSteps>();
            steps->hasPlaylists = [&store]() -> QCoro::Task<bool> {
                // The gate is awaited before the other flags are read, so a deferred store can
                // still fail, or take a new answer, up to the moment it resolves.
                if (store.deferred) {
                    co_await store.gate;
                }
                if (store.throws) {
                    throw StorageError(QStringLiteral("disk I/O error"));
                }
                co_return store.answer;
            };
            steps->startBackgroundSync = [&store] { ++store.syncs; };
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
        // The minimum is 750 ms: nothing has moved after 749, and the next one leads to /auth
        // without a playlist or to / with one.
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
    f.harness.clock.advance(2000);
    EXPECT_EQ(f.harness.router->currentPath(), "/splash");
    store.resolve();
    RouterHarness::settle();
    // No time passes here, so a minimum counted anew from the late answer would leave the path at
    // /splash.
    f.harness.clock.advance(0);
    EXPECT_EQ(f.harness.router->currentPath(), "/");
}

TEST(SplashScreen, AStorageErrorKeepsTheSplash) {
    FakeStore store;
    store.throws = true;
    Fixture f(store);
    // Well past the 750 ms, yet a failed read is not taken for an empty store, which would lead to
    // /auth.
    f.harness.clock.advance(5000);
    EXPECT_EQ(f.harness.router->currentPath(), "/splash");
    EXPECT_EQ(f.harness.navigations, QStringList({"go /splash"}));
}

TEST(SplashScreen, LeftBeforeTheDecisionNavigatesNowhere) {
    FakeStore store;
    store.deferred = true;
    Fixture f(store);
    f.harness.router->go(QStringLiteral("/settings"));
    store.resolve();
    RouterHarness::settle();
    // The answer and the minimum time are both past now, so a decision still alive would show up
    // as a third navigation.
    f.harness.clock.advance(1000);
    EXPECT_EQ(f.harness.navigations, QStringList({"go /splash", "go /settings"}));
}
