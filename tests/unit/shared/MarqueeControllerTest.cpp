/*
 * Drives a scrolling text controller with a hand-moved clock, so delays and pauses are checked to
 * the millisecond without real waiting. The controller reports a target offset and how long the
 * animation towards it takes, not the position at each moment.
 */
#include "shared/widgets/MarqueeController.h"
#include "support/ManualClock.h"

#include <gtest/gtest.h>

namespace {

struct Marquee {
    // The extent is how many pixels the text is too wide; zero or less means that it fits. The
    // clock is declared before the controller and so outlives it.
    Marquee(double extent) {
        controller.setClock(&clock);
        controller.setText(QStringLiteral("A long channel name"));
        controller.setExtent(extent);
    }
    // (target offset, animation ms) after `ms` more.
    std::pair<double, int> after(qint64 ms) {
        clock.advance(ms);
        return {controller.offset(), controller.animationMs()};
    }
    ManualClock clock;
    MarqueeController controller;
};

} // namespace

TEST(MarqueeController, OverflowScrollsForwardPausesAndBackWhileActive) {
    Marquee m(64); // 64 px too wide at 32 px/s: 2000 ms each way
    m.controller.setActive(true);
    EXPECT_EQ(m.after(799), std::make_pair(0.0, 0)) << "waits the start delay";
    EXPECT_EQ(m.after(1), std::make_pair(64.0, 2000)) << "then scrolls to the end in 2000 ms";
    // The wait at each end includes the scroll itself: 2000 ms of movement plus a 1200 ms pause,
    // so the target turns after 3200 ms.
    EXPECT_EQ(m.after(2000 + 1199), std::make_pair(64.0, 2000)) << "pauses 1200 ms at the end";
    EXPECT_EQ(m.after(1), std::make_pair(0.0, 2000)) << "then scrolls back";
    EXPECT_EQ(m.after(2000 + 1200), std::make_pair(64.0, 2000)) << "and forward again";

    m.controller.setActive(false);
    EXPECT_EQ(m.after(0), std::make_pair(0.0, 0)) << "losing focus snaps back to the start";
    // No timer may stay behind, or it would start the text moving again later.
    EXPECT_EQ(m.clock.pendingCount(), 0);
}

TEST(MarqueeController, TextThatFitsNeverScrolls) {
    for (const double extent : {0.0, -40.0}) {
        Marquee m(extent);
        m.controller.setActive(true);
        EXPECT_EQ(m.after(20000), std::make_pair(0.0, 0));
        EXPECT_EQ(m.clock.pendingCount(), 0);
    }
}

TEST(MarqueeController, NewTextRestartsFromTheStartWithTheDelay) {
    Marquee m(64);
    m.controller.setActive(true);
    // 1000 ms is past the 800 ms delay, so the text is already scrolling when it is replaced.
    m.after(1000);
    EXPECT_EQ(m.controller.offset(), 64.0);
    m.controller.setText(QStringLiteral("Another name"));
    EXPECT_EQ(m.after(0), std::make_pair(0.0, 0));
    EXPECT_EQ(m.after(799).first, 0.0);
    EXPECT_EQ(m.after(1).first, 64.0);
}
