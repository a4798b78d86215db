#include "ScreenFixture.h"
#include "features/home/HomeScreen.h"
#include "features/playlist/AuthScreen.h"
#include "support/ViewStage.h"

#include <QDateTime>
#include <QPointer>
#include <QQuickItem>
#include <gtest/gtest.h>

// The manager and home views bind to their screens without a QML warning, in every state a user
// meets them in; a picture of each is kept for review.
namespace {

using Stage = ViewStage<ScreenFixture>;

} // namespace

TEST(ManagerAndHomeViews, ManagerEmptyListFormDialogAndImport) {
    Stage stage;
    stage.f.addXtream(
        QStringLiteral("A playlist with a name far too long to fit in its row at all"));
    stage.f.addXtream(QStringLiteral("Second"));
    stage.f.harness.router->go(QStringLiteral("/auth"));
    auto* screen = stage.f.harness.top<AuthScreen>();
    ASSERT_NE(screen, nullptr);
    stage.load(QStringLiteral("features/playlist/AuthScreenView.qml"), screen);
    ASSERT_TRUE(ScreenFixture::until([screen] { return screen->pin() != "..."; }));
    stage.snapshot(QStringLiteral("manager-list"));
    screen->savePlaylist();
    screen->focusField(AuthScreen::XtreamServer);
    stage.snapshot(QStringLiteral("manager-required"));
    screen->askDeletePlaylist(1);
    stage.snapshot(QStringLiteral("manager-delete"));
    screen->chooseDialogButton(1);
    screen->setCredentialsStacked(true);
    screen->selectTab(1);
    stage.snapshot(QStringLiteral("manager-m3u"));
    EXPECT_TRUE(stage.qmlWarnings().isEmpty()) << stage.qmlWarnings().join('\n').toStdString();
}

// The window's size picks the manager's layout; a compact one has no card button, so Sync Web is
// the header's, and a narrow form stacks the user name over the password.
TEST(ManagerAndHomeViews, ManagerLayoutFollowsTheWindowSize) {
    Stage stage;
    stage.f.addXtream(QString(300, QLatin1Char('W')));
    stage.f.addXtream(QStringLiteral("Second"));
    stage.f.harness.router->go(QStringLiteral("/auth"));
    auto* screen = stage.f.harness.top<AuthScreen>();
    ASSERT_NE(screen, nullptr);
    stage.load(QStringLiteral("features/playlist/AuthScreenView.qml"), screen);
    ASSERT_TRUE(ScreenFixture::until([screen] { return screen->pin() != "..."; }));
    struct Case {
        int width;
        int height;
        const char* layout;
        bool stacked;
    };
    const Case cases[] = {{1920, 1080, "wide", false}, {1280, 720, "wide", false},
                          {700, 600, "wide", false},   {760, 1000, "side", true},
                          {480, 860, "single", false}, {640, 700, "single", false}};
    for (const Case& c : cases) {
        stage.window.resize(c.width, c.height);
        stage.item->setSize(QSizeF(c.width, c.height));
        const QString name = QStringLiteral("manager-%1x%2").arg(c.width).arg(c.height);
        stage.snapshot(name);
        EXPECT_EQ(stage.item->property("layoutMode").toString(), c.layout) << name.toStdString();
        EXPECT_EQ(screen->wide(), QString(c.layout) == "wide") << name.toStdString();
        EXPECT_EQ(screen->credentialsStacked(), c.stacked) << name.toStdString();
    }
    // Compact: up from the first row reaches the header's Sync Web.
    screen->setFocus(QStringLiteral("open"), 0);
    press(screen, Qt::Key_Up);
    EXPECT_EQ(screen->focusArea(), "headerSync");
    EXPECT_TRUE(stage.qmlWarnings().isEmpty()) << stage.qmlWarnings().join('\n').toStdString();
}

TEST(ManagerAndHomeViews, HomeWithAndWithoutContinueWatching) {
    Stage stage;
    stage.f.addXtream(QStringLiteral("Mine"));
    stage.f.harness.router->go(QStringLiteral("/"));
    auto* screen = stage.f.harness.top<HomeScreen>();
    ASSERT_NE(screen, nullptr);
    stage.load(QStringLiteral("features/home/HomeScreenView.qml"), screen);
    ASSERT_TRUE(ScreenFixture::until([screen] { return screen->hasPlaylist(); }));
    stage.snapshot(QStringLiteral("home-empty"));
    press(screen, Qt::Key_Escape);
    stage.snapshot(QStringLiteral("home-back-message"));
    EXPECT_TRUE(stage.qmlWarnings().isEmpty()) << stage.qmlWarnings().join('\n').toStdString();
}

// Busy states turn the kit's spinner: the list while it loads, a row while its account is
// checked, Sync Web while it runs; each status chip carries its kind's icon.
TEST(ManagerAndHomeViews, ManagerBusyStatesSpinAndChipsHaveIcons) {
    Stage stage;
    const QString future =
        QString::number(QDateTime::currentDateTimeUtc().addYears(1).toSecsSinceEpoch());
    const std::pair<QString, QString> rows[] = {
        {"Forever", "Unlimited"}, {"Gone", "Expired"}, {"Dated", future}};
    for (const auto& [name, exp] : rows) {
        storetest::wait(stage.f.db().insertPlaylist({{"name", name},
                                                     {"type", "Xtream"},
                                                     {"url", stage.f.base()},
                                                     {"username", "user"},
                                                     {"password", "pass"},
                                                     {"exp_date", exp}}));
    }
    stage.f.harness.router->go(QStringLiteral("/auth"));
    auto* screen = stage.f.harness.top<AuthScreen>();
    ASSERT_NE(screen, nullptr);
    stage.loadInALoader(QStringLiteral("features/playlist/AuthScreenView.qml"),
                        screen);
    // On a loaded machine the first read can land while the view is still being built (and a
    // second read may already be under way over the rows it brought): the spinner is checked
    // whenever the list is still loading with nothing to show when the view is up.
    if (screen->loading() && screen->playlists()->count() == 0) {
        EXPECT_EQ(stage.shown("Spinner").size(), 1) << "the list loading";
        stage.snapshot(QStringLiteral("manager-loading"));
    }
    ASSERT_TRUE(ScreenFixture::until([screen] {
        return screen->pin() != "..." && !screen->loading() && screen->playlists()->count() == 3;
    }));
    EXPECT_TRUE(stage.shown("Spinner").isEmpty());
    QStringList chipIcons;
    for (QQuickItem* icon : stage.shown("Icon")) {
        if (icon->objectName() == QLatin1String("chipIcon")) {
            chipIcons << icon->property("name").toString();
        }
    }
    chipIcons.sort();
    EXPECT_EQ(chipIcons, (QStringList{"all_inclusive", "schedule", "warning"}));

    // The account check answers late: the row spins meanwhile.
    stage.f.sim.faults().parse("password=pass$=slow:1500");
    int row = 0;
    while (screen->playlists()->get(row).value("displayName").toString() != "Forever") {
        ++row;
    }
    screen->openPlaylist(row);
    ASSERT_TRUE(ScreenFixture::until(
        [screen, row] { return screen->playlists()->get(row).value("checking").toBool(); }));
    EXPECT_EQ(stage.shown("Spinner").size(), 1) << "the row being checked";
    stage.snapshot(QStringLiteral("manager-checking"));
    EXPECT_TRUE(stage.qmlWarnings().isEmpty()) << stage.qmlWarnings().join('\n').toStdString();
    // The checks end before the test does, so nothing is left waiting on a slowed answer: the
    // row's, and home's own look at the provider, which the same fault slows. The account
    // answers, so the app goes home and the manager is gone: the view goes first, and the
    // screen is watched through a guard.
    stage.item.reset();
    const QPointer<AuthScreen> alive(screen);
    EXPECT_TRUE(ScreenFixture::until([&alive, row] {
        return alive.isNull() || !alive->playlists()->get(row).value("checking").toBool();
    }));
    QTest::qWait(1700);
}
