/*
 * Pins the texts shown for running times, season counts, ratings and years. Inputs that carry no
 * usable value must give an empty text and not a zero.
 */
#include "features/vod/VodTexts.h"

#include <gtest/gtest.h>

namespace {

TEST(VodTexts, RunningTimesAsViewersReadThem) {
    // An empty QVariant stands for a field that is absent.
    struct Case {
        QVariant seconds;
        QVariant text;
        const char* shown;
    };
    // 5640 seconds are 94 minutes, hence 1 h 34 min, and 2680 are 44.67, rounded to 45. Two parts
    // read as minutes and seconds, so 42:10 is 42 min. Text that is no time passes through
    // unchanged.
    const Case cases[] = {
        {2700, "00:45:00", "45 min"},
        {QVariant(), "00:45:00", "45 min"},
        {QVariant(), "01:30:00", "1 h 30 min"},
        {"5640", QVariant(), "1 h 34 min"}, // seconds sent as text
        {7200, QVariant(), "2 h"},
        {2680, QVariant(), "45 min"}, // rounded to the nearest minute
        {0, "00:00:00", ""},
        {QVariant(), "", ""},
        {QVariant(), "45", "45 min"}, // a bare number is minutes
        {QVariant(), "42:10", "42 min"},
        {QVariant(), "about an hour", "about an hour"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vodtexts::runningTime(c.seconds, c.text), c.shown)
            << c.seconds.toString().toStdString() << " " << c.text.toString().toStdString();
    }
}

TEST(VodTexts, CountsRatingsAndYears) {
    EXPECT_EQ(vodtexts::seasonCount(0), "");
    EXPECT_EQ(vodtexts::seasonCount(1), "1 season");
    EXPECT_EQ(vodtexts::seasonCount(2), "2 seasons");
    EXPECT_EQ(vodtexts::rating("7"), "7");
    EXPECT_EQ(vodtexts::rating("6.8"), "6.8");
    EXPECT_EQ(vodtexts::rating("0"), "");
    EXPECT_EQ(vodtexts::rating(""), "");
    EXPECT_EQ(vodtexts::rating("N/A"), "");
    EXPECT_EQ(vodtexts::yearOf("2019-05-17"), "2019");
    // The year is found wherever it stands, not just at the start.
    EXPECT_EQ(vodtexts::yearOf("Jan 20, 2008"), "2008");
    EXPECT_EQ(vodtexts::yearOf(""), "");
    EXPECT_EQ(vodtexts::yearOf("0000-00-00"), "");
}

} // namespace
