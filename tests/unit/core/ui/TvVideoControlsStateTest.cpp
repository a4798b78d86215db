/*
 * Feeds keys, pointer gestures and clock steps to TvVideoControlsState and compares focus, menus,
 * seek targets and texts with the expected ones. The Controls fixture joins the state to a
 * FakePlayer, which records the seeks, toggles, volumes and track choices it is asked for, and to
 * a ManualClock, so time passes only through advance(). A key seek has two stages: presses move a
 * pending target, and a single seek reaches the player after 900 ms of quiet or when something
 * commits it earlier. The last test leaves the state out and checks the playbacktexts functions
 * directly.
 */
#include "core/ui/TvVideoControlsState.h"

#include "core/ui/PlaybackTexts.h"
#include "support/FakePlayer.h"
#include "support/ManualClock.h"

#include <gtest/gtest.h>

namespace {

using C = TvVideoControlsState;

// A title or language left out is an empty optional, which is not the same as a blank string; the
// title tests below use both.
AppTrack track(const QString& id, std::optional<QString> title = {},
               std::optional<QString> language = {}) {
    AppTrack t;
    t.id = id;
    t.title = std::move(title);
    t.language = std::move(language);
    return t;
}

constexpr qint64 kTwoHours = 2 * 3600 * 1000;
constexpr qint64 kTenMinutes = 10 * 60 * 1000;

// Controls over a two-hour film at 10:00, on a manual clock, recording the callbacks.
struct Controls {
    Controls() {
        player.current.duration = std::chrono::milliseconds(kTwoHours);
        player.current.position = std::chrono::milliseconds(kTenMinutes);
        // The second track has a language but no title, so its menu entry has to be made from the
        // code "fre".
        player.current.tracks.audio = {track("1", "English", "en"), track("2", {}, "fre")};
        player.current.tracks.subtitle = {track("no"), track("3")};
        // Only the id is filled in; that is enough for the menu to mark the matching entry as
        // current.
        player.current.track.audio = track("1");
        state.setPlayer(&player);
        // The callbacks are matched by position, so their order here must follow that of the type
        // setCallbacks takes. They capture this, so a Controls object must stay where it was
        // built.
        state.setCallbacks({[this] { calls << "back"; }, [this] { calls << "hide"; },
                            [this] { calls << "next"; }, [this] { calls << "aspect"; },
                            [this] { calls << "subtitleSize"; },
                            [this](bool open) { calls << (open ? "menu open" : "menu closed"); },
                            [this] { ++interactions; }});
        state.focusInitialControl();
    }
    KeyResult key(int k, bool repeat = false) {
        return state.handleKey(KeyPress{k, Qt::NoModifier, {}, repeat});
    }
    void keys(std::initializer_list<int> ks) {
        for (int k : ks) {
            key(k);
        }
    }

    // Members are built in this order and destroyed in reverse: the state takes the clock in its
    // initializer and points at the player, so both stand before it.
    ManualClock clock;
    FakePlayer player;
    TvVideoControlsState state{clock};
    QStringList calls;
    int interactions = 0;
};

} // namespace

TEST(TvVideoControls, QuickPressesGrowTheStepAndCommitOneSeek) {
    Controls c;
    ASSERT_EQ(c.state.focusedControl(), C::Timeline);
    // The steps are 10, 10 and 30 seconds, which add up to offsets of 10, 20 and 50.
    const qint64 expected[] = {kTenMinutes + 10'000, kTenMinutes + 20'000, kTenMinutes + 50'000};
    for (int i = 0; i < 3; ++i) {
        c.key(Qt::Key_Right);
        EXPECT_EQ(c.state.seekTargetMs(), expected[i]) << i;
        // This also runs after the third press, so 300 of the 900 ms are spent when the loop ends;
        // 599 and 1 complete them below.
        c.clock.advance(300);
    }
    EXPECT_EQ(c.state.seekOffsetText(), "+50s");
    EXPECT_EQ(c.state.currentStep(), 30) << "the 30s bubble is lit";
    EXPECT_EQ(c.state.seekHeadline(), "SKIP FORWARD");
    EXPECT_EQ(c.state.seekTimesText(), "00:10:50  /  02:00:00");
    EXPECT_TRUE(c.player.seeks.isEmpty());
    c.clock.advance(599); // 899 ms after the third press
    EXPECT_TRUE(c.player.seeks.isEmpty());
    c.clock.advance(1);
    EXPECT_EQ(c.player.seeks, QList<qint64>({kTenMinutes + 50'000}));
    EXPECT_FALSE(c.state.seeking());
    EXPECT_EQ(c.state.currentStep(), 30) << "the step stays for display";
}

TEST(TvVideoControls, FifteenPressesAccelerate) {
    Controls c;
    // Changed after setPlayer, yet the targets below count from 0: the position is read when the
    // seek starts.
    c.player.current.position = std::chrono::milliseconds(0);
    // Two presses of 10 s, three of 30, four of 60, five of 120, then 300. The sum is 1250 s, well
    // inside the film, so the clamp at its end does not disturb the targets.
    const int steps[] = {10, 10, 30, 30, 30, 60, 60, 60, 60, 120, 120, 120, 120, 120, 300};
    qint64 target = 0;
    for (int i = 0; i < 15; ++i) {
        // The first press is a real one and the rest are repeats, as from a held key; both kinds
        // move the step on alike.
        c.key(Qt::Key_Right, i > 0);
        target += qint64(steps[i]) * 1000;
        EXPECT_EQ(c.state.currentStep(), steps[i]) << "press " << i + 1;
        EXPECT_EQ(c.state.seekTargetMs(), target) << "press " << i + 1;
        c.clock.advance(50);
    }
}

TEST(TvVideoControls, APauseOf800MsRestartsTheStepButKeepsThePendingTarget) {
    Controls c;
    c.key(Qt::Key_Right);
    // 800 ms lies between two limits: long enough to reset the step and the counter, too short for
    // the 900 ms commit. The target therefore goes on from 10:10 to 10:20 while the counter reads
    // 10 again.
    c.clock.advance(800);
    c.key(Qt::Key_Right);
    EXPECT_EQ(c.state.currentStep(), 10);
    EXPECT_EQ(c.state.accumulatedSeconds(), 10) << "the counter starts over";
    EXPECT_EQ(c.state.seekOffsetText(), "+10s");
    c.clock.advance(900);
    EXPECT_EQ(c.player.seeks, QList<qint64>({kTenMinutes + 20'000}));
}

TEST(TvVideoControls, SeeksClampAndALiveStreamDoesNotSeek) {
    {
        Controls c;
        // Three seconds are left, so a step of ten stops at the duration.
        c.player.current.position = std::chrono::milliseconds(kTwoHours - 3000);
        c.key(Qt::Key_Right);
        EXPECT_EQ(c.state.seekTargetMs(), kTwoHours);
    }
    {
        Controls c;
        c.player.current.position = std::chrono::milliseconds(5000);
        c.key(Qt::Key_Left);
        EXPECT_EQ(c.state.seekTargetMs(), 0);
        EXPECT_EQ(c.state.seekHeadline(), "SKIP BACKWARD");
        // The text gives the step asked for, although the clamp at 0 allowed only five seconds.
        EXPECT_EQ(c.state.seekOffsetText(), "-10s");
    }
    {
        Controls c;
        // A duration of 0 is how a live stream looks here. The arrows are still Handled, so they
        // do not pass on to whatever lies behind.
        c.player.current.duration = std::chrono::milliseconds(0);
        EXPECT_EQ(c.key(Qt::Key_Right), KeyResult::Handled);
        EXPECT_EQ(c.key(Qt::Key_Left), KeyResult::Handled);
        EXPECT_FALSE(c.state.seeking());
        c.clock.advance(2000);
        EXPECT_TRUE(c.player.seeks.isEmpty());
    }
}

TEST(TvVideoControls, SelectOnTheTimelineCommitsAtOnceAndUpCommitsBeforeMoving) {
    Controls c;
    c.key(Qt::Key_Left);
    // With a seek pending, Return commits it, 9:50 here, and leaves playback alone; the same
    // control toggles playback once nothing is pending.
    c.key(Qt::Key_Return);
    EXPECT_EQ(c.player.seeks, QList<qint64>({kTenMinutes - 10'000}));
    EXPECT_EQ(c.player.toggles, 0);
    c.key(Qt::Key_Space);
    EXPECT_EQ(c.player.toggles, 1) << "not seeking: select toggles playback";
    c.key(Qt::Key_Right);
    c.key(Qt::Key_Up);
    EXPECT_EQ(c.player.seeks.size(), 2);
    EXPECT_EQ(c.state.focusedControl(), C::Back);
    c.clock.advance(2000);
    EXPECT_EQ(c.player.seeks.size(), 2) << "the commit timer went with the commit";
}

TEST(TvVideoControls, FocusMapOfTheButtons) {
    Controls c;
    // The table is one continuous walk: each row starts where the one before left the focus, so
    // adding or moving a row changes the meaning of those after it.
    const struct {
        int key;
        C::Control after;
    } table[] = {
        {Qt::Key_Down, C::PlayPause},
        {Qt::Key_Left, C::PlayPause},
        {Qt::Key_Down, C::PlayPause},
        {Qt::Key_Right, C::Volume}, // no next episode
        {Qt::Key_Right, C::Audio},
        {Qt::Key_Right, C::Subtitles},
        {Qt::Key_Right, C::SubtitleSize},
        {Qt::Key_Right, C::AspectRatio},
        {Qt::Key_Right, C::AspectRatio},
        {Qt::Key_Up, C::Timeline},
        {Qt::Key_Up, C::Back},
        {Qt::Key_Up, C::Back},
        {Qt::Key_Right, C::Fullscreen},
        {Qt::Key_Right, C::Fullscreen},
        {Qt::Key_Down, C::Timeline},
    };
    for (const auto& row : table) {
        EXPECT_EQ(c.key(row.key), KeyResult::Handled) << row.after;
        EXPECT_EQ(c.state.focusedControl(), row.after);
    }
    // The new button takes its place right after play/pause, where Right led to the volume before.
    c.state.setHasNextEpisode(true);
    c.key(Qt::Key_Down);
    c.key(Qt::Key_Right);
    EXPECT_EQ(c.state.focusedControl(), C::NextEpisode);
    EXPECT_EQ(c.key(Qt::Key_Down), KeyResult::Unhandled) << "Down on next episode passes on";
    c.key(Qt::Key_Return);
    EXPECT_EQ(c.calls, QStringList({"next"}));
    c.state.setHasNextEpisode(false);
    EXPECT_EQ(c.state.focusedControl(), C::PlayPause) << "the button went away";
    EXPECT_GT(c.interactions, 0);
}

TEST(TvVideoControls, MenusPickATrackAndEscapeClosesThenHides) {
    Controls c;
    // From the timeline: Down to play/pause, Right to the volume, Right to audio, and Return opens
    // its menu.
    c.keys({Qt::Key_Down, Qt::Key_Right, Qt::Key_Right, Qt::Key_Return});
    ASSERT_EQ(c.state.openMenu(), C::MenuAudio);
    EXPECT_EQ(c.state.menuTitle(), "Audio Tracks");
    EXPECT_EQ(c.state.focusedControl(), C::MenuItem);
    EXPECT_EQ(c.state.menuIndex(), 0);
    const QVariantList items = c.state.menuItems();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items.at(0).toMap().value("title"), "English");
    EXPECT_TRUE(items.at(0).toMap().value("current").toBool());
    EXPECT_EQ(items.at(1).toMap().value("title"), "French");
    EXPECT_FALSE(c.state.canTakeFocus(C::Timeline)) << "the bars step back behind the menu";
    c.keys({Qt::Key_Down, Qt::Key_Down, Qt::Key_Right});
    EXPECT_EQ(c.state.openMenu(), C::MenuNone) << "Right closes without a change";
    EXPECT_TRUE(c.player.audioChoices.isEmpty());
    EXPECT_EQ(c.state.focusedControl(), C::Audio);
    // Closing with Right chose nothing, so the menu opens on track "1" again and a single Down
    // reaches "2".
    c.keys({Qt::Key_Return, Qt::Key_Down, Qt::Key_Return});
    EXPECT_EQ(c.player.audioChoices, QStringList({"2"}));
    EXPECT_EQ(c.state.openMenu(), C::MenuNone);

    // The subtitle menu: Escape closes it onto its button, a second Escape hides the controls.
    c.calls.clear();
    c.keys({Qt::Key_Right, Qt::Key_Return});
    ASSERT_EQ(c.state.openMenu(), C::MenuSubtitle);
    EXPECT_EQ(c.state.menuItems().at(0).toMap().value("title"), "Off (Subtitles Disabled)");
    // Left closes the menu as well and gives the focus back to its button, which is why Return can
    // open it again.
    EXPECT_EQ(c.key(Qt::Key_Left), KeyResult::Handled);
    c.keys({Qt::Key_Return});
    EXPECT_EQ(c.key(Qt::Key_Escape), KeyResult::Handled);
    EXPECT_EQ(c.state.focusedControl(), C::Subtitles);
    EXPECT_EQ(c.key(Qt::Key_Escape), KeyResult::Handled);
    EXPECT_EQ(c.calls,
              QStringList({"menu open", "menu closed", "menu open", "menu closed", "hide"}));
}

// Tracks as the engine lists them: names for their codes, their channels and codec, and the
// menu opening on the track that plays rather than on "Auto".
TEST(TvVideoControls, TrackMenusNameTheTracksAndOpenOnTheCurrentOne) {
    Controls c;
    // No title is set, so the entry has to come from the language code and the native map. The map
    // is taken by value, which lets the id be added without touching the caller's.
    const auto engineTrack = [](const QString& id, const QString& lang, QVariantMap native) {
        AppTrack t = track(id, {}, lang);
        native.insert("id", id);
        t.nativeTrack = native;
        return t;
    };
    // One track gives only a channel count, where 6 must read "5.1"; the other also has a layout
    // name, which must read "Stereo".
    c.player.current.tracks.audio = {
        track("auto"), track("no"),
        engineTrack("1", "eng", {{"codec", "ac3"}, {"demux-channel-count", 6}}),
        engineTrack("2", "fre", {{"codec", "aac"}, {"demux-channels", "stereo"},
                                 {"demux-channel-count", 2}})};
    c.player.current.tracks.subtitle = {
        track("auto"), track("no"),
        engineTrack("3", "fre", {{"codec", "subrip"}, {"forced", true}}),
        engineTrack("4", "eng", {{"codec", "hdmv_pgs_subtitle"}})};
    c.player.current.track.audio = track("2");
    c.player.current.track.subtitle = track("4");
    c.keys({Qt::Key_Down, Qt::Key_Right, Qt::Key_Right, Qt::Key_Return});
    ASSERT_EQ(c.state.openMenu(), C::MenuAudio);
    QStringList titles;
    for (const QVariant& item : c.state.menuItems()) {
        titles << item.toMap().value("title").toString();
    }
    EXPECT_EQ(titles, (QStringList{"Auto", "Off (Mute)", "English \u00b7 5.1 \u00b7 AC3",
                                   "French \u00b7 Stereo \u00b7 AAC"}));
    // "auto" and "no" take places 0 and 1, so track "2" stands at index 3.
    EXPECT_EQ(c.state.menuIndex(), 3);
    EXPECT_TRUE(c.state.menuItems().at(3).toMap().value("current").toBool());
    c.key(Qt::Key_Escape);

    c.keys({Qt::Key_Right, Qt::Key_Return});
    ASSERT_EQ(c.state.openMenu(), C::MenuSubtitle);
    EXPECT_EQ(c.state.menuItems().at(2).toMap().value("title"),
              "French \u00b7 SRT \u00b7 Forced");
    EXPECT_EQ(c.state.menuItems().at(3).toMap().value("title"), "English \u00b7 PGS");
    EXPECT_EQ(c.state.menuIndex(), 3);
}

TEST(TvVideoControls, AnEmptyMenuSaysSoAndTheSeekKeysWaitForIt) {
    Controls c;
    // Emptied after the fixture was set up; the menu still opens, with a text in place of entries.
    c.player.current.tracks.subtitle.clear();
    c.keys({Qt::Key_Down, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Return});
    ASSERT_EQ(c.state.openMenu(), C::MenuSubtitle);
    EXPECT_EQ(c.state.menuEmptyText(), "No subtitles available");
    EXPECT_EQ(c.key(Qt::Key_Right), KeyResult::Handled);
    EXPECT_FALSE(c.state.seeking()) << "no seeking behind an open menu";
    c.key(Qt::Key_Backspace);
    EXPECT_EQ(c.state.openMenu(), C::MenuNone);
    EXPECT_EQ(c.state.focusedControl(), C::Subtitles);
}

TEST(TvVideoControls, VolumeEditing) {
    Controls c;
    c.player.current.volume = 95;
    // The player is set again so that the state takes up the new volume.
    c.state.setPlayer(&c.player);
    c.keys({Qt::Key_Down, Qt::Key_Right});
    ASSERT_EQ(c.state.focusedControl(), C::Volume);
    c.key(Qt::Key_Return);
    EXPECT_TRUE(c.state.volumeEditing());
    // A step is 10: 95 stops at 100, and the second press sends 100 once more although nothing
    // changes. The two Lefts then lead to 80.
    c.keys({Qt::Key_Right, Qt::Key_Right});
    EXPECT_EQ(c.player.volumes, QList<double>({100, 100}));
    c.keys({Qt::Key_Left, Qt::Key_Left});
    EXPECT_EQ(c.state.volume(), 80);
    EXPECT_EQ(c.state.focusedControl(), C::Volume) << "editing keeps left/right";
    // While editing, Up only ends it and the focus stays; outside editing it would move to the
    // timeline.
    c.key(Qt::Key_Up);
    EXPECT_FALSE(c.state.volumeEditing());
    EXPECT_EQ(c.state.focusedControl(), C::Volume);
    c.state.toggleVolumeEditing();
    c.state.handleSmartSeek(1); // the timeline takes the focus, which ends the editing
    EXPECT_FALSE(c.state.volumeEditing());
}

TEST(TvVideoControls, OverlayKeysAndHiddenControls) {
    Controls c;
    // Focus is put on the volume because Return would start editing there, while Space must still
    // toggle playback.
    c.keys({Qt::Key_Down, Qt::Key_Right});
    ASSERT_EQ(c.state.focusedControl(), C::Volume);
    c.key(Qt::Key_Space);
    EXPECT_EQ(c.player.toggles, 1) << "Space is the overlay's play/pause";
    c.key(Qt::Key_Space, true);
    EXPECT_EQ(c.player.toggles, 1) << "only on key-down";
    c.key(Qt::Key_MediaTogglePlayPause);
    EXPECT_EQ(c.player.toggles, 2);
    EXPECT_EQ(c.key(Qt::Key_PageDown), KeyResult::Unhandled);
    // The media key seeks from whichever button has the focus and takes the focus to the timeline.
    c.key(Qt::Key_AudioForward);
    EXPECT_TRUE(c.state.seeking());
    EXPECT_EQ(c.state.focusedControl(), C::Timeline);

    c.state.setVisible(false);
    EXPECT_EQ(c.key(Qt::Key_Right), KeyResult::Unhandled) << "hidden controls take no key";
    EXPECT_FALSE(c.state.canTakeFocus(C::Timeline));
}

TEST(TvVideoControls, PointerOnTheTimeline) {
    Controls c;
    // Pointer positions are fractions of the duration: 0.5 of two hours is one hour.
    c.state.hoverTimeline(0.5);
    EXPECT_EQ(c.state.hoverText(), "01:00:00");
    c.state.leaveTimeline();
    EXPECT_FALSE(c.state.hovering());
    c.key(Qt::Key_Right); // a pending key seek loses to the tap
    c.state.tapTimeline(0.25);
    EXPECT_EQ(c.player.seeks, QList<qint64>({kTwoHours / 4}));
    // Well past the 900 ms, so a commit left over from the key press would show as a second seek.
    c.clock.advance(2000);
    EXPECT_EQ(c.player.seeks.size(), 1);
    c.state.dragTimeline(0.1);
    EXPECT_TRUE(c.state.seeking());
    c.state.dragTimeline(0.2);
    // The quiet time that commits a key seek does not count during a drag; only the release sends
    // the target, 0.2 of the film or 24 minutes.
    c.clock.advance(2000);
    EXPECT_EQ(c.player.seeks.size(), 1) << "nothing lands mid-drag";
    c.state.releaseTimeline();
    EXPECT_EQ(c.player.seeks.last(), kTwoHours / 5);
    EXPECT_FALSE(c.state.seeking());
    c.state.scrollTimeline(-1);
    // Counted from 10:00, since neither the tap nor the drag changed the position the fake player
    // reports.
    EXPECT_EQ(c.state.seekTargetMs(), kTenMinutes - 10'000);
}

TEST(TvVideoControls, SpinnerShowsWhileBufferingUnlessPlayingPastTheStart) {
    // The rows at 300 and 301 ms fix the limit: during playback the spinner still shows at 300 and
    // is gone one millisecond later. Paused, it shows at any of the positions tried, and a pending
    // seek hides it.
    const struct {
        bool buffering, playing, seeking;
        qint64 position;
        bool spinner;
    } table[] = {
        {true, false, false, 0, true},   {true, true, false, 300, true},
        {true, true, false, 301, false}, {true, false, false, 5000, true},
        {true, false, true, 0, false},   {false, false, false, 0, false},
    };
    for (const auto& row : table) {
        // A new fixture for each row, so that a seek begun in one cannot hide the spinner in the
        // next.
        Controls c;
        c.player.current.buffering = row.buffering;
        c.player.current.playing = row.playing;
        c.player.current.position = std::chrono::milliseconds(row.position);
        c.state.setPlayer(&c.player);
        if (row.seeking) {
            c.state.handleSmartSeek(1);
        }
        EXPECT_EQ(c.state.showSpinner(), row.spinner)
            << row.buffering << row.playing << row.position;
    }
}

TEST(TvVideoControls, Texts) {
    // 3725 s is 1 h, 2 min and 5 s. Milliseconds are cut off, not rounded, and a negative time
    // reads as zero. Forced hours let a short position line up with a long duration, as in
    // "00:10:50  /  02:00:00".
    const struct {
        qint64 ms;
        bool forceHours;
        const char* text;
    } durations[] = {{3725'000, false, "01:02:05"}, {65'000, false, "01:05"},
                     {65'000, true, "00:01:05"},    {0, false, "00:00"},
                     {-5, false, "00:00"},          {36'000'999, false, "10:00:00"}};
    for (const auto& row : durations) {
        EXPECT_EQ(playbacktexts::duration(row.ms, row.forceHours), row.text) << row.ms;
    }
    // The ids "auto", "no" and "none" win over a title, in either case. Otherwise the title comes
    // first, with the language in brackets unless the title already names it; a blank title counts
    // as none and leaves the language, and without that a numbered name.
    const struct {
        AppTrack track;
        int index;
        bool audio;
        const char* text;
    } titles[] = {
        {track("1", "English", "en"), 0, true, "English"},
        {track("2", "Director", "eng"), 1, true, "Director (English)"},
        {track("6", "English commentary", "eng"), 1, true, "English commentary"},
        {track("7", {}, "xx"), 1, true, "xx"}, // a code nobody knows, as sent
        {track("3"), 2, true, "Audio Track 3"},
        {track("4", "  ", "deu"), 0, false, "German"},
        {track("5"), 4, false, "Subtitle Track 5"},
        {track("NO"), 0, true, "Off (Mute)"},
        {track("none"), 0, false, "Off (Subtitles Disabled)"},
        {track("auto", "Whatever"), 0, true, "Auto"},
    };
    for (const auto& row : titles) {
        EXPECT_EQ(playbacktexts::trackTitle(row.track, row.index, row.audio), row.text) << row.text;
    }
    // Whole minutes drop their seconds, so 120 is "+2m" while -90 is "-1m 30s". Zero takes the
    // plus sign.
    const struct {
        int seconds;
        const char* text;
    } offsets[] = {{30, "+30s"}, {0, "+0s"}, {120, "+2m"}, {-90, "-1m 30s"}, {-60, "-1m"}};
    for (const auto& row : offsets) {
        EXPECT_EQ(playbacktexts::seekOffset(row.seconds), row.text);
    }
}
