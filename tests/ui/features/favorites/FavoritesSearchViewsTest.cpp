/*
 * Loads the real QML views of the favourites and search screens on a stage and takes them through
 * their states by keys, direct activation and resizing. Snapshots are taken along the way, and
 * waits for loaded data come before the pictures that need it. QML warnings are checked once at
 * the end of each test, so one from any earlier state still fails it.
 */
#include "features/favorites/FavoritesScreen.h"
#include "features/search/MasterSearchScreen.h"
#include "support/ViewStage.h"
#include "ui/features/favorites/MediaScreenFixture.h"

#include <gtest/gtest.h>

// The favourites and search views bind to their screens without a QML warning in the states a
// user meets them in, at several window widths; a picture of each is kept for review.
namespace {

using Stage = ViewStage<MediaScreenFixture>;

} // namespace

TEST(FavoritesSearchViews, FavoritesInEveryState) {
    Stage stage;
    for (int i = 0; i < 7; ++i) {
        stage.f.add(QStringLiteral("Movie number %1").arg(i), "movie", "Drama");
    }
    stage.f.add("The Series", "series", "");
    stage.f.add("A channel whose name is far too long for its card", "live", "News");
    stage.f.add("BBC One", "live", "");
    stage.f.harness.router->go(QStringLiteral("/favorites"));
    auto* screen = stage.f.harness.top<FavoritesScreen>();
    ASSERT_NE(screen, nullptr);
    // The view is attached before the wait for the rows, so its bindings also have to cope with
    // the data arriving.
    stage.load(QStringLiteral("features/favorites/FavoritesScreenView.qml"), screen);
    ASSERT_TRUE(MediaScreenFixture::until([screen] { return !screen->loading(); }));
    // The width comes from the stage's window through the view; no test code sets it on the
    // screen.
    EXPECT_DOUBLE_EQ(screen->browser()->windowWidth(), 1280);
    press(screen, Qt::Key_Down);
    press(screen, Qt::Key_Down);
    stage.snapshot(QStringLiteral("favorites-all"));
    screen->activate(QStringLiteral("tab"), 1);
    stage.snapshot(QStringLiteral("favorites-movies"));
    // Tab 3 is Live TV. At 600 pixels its cards must fall into two columns, and one of them
    // carries the overlong name.
    screen->activate(QStringLiteral("tab"), 3);
    stage.resize(600, 900);
    EXPECT_EQ(screen->browser()->liveColumns(), 2);
    stage.snapshot(QStringLiteral("favorites-live-600"));
    screen->activate(QStringLiteral("tab"), 2);
    // No series matches this text, so the picture shows the empty grid. Clearing it below brings
    // the one series back for the wide picture.
    screen->filter()->setText(QStringLiteral("nothing like this"));
    stage.snapshot(QStringLiteral("favorites-empty-600"));
    stage.resize(2200, 1200);
    screen->filter()->setText(QString());
    stage.snapshot(QStringLiteral("favorites-series-2200"));
    EXPECT_TRUE(stage.qmlWarnings().isEmpty()) << stage.qmlWarnings().join('\n').toStdString();
}

TEST(FavoritesSearchViews, SearchDiscoveryResultsAndNothingFound) {
    Stage stage;
    stage.f.add("Heat", "movie", "Crime", false);
    stage.f.add("Sky Sports News", "live", "Sports", false);
    stage.f.add("Sports Night", "series", "Comedy", false);
    stage.f.harness.router->go(QStringLiteral("/search"));
    auto* screen = stage.f.harness.top<MasterSearchScreen>();
    ASSERT_NE(screen, nullptr);
    stage.load(QStringLiteral("features/search/MasterSearchScreenView.qml"), screen);
    press(screen, Qt::Key_Down);
    stage.snapshot(QStringLiteral("search-discovery"));
    // Activating a tag starts a search, so results appear without any typing.
    screen->activate(QStringLiteral("tag"), 3);
    ASSERT_TRUE(
        MediaScreenFixture::until([screen] { return screen->browser()->totalCount() > 0; }));
    stage.snapshot(QStringLiteral("search-results"));
    // 300 letters match none of the rows and also strain the layout with a very long query. The
    // search runs only once the clock has passed the debounce time; without that step the old
    // results would stay and the wait would time out.
    screen->field()->setText(QString(300, QLatin1Char('z')));
    stage.f.harness.clock.advance(MasterSearchScreen::kDebounceMs);
    ASSERT_TRUE(
        MediaScreenFixture::until([screen] { return screen->browser()->totalCount() == 0; }));
    stage.resize(900, 700);
    stage.snapshot(QStringLiteral("search-nothing-900"));
    EXPECT_TRUE(stage.qmlWarnings().isEmpty()) << stage.qmlWarnings().join('\n').toStdString();
}
