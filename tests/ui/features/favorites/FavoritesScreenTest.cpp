/*
 * Checks the favourites screen without its view: tab counts, filtering, removal, key movement and
 * the ways out. A test first adds rows to the fixture's store, then calls open, which pushes the
 * screen above home and waits until it has loaded. Rows must be added before open, since the
 * screen works on its own copy of them. After that, keys and direct calls change the screen, and
 * the results are read from its MediaBrowser, its focus and the router.
 */
#include "features/favorites/FavoritesScreen.h"
#include "features/live_tv/LiveTvScreen.h"
#include "ui/features/favorites/MediaScreenFixture.h"

#include <gtest/gtest.h>

namespace {

class FavoritesScreenTest : public ::testing::Test {
protected:
    // Home goes on the stack first so that Back has a screen to return to. The checks are EXPECT
    // because ASSERT cannot be used in a function that returns a value. The width is set before
    // the wait; 1920 gives the wide header, and 600 the compact one.
    FavoritesScreen* open(double windowWidth = 1920) {
        f.harness.router->go(QStringLiteral("/"));
        auto pushed = f.harness.router->push(QStringLiteral("/favorites"));
        auto* screen = f.harness.top<FavoritesScreen>();
        EXPECT_NE(screen, nullptr);
        screen->browser()->setWindowWidth(windowWidth);
        EXPECT_TRUE(MediaScreenFixture::until([screen] { return !screen->loading(); }));
        return screen;
    }

    // Reads the cards' "title" field in model order, so comparisons check the order as well as the
    // content.
    static QStringList titles(RecordListModel* model) {
        QStringList out;
        for (const Record& r : model->rows()) {
            out << r["title"].toString();
        }
        return out;
    }

    MediaScreenFixture f;
};

} // namespace

TEST_F(FavoritesScreenTest, TabsCountTheFavouritesOfEachKind) {
    f.add("Heat", "movie", "Crime");
    f.add("Up", "movie", "Family");
    f.add("BBC One", "live", "News");
    // Stored with the favourite flag off: of the four rows added, three are counted.
    f.add("Not a favourite", "movie", "Crime", false);
    FavoritesScreen* s = open();
    MediaBrowser* b = s->browser();
    EXPECT_EQ(b->tabLabels(), QStringList({"All (3)", "Movies (2)", "Series (0)", "Live TV (1)"}));
    // A kind without cards gets no section, though its tab stays with a count of 0.
    EXPECT_EQ(b->sections(), QStringList({"movie", "live"}));
    EXPECT_EQ(s->focusArea(), "tab");
    EXPECT_EQ(s->focusIndex(), 0);

    // Right twice to "Series" and select: the empty grid's text.
    press(s, Qt::Key_Right);
    press(s, Qt::Key_Right);
    press(s, Qt::Key_Return);
    EXPECT_EQ(b->selectedTab(), "Series");
    EXPECT_EQ(b->gridEmptyText(), "No favorite series found");
    EXPECT_EQ(press(s, Qt::Key_Down), KeyResult::Unhandled) << "no card to go to";
}

TEST_F(FavoritesScreenTest, TheFilterMatchesNameOrCategoryIgnoringCase) {
    f.add("Heat", "movie", "Crime");
    f.add("Crimson Tide", "movie", "Action");
    f.add("Up", "movie", "Family");
    f.add("Sky Crime", "live", "Documentaries");
    f.add("Fargo", "series", "CRIME DRAMA");
    FavoritesScreen* s = open();
    MediaBrowser* b = s->browser();

    // The spaces around the text are ignored. "crim" finds Crimson Tide and Sky Crime by name,
    // Heat by its category "Crime" and Fargo by "CRIME DRAMA"; Up matches in neither, which leaves
    // 4 of 5.
    s->filter()->setText("  crim ");
    EXPECT_EQ(titles(b->movies()), QStringList({"Crimson Tide", "Heat"}));
    EXPECT_EQ(titles(b->series()), QStringList({"Fargo"}));
    EXPECT_EQ(titles(b->live()), QStringList({"Sky Crime"}));
    EXPECT_EQ(b->tabLabels().first(), "All (4)");

    // Nothing left: every count reads 0, which is the empty state.
    s->filter()->setText("zzz");
    EXPECT_EQ(b->tabLabels(), QStringList({"All (0)", "Movies (0)", "Series (0)", "Live TV (0)"}));
    EXPECT_EQ(b->totalCount(), 0);

    // Clearing the text brings back all five rows, so filtering must never discard any from the
    // screen's copy.
    s->filter()->setText("");
    EXPECT_EQ(b->totalCount(), 5);
}

TEST_F(FavoritesScreenTest, RemovingTheLastFavouriteLeavesTheEmptyStateWithoutReloading) {
    const qint64 movie = f.add("Heat", "movie");
    const qint64 channel = f.add("BBC One", "live");
    FavoritesScreen* s = open();
    MediaBrowser* b = s->browser();

    // The index counts within the given kind, not across the whole grid. The removal finishes
    // later, so its effect has to be waited for.
    s->removeCard("live", 0);
    ASSERT_TRUE(MediaScreenFixture::until([b] { return b->count("live") == 0; }));
    EXPECT_EQ(b->sections(), QStringList({"movie"}));

    // A row added behind the screen's back stays unseen: the screen edits its own copy.
    f.add("Added later", "movie");
    s->removeCard("movie", 0);
    ASSERT_TRUE(MediaScreenFixture::until([b] { return b->totalCount() == 0; }));
    EXPECT_EQ(b->sections(), QStringList());

    // Asks the store itself, to show that both removals were saved and not merely hidden on the
    // screen. Just the row added behind its back is left.
    const auto left = storetest::wait(f.db().getAllFavorites());
    ASSERT_EQ(left["movies"].size(), 1);
    EXPECT_EQ(left["movies"][0]["name"], "Added later");
    EXPECT_TRUE(left["live"].isEmpty());
    EXPECT_NE(movie, channel);
}

TEST_F(FavoritesScreenTest, KeysMoveBetweenHeaderTabsAndCards) {
    f.add("Heat", "movie");
    f.add("Up", "movie");
    f.add("BBC One", "live");
    FavoritesScreen* s = open();
    // Reads the focus anew on each call and joins area and index, as in "movie:1".
    const auto at = [s] { return s->focusArea() + ":" + QString::number(s->focusIndex()); };

    press(s, Qt::Key_Up);
    EXPECT_EQ(at(), "field:0");
    press(s, Qt::Key_Left);
    EXPECT_EQ(at(), "back:0") << "the caret is at the start of an empty field";
    press(s, Qt::Key_Right);
    EXPECT_EQ(at(), "field:0");
    // With a character in the field, Left is left unhandled so the caret can move, while Right
    // goes on to the clear button. Selecting that button empties the text and hands the focus back
    // to the field.
    s->filter()->setText("e");
    EXPECT_EQ(press(s, Qt::Key_Left), KeyResult::Unhandled) << "the caret moves in the field";
    press(s, Qt::Key_Right);
    EXPECT_EQ(at(), "clear:0");
    press(s, Qt::Key_Return);
    EXPECT_EQ(at(), "field:0");
    EXPECT_EQ(s->filter()->text(), "");

    EXPECT_EQ(press(s, Qt::Key_Space), KeyResult::Unhandled) << "Space types in the field";
    press(s, Qt::Key_Down);
    EXPECT_EQ(at(), "tab:0");
    press(s, Qt::Key_Down);
    EXPECT_EQ(at(), "movie:0");
    press(s, Qt::Key_Right);
    EXPECT_EQ(at(), "movie:1");
    // Down from the second movie lands on live:0, since the live section has just one card and no
    // second column to keep.
    press(s, Qt::Key_Down);
    EXPECT_EQ(at(), "live:0");

    // Select opens Live TV full screen on the channel, zapping through the favourites.
    press(s, Qt::Key_Return);
    EXPECT_EQ(f.harness.navigations.last(), "push /live-tv");
    auto* live = f.harness.top<LiveTvScreen>();
    ASSERT_NE(live, nullptr);
    EXPECT_TRUE(live->isFullscreen());
    EXPECT_EQ(live->selectedCategory(), "Favorites");
    // The channel that plays must be the one whose card was selected, so its name is compared with
    // that card's title.
    EXPECT_EQ(live->playingName(), s->browser()->live()->get(0).value("title").toString());
    f.harness.router->pop();
    // Pending work from the return runs first; the focus must then still be on the card that
    // opened Live TV.
    RouterHarness::settle();
    EXPECT_EQ(f.harness.router->currentPath(), "/favorites");
    EXPECT_EQ(at(), "live:0");

    press(s, Qt::Key_Up);
    // On a card Space selects and opens the details, whereas in the field it was left for typing.
    press(s, Qt::Key_Space);
    EXPECT_EQ(f.harness.router->currentPath(), "/movie-details");
}

TEST_F(FavoritesScreenTest, BackLeavesTheFieldFirstThenTheScreen) {
    f.add("Heat", "movie");
    FavoritesScreen* s = open();
    press(s, Qt::Key_Up);
    s->filter()->setText("he");
    EXPECT_EQ(press(s, Qt::Key_Backspace), KeyResult::Unhandled) << "the field edits its text";
    EXPECT_EQ(s->focusArea(), "field");
    press(s, Qt::Key_Escape);
    EXPECT_EQ(s->focusArea(), "back");
    EXPECT_EQ(f.harness.router->currentPath(), "/favorites");
    // The same key that edited the text now leaves the screen, because the focus is no longer in
    // the field.
    press(s, Qt::Key_Backspace);
    EXPECT_EQ(f.harness.router->currentPath(), "/");
}

TEST_F(FavoritesScreenTest, TheCompactHeaderHasNoFocusableBackButton) {
    f.add("Heat", "movie");
    FavoritesScreen* s = open(600);
    EXPECT_TRUE(s->browser()->compact());
    press(s, Qt::Key_Up);
    // In the wide header, Left from the empty field reaches the back button. Here there is none,
    // so the key stays unhandled, and Escape leaves the field for the tabs instead.
    EXPECT_EQ(press(s, Qt::Key_Left), KeyResult::Unhandled);
    EXPECT_EQ(s->focusArea(), "field");
    press(s, Qt::Key_Escape);
    EXPECT_EQ(s->focusArea(), "tab");
}

TEST_F(FavoritesScreenTest, TheEmptyStateButtonsBrowseTheAreas) {
    // No rows were added, so the screen opens straight into its empty state.
    FavoritesScreen* s = open();
    EXPECT_EQ(s->browser()->totalCount(), 0);
    s->browse(1);
    EXPECT_EQ(f.harness.router->currentPath(), "/series");
}
