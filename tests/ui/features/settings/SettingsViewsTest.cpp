/*
 * Walks the settings UI in a real window and checks that no QML warning is raised on the way. The
 * test stores one playlist with two channels, loads the app's root QML against the harness router,
 * goes to the settings route, opens and closes a list of dialogs, and ends on the category
 * manager. After each step it waits, grabs the window and saves a PNG. The warnings are checked
 * once at the end, while the QML scene is still alive.
 */
#include "features/settings/ManageCategoriesScreen.h"
#include "features/settings/SettingsScreen.h"

#include "SettingsFixture.h"
#include "core/app/GuideServiceAccess.h"
#include "core/ui/QmlView.h"
#include "support/QmlWarningCatcher.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <gtest/gtest.h>

// The settings screen, each of its dialogs and the category manager draw without a QML warning;
// pictures of each land in e2e-shots for people to look at.
TEST(SettingsViews, CardsEveryDialogAndTheCategoryManagerDrawCleanly) {
    SettingsFixture f;
    CustomEpgService guide;
    guide.useStore(f.db());
    f.harness.container.provide<GuideServiceAccess>(
        [&guide](AppContainer&) { return std::make_unique<GuideServiceAccess>(guide); });
    const qint64 p = storetest::wait(f.db().insertPlaylist(storetest::playlist("P")));
    storetest::wait(f.db().insertChannelsBatch(
        {storetest::stream(p, "A", "News", "live"), storetest::stream(p, "B", "Sports", "live")}));
    {
        // Created before the engine, so warnings raised while the QML loads are caught too.
        QmlWarningCatcher warnings;
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQuickWindow window;
        window.resize(1280, 720);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        f.harness.router->setViewAttached(true);
        QQmlComponent component(&engine, qmlView(QStringLiteral("main/IptvApp.qml")));
        ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
        std::unique_ptr<QQuickItem> root(
            qobject_cast<QQuickItem*>(component.createWithInitialProperties(
                {{QStringLiteral("router"), QVariant::fromValue(f.harness.router.get())}})));
        ASSERT_NE(root, nullptr);
        // This sets only the visual parent. The unique_ptr still owns the item and, being declared
        // after window and engine, deletes it before they go.
        root->setParentItem(window.contentItem());
        root->setSize(window.contentItem()->size());
        const QString shots = QStringLiteral(QT_TESTCASE_BUILDDIR "/../e2e-shots");
        // QImage::save does not create missing folders.
        QDir().mkpath(shots);
        const auto snapshot = [&](const QString& name) {
            QTest::qWait(350);
            window.grabWindow().save(shots + QStringLiteral("/view-settings-%1.png").arg(name));
        };

        f.harness.router->go(QStringLiteral("/settings"));
        auto* screen = f.harness.top<SettingsScreen>();
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(SettingsFixture::until([&] { return screen->isLoaded(); }));
        snapshot(QStringLiteral("cards"));
        for (const char* id :
             {"epg", "device_key", "buffer_profile", "subtitle", "channel_font_size", "parental",
              "clear_history", "speed_test", "player_settings", "trailers", "about"}) {
            // Cards are looked up by id, so this list need not follow their order on screen.
            screen->tapCard(SettingsScreen::indexOfCard(QString::fromLatin1(id)));
            ASSERT_NE(screen->activeDialog(), nullptr) << id;
            snapshot(QString::fromLatin1(id));
            screen->activeDialog()->close();
            QTest::qWait(50);
        }
        f.harness.router->go(QStringLiteral("/manage-categories"));
        QTest::qWait(100);
        auto* manager = f.harness.top<ManageCategoriesScreen>();
        ASSERT_NE(manager, nullptr);
        // The two stored channels give two categories, News and Sports. The count is polled
        // because the list may fill after the screen appears.
        ASSERT_TRUE(SettingsFixture::until([&] { return manager->categories()->count() == 2; }));
        manager->setFocus("card", 1);
        snapshot(QStringLiteral("categories"));
        EXPECT_TRUE(warnings.warnings().isEmpty())
            << warnings.warnings().join(QLatin1Char('\n')).toStdString();
    }
    // Runs once the window, engine and items are gone but the fixture still exists.
    RouterHarness::settle();
}
