/*
 * Checks how a focus index moves through a list and through a grid laid over that list in reading
 * order. Grid moves are replayed from short strings and compared as text, while list moves are
 * checked by their return value, which says whether the key was used or should go on to something
 * else. Signal spies confirm that changes of size are announced.
 */
#include "core/ui/FocusGridModel.h"
#include "core/ui/FocusListModel.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// Replays a string of moves ("LRUD") and writes down, per move, the index reached and whether
// the move was taken ("+") or refused at an edge ("-").
QString replay(FocusGridModel& grid, const QString& moves) {
    QStringList out;
    for (const QChar m : moves) {
        // Reset for each move, so a letter outside "LRUD" is written down as refused.
        bool taken = false;
        switch (m.toLatin1()) {
        case 'L':
            taken = grid.moveLeft();
            break;
        case 'R':
            taken = grid.moveRight();
            break;
        case 'U':
            taken = grid.moveUp();
            break;
        case 'D':
            taken = grid.moveDown();
            break;
        default:
            break;
        }
        out << QString::number(grid.index()) + (taken ? "+" : "-");
    }
    return out.join(' ');
}

// One table row: `start` is set before the first move, and `expected` holds one entry per letter
// of `moves`, separated by blanks.
struct GridCase {
    const char* name;
    int count;
    int columns;
    bool wrap;
    int start;
    const char* moves;
    const char* expected;
};

} // namespace

// A 4-column grid of 10 elements:   0 1 2 3
//                                   4 5 6 7
//                                   8 9
TEST(FocusGridModel, MovesByTable) {
    // Vertical moves aim for a remembered column, not the current one. From 3, "DD" wants element
    // 11, which does not exist, and lands on 9; the following "UU" still returns to 7 and 3. A
    // horizontal move replaces the memory: from 9, left to 8 selects column 0, and "UU" then gives
    // 4 and 0.
    const GridCase cases[] = {
        {"clamp stops at the row's edges", 10, 4, false, 1, "LLRRRR", "0+ 0- 1+ 2+ 3+ 3-"},
        {"clamp stops at the top and bottom rows", 10, 4, false, 1, "UDDD", "1- 5+ 9+ 9-"},
        {"down into the partial row lands on its last element", 10, 4, false, 7, "D", "9+"},
        {"the column is kept through the partial row", 10, 4, false, 3, "DDUU", "7+ 9+ 7+ 3+"},
        {"a horizontal move chooses a new column", 10, 4, false, 7, "DLUU", "9+ 8+ 4+ 0+"},
        {"right stops at the partial row's end", 10, 4, false, 8, "RR", "9+ 9-"},
        {"wrap continues in reading order", 10, 4, true, 3, "RLL", "4+ 3+ 2+"},
        {"wrap goes round the grid's ends", 10, 4, true, 9, "RL", "0+ 9+"},
        {"wrap reaches the other end in the same column", 10, 4, true, 2, "UD", "9+ 2+"},
        {"wrap up from the first row keeps the column", 10, 4, true, 1, "UU", "9+ 5+"},
        {"one column is a list", 3, 1, false, 0, "DDDRL", "1+ 2+ 2- 2- 2-"},
        {"an empty grid refuses everything", 0, 4, true, 0, "LRUD", "0- 0- 0- 0-"},
    };
    for (const auto& c : cases) {
        // A new grid for each row keeps a remembered column from leaking into the next one.
        FocusGridModel grid(c.count, c.columns, c.wrap);
        grid.setIndex(c.start);
        EXPECT_EQ(replay(grid, c.moves), c.expected) << c.name;
    }
}

TEST(FocusGridModel, ShrinkingPullsTheFocusBackAndAnnouncesIt) {
    FocusGridModel grid(10, 4);
    grid.setIndex(9);
    // Attached after setIndex(9), so the one signal counted below comes from shrinking the grid.
    QSignalSpy index(&grid, &FocusGridModel::indexChanged);
    grid.setCount(6);
    EXPECT_EQ(grid.index(), 5);
    EXPECT_EQ(index.count(), 1);
    grid.setCount(0);
    // -1 tells a view that there is nothing to scroll to.
    EXPECT_EQ(grid.scrollIndex(), -1);
    // Columns change with the window; the focused element stays.
    grid.setCount(10);
    grid.setIndex(6);
    // Element 6 was at row 1, column 2 with four columns; with three it is 2 * 3 + 0.
    grid.setColumns(3);
    EXPECT_EQ(grid.index(), 6);
    EXPECT_EQ(grid.row(), 2);
    EXPECT_EQ(grid.column(), 0);
}

TEST(FocusListModel, EdgesAreUnhandledUnlessWrapping) {
    FocusListModel list(3);
    EXPECT_FALSE(list.move(-1)) << "Up from the first row goes on to the screen";
    EXPECT_TRUE(list.move(+1));
    EXPECT_TRUE(list.move(+5)) << "a page jump stops at the end";
    EXPECT_EQ(list.index(), 2);
    EXPECT_FALSE(list.move(+1));
    EXPECT_EQ(list.index(), 2);

    list.setWrap(true);
    EXPECT_TRUE(list.move(+1));
    EXPECT_EQ(list.index(), 0);
    // Stepping -4 from 0 in a list of three ends on 2, so jumps longer than the list still land
    // inside it.
    EXPECT_TRUE(list.move(-4));
    EXPECT_EQ(list.index(), 2);

    QSignalSpy scroll(&list, &FocusListModel::scrollIndexChanged);
    list.setCount(2);
    EXPECT_EQ(list.index(), 1);
    EXPECT_EQ(list.scrollIndex(), 1);
    EXPECT_EQ(scroll.count(), 1);
    list.setCount(0);
    // Wrapping is still on here, yet an empty list has nowhere to go and refuses.
    EXPECT_FALSE(list.move(1));
    EXPECT_EQ(list.scrollIndex(), -1);
}

// A key table steps from the index the screen shows, which a tap may have moved since.
TEST(FocusListModel, MoveFromStartsAtTheGivenIndex) {
    FocusListModel list(5);
    list.setIndex(1);
    EXPECT_TRUE(list.moveFrom(3, +1));
    EXPECT_EQ(list.index(), 4);
    EXPECT_FALSE(list.moveFrom(4, +1)) << "the edge of the list, whatever the model held";
    EXPECT_EQ(list.index(), 4);
    // Refused, but the index still changes from 4 to 0: the given start is taken over even when
    // the step fails.
    EXPECT_FALSE(list.moveFrom(0, -1));
    EXPECT_EQ(list.index(), 0);
}

// The grid is a list in reading order: an index chosen through the list's own calls is the
// column that vertical moves keep.
TEST(FocusGridModel, AnIndexChosenAsAListIsTheRememberedColumn) {
    FocusGridModel grid(10, 4);
    // Calls go through the base type on purpose, since the grid must learn of index changes made
    // there too.
    FocusListModel& list = grid;
    list.setIndex(3);
    EXPECT_EQ(replay(grid, "DDU"), "7+ 9+ 7+");
    EXPECT_TRUE(list.move(-1));
    EXPECT_EQ(replay(grid, "UD"), "2+ 6+") << "the reading-order move chose column 2";
    QSignalSpy count(&grid, &FocusGridModel::countChanged);
    // The focus was on 6, and three elements leave 2 as the last valid index.
    grid.setCount(3);
    EXPECT_EQ(count.count(), 1);
    EXPECT_EQ(grid.index(), 2);
}
