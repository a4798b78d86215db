/*
 * Drives the category management screen through key presses and property calls, then compares what
 * it shows with what the store holds. The fixture fills a store of its own with one playlist
 * before a test opens the screen, and the expected names and counts come from those records. The
 * store answers asynchronously, so the tests call settle() after an action and before they read
 * its result back. They cover hiding by search, switching tabs, the arrow key map between the
 * controls, and what hiding a category does to live TV.
 */
#include "features/settings/ManageCategoriesScreen.h"

#include "SettingsFixture.h"
#include "core/ui/QmlView.h"
#include "features/live_tv/LiveTvNotifier.h"
#include "support/AwaitTask.h"

#include <gtest/gtest.h>

namespace {

// A playlist whose live categories are "Sport 1", "News", "SPORTS HD", "Kids", "Music",
// "Motorsport", "Weather" and whose movie categories are "Action", "Sport Films".
class ManageCategoriesTest : public ::testing::Test {
protected:
    // One channel per group is enough to make a category: the seven live channels give the badge
    // its total of 7, and the two movies give two movie categories.
    ManageCategoriesTest() {
        const qint64 p = storetest::wait(f.db().insertPlaylist(storetest::playlist("P")));
        RecordList rows;
        for (const char* group :
             {"Sport 1", "News", "SPORTS HD", "Kids", "Music", "Motorsport", "Weather"}) {
            rows << storetest::stream(p, QStringLiteral("%1 channel").arg(group), group, "live");
        }
        rows << storetest::stream(p, "Film", "Action", "movie")
             << storetest::stream(p, "Goal", "Sport Films", "movie");
        storetest::wait(f.db().insertChannelsBatch(rows));
    }

    ManageCategoriesScreen* open() {
        auto* screen = f.open<ManageCategoriesScreen>(QStringLiteral("/manage-categories"));
        EXPECT_NE(screen, nullptr);
        settle(screen);
        return screen;
    }
    // Waits up to 10 seconds for the screen's work to end. A store read made right after a key
    // press, without this wait, could still see the old state.
    static void settle(ManageCategoriesScreen* screen) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !screen->isBusy(); }, 10000));
        EXPECT_FALSE(screen->loading());
    }
    static QStringList shown(ManageCategoriesScreen* screen) {
        QStringList names;
        for (const Record& r : screen->categories()->rows()) {
            // A trailing star marks a hidden category, so one string comparison checks the name
            // and its state together: "Sport 1" becomes "Sport 1*" once hidden.
            names << r.value("name").toString() + (r.value("is_hidden").toBool() ? "*" : "");
        }
        return names;
    }

    // Works on its own copy, so the caller's list keeps its order. The sort is case sensitive:
    // "SPORTS HD" comes before "Sport 1" because a capital P sorts before a small one.
    static QStringList sorted(QStringList names) {
        names.sort();
        return names;
    }

    SettingsFixture f;
};

} // namespace

TEST_F(ManageCategoriesTest, HideAllActsOnTheSearchMatchesOnly) {
    ManageCategoriesScreen* screen = open();
    EXPECT_EQ(screen->badgeText(), "0 Hidden / 7 Total");
    screen->setSearchText("sport");
    EXPECT_EQ(sorted(shown(screen)), QStringList({"Motorsport", "SPORTS HD", "Sport 1"}));
    screen->setFocus("hideAll", 0);
    press(screen, Qt::Key_Return);
    // The stars are expected before settle() runs, so the rows have to change at once, ahead of
    // the wait for the store.
    EXPECT_EQ(sorted(shown(screen)), QStringList({"Motorsport*", "SPORTS HD*", "Sport 1*"}));
    settle(screen);
    EXPECT_EQ(storetest::wait(f.db().getHiddenCategories("live")),
              QSet<QString>({"Motorsport", "SPORTS HD", "Sport 1"}));
    // The badge counts the whole tab, not only what the search shows.
    screen->clearSearch();
    EXPECT_EQ(screen->badgeText(), "3 Hidden / 7 Total");
    // Hidden categories drop out of this list: 7 less 3 leaves four, in the order the fixture
    // inserted them.
    EXPECT_EQ(storetest::wait(f.db().getCategories("live")),
              QStringList({"News", "Kids", "Music", "Weather"}));
}

TEST_F(ManageCategoriesTest, SwitchingTabsKeepsTheSearch) {
    ManageCategoriesScreen* screen = open();
    screen->setSearchText("sport");
    screen->setFocus("tab", 0);
    press(screen, Qt::Key_Right);
    // Right has only moved the focus from tab 0 to tab 1; Return is what selects it.
    press(screen, Qt::Key_Return);
    settle(screen);
    EXPECT_EQ(screen->selectedTab(), 1);
    EXPECT_EQ(screen->searchText(), "sport");
    EXPECT_EQ(shown(screen), QStringList({"Sport Films"}));
    EXPECT_EQ(screen->countText(1), "1 movie");
    EXPECT_EQ(screen->countText(2), "2 movies");
    screen->setSearchText("zzz");
    EXPECT_EQ(screen->emptyText(), "No categories match \"zzz\"");
}

TEST_F(ManageCategoriesTest, ArrowsGoToTheNearestControlInTheirDirection) {
    ManageCategoriesScreen* screen = open();
    // The card indexes in the table below rest on 7 cards laid out three to a row, so another
    // count ends the test here.
    ASSERT_EQ(screen->categories()->count(), 7); // rows 0-2, 3-5, 6
    // Something has the focus from the start, and the first Down goes into the grid.
    EXPECT_EQ(screen->focusArea(), "tab");
    EXPECT_EQ(screen->focusIndex(), 0);
    press(screen, Qt::Key_Down);
    EXPECT_EQ(screen->focusArea(), "card");
    EXPECT_EQ(screen->focusIndex(), 0);

    const struct {
        const char* area;
        int index;
        int key;
        const char* toArea;
        int toIndex;
    } cases[] = {
        {"back", 0, Qt::Key_Down, "tab", 0},
        {"back", 0, Qt::Key_Right, "tab", 0},
        {"tab", 0, Qt::Key_Left, "back", 0},
        {"tab", 1, Qt::Key_Up, "back", 0},
        {"tab", 2, Qt::Key_Right, "search", 0},
        {"search", 0, Qt::Key_Left, "tab", 2},
        {"search", 0, Qt::Key_Up, "back", 0},
        {"search", 0, Qt::Key_Down, "card", 1},
        {"showAll", 0, Qt::Key_Down, "card", 2},
        {"hideAll", 0, Qt::Key_Down, "card", 2},
        {"hideAll", 0, Qt::Key_Right, "hideAll", 0},
        {"card", 0, Qt::Key_Up, "tab", 0},
        {"card", 1, Qt::Key_Up, "search", 0},
        {"card", 2, Qt::Key_Up, "showAll", 0},
        {"card", 4, Qt::Key_Up, "card", 1},
        {"card", 2, Qt::Key_Right, "card", 2},
        {"card", 3, Qt::Key_Left, "card", 3},
        {"card", 2, Qt::Key_Down, "card", 5},
        // The last row is shorter: its one card is the nearest below.
        {"card", 5, Qt::Key_Down, "card", 6},
        {"card", 6, Qt::Key_Down, "card", 6},
        {"card", 6, Qt::Key_Right, "card", 6},
    };
    for (const auto& c : cases) {
        // The focus is set afresh for each case, so a failed case does not upset the next. A move
        // without a target, such as Right from card 2, leaves the focus in place and still counts
        // as handled.
        screen->setFocus(c.area, c.index);
        EXPECT_EQ(press(screen, c.key), KeyResult::Handled) << c.area << c.index << " " << c.key;
        EXPECT_EQ(screen->focusArea(), c.toArea) << c.area << c.index << " " << c.key;
        EXPECT_EQ(screen->focusIndex(), c.toIndex) << c.area << c.index << " " << c.key;
    }
    // With text in the search field Left is the field's own (its caret).
    screen->setSearchText("s");
    screen->setFocus("search", 0);
    EXPECT_EQ(press(screen, Qt::Key_Left), KeyResult::Unhandled);
}

TEST_F(ManageCategoriesTest, AHiddenCategoryLeavesLiveTv) {
    (void)f.harness.container.get<LiveTvNotifier>();
    ManageCategoriesScreen* screen = open();
    screen->setFocus("card", 1);
    // The name is read before the card is hidden, so the store checks further down look for this
    // same category.
    const QString name = screen->categories()->get(1).value("name").toString();
    press(screen, Qt::Key_Return);
    settle(screen);
    // The hidden row keeps its place at index 1 and is only marked. The focus stays on it too,
    // which lets the second Return below undo the first.
    EXPECT_TRUE(screen->categories()->get(1).value("is_hidden").toBool());
    // The live TV holder was discarded and the store no longer lists the category.
    EXPECT_FALSE(f.harness.container.has<LiveTvNotifier>());
    EXPECT_FALSE(storetest::wait(f.db().getCategories("live")).contains(name));
    // Select again shows it.
    press(screen, Qt::Key_Return);
    settle(screen);
    EXPECT_TRUE(storetest::wait(f.db().getCategories("live")).contains(name));
    // Back leaves to the settings screen when there is nothing to pop.
    press(screen, Qt::Key_Escape);
    RouterHarness::settle();
    EXPECT_EQ(f.harness.navigations.last(), "go /settings");
}
