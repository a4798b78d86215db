#include "features/guide/GuideFocus.h"
#include "features/guide/GuideDay.h"
#include "features/guide/GuideTimeline.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace {

const QTimeZone kUtc = QTimeZone::utc();
constexpr qint64 kMin = 60;

// Rows of a 10:00-14:00 window (minutes after the epoch's midnight):
//   0  10:00-11:00 A | 11:00-12:30 B | 12:30-14:00 C
//   1  10:00-10:20 D | 10:20-11:40 E | 11:40-14:00 gap
//   2  the whole window a gap
//   3  10:00-10:30 F | overlapping G 10:15-12:00 (drawn 10:30-12:00) | 12:00-14:00 H
struct Fixture {
    QList<QList<GuideTimeline::Span>> rows{
        {{600 * kMin, 660 * kMin}, {660 * kMin, 750 * kMin}, {750 * kMin, 840 * kMin}},
        {{600 * kMin, 620 * kMin}, {620 * kMin, 700 * kMin}},
        {},
        {{600 * kMin, 630 * kMin}, {615 * kMin, 720 * kMin}, {720 * kMin, 840 * kMin}},
    };
    GuideFocus focus{
        [this](int row) { return GuideTimeline::cells(rows.at(row), 600 * kMin, 840 * kMin); },
        kUtc};

    Fixture() { focus.reset(int(rows.size()), 600 * kMin, 840 * kMin, 600 * kMin); }
};

qint64 at(int hour, int minute) {
    return (hour * 60 + minute) * kMin;
}

} // namespace

// A path of keys through the rows above: where the focus stands after each one, and whether the
// key moved it (false: the focus was at that edge).
TEST(GuideFocus, MovesByProgrammeAndKeepsTheTimeAcrossRows) {
    enum Key { Up, Down, Left, Right };
    const struct {
        const char* label;
        Key key;
        bool moved;
        int row;
        qint64 time;
        GuideCell cell;
    } steps[] = {
        {"left of the first cell: the edge", Left, false, 0, at(10, 0), {at(10, 0), at(11, 0), 0}},
        {"right: B, the time follows", Right, true, 0, at(11, 0), {at(11, 0), at(12, 30), 1}},
        {"down keeps 11:00: E holds it", Down, true, 1, at(11, 0), {at(10, 20), at(11, 40), 1}},
        {"right: the gap after E", Right, true, 1, at(11, 40), {at(11, 40), at(14, 0), -1}},
        {"right of the last cell: the edge",
         Right,
         false,
         1,
         at(11, 40),
         {at(11, 40), at(14, 0), -1}},
        {"up keeps 11:40: B", Up, true, 0, at(11, 40), {at(11, 0), at(12, 30), 1}},
        {"down twice to an empty row", Down, true, 1, at(11, 40), {at(11, 40), at(14, 0), -1}},
        {"the empty row is one gap", Down, true, 2, at(11, 40), {at(10, 0), at(14, 0), -1}},
        {"the overlap: G drawn from F's stop",
         Down,
         true,
         3,
         at(11, 40),
         {at(10, 30), at(12, 0), 1}},
        {"left: F", Left, true, 3, at(10, 0), {at(10, 0), at(10, 30), 0}},
        {"down from the last row: the edge", Down, false, 3, at(10, 0), {at(10, 0), at(10, 30), 0}},
        {"up keeps 10:00 on the gap row", Up, true, 2, at(10, 0), {at(10, 0), at(14, 0), -1}},
        {"up: D", Up, true, 1, at(10, 0), {at(10, 0), at(10, 20), 0}},
    };
    Fixture f;
    for (const auto& s : steps) {
        bool moved = false;
        switch (s.key) {
        case Up:
            moved = f.focus.moveRow(-1);
            break;
        case Down:
            moved = f.focus.moveRow(+1);
            break;
        case Left:
            moved = f.focus.moveCell(-1);
            break;
        case Right:
            moved = f.focus.moveCell(+1);
            break;
        }
        EXPECT_EQ(moved, s.moved) << s.label;
        EXPECT_EQ(f.focus.row(), s.row) << s.label;
        EXPECT_EQ(f.focus.time(), s.time) << s.label;
        EXPECT_EQ(f.focus.cell(), s.cell) << s.label;
    }
}

// The axis shows two hours from a half-hour mark and scrolls only when the focus leaves it.
TEST(GuideFocus, TheAxisFollowsTheFocus) {
    Fixture f;
    EXPECT_EQ(f.focus.axisStart(), at(10, 0));
    f.focus.moveCell(+1); // B 11:00
    EXPECT_EQ(f.focus.axisStart(), at(10, 0));
    f.focus.moveCell(+1); // C 12:30: past 12:00, the axis moves to its half-hour
    EXPECT_EQ(f.focus.axisStart(), at(12, 0)) << "never past the window's end (14:00)";
    f.focus.setTime(at(10, 45));
    EXPECT_EQ(f.focus.axisStart(), at(10, 30));
    f.focus.setTime(at(23, 0));
    EXPECT_EQ(f.focus.time(), at(14, 0) - 1) << "a time past the window is clamped into it";
}

// Pages of channels, a channel number, and the rows the view keeps on screen.
TEST(GuideFocus, PagesAndChannelNumbers) {
    QList<GuideTimeline::Span> nothing;
    GuideFocus focus([&](int) { return GuideTimeline::cells(nothing, 0, 3600); }, kUtc);
    focus.reset(20, 0, 3600, 0);
    focus.setRowsPerPage(6);
    EXPECT_FALSE(focus.movePage(-1));
    EXPECT_TRUE(focus.movePage(+1));
    EXPECT_EQ(focus.row(), 6);
    EXPECT_EQ(focus.topRow(), 6);
    EXPECT_TRUE(focus.movePage(+1));
    EXPECT_TRUE(focus.movePage(+1));
    EXPECT_EQ(focus.row(), 18) << "the last page is cut to the last row's page";
    EXPECT_EQ(focus.topRow(), 14);
    EXPECT_TRUE(focus.movePage(+1));
    EXPECT_EQ(focus.row(), 19);
    EXPECT_FALSE(focus.movePage(+1));
    EXPECT_TRUE(focus.toRow(2));
    EXPECT_EQ(focus.topRow(), 2);
    EXPECT_FALSE(focus.toRow(20)) << "no channel 21";
    EXPECT_EQ(focus.row(), 2);
    focus.reset(0, 0, 3600, 0);
    EXPECT_FALSE(focus.moveRow(+1));
    EXPECT_FALSE(focus.moveCell(+1));
    EXPECT_EQ(focus.cell(), GuideCell{});
}

// Days and half-hours on the viewer's clock, across midnight and both clock changes.
TEST(GuideDay, FollowsTheLocalClock) {
    const QTimeZone berlin("Europe/Berlin");
    ASSERT_TRUE(berlin.isValid());
    const auto secs = [&](int y, int m, int d, int h, int min) {
        return QDateTime(QDate(y, m, d), QTime(h, min), berlin).toSecsSinceEpoch();
    };
    const struct {
        const char* label;
        QDate date;
        qint64 hours;
    } days[] = {
        {"an ordinary day", QDate(2024, 6, 1), 24},
        {"spring forward", QDate(2024, 3, 31), 23},
        {"fall back", QDate(2024, 10, 27), 25},
    };
    for (const auto& d : days) {
        const GuideDay::Window w = GuideDay::window(d.date, berlin);
        EXPECT_EQ(w.to - w.from, d.hours * 3600) << d.label;
        EXPECT_EQ(GuideDay::halfHours(w.from, w.to, berlin).size(), d.hours * 2) << d.label;
        EXPECT_EQ(GuideDay::dateOf(w.to - 1, berlin), d.date) << d.label;
        EXPECT_EQ(GuideDay::dateOf(w.to, berlin), d.date.addDays(1)) << d.label;
    }
    EXPECT_EQ(GuideDay::slotFloor(secs(2024, 6, 1, 23, 59), berlin), secs(2024, 6, 1, 23, 30));
    // A day later at the same wall-clock time, across each clock change.
    EXPECT_EQ(GuideDay::sameTimeOn(secs(2024, 3, 30, 20, 0), 1, berlin), secs(2024, 3, 31, 20, 0));
    EXPECT_EQ(GuideDay::sameTimeOn(secs(2024, 10, 27, 20, 0), -1, berlin),
              secs(2024, 10, 26, 20, 0));
    // Half-hours on the local clock in a zone 45 minutes off the hour.
    const QTimeZone kathmandu("Asia/Kathmandu");
    ASSERT_TRUE(kathmandu.isValid());
    const qint64 t = QDateTime(QDate(2024, 6, 1), QTime(20, 50), kathmandu).toSecsSinceEpoch();
    EXPECT_EQ(GuideDay::slotFloor(t, kathmandu),
              QDateTime(QDate(2024, 6, 1), QTime(20, 30), kathmandu).toSecsSinceEpoch());
}
