#include "features/live_tv/GuideNowNext.h"

#include <gtest/gtest.h>

namespace {

Record entry(QVariant start, QVariant stop) {
    return {{"title", "T"}, {"start_timestamp", start}, {"stop_timestamp", stop}};
}

TEST(GuideNowNext, OnAirIsTheProgrammeBetweenItsStartAndStop) {
    // A programme that ended ten minutes ago comes first in the list; the one on air is second.
    const RecordList entries = {entry(1000, 2000), entry(2000, 3000), entry("3000", "4000"),
                                entry(4000, 5000)};
    struct Case {
        qint64 now;
        int onAir;
        QList<int> upcoming;
    };
    const Case cases[] = {
        {2600, 1, {2, 3}}, {2000, 1, {2, 3}}, // the start counts, the stop does not
        {2999, 1, {2, 3}}, {3000, 2, {3}},
        {500, -1, {0, 1}}, // nothing on air yet: no NOW, the rest is next
        {9000, -1, {}},
    };
    for (const Case& c : cases) {
        const GuideNowNext split = GuideNowNext::at(entries, c.now, 2);
        EXPECT_EQ(split.onAir, c.onAir) << c.now;
        EXPECT_EQ(split.upcoming, c.upcoming) << c.now;
    }
}

TEST(GuideNowNext, EntriesWithoutTimesKeepTheirOrder) {
    const RecordList entries = {Record{{"title", "A"}}, Record{{"title", "B"}},
                                Record{{"title", "C"}}};
    const GuideNowNext split = GuideNowNext::at(entries, 100, 4);
    EXPECT_EQ(split.onAir, 0);
    EXPECT_EQ(split.upcoming, (QList<int>{1, 2}));
    EXPECT_EQ(GuideNowNext::at({}, 100, 4).onAir, -1);
}

} // namespace
