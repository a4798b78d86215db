/*
 * Checks that a size of 100 follows the smaller of width/1920 and height/1080, kept within 60–180
 * for rs and 70–160 for rt: 1280x720 gives 66.6667, but 70 for rt.
 */
#include "core/theme/Scaling.h"

#include <gtest/gtest.h>

TEST(Scaling, SizesAndFontsFollowTheSmallerRatioWithinTheirBounds) {
    const struct {
        double width, height, rs, rt;
    } cases[] = {
        {1920, 1080, 100, 100}, {1280, 720, 66.6667, 70}, {800, 600, 60, 70},
        {3840, 2160, 180, 160}, {1920, 600, 60, 70},      {2880, 1620, 150, 150},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Scaling::rs(100, c.width, c.height), c.rs, 0.001) << c.width << "x" << c.height;
        EXPECT_NEAR(Scaling::rt(100, c.width, c.height), c.rt, 0.001) << c.width << "x" << c.height;
    }
}
