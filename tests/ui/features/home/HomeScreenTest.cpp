#include "features/home/presentation/HomeScreen.h"
#include "features/home/presentation/AppExit.h"
#include "features/home/presentation/PlaylistExpiry.h"
#include "ui/features/playlist/ScreenFixture.h"

#include <gtest/gtest.h>

namespace {

class HomeScreenTest : public ::testing::Test {
protected:
    HomeScreenTest() {
        f.harness.container.provide<AppExit>([this](AppContainer&) {
            auto exit = std::make_unique<AppExit>();
            exit->quit = [this] { ++exits; };
            return exit;
        });
    }

    HomeScreen* open() {
        f.harness.router->go(QStringLiteral("/"));
        auto* screen = f.harness.top<HomeScreen>();
        EXPECT_NE(screen, nullptr);
        RouterHarness::settle();
        return screen;
    }

    ScreenFixture f;
    int exits = 0;
};

} // namespace

TEST(HomeClock, TwelveHourTimeAndShortDate) {
    EXPECT_EQ(HomeScreen::formatTime(QTime(0, 5)), "12:05 AM");
    EXPECT_EQ(HomeScreen::formatTime(QTime(12, 30)), "12:30 PM");
    EXPECT_EQ(HomeScreen::formatTime(QTime(13, 7)), "1:07 PM");
    EXPECT_EQ(HomeScreen::formatTime(QTime(23, 59)), "11:59 PM");
    EXPECT_EQ(HomeScreen::formatDate(QDate(2026, 3, 7)), "Mar 07, 2026");
}

TEST(HomeExpiry, TextAndExpiredFlag) {
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1'800'000'000);
    const QDateTime future = now.addDays(40);
    const struct {
        QVariant value;
        QString text;
        bool expired;
    } cases[] = {
        {QVariant(), "", false},
        {QString("null"), "", false},
        {QString("  "), "", false},
        {QString("0"), "Unlimited", false},
        {QString("Lifetime"), "Unlimited", false},
        {QString("EXPIRED / BLOCKED"), "Expired", true},
        {QString("expired"), "Expired", true},
        {QString("NOT FOUND (404)"), "Expired", true},
        {QString("Active"), "Active", false},
        {QString::number(now.toSecsSinceEpoch() - 60), "Expired", true},
        {qint64(future.toSecsSinceEpoch()),
         QLocale::c().toString(future.toLocalTime().date(), "d MMM yyyy"), false},
        {QString("99999999999999"), "99999999999999", false}, // beyond any date
        {QString("soon"), "soon", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(playlistexpiry::text(c.value, now), c.text) << c.value.toString().toStdString();
        EXPECT_EQ(playlistexpiry::isExpired(c.value, now), c.expired)
            << c.value.toString().toStdString();
    }
}

TEST(HomeCards, WatchedShare) {
    EXPECT_DOUBLE_EQ(HomeScreen::watchedShare(qint64(30), qint64(120)), 0.25);
    EXPECT_DOUBLE_EQ(HomeScreen::watchedShare(qint64(30), QVariant()), 1.0);
    EXPECT_DOUBLE_EQ(HomeScreen::watchedShare(qint64(30), qint64(0)), 0.0);
    EXPECT_DOUBLE_EQ(HomeScreen::watchedShare(qint64(300), qint64(120)), 1.0);
}

TEST_F(HomeScreenTest, BackTwiceWithinTwoSecondsExits) {
    HomeScreen* s = open();
    press(s, Qt::Key_Escape);
    EXPECT_EQ(s->message(), "Press BACK again to exit Lumora");
    f.harness.clock.advance(3000);
    EXPECT_EQ(s->message(), "");
    press(s, Qt::Key_Escape);
    EXPECT_EQ(exits, 0) << "3 s apart: the message again";
    EXPECT_EQ(s->message(), "Press BACK again to exit Lumora");
    f.harness.clock.advance(1500);
    press(s, Qt::Key_Back);
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(f.harness.router->currentPath(), "/") << "home is never popped";
}

TEST_F(HomeScreenTest, FocusFollowsTheScreenLayout) {
    f.addXtream(QStringLiteral("Mine"));
    HomeScreen* s = open();
    ASSERT_TRUE(ScreenFixture::until([s] { return s->hasPlaylist(); }));
    EXPECT_EQ(s->focusArea(), "tile");
    EXPECT_EQ(s->focusIndex(), 0);
    const struct {
        int key;
        const char* area;
        int index;
    } steps[] = {
        {Qt::Key_Left, "tile", 0},    {Qt::Key_Up, "header", 0},    {Qt::Key_Right, "header", 1},
        {Qt::Key_Right, "header", 3}, {Qt::Key_Right, "header", 3}, {Qt::Key_Down, "tile", 2},
        {Qt::Key_Down, "quick", 0},   {Qt::Key_Down, "quick", 1},   {Qt::Key_Down, "quick", 2},
        {Qt::Key_Down, "quick", 2},   {Qt::Key_Left, "tile", 1},    {Qt::Key_Down, "quick", 0},
        {Qt::Key_Up, "tile", 2},
    };
    for (const auto& step : steps) {
        press(s, step.key);
        if (step.key == Qt::Key_Right && step.index == 3) {
            press(s, step.key); // header 1 -> 2 -> 3
        }
        EXPECT_EQ(s->focusArea(), step.area);
        EXPECT_EQ(s->focusIndex(), step.index);
    }
    EXPECT_EQ(s->playlistName(), "Mine");
    // Selecting a tile pushes its area; home reloads when it comes back.
    press(s, Qt::Key_Return);
    EXPECT_EQ(f.harness.router->currentPath(), "/series");
    f.harness.router->pop();
    RouterHarness::settle();
    EXPECT_EQ(f.harness.router->currentPath(), "/");
}

TEST_F(HomeScreenTest, RefreshWithoutAPlaylistOnlyTellsSo) {
    HomeScreen* s = open();
    s->refreshPlaylist();
    ASSERT_TRUE(ScreenFixture::until([s] { return !s->message().isEmpty(); }));
    EXPECT_EQ(s->message(), "No playlist found. Please add a playlist first.");
    EXPECT_EQ(s->messageKind(), "error");
    EXPECT_FALSE(s->refreshing());
}

TEST_F(HomeScreenTest, RefreshRunsOnceAndReportsSuccess) {
    f.sim.faults().parse("action=get_series=slow:300");
    f.addXtream(QStringLiteral("Mine"));
    HomeScreen* s = open();
    s->refreshPlaylist();
    ASSERT_TRUE(ScreenFixture::until([s] { return s->importing(); }));
    EXPECT_TRUE(s->refreshing());
    s->refreshPlaylist(); // ignored while running
    press(s, Qt::Key_Escape);
    EXPECT_EQ(s->message(), "") << "the dialog cannot be dismissed";
    ASSERT_TRUE(ScreenFixture::until([s] { return !s->refreshing(); }));
    EXPECT_EQ(s->message(), "Playlist refreshed successfully! All data updated.");
    int liveFetches = 0;
    for (const auto& r : f.sim.requestLog().entries()) {
        liveFetches += r.target.find("action=get_live_streams") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(liveFetches, 1) << "a second press while refreshing starts nothing";
}
