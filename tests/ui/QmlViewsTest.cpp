/*
 * Loads the app's root view and single QML components into a ViewStage, drives them by navigation,
 * key clicks and model changes, and checks the stage for warnings at the end of each test. Tests
 * of the whole app bind the root to a RouterHarness's router, and a KeyDispatcher carries window
 * keys to the current screen where typing is tested. The others hand one component its screen,
 * model or field as initial properties. stage.run() stands between a change and the look at its
 * result so that the views can follow, and whatever a view is bound to has to outlive it.
 */
#include "core/router/ErrorScreen.h"
#include "core/ui/KeyDispatcher.h"
#include "features/example/ExampleScreen.h"
#include "shared/widgets/DownloadProgressModel.h"
#include "support/RouterHarness.h"
#include "support/TempDataDir.h"
#include "support/ViewStage.h"

#include <QTest>
#include <gtest/gtest.h>

// Every view and element binds without a single QML warning: a warning is a binding that reads
// a missing or null property, which on screen is a blank or stuck element.
namespace {

// A data folder of the stage's own, for whatever the views' screens store.
struct FreshData {
    TempDataDir dataDir;
};
using Stage = ViewStage<FreshData>;

void expectNoWarnings(const Stage& stage) {
    stage.expectNoWarnings();
}

} // namespace

TEST(QmlViews, TheRootFollowsTheRouterThroughEveryKindOfPage) {
    RouterHarness harness;
    {
        // The inner scope destroys the stage, with its window and views, before settle() runs and
        // the harness goes, so no binding is left reading a router that is gone.
        Stage stage;
        QQuickItem* root = stage.loadApp(*harness.router);
        ASSERT_NE(root, nullptr);
        harness.router->go(QStringLiteral("/splash"));
        stage.run(300);
        // The result of push() is kept in a local, so it is still alive when pop() ends the route
        // below.
        auto player = harness.router->push(QStringLiteral("/player"), {{"stream_url", "x"}});
        stage.run(400);
        harness.router->pop();
        stage.run(400);
        // No route has this path, so the root has to show the router's error page, one more kind
        // of page after the splash and the player.
        harness.router->go(QStringLiteral("/no-such-page"));
        stage.run(400);
        stage.snapshot(QStringLiteral("error-page"));
        harness.router->go(QStringLiteral("/live-tv"));
        stage.run(400);
        expectNoWarnings(stage);
        // The items go while the router still exists, and after the warnings were checked, so only
        // warnings from the pages' life count, not those from taking them down.
        stage.items.clear();
    }
    RouterHarness::settle();
}

TEST(QmlViews, TypingThroughTheShellReachesAFocusedTextField) {
    RouterHarness harness({RouteDefinition{
        QStringLiteral("/example"), PageKind::Default, 250,
        qmlView(QStringLiteral("features/example/ExampleScreenView.qml")),
        [](const ScreenContext& c) -> Screen* {
            // The services stay empty because this test uses only the search field and needs no
            // list.
            return new ExampleScreen(c, ExampleScreen::Services{});
        }}});
    {
        Stage stage;
        // The dispatcher gets a function instead of a screen pointer: /example is not open yet,
        // and the current screen has to be looked up when a key arrives. Being declared after the
        // stage, the dispatcher is also destroyed before the window it is installed on.
        KeyDispatcher keys([&harness] { return harness.router->currentScreen(); });
        keys.install(&stage.window);
        QQuickItem* root = stage.loadApp(*harness.router);
        ASSERT_NE(root, nullptr);
        root->forceActiveFocus();
        harness.router->go(QStringLiteral("/example"));
        stage.run(350);
        QTest::keyClick(&stage.window, Qt::Key_Up); // the screen moves its focus to the field
        stage.run(50);
        // The letters go to the window, not to the screen, so they must travel through the
        // dispatcher into the focused QML field, and the field must report them back before
        // searchText() can read "tv".
        for (const char c : {'t', 'v'}) {
            QTest::keyClick(&stage.window, c);
        }
        stage.run(50);
        auto* screen = qobject_cast<ExampleScreen*>(harness.router->currentScreen());
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->focusArea(), "search");
        EXPECT_EQ(screen->searchText(), "tv");
        expectNoWarnings(stage);
        stage.items.clear();
    }
    RouterHarness::settle();
}

TEST(QmlViews, OkOnAFieldOpensTheKeyboardOverThePageAndItsKeysTypeIntoTheField) {
    RouterHarness harness({RouteDefinition{
        QStringLiteral("/example"), PageKind::Default, 250,
        qmlView(QStringLiteral("features/example/ExampleScreenView.qml")),
        [](const ScreenContext& c) -> Screen* {
            return new ExampleScreen(c, ExampleScreen::Services{});
        }}});
    {
        Stage stage;
        KeyDispatcher keys([&harness] { return harness.router->currentScreen(); });
        keys.install(&stage.window);
        QQuickItem* root = stage.loadApp(*harness.router);
        ASSERT_NE(root, nullptr);
        root->forceActiveFocus();
        harness.router->go(QStringLiteral("/example"));
        stage.run(350);
        QTest::keyClick(&stage.window, Qt::Key_Up); // to the field
        QTest::keyClick(&stage.window, Qt::Key_Return);
        stage.run(100);
        // findChild() searches the root's object tree by objectName, so this string has to match
        // the name set on the keyboard's QML item.
        auto* view = root->findChild<QQuickItem*>(QStringLiteral("tvKeyboard"));
        ASSERT_NE(view, nullptr);
        EXPECT_FALSE(view->property("atTop").toBool()) << "a field at the top: the bottom";
        QTest::keyClick(&stage.window, Qt::Key_Return); // "a"
        // The two ways of typing share one text: Return picks the on-screen "a", the physical key
        // adds "v", and the field holds "av".
        QTest::keyClick(&stage.window, 'v');            // a real keyboard still types
        stage.run(50);
        auto* screen = qobject_cast<ExampleScreen*>(harness.router->currentScreen());
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->searchText(), "av");
        stage.snapshot(QStringLiteral("keyboard-1280"));
        QTest::keyClick(&stage.window, Qt::Key_Escape);
        stage.run(50);
        // A null result means the keyboard item has left the tree, not that it is merely hidden.
        // The text and the route checked next must survive the closing.
        EXPECT_EQ(root->findChild<QQuickItem*>(QStringLiteral("tvKeyboard")), nullptr);
        EXPECT_EQ(screen->searchText(), "av");
        EXPECT_EQ(harness.router->currentPath(), "/example") << "Back closed only the keyboard";
        expectNoWarnings(stage);
        stage.items.clear();
    }
    RouterHarness::settle();
}

TEST(QmlViews, TheKeyboardGoesToTheTopWhenTheFieldIsWhereItWouldBe) {
    Stage stage;
    OnScreenKeyboard keyboard;
    keyboard.open({});
    // The switch lies somewhere between y = 300, where the keyboard still opens at the bottom, and
    // y = 420, where it moves to the top. Only the first pair names its type; the element type is
    // deduced from it and the other braces convert to it.
    for (const auto& [y, top] :
         {std::pair{80.0, false}, {300.0, false}, {420.0, true}, {640.0, true}}) {
        QQuickItem field(stage.window.contentItem());
        field.setY(y);
        field.setSize(QSizeF(600, 40));
        QQuickItem* view = stage.load(QStringLiteral("shared/widgets/TvKeyboard.qml"),
                                      {{QStringLiteral("keyboard"), QVariant::fromValue(&keyboard)},
                                       {QStringLiteral("field"), QVariant::fromValue(&field)}});
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->property("atTop").toBool(), top) << "field at " << y;
        // The view refers to field, which is destroyed at the end of this pass, and to keyboard,
        // which is destroyed before the stage. Clearing the items here ends the view before either
        // of them.
        stage.items.clear();
    }
    expectNoWarnings(stage);
}

TEST(QmlViews, ScreenViewsAndElementsLoadCleanly) {
    RouterHarness harness({RouteDefinition{
        QStringLiteral("/example"), PageKind::Default, 250, QUrl(),
        [](const ScreenContext& c) -> Screen* {
            return new ExampleScreen(
                c, ExampleScreen::Services{[](QString) -> QCoro::Task<RecordList> {
                    co_return RecordList{{{"id", 1},
                                          {"name", "A channel with a name far too long to fit "
                                                   "in its row"}},
                                         {{"id", 2}, {"name", "Short"}}};
                }});
        }}});
    // The route has no view URL, so the router only creates the screen, and the test hands that
    // screen to the view itself. The stage is declared after the harness and therefore lets go of
    // the view first.
    harness.router->go(QStringLiteral("/example"));
    Screen* example = harness.router->currentScreen();
    Stage stage;
    const struct {
        QString path;
        QVariantMap properties;
    } views[] = {
        {QStringLiteral("features/example/ExampleScreenView.qml"),
         {{"screen", QVariant::fromValue(example)}}},
        {QStringLiteral("shared/widgets/Icon.qml"), {{"name", "search"}}},
        {QStringLiteral("shared/widgets/FocusableButton.qml"), {{"focused", true}}},
        {QStringLiteral("shared/widgets/HeaderIconButton.qml"),
         {{"icon", "search"}, {"isLoading", true}}},
        {QStringLiteral("shared/widgets/TvMarqueeText.qml"),
         {{"text", "Some text"}, {"isActive", true}}},
        {QStringLiteral("shared/widgets/AppShadow.qml"), {}},
        {QStringLiteral("shared/widgets/AppCachedImage.qml"), {{"logoUrl", " NULL "}}},
        {QStringLiteral("shared/widgets/AppCachedImage.qml"),
         {{"logoUrl", "http://127.0.0.1:9/p.png"}}},
    };
    // The address that cannot be fetched fails as designed: its error box is the point.
    stage.warnings.expect(QStringLiteral(": no image fetcher"));
    // EXPECT instead of ASSERT lets the loop go on after a view that fails to load, with its path
    // in the message. The loaded views stay on the stage together until the warnings are checked.
    for (const auto& v : views) {
        EXPECT_NE(stage.load(v.path, v.properties), nullptr) << v.path.toStdString();
    }
    press(example, Qt::Key_Up); // the search field takes keyboard focus
    stage.run(200);
    expectNoWarnings(stage);
}

TEST(QmlViews, DownloadProgressViewInBothLayouts) {
    DownloadProgressModel model; // outlives the view bound to it
    Stage stage;
    // Set before the view exists, these values are what its bindings read first; the later changes
    // test that the bindings also follow.
    model.setProgress(0.45);
    model.setLiveCount(12345);
    model.setStatusMessage(QStringLiteral("Downloading movies..."));
    QQuickItem* view =
        stage.load(QStringLiteral("features/playlist/DownloadProgressView.qml"),
                   {{QStringLiteral("progress"), QVariant::fromValue(&model)}});
    ASSERT_NE(view, nullptr);
    stage.run(400);
    stage.snapshot(QStringLiteral("download-wide"));
    // The same live view is narrowed to 600, so the change of layout itself has to pass without a
    // warning, not just a fresh load at that width.
    view->setSize(QSizeF(600, 720));
    model.setProgress(1.0);
    model.setEpgStatus(QStringLiteral("Ready"));
    stage.run(400);
    stage.snapshot(QStringLiteral("download-narrow"));
    expectNoWarnings(stage);
}
