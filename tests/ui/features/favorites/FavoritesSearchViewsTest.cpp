#include "core/ui/QmlView.h"
#include "features/favorites/FavoritesScreen.h"
#include "features/search/MasterSearchScreen.h"
#include "shared/widgets/CachedImageProvider.h"
#include "support/QmlWarningCatcher.h"
#include "ui/features/favorites/MediaScreenFixture.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <gtest/gtest.h>

#include <memory>

// The favourites and search views bind to their screens without a QML warning in the states a
// user meets them in, at several window widths; a picture of each is kept for review.
namespace {

struct Stage {
    Stage() {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine.addImageProvider(QStringLiteral("cached"),
                                new CachedImageProvider(f.dataDir.filePath("images"), {}));
        window.resize(1280, 720);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    ~Stage() { item.reset(); }

    void load(const QString& path, Screen* screen) {
        QQmlComponent component(&engine, qmlView(path));
        ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
        item.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(
            {{QStringLiteral("screen"), QVariant::fromValue(screen)}})));
        ASSERT_NE(item, nullptr);
        item->setParentItem(window.contentItem());
        item->setSize(window.contentItem()->size());
    }

    void resize(int width, int height) {
        window.resize(width, height);
        item->setSize(QSizeF(width, height));
    }

    void snapshot(const QString& name) {
        QTest::qWait(250);
        const QString dir = QStringLiteral(QT_TESTCASE_BUILDDIR "/../e2e-shots");
        QDir().mkpath(dir);
        window.grabWindow().save(dir + QStringLiteral("/view-%1.png").arg(name));
    }

    [[nodiscard]] QStringList qmlWarnings() const {
        QStringList out;
        for (const QString& w : warnings.warnings()) {
            if (w.contains(QStringLiteral("qml"), Qt::CaseInsensitive)) {
                out << w;
            }
        }
        return out;
    }

    MediaScreenFixture f;
    QmlWarningCatcher warnings;
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> item;
};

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
    stage.load(QStringLiteral("features/favorites/FavoritesScreenView.qml"), screen);
    ASSERT_TRUE(MediaScreenFixture::until([screen] { return !screen->loading(); }));
    EXPECT_DOUBLE_EQ(screen->browser()->windowWidth(), 1280);
    press(screen, Qt::Key_Down);
    press(screen, Qt::Key_Down);
    stage.snapshot(QStringLiteral("favorites-all"));
    screen->activate(QStringLiteral("tab"), 1);
    stage.snapshot(QStringLiteral("favorites-movies"));
    screen->activate(QStringLiteral("tab"), 3);
    stage.resize(600, 900);
    EXPECT_EQ(screen->browser()->liveColumns(), 2);
    stage.snapshot(QStringLiteral("favorites-live-600"));
    screen->activate(QStringLiteral("tab"), 2);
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
    screen->activate(QStringLiteral("tag"), 3);
    ASSERT_TRUE(
        MediaScreenFixture::until([screen] { return screen->browser()->totalCount() > 0; }));
    stage.snapshot(QStringLiteral("search-results"));
    screen->field()->setText(QString(300, QLatin1Char('z')));
    stage.f.harness.clock.advance(MasterSearchScreen::kDebounceMs);
    ASSERT_TRUE(
        MediaScreenFixture::until([screen] { return screen->browser()->totalCount() == 0; }));
    stage.resize(900, 700);
    stage.snapshot(QStringLiteral("search-nothing-900"));
    EXPECT_TRUE(stage.qmlWarnings().isEmpty()) << stage.qmlWarnings().join('\n').toStdString();
}
