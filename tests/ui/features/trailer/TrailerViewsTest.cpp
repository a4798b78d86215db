/*
 * Walks the trailer modal and the trailer screen through their states in one run each, with the
 * lookup and the player under the test's control. While a gate is set, the lookup hangs and the
 * view stays in loading until the gate is answered. With the gate removed and a result set, the
 * same path ends in a player whose signals the test emits by hand. Both tests finish by checking
 * the warnings the stage gathered on the way.
 */
#include "shared/trailer/TrailerModalHost.h"
#include "features/trailer/TrailerPlayerScreen.h"

#include "TrailerTestSupport.h"
#include "main/AppRoutes.h"
#include "support/RouterHarness.h"
#include "support/ViewStage.h"

#include <QTest>
#include <gtest/gtest.h>

// The trailer modal and screen bind without a QML warning in each of their states (loading, not
// found, playing); a picture of each is kept for review.
namespace {

// The app's routes with trailers played by a stand-in.
struct TrailerWorld {
    TrailerWorld() {
        // The factory reads playback through this, so the world has to stay at one address once it
        // is built.
        harness.container.provide<TrailerPlayback>(
            [this](AppContainer&) { return playback.make(); });
    }

    RouterHarness harness{AppRoutes::table()};
    trailertest::Playback playback;
};

struct TrailerStage : ViewStage<TrailerWorld> {
    TrailerStage() {
        // The offscreen platform has no OpenGL: the picture stays blank, not the view's fault.
        warnings.expect("does not draw with OpenGL");
    }

    RouterHarness& harness = f.harness;
    trailertest::Playback& playback = f.playback;
};

const TrailerResult kFound{QStringLiteral("http://cdn/trailer.mp4"), QStringLiteral("Heat")};

TEST(TrailerViews, TheModalInEachState) {
    TrailerStage stage;
    TrailerModalHost host(stage.harness.container);
    stage.load(QStringLiteral("shared/trailer/TrailerModalView.qml"),
               {{QStringLiteral("host"), QVariant::fromValue(&host)}});

    trailertest::Gate gate;
    // The gate has to be in place before show(), or the lookup would answer without a loading
    // state to draw.
    stage.playback.gate = &gate;
    auto loading = host.show({}, false, {}, QStringLiteral("A Movie With A Rather Long Name"));
    stage.snapshot(QStringLiteral("trailer-modal-loading"));
    // An empty answer means no trailer, and it moves the modal that is already open from loading
    // to not found.
    gate.answer(std::nullopt);
    stage.snapshot(QStringLiteral("trailer-modal-not-found"));
    host.close();

    stage.playback.gate = nullptr;
    stage.playback.result = kFound;
    auto playing = host.show({}, false, {}, QStringLiteral("Heat"));
    // The player only exists after the event loop has run the lookup, so the test waits before it
    // touches the pointer.
    QTest::qWait(50);
    ASSERT_NE(stage.playback.player(), nullptr);
    // 125000 ms is 2:05 and 40000 ms is 0:40, so the progress stands at 32 percent.
    emit stage.playback.player()->durationChanged(std::chrono::milliseconds(125000));
    emit stage.playback.player()->positionChanged(std::chrono::milliseconds(40000));
    stage.playback.player()->setPlaying(true);
    stage.snapshot(QStringLiteral("trailer-modal-playing"));
    // An error during playback marks the modal as failed but leaves it open, so there is still
    // something to draw.
    emit stage.playback.player()->errorOccurred(QStringLiteral("The stream could not be opened."));
    ASSERT_TRUE(host.modal()->failed());
    stage.snapshot(QStringLiteral("trailer-modal-unavailable"));
    host.close();
    stage.snapshot(QStringLiteral("trailer-modal-closed"));
    stage.expectNoWarnings();
}

TEST(TrailerViews, TheScreenInEachState) {
    TrailerStage stage;
    trailertest::Gate gate;
    stage.playback.gate = &gate;
    stage.harness.router->go(QStringLiteral("/trailer"));
    auto* screen = stage.harness.top<TrailerPlayerScreen>();
    ASSERT_NE(screen, nullptr);
    stage.load(QStringLiteral("features/trailer/TrailerPlayerScreenView.qml"),
               {{QStringLiteral("screen"), QVariant::fromValue(screen)}});
    stage.snapshot(QStringLiteral("trailer-screen-loading"));
    gate.answer(std::nullopt);
    stage.snapshot(QStringLiteral("trailer-screen-not-found"));

    // The first view goes before the second screen is pushed and gets a view of its own.
    stage.items.clear();
    stage.playback.gate = nullptr;
    stage.playback.result = kFound;
    auto pushed = stage.harness.router->push(QStringLiteral("/trailer"),
                                             {{"title", "Heat"}, {"is_series", true}});
    QTest::qWait(50);
    screen = stage.harness.top<TrailerPlayerScreen>();
    ASSERT_NE(screen, nullptr);
    stage.load(QStringLiteral("features/trailer/TrailerPlayerScreenView.qml"),
               {{QStringLiteral("screen"), QVariant::fromValue(screen)}});
    // 3725000 ms is 1:02:05, a length with an hours part, unlike the modal's; the position is
    // 20:00.
    emit stage.playback.player()->durationChanged(std::chrono::milliseconds(3725000));
    emit stage.playback.player()->positionChanged(std::chrono::milliseconds(1200000));
    stage.playback.player()->setPlaying(true);
    stage.snapshot(QStringLiteral("trailer-screen-playing"));
    stage.expectNoWarnings();
    // The view is dropped while the screen it is bound to still exists.
    stage.items.clear();
}

} // namespace
