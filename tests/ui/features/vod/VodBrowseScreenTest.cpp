/*
 * Tests the browsing screen for films and series by pressing keys and reading back its focus,
 * header, grid and search state. A fixture fills a store, loads a notifier from it and pushes the
 * screen over a home route, so each test starts on a loaded catalogue. Focus is compared as a pair
 * of area name and index. Two kinds of time are in play: debounce and paging timers run on the
 * harness's clock and move only when a test advances it, while store answers arrive in real time
 * and are waited for. The last test draws the real view in a window.
 */
#include "features/vod/VodBrowseScreen.h"

#include "../../../unit/core/database/StoreTestSupport.h"
#include "core/services/ParentalPin.h"
#include "core/ui/GlobalSidebar.h"
#include "core/ui/QmlView.h"
#include "features/vod/MoviesNotifier.h"
#include "features/vod/SeriesNotifier.h"
#include "shared/widgets/CachedImageProvider.h"
#include "support/AwaitTask.h"
#include "support/KeyboardTyping.h"
#include "support/QmlWarningCatcher.h"
#include "support/RouterHarness.h"
#include "support/TempDataDir.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using testsupport::awaitTask;
using Focus = std::pair<QString, int>;

// A catalogue with categories of 14, 12, 60 and 0 playable rows (the last is a category of
// another area only), three "4K" titles, six titles that state a rating and one "Action"
// category, and the browsing screen of `area` over it.
struct Fixture {
    // The order matters: the playlist is made active and filled first, then the notifier loads
    // from it, and the screen is pushed only when loading has ended. A screen opened earlier could
    // be tested against a catalogue that is still empty.
    explicit Fixture(const VodArea& area = VodArea::movies()) {
        const qint64 playlist = awaitTask(db.store().insertPlaylist(storetest::playlist("Demo")));
        awaitTask(db.store().setActivePlaylistId(playlist));
        RecordList rows;
        // Rows are named by prefix and number from 0, so add("Twelve", 12, "Twelve", ...) gives
        // "Twelve 0" to "Twelve 11".
        const auto add = [&](const QString& group, int count, const QString& prefix,
                             const QString& type) {
            for (int i = 0; i < count; ++i) {
                rows << storetest::stream(playlist, QStringLiteral("%1 %2").arg(prefix).arg(i),
                                          group, type);
            }
        };
        add("Fourteen", 14, "Fourteen", area.streamType);
        add("Twelve", 12, "Twelve", area.streamType);
        add("Sixty", 60, "Sixty", area.streamType);
        add("Action Heroes", 2, "Hero", area.streamType);
        add("UHD", 3, "Big 4K", area.streamType);
        // Each name also gets the number 0 behind it, as in "Rated 1080p (9.1) 0". Only the first
        // states a quality as well as a rating, and it has the highest rating, so it is the one
        // the home test finds in the header.
        for (const char* rated : {"Rated 1080p (9.1)", "Rated (8.4)", "Rated (7.7)",
                                  "Rated (6.9)", "Rated (6.2)", "Rated (5.5)"}) {
            add("Rated", 1, rated, area.streamType);
        }
        // A live row puts the group in the store without giving the area anything to play in it.
        add("Empty", 1, "Live only", "live");
        awaitTask(db.store().insertChannelsBatch(rows));

        // Only the notifier of the tested area is created and the other pointer stays null, so a
        // test that uses f.movies needs the movies area.
        if (area.streamType == QStringLiteral("series")) {
            series = std::make_unique<SeriesNotifier>(db.store());
            access = VodCatalogueAccess::over(*series);
        } else {
            movies = std::make_unique<MoviesNotifier>(db.store());
            access = VodCatalogueAccess::over(*movies);
        }
        // Googletest's ASSERT macros return from the function and cannot be used in a constructor,
        // hence EXPECT.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !access.snapshot().isLoading; }, 5000));

        // The area's own path comes ahead of the plain routes for /movies and /series, one of
        // which repeats it. The tests count on the earlier entry being opened. The area is
        // captured by value because the route factory is called after the constructor's reference
        // parameter may be gone.
        harness.setRoutes(
            QList<RouteDefinition>{
                {area.path, PageKind::Default, 250, QUrl(),
                 [this, area](const ScreenContext& c) -> Screen* {
                     return new VodBrowseScreen(c, area, access, db.store());
                 }},
                {area.detailsPath, PageKind::Fade, 200, QUrl(),
                 [](const ScreenContext& c) -> Screen* { return new Screen(c); }},
                {QStringLiteral("/"), PageKind::Default, 250, QUrl(),
                 [](const ScreenContext& c) -> Screen* { return new Screen(c); }},
                {QStringLiteral("/movies"), PageKind::Default, 250, QUrl(),
                 [](const ScreenContext& c) -> Screen* { return new Screen(c); }},
                {QStringLiteral("/series"), PageKind::Default, 250, QUrl(),
                 [](const ScreenContext& c) -> Screen* { return new Screen(c); }},
                {QStringLiteral("/settings"), PageKind::Default, 250, QUrl(),
                 [](const ScreenContext& c) -> Screen* { return new Screen(c); }}});
        // Home goes underneath first, so that leaving the browsing screen is a pop.
        harness.router->go(QStringLiteral("/"));
        harness.router->push(area.path);
        screen = harness.top<VodBrowseScreen>();
    }

    // Finds the row by name, so tests don't depend on the order in which the categories are
    // listed. A failed ASSERT leaves only this helper, not the test that called it.
    void openCategory(const QString& name) {
        const int row = static_cast<int>(screen->categories().indexOf(name));
        ASSERT_GE(row, 0) << name.toStdString();
        screen->selectCategoryRow(row);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !access.snapshot().isLoading; }, 5000));
        RouterHarness::settle();
    }
    KeyResult key(int k) { return press(screen, k); }
    [[nodiscard]] Focus focus() const { return {screen->focusArea(), screen->focusIndex()}; }
    void type(const QString& text) { screen->searchField()->setText(text); }
    // The clock is advanced by exactly the debounce time to start the query, and the store's
    // answer is then awaited in real time. It waits for the searching state, not for a given
    // number of results.
    void searchFor(const QString& text) {
        type(text);
        harness.clock.advance(VodBrowseScreen::kSearchDebounceMs);
        ASSERT_TRUE(QTest::qWaitFor([&] { return screen->isSearching(); }, 5000));
    }

    // Declared first and so destroyed last, after the notifiers that were built on its store.
    storetest::StoreFixture db;
    RouterHarness harness{QList<RouteDefinition>{}};
    std::unique_ptr<MoviesNotifier> movies;
    std::unique_ptr<SeriesNotifier> series;
    VodCatalogueAccess access;
    // Looked up from the harness and not owned here.
    VodBrowseScreen* screen = nullptr;
};

TEST(VodBrowseScreen, OpensOnTheFirstHomeTileWithTheFourPseudoCategoriesFirst) {
    Fixture f;
    EXPECT_EQ(f.screen->categories().mid(0, 4),
              (QStringList{"Home", "Favorites", "Recently Added", "Continue watching"}));
    EXPECT_EQ(f.screen->contentMode(), "home");
    EXPECT_EQ(f.focus(), Focus("home", 0));
    // Focusing a tile selects its record, which heads the screen with its rating and quality.
    EXPECT_FALSE(f.screen->headerRating().isEmpty());
    EXPECT_FALSE(f.screen->headerQuality().isEmpty());
    EXPECT_EQ(f.screen->headerTitle(),
              f.access.snapshot().selected.value_or(Record()).value("name").toString());
    EXPECT_EQ(f.screen->headerRating(), "9.1");
    EXPECT_EQ(f.screen->headerQuality(), "FHD");

    // A title that states neither heads the screen, and draws its tile, without them.
    f.openCategory("Fourteen");
    // Starting on tile 1 and pressing Left arrives on tile 0 by a key, and its record then heads
    // the screen.
    f.screen->setFocus("grid", 1);
    f.key(Qt::Key_Left);
    EXPECT_EQ(f.screen->headerTitle(), "Fourteen 0");
    EXPECT_EQ(f.screen->headerRating(), "");
    EXPECT_EQ(f.screen->headerQuality(), "");
    const QVariantMap tile = f.screen->grid()->get(0);
    EXPECT_EQ(tile.value("tileRating"), "");
    EXPECT_EQ(tile.value("tileQuality"), "");
}

// One key press in a category: the tile it starts from, the key, and the focus expected
// afterwards.
struct GridCase {
    const char* category;
    int from;
    int key;
    Focus expected;
};

TEST(VodBrowseScreen, GridKeysFollowTheSixColumnTable) {
    Fixture f;
    // With six columns, a tile's row is index / 6 and its column index % 6, so fourteen tiles make
    // rows 0-5, 6-11 and 12-13. Down from 7 gives 13, while Down from 8 would give 14, which
    // doesn't exist, and lands on the last tile, 13. On the last row Down stays put, as does Right
    // at a row's end. Left from column 0 goes to the categories and Up from the first row to the
    // search. Twelve tiles fill two rows exactly, so Down from 6 has nowhere to go.
    const GridCase cases[] = {
        {"Fourteen", 7, Qt::Key_Down, {"grid", 13}},
        {"Fourteen", 8, Qt::Key_Down, {"grid", 13}},
        {"Fourteen", 12, Qt::Key_Down, {"grid", 12}},
        {"Fourteen", 13, Qt::Key_Down, {"grid", 13}},
        {"Fourteen", 5, Qt::Key_Right, {"grid", 5}},
        {"Fourteen", 13, Qt::Key_Right, {"grid", 13}},
        {"Fourteen", 4, Qt::Key_Right, {"grid", 5}},
        {"Fourteen", 6, Qt::Key_Left, {"categories", 4 + 0}},
        {"Fourteen", 7, Qt::Key_Left, {"grid", 6}},
        {"Fourteen", 3, Qt::Key_Up, {"search", 0}},
        {"Fourteen", 9, Qt::Key_Up, {"grid", 3}},
        {"Twelve", 6, Qt::Key_Down, {"grid", 6}},
        {"Twelve", 0, Qt::Key_Down, {"grid", 6}},
    };
    QString open;
    for (const GridCase& c : cases) {
        // Cases of one category stand together, so it is opened once and not for each key.
        if (open != c.category) {
            f.openCategory(c.category);
            open = c.category;
        }
        Focus expected = c.expected;
        // The index in the table is only a placeholder for this area: the focus has to land on the
        // row of the open category, which is looked up here.
        if (expected.first == "categories") {
            expected.second = static_cast<int>(f.screen->categories().indexOf(open));
        }
        f.screen->setFocus("grid", c.from);
        EXPECT_EQ(f.key(c.key), KeyResult::Handled);
        EXPECT_EQ(f.focus(), expected) << c.category << " from " << c.from << " key " << c.key;
    }
    // A tile's select opens the details with the record itself.
    f.screen->setFocus("grid", 2);
    f.key(Qt::Key_Return);
    EXPECT_EQ(f.harness.navigations.last(), "push /movie-details");
}

TEST(VodBrowseScreen, HomeRowsKeepTheColumnWhereTheNextRowReachesIt) {
    Fixture f;
    const QVariantList rows = f.screen->homeRows();
    ASSERT_GE(rows.size(), 2);
    EXPECT_EQ(rows.at(0).toMap().value("title"), "Top Rated");
    EXPECT_EQ(rows.at(1).toMap().value("title"), "4K Ultra HD");
    ASSERT_EQ(rows.at(1).toMap().value("tiles").toList().size(), 3);

    // Home focus is one number, row * kColumns + column, even where a row has fewer tiles than
    // columns.
    const int cols = VodBrowseScreen::kColumns;
    f.screen->setFocus("home", 4); // the fifth tile of "Top Rated"
    f.key(Qt::Key_Down);
    // The second row has three tiles, so column 4 is cut to its last column, 2.
    EXPECT_EQ(f.focus(), Focus("home", 1 * cols + 2));
    f.key(Qt::Key_Right); // last tile of its row
    EXPECT_EQ(f.focus(), Focus("home", 1 * cols + 2));
    // Going back up keeps column 2: the column 4 the walk began with is not remembered.
    f.key(Qt::Key_Up);
    EXPECT_EQ(f.focus(), Focus("home", 2));
    f.key(Qt::Key_Up);
    EXPECT_EQ(f.focus(), Focus("search", 0));
    f.screen->setFocus("home", 1 * cols);
    f.key(Qt::Key_Left);
    EXPECT_EQ(f.focus(), Focus("categories", 0));
    // Down on the last row must not run past the rows that exist.
    const int last = static_cast<int>(rows.size()) - 1;
    f.screen->setFocus("home", last * cols);
    f.key(Qt::Key_Down);
    EXPECT_EQ(f.focus(), Focus("home", last * cols));
}

TEST(VodBrowseScreen, TilesNearTheEndAskForTheNextPageOnceAndAnEmptyPageEndsPaging) {
    Fixture f;
    f.openCategory("Sixty");
    EXPECT_EQ(f.screen->grid()->count(), 60);
    // All sixty rows are loaded, yet more are still expected: the end only shows when a further
    // page comes back empty.
    EXPECT_TRUE(f.access.snapshot().hasMore);

    f.screen->tileBuilt(41); // 60 - 18 = 42 is the first tile that pages
    EXPECT_EQ(f.harness.clock.pendingCount(), 0);
    f.screen->tileBuilt(42);
    // A second tile past the threshold must not queue a second request while the first is pending.
    f.screen->tileBuilt(43);
    EXPECT_EQ(f.harness.clock.pendingCount(), 1);
    // The request is queued with no delay, so advancing by 0 is enough to run it; the store then
    // answers in real time.
    f.harness.clock.advance(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.access.snapshot().hasMore; }, 5000));
    EXPECT_EQ(f.screen->grid()->count(), 60);

    // Even the very last tile asks for nothing once hasMore is false.
    f.screen->tileBuilt(59);
    EXPECT_EQ(f.harness.clock.pendingCount(), 0);
}

TEST(VodBrowseScreen, EmptyCategoryAndNoResultsUseTheAreaTexts) {
    for (const VodArea& area : {VodArea::movies(), VodArea::series()}) {
        Fixture f(area);
        f.openCategory("Favorites");
        EXPECT_EQ(f.screen->emptyText(), area.emptyCategoryText);
        // There are no tiles to go to, so Right from the category falls through to the search
        // field.
        f.key(Qt::Key_Right);
        EXPECT_EQ(f.focus(), Focus("search", 0));
        // The blanks around the text are there to show that the title quotes it trimmed.
        f.searchFor(" zzz ");
        EXPECT_EQ(f.screen->noResultsTitle(), area.noResultsPrefix + "\"zzz\"");
        EXPECT_EQ(f.screen->headerTitle(), "Search Results");
        EXPECT_EQ(f.screen->resultBadge(), "0 FOUND");
    }
}

TEST(VodBrowseScreen, BackEmptiesTheSearchFirstAndLeavesOnlyOnce) {
    Fixture f;
    f.screen->setFocus("search", 0);
    f.searchFor("Twelve");
    EXPECT_EQ(f.screen->searchResults().size(), 12);
    f.key(Qt::Key_Down);
    EXPECT_EQ(f.focus(), Focus("grid", 0));
    // The first Back undoes the search as a whole: text, results and content mode, with the focus
    // returned to the field.
    EXPECT_EQ(f.key(Qt::Key_Escape), KeyResult::Handled);
    EXPECT_FALSE(f.screen->isSearching());
    EXPECT_TRUE(f.screen->searchText().isEmpty());
    EXPECT_EQ(f.focus(), Focus("search", 0));
    EXPECT_EQ(f.screen->contentMode(), "home");

    f.key(Qt::Key_Escape); // leaves the field
    EXPECT_EQ(f.focus(), Focus("none", 0));
    // Three more requests to go back follow, by call and by key, and the single pop counted below
    // shows that only one takes effect.
    f.screen->handleBack();
    f.screen->handleBack();
    f.key(Qt::Key_Escape);
    EXPECT_EQ(f.harness.navigations.count("pop /movies"), 1);
}

TEST(VodBrowseScreen, OkOnTheSearchOpensTheKeyboardWhichSearchesAsItTypes) {
    Fixture f(VodArea::series());
    f.screen->setFocus("search", 0);
    f.key(Qt::Key_Return);
    ASSERT_NE(f.screen->keyboard(), nullptr);
    typeOnScreenKeyboard(f.screen, "Hero");
    EXPECT_EQ(f.screen->searchText(), "Hero");
    f.harness.clock.advance(VodBrowseScreen::kSearchDebounceMs);
    // "Hero" finds the two rows of "Action Heroes", "Hero 0" and "Hero 1".
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.screen->searchResults().size() == 2; }, 5000));
    // The empty text types nothing; this call only finishes the keyboard.
    typeOnScreenKeyboard(f.screen, "", true);
    EXPECT_EQ(f.screen->keyboard(), nullptr);
    EXPECT_EQ(f.focus(), Focus("grid", 0)) << "Done shows the results, as Enter does";
}

TEST(VodBrowseScreen, ClearedOrOvertakenSearchesLeaveNoResults) {
    Fixture f;
    f.screen->setFocus("search", 0);
    // Typing then deleting everything inside the debounce never searches.
    f.type("Tw");
    f.type("");
    // Clearing the field cancels the debounce timer itself, so nothing is left to fire later.
    EXPECT_EQ(f.harness.clock.pendingCount(), 0);
    EXPECT_FALSE(f.screen->isSearching());

    // A search that is answered after the field was cleared is dropped.
    f.type("Twelve");
    // The query starts here and the field is cleared before the event loop runs again. The real
    // wait gives the late answer time to arrive, so an empty grid shows that it was dropped.
    f.harness.clock.advance(VodBrowseScreen::kSearchDebounceMs);
    f.type("");
    QTest::qWait(200);
    EXPECT_FALSE(f.screen->isSearching());
    EXPECT_EQ(f.screen->grid()->count(), 0);
}

// The text, caret and selection before Backspace, then the text and caret after it. A value of -1
// means no caret or no selection.
struct DeleteCase {
    const char* text;
    int cursor;
    int selectionStart;
    int selectionEnd;
    const char* expected;
    int expectedCursor;
};

TEST(VodBrowseScreen, DeletingACharacterFollowsTheCaret) {
    Fixture f;
    f.screen->setFocus("search", 0);
    // With "abc" and the caret at 2, the character at index 1 goes, leaving "ac" and the caret at
    // 1. In "abcd" the selection from 1 to 3 excludes its end, so "bc" goes and the caret stays at
    // its start, 1.
    const DeleteCase cases[] = {
        {"abc", 0, -1, -1, "ab", 2},  // at the start: the last character goes
        {"abc", -1, -1, -1, "ab", 2}, // no caret: the same
        {"abc", 2, -1, -1, "ac", 1},  // before the caret
        {"abc", 3, -1, -1, "ab", 2},  {"abcd", 3, 1, 3, "ad", 1}, // a selection goes as a whole
        {"", 0, -1, -1, "", 0},
    };
    for (const DeleteCase& c : cases) {
        f.screen->searchField()->setText(QString::fromLatin1(c.text));
        f.screen->searchField()->setSelection(c.cursor, c.selectionStart, c.selectionEnd);
        f.key(Qt::Key_Backspace);
        EXPECT_EQ(f.screen->searchText(), c.expected) << c.text << " at " << c.cursor;
        EXPECT_EQ(f.screen->searchField()->cursorPosition(), c.expectedCursor)
            << c.text << " at " << c.cursor;
        // Backspace belongs to the field while it has the focus: even with nothing to delete it
        // doesn't act as Back.
        EXPECT_EQ(f.focus(), Focus("search", 0));
    }
}

TEST(VodBrowseScreen, SidebarOfTheSeriesScreen) {
    Fixture f(VodArea::series());
    f.openCategory("Twelve");
    f.screen->setFocus("grid", 0);
    // The first Left goes from the grid's first column to the categories, the second on to the
    // sidebar, at the entry of the screen that is showing.
    f.key(Qt::Key_Left);
    f.key(Qt::Key_Left);
    EXPECT_EQ(f.focus(), Focus("sidebar", GlobalSidebar::Series));
    // Left has nowhere further to go, and choosing the entry of the current screen neither moves
    // the focus nor navigates.
    f.key(Qt::Key_Left);
    f.key(Qt::Key_Return);
    EXPECT_EQ(f.focus(), Focus("sidebar", GlobalSidebar::Series));
    EXPECT_EQ(f.harness.router->currentPath(), "/series");
    f.key(Qt::Key_Up);
    EXPECT_EQ(f.focus(), Focus("sidebar", GlobalSidebar::Movies));
    f.key(Qt::Key_Down);
    f.key(Qt::Key_Down);
    EXPECT_EQ(f.focus(), Focus("sidebar", GlobalSidebar::Settings));
    f.key(Qt::Key_Down);
    EXPECT_EQ(f.focus(), Focus("sidebar", GlobalSidebar::Settings));
    // Right returns to the category that is open, not to the first row.
    f.key(Qt::Key_Right);
    EXPECT_EQ(f.focus().first, "categories");
    EXPECT_EQ(f.screen->categories().at(f.focus().second), "Twelve");
    f.screen->setFocus("grid", 3);
    f.key(Qt::Key_Return);
    EXPECT_EQ(f.harness.navigations.last(), "push /series-details");
}

// The parental lock with blocking off: an adult category of movies opens only with the PIN, as
// in Live TV; number keys type it.
TEST(VodBrowseScreen, AnAdultCategoryOpensOnlyWithTheParentalPin) {
    Fixture f;
    DatabaseHelper& db = f.db.store();
    const qint64 playlist = record::intOf(awaitTask(db.getActivePlaylist()).value(), "id");
    awaitTask(db.insertChannelsBatch({storetest::stream(playlist, "Late", "Adult Movies", "movie")}));
    awaitTask(db.setSetting("parental_control", "On"));
    // The row and the setting are written after the fixture has loaded, so the notifier has to
    // read the store again before the new category is listed.
    awaitTask(f.movies->refresh());
    RouterHarness::settle();
    const int row = static_cast<int>(f.screen->categories().indexOf("Adult Movies"));
    ASSERT_GE(row, 0);
    // Selected directly and not through openCategory, because here a dialog should come up and the
    // selection stay as it was.
    f.screen->selectCategoryRow(row);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.screen->activeDialog() != nullptr; }, 5000));
    EXPECT_NE(f.screen->selectedCategory(), "Adult Movies");

    // Qt's digit keys are consecutive, so '7' becomes Qt::Key_0 + 7. No confirming key follows:
    // the last digit submits the PIN, and the wait leaves time for the check.
    const auto enter = [&f](const QString& pin) {
        for (const QChar c : pin) {
            f.key(Qt::Key_0 + c.digitValue());
        }
        QTest::qWait(300);
    };
    // Picks a PIN that is sure to differ from the default, whatever that is set to.
    enter(ParentalPin::defaultPin() == "1111" ? "2222" : "1111");
    EXPECT_NE(f.screen->activeDialog(), nullptr) << "a wrong PIN keeps the category closed";
    EXPECT_NE(f.screen->selectedCategory(), "Adult Movies");
    // Typed straight after the wrong one, so this also needs the rejected digits to be gone from
    // the dialog.
    enter(ParentalPin::defaultPin());
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return f.screen->selectedCategory() == "Adult Movies"; }, 5000));

    // Other categories never ask, and an unlocked one stays open for this visit.
    f.openCategory("Twelve");
    EXPECT_EQ(f.screen->activeDialog(), nullptr);
    f.screen->selectCategoryRow(row);
    EXPECT_EQ(f.screen->activeDialog(), nullptr);
}

TEST(VodBrowseScreen, ViewDrawsHomeGridAndSearchWithoutWarnings) {
    Fixture f;
    TempDataDir dataDir;
    QmlWarningCatcher warnings;
    warnings.expect(QStringLiteral(": no image fetcher"));
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    // The engine takes ownership of the provider, so it is not deleted here. It gets no fetcher,
    // which is why the warning above is expected.
    engine.addImageProvider(QStringLiteral("cached"),
                            new CachedImageProvider(dataDir.filePath("images"), {}));
    QQuickWindow window;
    window.resize(1280, 720);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QQmlComponent component(
        &engine, qmlView(QStringLiteral("features/vod/VodBrowseScreenView.qml")));
    ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
    // The view is declared after the engine, window and component and so is destroyed before them.
    // setParentItem below only places it in the scene; ownership stays with this pointer.
    std::unique_ptr<QQuickItem> view(
        qobject_cast<QQuickItem*>(component.createWithInitialProperties(
            {{QStringLiteral("screen"), QVariant::fromValue(f.screen)}})));
    ASSERT_NE(view, nullptr);
    view->setParentItem(window.contentItem());
    view->setSize(window.contentItem()->size());
    const auto snapshot = [&](const QString& name) {
        // Gives the event loop time to settle and draw the new state before the window is grabbed.
        QTest::qWait(300);
        const QString dir = QStringLiteral(QT_TESTCASE_BUILDDIR "/../e2e-shots");
        QDir().mkpath(dir);
        window.grabWindow().save(dir + QStringLiteral("/view-vod-%1.png").arg(name));
    };
    snapshot("home");
    f.openCategory("Sixty");
    f.screen->setFocus("grid", 7);
    snapshot("grid");
    f.screen->setFocus("search", 0);
    f.searchFor("Twelve");
    snapshot("search");
    f.searchFor("nothing like it");
    snapshot("no-results");
    EXPECT_TRUE(warnings.warnings().isEmpty())
        << warnings.warnings().join(QLatin1Char('\n')).toStdString();
}

} // namespace
