/*
 * Draws a dialog with many kinds of row over its page in the app's root view, at several window
 * sizes, and checks that QML gave no warning. The test builds the engine, window and root itself,
 * opens the dialog from everyKind() through DialogPage, and sends keys straight to the page
 * instead of the window. Pictures are saved along the way, and everything visual is taken down
 * before the harness settles.
 */
#include "core/router/PlaceholderScreen.h"
#include "core/ui/QmlView.h"
#include "support/QmlWarningCatcher.h"
#include "support/RouterHarness.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A page whose screen opens dialogs on the test's word.
class DialogPage : public PlaceholderScreen {
public:
    using PlaceholderScreen::PlaceholderScreen;
    using Screen::openDialog;
};

// Every kind of row, as a settings dialog would have them.
std::unique_ptr<TvDialogModel> everyKind() {
    auto d = std::make_unique<TvDialogModel>(QStringLiteral("Playback"));
    d->setSubtitle(QStringLiteral("How streams start and buffer"));
    d->setIcon(QStringLiteral("tune"));
    d->addOptionRow(QStringLiteral("Buffer"), QStringLiteral("Start fast or play smooth"),
                    QStringLiteral("Balanced"), {"Fast start", "Balanced", "Smooth"}, {}, true);
    d->addOptionCard(QStringLiteral("Hardware decoding"), {}, true, {});
    d->addOptionCard(QStringLiteral("Software decoding"), QStringLiteral("Slower"), false, {});
    d->addSwitchRow(QStringLiteral("Lite mode"), QStringLiteral("Keeps fewer posters"), true,
                    [](bool) {});
    d->addTextRow(QStringLiteral("Guide URL"), QStringLiteral("Type the address"),
                  QStringLiteral("http://guide.example/epg.xml.gz"), [](const QString&) {});
    d->addClearActionTile(QStringLiteral("delete_sweep"), QStringLiteral("Clear history"),
                          QStringLiteral("Continue watching starts empty"), [] {});
    d->addButton(QStringLiteral("Close"), {}, TvDialogModel::ButtonStyle::Secondary);
    d->addButton(QStringLiteral("Save"), [] {});
    return d;
}

} // namespace

TEST(TvDialogView, IsDrawnOverItsPageWithoutWarningsAndGoesWhenClosed) {
    RouterHarness harness(
        {RouteDefinition{QStringLiteral("/dialogs"), PageKind::Default, 0,
                         qmlView(QStringLiteral("core/router/PlaceholderScreenView.qml")),
                         [](const ScreenContext& c) -> Screen* { return new DialogPage(c); }}});
    {
        // Declared first, so it listens before the engine exists and is destroyed after the window
        // and the engine.
        QmlWarningCatcher warnings;
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQuickWindow window;
        window.resize(1920, 1080);
        window.show();
        // The window has to be exposed before anything is drawn that grabWindow() could capture.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        harness.router->setViewAttached(true);
        QQmlComponent component(&engine, qmlView(QStringLiteral("main/IptvApp.qml")));
        ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
        // The router is passed as an initial property so that it is set before the bindings are
        // first evaluated; set afterwards, they would read null and warn. The created object
        // belongs to the caller, hence the unique_ptr, and the cast gives null if the root is not
        // an item.
        std::unique_ptr<QQuickItem> root(
            qobject_cast<QQuickItem*>(component.createWithInitialProperties(
                {{QStringLiteral("router"), QVariant::fromValue(harness.router.get())}})));
        ASSERT_NE(root, nullptr);
        // This sets only the visual parent, so root still owns the item. Nothing ties its size to
        // the window either, which is why each later resize sets both.
        root->setParentItem(window.contentItem());
        root->setSize(window.contentItem()->size());
        harness.router->go(QStringLiteral("/dialogs"));
        QTest::qWait(100);

        auto* page = static_cast<DialogPage*>(harness.router->currentScreen());
        TvDialogModel& dialog = page->openDialog(everyKind());
        press(page, Qt::Key_Down);
        QTest::qWait(200);
        // The pictures are there to be looked at: nothing compares them, and a failed save does
        // not fail the test.
        const QString shots = QStringLiteral(QT_TESTCASE_BUILDDIR "/../e2e-shots");
        QDir().mkpath(shots);
        window.grabWindow().save(shots + QStringLiteral("/view-dialog-1920.png"));
        window.resize(800, 600);
        root->setSize(QSizeF(800, 600));
        QTest::qWait(200);
        window.grabWindow().save(shots + QStringLiteral("/view-dialog-800.png"));

        // OK on the text row: the keyboard over the dialog, clear of the row.
        window.resize(1280, 720);
        root->setSize(QSizeF(1280, 720));
        // Row 4 is the text row, the only one here on which Return opens the keyboard.
        dialog.setFocusIndex(4);
        press(page, Qt::Key_Return);
        QTest::qWait(200);
        ASSERT_NE(page->keyboard(), nullptr);
        auto* keyboard = root->findChild<QQuickItem*>(QStringLiteral("tvKeyboard"));
        ASSERT_NE(keyboard, nullptr);
        window.grabWindow().save(shots + QStringLiteral("/view-dialog-keyboard-1280.png"));
        // Escape closes only the keyboard, so the dialog is still open and has to be closed by the
        // next step.
        press(page, Qt::Key_Escape);

        dialog.close();
        QTest::qWait(100);
        EXPECT_EQ(page->activeDialog(), nullptr);
        // Checked before the root is destroyed, so the whole life of the dialog and keyboard is
        // covered but not the teardown.
        EXPECT_TRUE(warnings.warnings().isEmpty())
            << warnings.warnings().join(QLatin1Char('\n')).toStdString();
        root.reset();
    }
    RouterHarness::settle();
}
