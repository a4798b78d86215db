/*
 * Drives the trailer dialog through its host with a fake player and a scripted lookup, so no
 * network or decoder is involved. A test sets the lookup's answer, shows the modal, lets pending
 * work settle, then sends keys or emits the player's signals and checks focus, texts and what the
 * player was told. Closing is checked in two stages: the modal disappears at once, while the task
 * returned by show() is checked after another settle. The last test covers the time formatting on
 * its own.
 */
#include "shared/trailer/TrailerModalHost.h"

#include "TrailerTestSupport.h"
#include "shared/trailer/TrailerTime.h"
#include "support/RouterHarness.h"

#include <gtest/gtest.h>

namespace {

using trailertest::FakePlayer;

// Keys go to the host and not to the modal, so the result also shows who handles a key when no
// modal is open.
KeyResult press(TrailerModalHost& host, int key, bool repeat = false) {
    return host.handleKey(KeyPress{key, Qt::NoModifier, {}, repeat});
}

// Member order matters: the host is built from the harness's container, and the provider
// registered in the constructor captures this fixture to reach playback.
struct ModalFixture {
    ModalFixture() {
        harness.container.provide<TrailerPlayback>(
            [this](AppContainer&) { return playback.make(); });
    }
    // Opens the modal for "Heat" and lets the lookup answer.
    void open(std::optional<TrailerResult> result) {
        // The answer has to be in place before show(), because the lookup reads it when it runs.
        playback.result = std::move(result);
        shown = host.show(QStringLiteral("abcdefghijk"), false,
                          QStringLiteral("http://p/movie/u/p/1.mp4"), QStringLiteral("Heat"));
        RouterHarness::settle();
    }
    [[nodiscard]] TrailerModal* modal() const { return host.modal(); }
    [[nodiscard]] FakePlayer* player() const { return playback.player(); }

    RouterHarness harness;
    trailertest::Playback playback;
    TrailerModalHost host{harness.container};
    // Finishes when the modal has closed. It is empty until open() is called.
    std::optional<QCoro::Task<>> shown;
};

const TrailerResult kFound{QStringLiteral("http://cdn/trailer.mp4"), QStringLiteral("Heat")};

TEST(TrailerModalTest, WithoutATrailerItSaysSoAndSelectCloses) {
    ModalFixture f;
    f.open(std::nullopt);

    ASSERT_NE(f.modal(), nullptr);
    EXPECT_FALSE(f.modal()->session()->loading());
    EXPECT_EQ(f.modal()->session()->errorMessage(),
              QStringLiteral("No trailer found for \"Heat\""));
    EXPECT_EQ(f.modal()->focusedButton(), TrailerModal::kErrorClose);
    EXPECT_EQ(f.player(), nullptr);
    // The log line is reference, kind, address and title joined by '|'. The false passed to show()
    // makes the kind "movie".
    EXPECT_EQ(f.playback.asked,
              QStringList{QStringLiteral("abcdefghijk|movie|http://p/movie/u/p/1.mp4|Heat")});

    EXPECT_EQ(press(f.host, Qt::Key_Return), KeyResult::Handled);
    EXPECT_EQ(f.modal(), nullptr);
    // The modal is already gone here, but the task waiting on it may need the event loop to
    // finish.
    RouterHarness::settle();
    EXPECT_TRUE(f.shown->isReady());
    // With the modal gone, keys belong to the screen again.
    EXPECT_EQ(press(f.host, Qt::Key_Return), KeyResult::Unhandled);
}

TEST(TrailerModalTest, PlaysTheTrailerAndTheKeysDriveIt) {
    ModalFixture f;
    f.open(kFound);

    ASSERT_NE(f.player(), nullptr);
    EXPECT_EQ(f.playback.players.size(), 1);
    EXPECT_EQ(f.player()->opened, QStringList{kFound.url});
    ASSERT_TRUE(f.player()->headers);
    EXPECT_EQ(f.player()->headers->value(QStringLiteral("User-Agent")),
              QStringLiteral("VLC/3.0.9 LibVLC/3.0.9"));
    EXPECT_TRUE(f.modal()->session()->hasVideo());
    EXPECT_EQ(f.modal()->focusedButton(), TrailerModal::kPlayPause);

    press(f.host, Qt::Key_Space);
    press(f.host, Qt::Key_Enter);
    press(f.host, Qt::Key_Space, /*repeat=*/true);
    // Three presses but two toggles: the auto-repeated Space is swallowed, so holding the key does
    // not flicker between play and pause.
    EXPECT_EQ(f.player()->toggles, 2);

    // Arrows move between the two buttons and stop at the ends; other keys do nothing but stay.
    press(f.host, Qt::Key_Down);
    EXPECT_EQ(f.modal()->focusedButton(), TrailerModal::kPlayPause);
    // Up already reaches the close button; Left then has nowhere further to go.
    press(f.host, Qt::Key_Up);
    press(f.host, Qt::Key_Left);
    EXPECT_EQ(f.modal()->focusedButton(), TrailerModal::kClose);
    EXPECT_EQ(press(f.host, Qt::Key_A), KeyResult::Handled);

    // Playback ends: the focus goes to the close button.
    press(f.host, Qt::Key_Right);
    // The fake never ends by itself, so the test emits the engine's signal.
    emit f.player()->completed(true);
    EXPECT_EQ(f.modal()->focusedButton(), TrailerModal::kClose);

    // A QPointer turns null when the player is deleted, which a raw pointer could not show.
    QPointer<FakePlayer> player = f.player();
    press(f.host, Qt::Key_Select);
    EXPECT_EQ(f.modal(), nullptr);
    RouterHarness::settle();
    // Released: paused, disposed, and gone.
    EXPECT_TRUE(player.isNull());
    EXPECT_TRUE(f.shown->isReady());
}

// The engine cannot open the trailer it was given: the dialog says so, drops the picture and its
// controls, and the close button is all that is left to press.
TEST(TrailerModalTest, ATrailerTheEngineCannotOpenSaysItIsUnavailable) {
    ModalFixture f;
    f.open(kFound);
    ASSERT_NE(f.player(), nullptr);
    EXPECT_FALSE(f.modal()->failed());
    ASSERT_EQ(f.modal()->focusedButton(), TrailerModal::kPlayPause);

    // Both signals are sent for the one failure: a typed reason and a plain message.
    emit f.player()->failed({PlaybackFailure::Kind::NotFound, 404});
    emit f.player()->errorOccurred(QStringLiteral("The stream could not be opened."));
    EXPECT_TRUE(f.modal()->failed());
    EXPECT_EQ(f.modal()->texts().value("modalFailed"), "Trailer unavailable");
    EXPECT_EQ(f.modal()->focusedButton(), TrailerModal::kClose);
    // With playback failed there is no second button, so the arrows cannot leave the close button.
    // Space neither toggles the player nor closes the modal, which the loop still reads
    // afterwards; Return closes it below.
    for (const int key : {Qt::Key_Down, Qt::Key_Right, Qt::Key_Space}) {
        press(f.host, key);
        EXPECT_EQ(f.modal()->focusedButton(), TrailerModal::kClose) << key;
    }
    EXPECT_EQ(f.player()->toggles, 0);

    press(f.host, Qt::Key_Return);
    EXPECT_EQ(f.modal(), nullptr);
    RouterHarness::settle();
    EXPECT_TRUE(f.shown->isReady());
}

TEST(TrailerModalTest, EveryBackKeyClosesItAndReleasesThePlayer) {
    for (const int key : {Qt::Key_Escape, Qt::Key_Back, Qt::Key_Backspace}) {
        ModalFixture f;
        f.open(kFound);
        FakePlayer* player = f.player();
        ASSERT_NE(player, nullptr);
        QObject::connect(player, &QObject::destroyed, [] {});
        // Starts at -1 so that a closed signal that never came differs from a player that was not
        // paused.
        int pauses = -1;
        bool disposed = false;
        // The player is read inside the signal handler because it may be deleted later. This also
        // fixes the order: it is paused and disposed before closed is emitted.
        QObject::connect(f.modal(), &TrailerModal::closed, [&] {
            pauses = player->pauses;
            disposed = player->disposed;
        });

        press(f.host, key);

        EXPECT_EQ(f.modal(), nullptr) << key;
        EXPECT_EQ(pauses, 1) << key;
        EXPECT_TRUE(disposed) << key;
    }
}

TEST(TrailerModalTest, ClosingWhileTheTrailerIsLookedUpNeverStartsAPlayer) {
    ModalFixture f;
    trailertest::Gate gate;
    // Must be set before open(), since the lookup checks for a gate when it runs; the nullopt
    // passed below is then not used.
    f.playback.gate = &gate;
    f.open(std::nullopt);
    ASSERT_TRUE(f.modal()->session()->loading());
    EXPECT_EQ(f.modal()->focusedButton(), TrailerModal::kClose);

    // A click outside the panel.
    f.modal()->close();
    // The late answer is a playable trailer, so only the earlier close can explain that no player
    // is made.
    gate.answer(kFound);
    RouterHarness::settle();

    EXPECT_EQ(f.modal(), nullptr);
    // Entries stay in this list even after a player is deleted, so empty means none was ever
    // created.
    EXPECT_TRUE(f.playback.players.isEmpty());
}

TEST(TrailerModalTest, ShowsTimesWithinTheHourAndAClampedProgress) {
    ModalFixture f;
    f.open(kFound);
    TrailerSession* s = f.modal()->session();
    EXPECT_EQ(s->positionText(), QStringLiteral("--:--"));
    EXPECT_EQ(s->durationText(), QStringLiteral("--:--"));
    EXPECT_EQ(s->progress(), 0.0);

    using std::chrono::milliseconds;
    emit f.player()->durationChanged(milliseconds((3600 + 2 * 60 + 5) * 1000));
    // The text drops the 999 ms and shows 01:05, while the progress still counts them: 65.999 s of
    // 3725 s.
    emit f.player()->positionChanged(milliseconds(65 * 1000 + 999));
    EXPECT_EQ(s->durationText(), QStringLiteral("02:05"));
    EXPECT_EQ(s->positionText(), QStringLiteral("01:05"));
    EXPECT_NEAR(s->progress(), 65.999 / 3725, 1e-9);
    // 4000 s lies beyond the 3725 s duration, so the progress stops at 1.
    emit f.player()->positionChanged(milliseconds(4000 * 1000));
    EXPECT_EQ(s->progress(), 1.0);
    // The fake's state() still says not playing here, so the session takes the value from the
    // signal.
    emit f.player()->playingChanged(true);
    EXPECT_TRUE(s->playing());
}

// Times of zero or less give dashes, and parts of a second are cut off, so 3,599,999 ms is 59:59.
// The flag adds the hours: 3,725,000 ms is 1:02:05 with it and 02:05 without.
TEST(TrailerTimeTest, FormatsForTheModalAndTheScreen) {
    struct Case {
        qint64 ms;
        const char* modal;
        const char* screen;
    };
    for (const Case& c :
         {Case{0, "--:--", "--:--"}, Case{-5, "--:--", "--:--"}, Case{1, "00:00", "00:00"},
          Case{125000, "02:05", "02:05"}, Case{3599999, "59:59", "59:59"},
          Case{3725000, "02:05", "1:02:05"}, Case{36000000, "00:00", "10:00:00"}}) {
        EXPECT_EQ(trailertime::format(c.ms, false), QString::fromLatin1(c.modal)) << c.ms;
        EXPECT_EQ(trailertime::format(c.ms, true), QString::fromLatin1(c.screen)) << c.ms;
    }
    // A duration of zero gives 0 instead of a division by zero.
    EXPECT_EQ(trailertime::progress(50, 0), 0.0);
    EXPECT_EQ(trailertime::progress(-10, 100), 0.0);
    EXPECT_EQ(trailertime::progress(25, 100), 0.25);
}

} // namespace
