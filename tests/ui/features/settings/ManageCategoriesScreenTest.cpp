#include "features/settings/presentation/ManageCategoriesScreen.h"

#include "SettingsFixture.h"
#include "core/ui/QmlView.h"
#include "features/live_tv/presentation/LiveTvNotifier.h"
#include "support/AwaitTask.h"

#include <gtest/gtest.h>

namespace {

// A playlist whose live categories are "Sport 1", "News", "SPORTS HD", "Kids", "Music",
// "Motorsport", "Weather" and whose movie categories are "Action", "Sport Films".
class ManageCategoriesTest : public ::testing::Test {
protected:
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
    static void settle(ManageCategoriesScreen* screen) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !screen->isBusy(); }, 10000));
        EXPECT_FALSE(screen->loading());
    }
    static QStringList shown(ManageCategoriesScreen* screen) {
        QStringList names;
        for (const Record& r : screen->categories()->rows()) {
            names << r.value("name").toString() + (r.value("is_hidden").toBool() ? "*" : "");
        }
        return names;
    }

    static QStringList sorted(QStringList names) {
        names.sort();
        return names;
    }

    SettingsFixture f;
};

} // namespace

TEST_F(ManageCategoriesTest, HideAllActsOnTheSearchMatchesOnly) {
    ManageCategoriesScreen* screen = open();
    EXPECT_EQ(screen->focusArea(), "");
    EXPECT_EQ(screen->badgeText(), "0 Hidden / 7 Total");
    screen->setSearchText("sport");
    EXPECT_EQ(sorted(shown(screen)), QStringList({"Motorsport", "SPORTS HD", "Sport 1"}));
    screen->setFocus("hideAll", 0);
    press(screen, Qt::Key_Return);
    EXPECT_EQ(sorted(shown(screen)), QStringList({"Motorsport*", "SPORTS HD*", "Sport 1*"}));
    settle(screen);
    EXPECT_EQ(storetest::wait(f.db().getHiddenCategories("live")),
              QSet<QString>({"Motorsport", "SPORTS HD", "Sport 1"}));
    // The badge counts the whole tab, not only what the search shows.
    screen->clearSearch();
    EXPECT_EQ(screen->badgeText(), "3 Hidden / 7 Total");
    EXPECT_EQ(storetest::wait(f.db().getCategories("live")),
              QStringList({"News", "Kids", "Music", "Weather"}));
}

TEST_F(ManageCategoriesTest, SwitchingTabsKeepsTheSearch) {
    ManageCategoriesScreen* screen = open();
    screen->setSearchText("sport");
    screen->setFocus("tab", 0);
    press(screen, Qt::Key_Right);
    press(screen, Qt::Key_Return);
    settle(screen);
    EXPECT_EQ(screen->selectedTab(), 1);
    EXPECT_EQ(screen->searchText(), "sport");
    EXPECT_EQ(shown(screen), QStringList({"Sport Films"}));
    EXPECT_EQ(screen->countSuffix(), " movies");
    screen->setSearchText("zzz");
    EXPECT_EQ(screen->emptyText(), "No categories match \"zzz\"");
}

TEST_F(ManageCategoriesTest, GridEdges) {
    ManageCategoriesScreen* screen = open();
    ASSERT_EQ(screen->categories()->count(), 7);
    screen->setFocus("search", 0);
    press(screen, Qt::Key_Down);
    EXPECT_EQ(screen->focusArea(), "card");
    EXPECT_EQ(screen->focusIndex(), 0);
    // Right along the first row stops at the third column.
    press(screen, Qt::Key_Right);
    press(screen, Qt::Key_Right);
    EXPECT_EQ(press(screen, Qt::Key_Right), KeyResult::Unhandled);
    EXPECT_EQ(screen->focusIndex(), 2);
    // Row two, column three, then down to a card that does not exist (7 cards: 0..6).
    press(screen, Qt::Key_Down);
    EXPECT_EQ(screen->focusIndex(), 5);
    EXPECT_EQ(press(screen, Qt::Key_Down), KeyResult::Unhandled);
    EXPECT_EQ(screen->focusIndex(), 5);
    press(screen, Qt::Key_Left);
    press(screen, Qt::Key_Left);
    EXPECT_EQ(press(screen, Qt::Key_Left), KeyResult::Unhandled);
    press(screen, Qt::Key_Down);
    EXPECT_EQ(screen->focusIndex(), 6);
    EXPECT_EQ(press(screen, Qt::Key_Right), KeyResult::Unhandled);
    // Up from the first row goes to the search field.
    screen->setFocus("card", 1);
    press(screen, Qt::Key_Up);
    EXPECT_EQ(screen->focusArea(), "search");
}

TEST_F(ManageCategoriesTest, AHiddenCategoryLeavesLiveTv) {
    (void)f.harness.container.get<LiveTvNotifier>();
    ManageCategoriesScreen* screen = open();
    screen->setFocus("card", 1);
    const QString name = screen->categories()->get(1).value("name").toString();
    press(screen, Qt::Key_Return);
    settle(screen);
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
