/*
 * Turns lists of programme spans into the cells of one guide row and then looks cells up by time.
 * GuideTimeline::cells gets the spans and a window; each expected cell holds a start, a stop and
 * the position of its programme in the list as passed in, so spans given out of order still point
 * back to their own entry. indexAt then searches such a finished list of cells.
 */
#include "features/guide/GuideTimeline.h"

#include <gtest/gtest.h>

namespace {

using Span = GuideTimeline::Span;
// Takes the place of the programme position in a cell no programme fills; real positions start at
// 0, so the two cannot clash.
constexpr int kGap = -1;

} // namespace

// How untidy guides are laid out on a row from 100 to 200: every instant of the window in exactly
// one cell, in time order.
TEST(GuideTimeline, CoversTheWindowWhateverTheGuideSays) {
    const struct {
        const char* label;
        QList<Span> programmes;
        QList<GuideCell> cells;
    } cases[] = {
        {"no programme: one gap", {}, {{100, 200, kGap}}},
        {"back to back", {{100, 150}, {150, 200}}, {{100, 150, 0}, {150, 200, 1}}},
        {"hours nobody filled are gaps",
         {{120, 140}, {160, 180}},
         {{100, 120, kGap}, {120, 140, 0}, {140, 160, kGap}, {160, 180, 1}, {180, 200, kGap}}},
        {"out of order", {{150, 200}, {100, 150}}, {{100, 150, 1}, {150, 200, 0}}},
        {"overlap drawn from the earlier's stop",
         {{100, 160}, {140, 200}},
         {{100, 160, 0}, {160, 200, 1}}},
        {"a programme inside the one before is left out",
         {{100, 200}, {120, 140}},
         {{100, 200, 0}}},
        {"zero and negative lengths skipped",
         {{120, 120}, {150, 130}, {150, 200}},
         {{100, 150, kGap}, {150, 200, 2}}},
        {"a 30-hour programme is cut to the window", {{-100000, 8000}}, {{100, 200, 0}}},
        {"programmes outside the window are not drawn", {{0, 50}, {300, 400}}, {{100, 200, kGap}}},
        {"started before, ends inside", {{50, 130}}, {{100, 130, 0}, {130, 200, kGap}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GuideTimeline::cells(c.programmes, 100, 200), c.cells) << c.label;
    }
}

TEST(GuideTimeline, FindsTheCellUnderAnInstant) {
    const QList<GuideCell> cells = GuideTimeline::cells({{100, 150}, {150, 200}}, 100, 200);
    // A cell includes its start but not its stop: 150 already belongs to the second cell, and 200,
    // where the window ends, belongs to none.
    EXPECT_EQ(GuideTimeline::indexAt(cells, 100), 0);
    EXPECT_EQ(GuideTimeline::indexAt(cells, 149), 0);
    EXPECT_EQ(GuideTimeline::indexAt(cells, 150), 1);
    EXPECT_EQ(GuideTimeline::indexAt(cells, 200), -1);
    EXPECT_EQ(GuideTimeline::indexAt(cells, 99), -1);
}

// A channel with ten thousand programmes still makes one cell per programme, in order.
TEST(GuideTimeline, LaysOutAVeryLongRow) {
    QList<Span> programmes;
    // Appended last to first, so position 9999 holds the span that starts at 0 and position 0 the
    // one from 599940 to 600000. The first cell must therefore name 9999.
    for (int i = 9999; i >= 0; --i) {
        programmes.append({qint64(i) * 60, qint64(i + 1) * 60});
    }
    const QList<GuideCell> cells = GuideTimeline::cells(programmes, 0, 600000);
    ASSERT_EQ(cells.size(), 10000);
    EXPECT_EQ(cells.front().programme, 9999);
    EXPECT_EQ(cells.back(), (GuideCell{599940, 600000, 0}));
}
