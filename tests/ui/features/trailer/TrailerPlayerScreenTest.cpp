/*
 * Tests the full-screen trailer page as reached through the router, with the app's own route and a
 * fake player behind it. The fixture pushes the route with its arguments, either over a details
 * page or with nothing beneath, lets the lookup answer and then clears the navigation log, so a
 * test sees only what happens afterwards. From there keys, player signals and a hand-driven clock
 * decide what is focused, when the controls hide and where leaving leads. Leaving pops if it can;
 * otherwise it goes to the movies or the series.
 */
#include "features/trailer/TrailerPlayerScreen.h"

#include "ui/features/trailer/TrailerTestSupport.h"
#include "main/AppRoutes.h"
#include "support/RouterHarness.h"

#include <gtest/gtest.h>

namespace {

using trailertest::FakePlayer;

// The real "/trailer" route between two stand-in screens.
QList<RouteDefinition> routes() {
    QList<RouteDefinition> out;
    // Taking the row from the app's table tests the arguments and screen the app itself uses for
    // this path.
    for (const RouteDefinition& r : AppRoutes::table()) {
        if (r.path == QLatin1String("/trailer")) {
            out << r;
        }
    }
    // Plain screens for the places a test starts from or leaves to; they need no view of their
    // own.
    for (const char* path : {"/movies", "/series", "/movie-details"}) {
        out << RouteDefinition{QString::fromLatin1(path), PageKind::Default, 250, QUrl(),
                               [](const ScreenContext& c) -> Screen* { return new Screen(c); }};
    }
    return out;
}

// The provider captures this fixture, and the lookup reads playback when it runs, so both must
// stay alive while a trailer screen is open.
struct ScreenFixture {
    ScreenFixture() {
        harness.container.provide<TrailerPlayback>(
            [this](AppContainer&) { return playback.make(); });
    }
    // Opens "/trailer" with `args` over the details screen, or alone (nothing beneath to pop).
    void open(const Record& args, std::optional<TrailerResult> result, bool overDetails = true) {
        playback.result = std::move(result);
        if (overDetails) {
            // Gives the router a page to pop back to. Without it the trailer screen has to pick a
            // destination itself.
            harness.router->go(QStringLiteral("/movie-details"));
        }
        pushed = harness.router->push(QStringLiteral("/trailer"), args);
        RouterHarness::settle();
        // Opening is itself logged as navigation; clearing here lets tests compare the whole list.
        harness.navigations.clear();
    }
    [[nodiscard]] TrailerPlayerScreen* screen() const { return harness.top<TrailerPlayerScreen>(); }
    [[nodiscard]] FakePlayer* player() const { return playback.player(); }
    // Sends the key to whichever screen is current. After a pop that is no longer the trailer, so
    // a test that needs the old screen must hold on to it.
    KeyResult key(int k, bool repeat = false) {
        return press(harness.router->currentScreen(), k, repeat);
    }

    RouterHarness harness{routes()};
    trailertest::Playback playback;
    // Completes when the pushed page is popped.
    std::optional<QCoro::Task<QVariant>> pushed;
};

const TrailerResult kFound{QStringLiteral("http://cdn/trailer.mp4"), QStringLiteral("Heat")};
// The first reference is null, so the lookup has to be given the one under "trailer".
const Record kHeat{{"title", "Heat"},
                   {"youtube_trailer", QVariant()},
                   {"trailer", "https://youtu.be/abcdefghijk"},
                   {"stream_url", "http://p/movie/u/p/1.mp4"},
                   {"is_series", true}};

TEST(TrailerPlayerScreenTest, OpensWithTheRouteArgumentsAndPlays) {
    ScreenFixture f;
    f.open(kHeat, kFound);

    ASSERT_NE(f.screen(), nullptr);
    // Shows the arguments as the lookup got them: the null reference was passed over, and the
    // boolean is_series became "series".
    EXPECT_EQ(f.playback.asked,
              QStringList{QStringLiteral(
                  "https://youtu.be/abcdefghijk|series|http://p/movie/u/p/1.mp4|Heat")});
    ASSERT_NE(f.player(), nullptr);
    EXPECT_EQ(f.player()->opened, QStringList{kFound.url});
    EXPECT_EQ(f.player()->headers->value(QStringLiteral("User-Agent")),
              QStringLiteral("VLC/3.0.9 LibVLC/3.0.9"));
    EXPECT_TRUE(f.screen()->session()->hasVideo());
    EXPECT_TRUE(f.screen()->controlsVisible());

    using std::chrono::milliseconds;
    emit f.player()->durationChanged(milliseconds(3725000));
    emit f.player()->positionChanged(milliseconds(125000));
    // Unlike the modal, this screen shows the hours: 3,725,000 ms is 1:02:05.
    EXPECT_EQ(f.screen()->session()->durationText(), QStringLiteral("1:02:05"));
    EXPECT_EQ(f.screen()->session()->positionText(), QStringLiteral("02:05"));
}

TEST(TrailerPlayerScreenTest, WithoutATrailerTheCardLeadsBackToTheDetails) {
    ScreenFixture f;
    // No title, and "true" as text is not the boolean true.
    f.open({{"is_series", "true"}}, std::nullopt, /*overDetails=*/false);

    ASSERT_NE(f.screen(), nullptr);
    // The fallback title is also the name used in the error message.
    EXPECT_EQ(f.screen()->title(), QStringLiteral("Trailer"));
    EXPECT_FALSE(f.screen()->isSeries());
    EXPECT_EQ(f.screen()->session()->errorMessage(),
              QStringLiteral("No official trailer found for \"Trailer\""));
    EXPECT_EQ(f.screen()->focusArea(), TrailerPlayerScreen::kErrorBack);
    EXPECT_EQ(f.player(), nullptr);

    f.key(Qt::Key_Return);
    // Nothing to pop back to: a movie trailer goes to the movies.
    EXPECT_EQ(f.harness.navigations, QStringList{QStringLiteral("go /movies")});
}

TEST(TrailerPlayerScreenTest, BackTwiceLeavesOnceAndReleasesThePlayer) {
    ScreenFixture f;
    f.open(kHeat, kFound);
    QPointer<FakePlayer> player = f.player();
    // Both keys reach the trailer screen: its page is still there while it animates out.
    QPointer<TrailerPlayerScreen> screen = f.screen();

    // Goes straight to the held screen, because after the first pop the router's current screen is
    // another one.
    press(screen, Qt::Key_Escape);
    ASSERT_FALSE(screen.isNull());
    press(screen, Qt::Key_Back);

    // A single entry: the second key did not pop the details page as well.
    EXPECT_EQ(f.harness.navigations, QStringList{QStringLiteral("pop /trailer")});
    // The player is paused and disposed at once, but deleted only when pending work runs.
    ASSERT_FALSE(player.isNull());
    EXPECT_EQ(player->pauses, 1);
    EXPECT_TRUE(player->disposed);
    RouterHarness::settle();
    EXPECT_TRUE(player.isNull());
    EXPECT_TRUE(f.pushed->isReady());
}

// The boolean is_series in the arguments picks the destination when there is nothing to pop:
// series here, movies when it is not set.
TEST(TrailerPlayerScreenTest, ASeriesTrailerOpenedAloneGoesBackToTheSeries) {
    ScreenFixture f;
    f.open(kHeat, kFound, /*overDetails=*/false);
    f.key(Qt::Key_Backspace);
    EXPECT_EQ(f.harness.navigations, QStringList{QStringLiteral("go /series")});
}

TEST(TrailerPlayerScreenTest, ControlsHideWhilePlayingAndKeysBringThemBack) {
    ScreenFixture f;
    f.open(kHeat, kFound);
    FakePlayer* player = f.player();
    // Reporting playback starts the 4000 ms countdown that hides the controls.
    player->setPlaying(true);

    // One millisecond short of the limit, then exactly on it.
    f.harness.clock.advance(3999);
    EXPECT_TRUE(f.screen()->controlsVisible());
    f.harness.clock.advance(1);
    EXPECT_FALSE(f.screen()->controlsVisible());

    // Hidden: Enter pauses and brings the controls back, going no further.
    EXPECT_EQ(f.key(Qt::Key_Return), KeyResult::Handled);
    EXPECT_EQ(player->toggles, 1);
    EXPECT_TRUE(f.screen()->controlsVisible());
    // The fake only counts toggles, so the test has to report the pause itself.
    player->setPlaying(false);
    // Paused: they stay.
    f.harness.clock.advance(10000);
    EXPECT_TRUE(f.screen()->controlsVisible());

    player->setPlaying(true);
    f.harness.clock.advance(4000);
    EXPECT_FALSE(f.screen()->controlsVisible());
    // Any other key only shows them; Space counts as select here.
    EXPECT_EQ(f.key(Qt::Key_Left), KeyResult::Handled);
    EXPECT_TRUE(f.screen()->controlsVisible());
    EXPECT_EQ(f.screen()->focusArea(), TrailerPlayerScreen::kPlayPause);
    f.harness.clock.advance(4000);
    // Space toggles only while the controls are hidden. Once they are shown the screen leaves it
    // unhandled, as checked further down.
    f.key(Qt::Key_Space);
    EXPECT_EQ(player->toggles, 2);
    EXPECT_TRUE(f.screen()->controlsVisible());

    // Shown: a key restarts the timer and goes to the focused button.
    f.harness.clock.advance(3000);
    // This key falls 3000 ms into the countdown and restarts it. After 3000 ms more the controls
    // are still up, although 6000 ms have passed since they appeared.
    f.key(Qt::Key_Left);
    EXPECT_EQ(f.screen()->focusArea(), TrailerPlayerScreen::kBack);
    f.harness.clock.advance(3000);
    EXPECT_TRUE(f.screen()->controlsVisible());
    // Back to play/pause, so that Enter below toggles and does not leave the page.
    f.key(Qt::Key_Right);
    EXPECT_EQ(f.key(Qt::Key_Space), KeyResult::Unhandled);
    f.key(Qt::Key_Enter);
    EXPECT_EQ(player->toggles, 3);
    EXPECT_TRUE(f.harness.navigations.isEmpty());
}

TEST(TrailerPlayerScreenTest, TheEndBringsTheControlsAndFocusesBack) {
    ScreenFixture f;
    f.open(kHeat, kFound);
    f.player()->setPlaying(true);
    f.harness.clock.advance(4000);
    ASSERT_FALSE(f.screen()->controlsVisible());

    // The controls are hidden at this point, so the end of playback must both show them and move
    // the focus from play/pause to Back.
    f.player()->setPlaying(false);
    emit f.player()->completed(true);

    EXPECT_TRUE(f.screen()->controlsVisible());
    EXPECT_EQ(f.screen()->focusArea(), TrailerPlayerScreen::kBack);
    f.key(Qt::Key_Select);
    EXPECT_EQ(f.harness.navigations, QStringList{QStringLiteral("pop /trailer")});
}

TEST(TrailerPlayerScreenTest, LeavingWhileTheTrailerIsLookedUpStartsNothing) {
    ScreenFixture f;
    trailertest::Gate gate;
    // Keeps the lookup pending, so the screen is still loading when it is left.
    f.playback.gate = &gate;
    f.open(kHeat, std::nullopt);
    ASSERT_TRUE(f.screen()->session()->loading());

    f.key(Qt::Key_Escape);
    // Answers only after the screen was left; a found trailer must then start no player.
    gate.answer(kFound);
    RouterHarness::settle();

    EXPECT_EQ(f.harness.navigations, QStringList{QStringLiteral("pop /trailer")});
    EXPECT_TRUE(f.playback.players.isEmpty());
}

} // namespace

// A trailer whose address cannot be played says why, with Retry and Back.
TEST(TrailerPlayerScreenTest, ATrailerThatCannotPlaySaysWhy) {
    ScreenFixture f;
    f.open(kHeat, kFound);
    ASSERT_NE(f.player(), nullptr);
    // The plain message comes before the typed failure here, and the panel must still end up with
    // the detailed reason.
    emit f.player()->errorOccurred(QStringLiteral("The stream could not be opened."));
    emit f.player()->failed({PlaybackFailure::Kind::Denied, 403});
    PlaybackFailurePanel* panel = f.screen()->playback()->failure();
    ASSERT_TRUE(panel->shown());
    EXPECT_EQ(panel->title(), "This trailer cannot be played right now");
    EXPECT_EQ(panel->reason(), "The provider refused access (HTTP 403).");
    // Retry has the focus first, and it opens the same address again, which leaves two entries in
    // the list.
    f.key(Qt::Key_Return);
    EXPECT_EQ(f.player()->opened, QStringList({kFound.url, kFound.url})) << "Retry";
    EXPECT_FALSE(panel->shown());
    // This time only the plain message is sent, and it is enough to bring back the buttons. Right
    // then moves from Retry to Back.
    emit f.player()->errorOccurred(QStringLiteral("The stream could not be opened."));
    f.key(Qt::Key_Right);
    f.key(Qt::Key_Return);
    EXPECT_EQ(f.harness.navigations, QStringList({"pop /trailer"}));
}
