/*
 * Tests the settings screen from its pure helpers, such as clock text and the card map, up to
 * whole dialogs worked by keys. A test usually prepares the store or the playback services, opens
 * the screen, acts by key or tap, and then checks both the card text and the stored value. Cards
 * change in memory first while writes reach the store later, so stored values are polled with
 * storedEventually(). Lite mode and buffering come from the container's shared playback choices,
 * and a test that depends on their starting state sets it before opening the screen.
 */
#include "features/settings/SettingsScreen.h"

#include "SettingsFixture.h"
#include "core/database/SettingKeys.h"
#include "core/player/MpvEngineInfo.h"
#include "core/app/PlaybackChoices.h"
#include "core/services/TrailerSettings.h"
#include "core/ui/TimeFormat.h"
#include "features/settings/InfoRowsModel.h"
#include "support/AwaitTask.h"
#include "support/KeyboardTyping.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>

#include <clocale>
#include <gtest/gtest.h>

namespace {

// Gives the tests a settings screen over a store, an image cache and playback choices of their
// own, with short helpers to read a card or a stored key. GoogleTest builds a new fixture object
// for each test, so nothing set in one reaches the next.
class SettingsScreenTest : public ::testing::Test {
protected:
    // The app's playback choices, fresh for each test.
    LiteModeService& liteMode() { return f.harness.container.get<PlaybackChoices>().liteMode(); }
    StreamBufferService& buffering() {
        return f.harness.container.get<PlaybackChoices>().buffering();
    }

    // The screen at "/settings" once its stored settings are read.
    SettingsScreen* open() {
        auto* screen = f.open<SettingsScreen>(QStringLiteral("/settings"));
        EXPECT_NE(screen, nullptr);
        // EXPECT_NE does not stop the function, so the condition checks the pointer again: a null
        // screen ends as a failed wait and not as a null access.
        EXPECT_TRUE(SettingsFixture::until([&] { return screen && screen->isLoaded(); }));
        return screen;
    }

    // Reads the text from the card model, which is what the user sees. It may be ahead of the
    // store while a write is still on its way.
    QString cardValue(SettingsScreen* screen, const QString& id) {
        return screen->cards()->get(SettingsScreen::indexOfCard(id)).value("value").toString();
    }
    // A key that was not written reads as "<absent>", which lets a test prove that an action
    // stored nothing.
    QString stored(const QString& key) {
        return storetest::wait(f.db().getSetting(key)).value_or(QStringLiteral("<absent>"));
    }
    // Preference writes are started without waiting: wait until `key` holds `value`.
    bool storedEventually(const QString& key, const QString& value) {
        // Reads the store again on each poll and gives false if the value has not arrived within
        // the default 10 seconds.
        return SettingsFixture::until([&] { return stored(key) == value; });
    }

    SettingsFixture f;
};

} // namespace

TEST(SettingsClock, TwelveAndTwentyFourHours) {
    // Hour 0 and hour 12 both show as 12 and differ only in AM or PM, while 13:30 becomes 13 - 12
    // = 1. The 24-hour form pads the hour to two digits and the 12-hour form does not.
    EXPECT_EQ(TimeFormat::format(QTime(0, 7), false), "12:07 AM");
    EXPECT_EQ(TimeFormat::format(QTime(13, 30), false), "1:30 PM");
    EXPECT_EQ(TimeFormat::format(QTime(12, 0), false), "12:00 PM");
    EXPECT_EQ(TimeFormat::format(QTime(7, 5), true), "07:05");
    EXPECT_EQ(TimeFormat::format(QTime(0, 7), true), "00:07");
    EXPECT_EQ(SettingsScreen::formatDate(QDate(2025, 3, 4)), "Tue, Mar 4");
}

// The cards as drawn, four to a row:
//   CONTENT             playlists epg categories device_key
//   PLAYBACK            buffer_profile auto_play subtitle time_format
//                       channel_font_size
//   PARENTAL & PRIVACY  parental clear_history clear_cache
//   SYSTEM              speed_test player_settings trailers about
TEST(SettingsCardMap, ArrowsGoToTheNearestCardInTheirDirection) {
    // Names cards by id, so the table below survives a change of the numeric indexes.
    const auto at = [](const char* id) { return SettingsScreen::indexOfCard(id); };
    const struct {
        const char* from;
        int key;
        // Holds a card index, -1 for the back button above the cards, or no value when the arrow
        // leads nowhere.
        std::optional<int> to;
    } cases[] = {
        {"playlists", Qt::Key_Up, -1},
        {"device_key", Qt::Key_Up, -1},
        {"playlists", Qt::Key_Left, std::nullopt},
        {"device_key", Qt::Key_Right, std::nullopt},
        {"time_format", Qt::Key_Right, std::nullopt},
        {"epg", Qt::Key_Right, at("categories")},
        {"device_key", Qt::Key_Down, at("time_format")},
        {"buffer_profile", Qt::Key_Down, at("channel_font_size")},
        {"time_format", Qt::Key_Down, at("channel_font_size")},
        {"channel_font_size", Qt::Key_Up, at("buffer_profile")},
        {"channel_font_size", Qt::Key_Down, at("parental")},
        {"channel_font_size", Qt::Key_Right, std::nullopt},
        {"parental", Qt::Key_Up, at("channel_font_size")},
        {"clear_history", Qt::Key_Up, at("channel_font_size")},
        {"clear_cache", Qt::Key_Down, at("trailers")},
        {"trailers", Qt::Key_Right, at("about")},
        {"about", Qt::Key_Down, std::nullopt},
        {"about", Qt::Key_Up, at("clear_cache")},
        {"speed_test", Qt::Key_Up, at("parental")},
        {"parental", Qt::Key_Left, std::nullopt},
    };
    // The whole optional is compared, so "no move" and "back button" count as different answers.
    for (const auto& c : cases) {
        EXPECT_EQ(SettingsScreen::cardTarget(at(c.from), c.key), c.to) << c.from << " " << c.key;
    }
    // Every card reaches every other: the arrows connect the whole table.
    QSet<int> reached{0};
    // Cards found but not yet explored. A card enters this list only when it is new to the reached
    // set, so the walk ends even though the arrows form loops.
    QList<int> todo{0};
    while (!todo.isEmpty()) {
        const int from = todo.takeLast();
        for (const int key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down}) {
            const std::optional<int> to = SettingsScreen::cardTarget(from, key);
            // The -1 of the back button is skipped because it is not a card and has no place in
            // the count.
            if (to && *to >= 0 && !reached.contains(*to)) {
                reached.insert(*to);
                todo << *to;
            }
        }
    }
    // The walk starts at card 0, so equal sizes mean that the arrows lead from the first card to
    // the rest.
    EXPECT_EQ(reached.size(), SettingsScreen::cardCount());
}

TEST_F(SettingsScreenTest, KeysMoveBetweenCardsAndTheBackButton) {
    SettingsScreen* screen = open();
    EXPECT_EQ(screen->focusArea(), "card");
    EXPECT_EQ(screen->focusIndex(), 0);
    // Up from CONTENT reaches the back button; Down returns to the first card.
    press(screen, Qt::Key_Right);
    // Two steps to the right put the focus on the third card. Down from the back button landing on
    // index 0 then shows that it goes to the first card and not to the one the focus left.
    press(screen, Qt::Key_Right);
    EXPECT_EQ(press(screen, Qt::Key_Up), KeyResult::Handled);
    EXPECT_EQ(screen->focusArea(), "back");
    press(screen, Qt::Key_Down);
    EXPECT_EQ(screen->focusArea(), "card");
    EXPECT_EQ(screen->focusIndex(), 0);
    // Arrows that go nowhere are still consumed.
    EXPECT_EQ(press(screen, Qt::Key_Left), KeyResult::Handled);
    // The key was consumed, yet the focus is still on the first card, which has no neighbour on
    // its left.
    EXPECT_EQ(screen->focusIndex(), 0);
    // Select on the back button leaves by the back rule.
    press(screen, Qt::Key_Up);
    press(screen, Qt::Key_Return);
    // The navigation is checked after the event loop has run, so that a queued route change can
    // land.
    RouterHarness::settle();
    EXPECT_EQ(f.harness.navigations.last(), "go /");
}

TEST_F(SettingsScreenTest, StoredSettingsShowAndTogglesPersist) {
    // The settings are written before open(), since the screen reads them while it loads.
    storetest::wait(f.db().setSetting("time_format", "12h"));
    storetest::wait(f.db().setSetting("parental_control", "On"));
    storetest::wait(f.db().setSetting("channel_font_size", "compact"));
    storetest::wait(f.db().setSetting("default_subtitle", "Arabic (العربية)"));
    SettingsScreen* screen = open();
    EXPECT_EQ(cardValue(screen, "time_format"), "12h");
    EXPECT_EQ(cardValue(screen, "parental"), "On");
    EXPECT_EQ(cardValue(screen, "subtitle"), "Arabic (العربية)");
    // The ending alone tells the two formats apart, so the test does not depend on the hour shown.
    EXPECT_TRUE(screen->timeText().endsWith("AM") || screen->timeText().endsWith("PM"));

    // Select on the time format and auto play cards toggles them in place.
    screen->setFocus("card", SettingsScreen::indexOfCard("time_format"));
    press(screen, Qt::Key_Return);
    // The card is checked without a wait and the store with one: the toggle shows at once and its
    // write follows.
    EXPECT_EQ(cardValue(screen, "time_format"), "24h");
    // Both AM and PM contain an M, so its absence shows that the clock text has changed format
    // too.
    EXPECT_FALSE(screen->timeText().contains('M'));
    EXPECT_TRUE(storedEventually("time_format", "24h"));
    screen->tapCard(SettingsScreen::indexOfCard("auto_play"));
    // Nothing was stored for auto play and one tap turns it off, so it starts out on. The store
    // gets "0" here, while the time format is kept as its text.
    EXPECT_FALSE(
        screen->cards()->get(SettingsScreen::indexOfCard("auto_play")).value("on").toBool());
    EXPECT_TRUE(storedEventually("auto_play_next", "0"));
}

TEST_F(SettingsScreenTest, FastModeTurnsLiteModeOnWithItsBufferProfile) {
    // Sets a known start, lite mode off and a balanced buffer, so that the changes below can come
    // only from the chosen mode.
    liteMode().isLiteModeNotifier().setValue(false);
    buffering().setCurrentProfile(BufferProfile::balanced);
    SettingsScreen* screen = open();
    EXPECT_EQ(cardValue(screen, "buffer_profile"), "Balanced (4s - Recommended)");
    screen->choosePlaybackMode(QStringLiteral("\u26A1 Fast Mode"));
    EXPECT_TRUE(SettingsFixture::until([&] { return liteMode().isLiteMode(); }));
    // The mode brings its own buffer profile along: the card goes from "Balanced (4s -
    // Recommended)" to "Fast Start (2s)" without a choice made on that card.
    EXPECT_TRUE(SettingsFixture::until(
        [&] { return cardValue(screen, "buffer_profile") == "Fast Start (2s)"; }));
    EXPECT_EQ(screen->values().playerEngine, StreamBufferService::fastModeEngineTitle);
    screen->choosePlaybackMode(QStringLiteral("\u2728 Quality Mode"));
    EXPECT_TRUE(SettingsFixture::until([&] { return !liteMode().isLiteMode(); }));
}

TEST_F(SettingsScreenTest, TheBufferChoiceOutlivesARestartWithFastModeOn) {
    DatabaseHelper& db = f.db();
    // initialize() is the call that receives the store, so it comes before setLiteMode(), which
    // takes only the new value.
    testsupport::awaitTask(liteMode().initialize(db));
    testsupport::awaitTask(liteMode().setLiteMode(true));
    SettingsScreen* screen = open();
    screen->tapCard(SettingsScreen::indexOfCard("buffer_profile"));
    TvDialogModel* dialog = screen->activeDialog();
    ASSERT_NE(dialog, nullptr);
    // The dialog names the profiles as the card does.
    QStringList titles;
    // Reads the titles through the model's role, as a view would, to compare the wording and the
    // order of the rows.
    for (int i = 0; i < dialog->count(); ++i) {
        titles << dialog->data(dialog->index(i), TvDialogModel::TitleRole).toString();
    }
    EXPECT_EQ(titles, QStringList({"Fast Start (2s)", "Balanced (4s - Recommended)",
                                   "High Stability (8s)"}));
    // Lite mode has made Fast Start the current profile, and that is row 0. The two Downs that
    // follow therefore land on row 2, "High Stability (8s)".
    EXPECT_EQ(dialog->focusIndex(), 0); // the current one
    press(screen, Qt::Key_Down);
    press(screen, Qt::Key_Down);
    press(screen, Qt::Key_Return);
    EXPECT_EQ(cardValue(screen, "buffer_profile"), "High Stability (8s)");
    // The store keeps a short name of the profile and not the label on the card, so a change of
    // the label leaves stored choices readable.
    EXPECT_TRUE(storedEventually("buffer_profile", "highStability"));

    // A restart: the in-memory choice is gone, the start-up reads the store again.
    buffering().setCurrentProfile(BufferProfile::fastStart);
    // Follows the order of a start-up: the saved buffer choice is loaded first and lite mode
    // second. With lite mode on, the second step could put its own fast profile over the user's
    // choice, which the checks below would reveal.
    testsupport::awaitTask(buffering().loadSavedSettings(db));
    testsupport::awaitTask(liteMode().initialize(db));
    EXPECT_TRUE(liteMode().isLiteMode());
    screen = open();
    EXPECT_EQ(cardValue(screen, "buffer_profile"), "High Stability (8s)");
    // The stored value is checked as well as the card, since a start-up that wrote the fast
    // profile back would lose the choice for the next run.
    EXPECT_EQ(stored("buffer_profile"), "highStability");
}

TEST_F(SettingsScreenTest, BlockingAdultNeedsTheLock) {
    SettingsScreen* screen = open();
    screen->setBlockAdult(true);
    // With the lock off the request is dropped at once, so even the value in memory stays false.
    EXPECT_FALSE(screen->values().blockAdult);
    // A write that should not happen cannot be polled for, so the test allows a short time in
    // which a stray one could land.
    QTest::qWait(50);
    EXPECT_EQ(stored("block_adult"), "<absent>");
    screen->setParentalLock(true);
    // Nothing waits between the two calls, so blocking has to be accepted while the lock's own
    // write may still be on its way.
    screen->setBlockAdult(true);
    EXPECT_TRUE(storedEventually("parental_control", "On"));
    // The two switches are stored in different forms: "On" for the lock and "1" for blocking.
    EXPECT_TRUE(storedEventually("block_adult", "1"));
    EXPECT_EQ(cardValue(screen, "parental"), "On");
}

TEST_F(SettingsScreenTest, CacheCardShowsTheMeasuredSizeAndClearingEmptiesIt) {
    QFile file(f.cacheDir.filePath("poster.img"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(3 * 1024 * 1024, 'x'));
    // Closing flushes the buffered bytes, so the screen measures the full 3 MB on disk.
    file.close();
    // ARGB32 takes 4 bytes a pixel: 512 x 512 x 4 = 1,048,576 bytes, or 1 MB in memory. With the 3
    // MB file this makes the "4 MB" expected on the card.
    f.memory.insert("a", QImage(512, 512, QImage::Format_ARGB32));
    SettingsScreen* screen = open();
    // The size is measured after the screen has opened, so the card is polled and its last text is
    // printed if the wait fails.
    EXPECT_TRUE(SettingsFixture::until([&] { return cardValue(screen, "clear_cache") == "4 MB"; }))
        << cardValue(screen, "clear_cache").toStdString();

    screen->tapCard(SettingsScreen::indexOfCard("clear_cache"));
    EXPECT_TRUE(SettingsFixture::until([&] { return cardValue(screen, "clear_cache") == "0 MB"; }));
    // Clearing has to empty both halves of the cache, the file on disk and the image in memory.
    EXPECT_FALSE(QFile::exists(f.cacheDir.filePath("poster.img")));
    EXPECT_EQ(f.memory.count(), 0);
    EXPECT_EQ(screen->message(), "Image cache cleared successfully (0 MB)");
}

TEST_F(SettingsScreenTest, PlayerDialogFastModeRowTurnsLiteModeOn) {
    liteMode().isLiteModeNotifier().setValue(false);
    buffering().setCurrentProfile(BufferProfile::balanced);
    SettingsScreen* screen = open();
    screen->tapCard(SettingsScreen::indexOfCard("player_settings"));
    TvDialogModel* dialog = screen->activeDialog();
    ASSERT_NE(dialog, nullptr);
    // Row 0 holds the playback mode. It reads Quality Mode because lite mode was turned off above.
    EXPECT_EQ(dialog->data(dialog->index(0), TvDialogModel::ValueRole).toString(),
              "\u2728 Quality Mode");
    // Right changes the value of the focused row in place. The dialog opens with the focus on row
    // 0, so no move is needed first.
    press(screen, Qt::Key_Right);
    EXPECT_TRUE(SettingsFixture::until(
        [&] { return cardValue(screen, "buffer_profile") == "Fast Start (2s)"; }));
    EXPECT_TRUE(liteMode().isLiteMode());
    // Read through the same pointer as before: the dialog stays open and its row follows the new
    // mode.
    EXPECT_EQ(dialog->data(dialog->index(0), TvDialogModel::ValueRole).toString(),
              "\u26A1 Fast Mode");
}

// Label -> value of an information dialog (device identity, about).
QMap<QString, QString> infoRows(TvDialogModel* dialog) {
    QMap<QString, QString> rows;
    // A dialog with another kind of body gives an empty map, and looking up a label then yields an
    // empty string. The dialog itself must not be null.
    auto* info = qobject_cast<InfoRowsModel*>(dialog->bodyModel());
    if (info) {
        for (const QVariant& row : info->rows()) {
            const QVariantMap map = row.toMap();
            // Inserting replaces, so if a label occurs twice the later row wins.
            rows.insert(map.value("label").toString(), map.value("value").toString());
        }
    }
    return rows;
}

TEST_F(SettingsScreenTest, TheDialogsNameWhatThisMachineRuns) {
    std::setlocale(LC_NUMERIC, "C"); // the engine answers only under it
    // Asks the engine itself for its version, so the expected text fits whichever library the test
    // runs with.
    const MpvEngineInfo::Versions engine = testsupport::awaitTask(MpvEngineInfo::versions());
    ASSERT_TRUE(engine.engine.startsWith("mpv ")) << engine.engine.toStdString();
    // Titles another platform's build wrote into the store.
    storetest::wait(
        f.db().setSetting("player_engine", "\u26A1 Fast Mode (ExoPlayer - Android TV)"));
    storetest::wait(f.db().setSetting("video_decoder", "Hardware Acceleration (MediaCodec)"));
    SettingsScreen* screen = open();
    // The engine version reaches the dialog some time after the screen opens. Each poll therefore
    // opens the dialog anew, reads it, and closes it again before the next try.
    ASSERT_TRUE(SettingsFixture::until([&] {
        screen->tapCard(SettingsScreen::indexOfCard("about"));
        const bool known = infoRows(screen->activeDialog())["Video Engine"].contains(engine.engine);
        screen->activeDialog()->close();
        RouterHarness::settle();
        return known;
    }));

    // Joins each row as "title | subtitle | value", one row to a line, so a single search can
    // check neighbouring fields together.
    const auto rows = [](TvDialogModel* d) {
        QStringList texts;
        for (int i = 0; i < d->count(); ++i) {
            texts << d->data(d->index(i), TvDialogModel::TitleRole).toString() + " | " +
                         d->data(d->index(i), TvDialogModel::SubtitleRole).toString() + " | " +
                         d->data(d->index(i), TvDialogModel::ValueRole).toString();
        }
        return texts.join('\n');
    };
    // An empty decoder name stands for decoding in software, which the dialog shows as "In use:
    // software" further down.
    MpvEngineInfo::noteDecoderInUse(QString());
    screen->tapCard(SettingsScreen::indexOfCard("player_settings"));
    TvDialogModel* player = screen->activeDialog();
    ASSERT_NE(player, nullptr);
    const QString shown = rows(player);
    // The stored titles name ExoPlayer and MediaCodec. Neither they nor other names from foreign
    // platforms may reach the dialog, whatever the store holds.
    for (const char* foreign : {"MediaCodec", "ExoPlayer", "Android", "VideoToolbox", "Apple",
                                "OpenSL", "AudioTrack", "Audio Engine"}) {
        EXPECT_FALSE(shown.contains(foreign)) << foreign << "\n" << shown.toStdString();
    }
    EXPECT_TRUE(shown.contains("Default Video Player | " + engine.engine + " \u2022 FFmpeg "))
        << shown.toStdString();
    EXPECT_TRUE(shown.contains("| Built-in Player (libmpv)")) << shown.toStdString();
    // The stored MediaCodec title is replaced by the automatic hardware choice, while the subtitle
    // reports what is in use at the moment. The two may differ, as they do here.
    EXPECT_TRUE(
        shown.contains("Video Decoder Engine | In use: software | Hardware Decoding (auto)"))
        << shown.toStdString();
    // Software chosen: stored, and the player decodes in software.
    player->setFocusIndex(2);
    // Row 2 is the decoder, and one step to the right goes from hardware to software decoding.
    press(screen, Qt::Key_Right);
    EXPECT_TRUE(storedEventually("video_decoder", "Software Decoding (FFmpeg)"));
    // The choice also has to reach the buffer service, from which the decoder is read here, and
    // not just the store.
    EXPECT_EQ(buffering().currentDecoder(), "Software Decoding (FFmpeg)");
    player->close();
    RouterHarness::settle();

    // The device dialog: what the portal really answered, nothing it did not.
    screen->tapCard(SettingsScreen::indexOfCard("device_key"));
    // The row says "Loading..." until its answer has arrived, so the test waits for that text to
    // go before it reads the rest.
    ASSERT_TRUE(SettingsFixture::until(
        [&] { return infoRows(screen->activeDialog())["Remote Sync"] != "Loading..."; }));
    QMap<QString, QString> device = infoRows(screen->activeDialog());
    EXPECT_EQ(device["Remote Sync"], "Not synced with the portal yet");
    EXPECT_FALSE(device.contains("Offline Mode"));
    screen->activeDialog()->close();
    RouterHarness::settle();
    // A local time that is stored as seconds since the epoch and turned back into local time, so
    // the result does not depend on the time zone: 19:05 reads as 7:05 PM.
    const QDateTime at(QDate(2025, 3, 4), QTime(19, 5));
    storetest::wait(
        f.db().setSetting("web_panel_last_sync", QString::number(at.toSecsSinceEpoch())));
    storetest::wait(f.db().setSetting("time_format", "12h"));
    // The screen is already open, so the live format object is changed as well as the stored
    // setting.
    f.harness.container.get<TimeFormat>().setSetting("12h");
    screen->tapCard(SettingsScreen::indexOfCard("device_key"));
    ASSERT_TRUE(SettingsFixture::until(
        [&] { return infoRows(screen->activeDialog())["Remote Sync"] != "Loading..."; }));
    EXPECT_EQ(infoRows(screen->activeDialog())["Remote Sync"], "Last synced Tue, Mar 4, 7:05 PM");
}

TEST_F(SettingsScreenTest, ParentalDialogBlocksAdultOnlyWithTheLockOn) {
    SettingsScreen* screen = open();
    screen->tapCard(SettingsScreen::indexOfCard("parental"));
    TvDialogModel* dialog = screen->activeDialog();
    ASSERT_NE(dialog, nullptr);
    // Row 1 is the blocking switch, disabled as long as the lock in row 0 is off.
    EXPECT_FALSE(dialog->data(dialog->index(1), TvDialogModel::EnabledRole).toBool());
    // Select on the disabled switch does nothing.
    dialog->setFocusIndex(1);
    press(screen, Qt::Key_Return);
    // Gives a wrong write time to arrive before its absence is checked.
    QTest::qWait(50);
    EXPECT_EQ(stored("block_adult"), "<absent>");
    // The lock turns on; the dialog comes back with the blocking switch usable.
    dialog->setFocusIndex(0);
    press(screen, Qt::Key_Return);
    RouterHarness::settle();
    EXPECT_TRUE(storedEventually("parental_control", "On"));
    // The pointer is fetched again because turning the lock on brings the dialog back anew; the
    // old one may no longer be valid.
    dialog = screen->activeDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->data(dialog->index(1), TvDialogModel::EnabledRole).toBool());
    // The returned dialog has its focus on the lock row, so one Down reaches the blocking switch.
    press(screen, Qt::Key_Down);
    press(screen, Qt::Key_Return);
    EXPECT_TRUE(storedEventually("block_adult", "1"));
}

TEST_F(SettingsScreenTest, ClearingAsksFirstAndCancelKeepsEverything) {
    const qint64 p = storetest::wait(f.db().insertPlaylist(storetest::playlist("P")));
    storetest::wait(f.db().insertChannelsBatch({storetest::stream(p, "A", "G", "live")}));
    const qint64 id = record::intOf(storetest::wait(f.db().getLiveChannels()).first(), "id");
    // Reads the store at each call, so the same lambda serves before and after the clearing.
    const auto favorites = [&] { return storetest::wait(f.db().getAllFavorites())["live"].size(); };
    SettingsScreen* screen = open();
    const auto title = [](TvDialogModel* d, int row) {
        return d->data(d->index(row), TvDialogModel::TitleRole).toString();
    };
    // A tile ("Clear All Favorites", the second) and the red button at the bottom.
    for (const bool all : {false, true}) {
        SCOPED_TRACE(all ? "Clear All Data" : "Clear All Favorites");
        // Set again in each round, since the round before ended with the favorites cleared.
        storetest::wait(f.db().toggleFavorite(id, true));
        screen->tapCard(SettingsScreen::indexOfCard("clear_history"));
        TvDialogModel* choices = screen->activeDialog();
        ASSERT_NE(choices, nullptr);
        // The button that clears everything is the last row, so its index is taken from the count;
        // the favorites tile is row 1.
        const int row = all ? choices->count() - 1 : 1;
        choices->setFocusIndex(row);
        press(screen, Qt::Key_Return);
        // One OK only asks; the question has the focus on "Cancel".
        TvDialogModel* question = screen->activeDialog();
        // The question is a second dialog on top of the choices, which stay open beneath it.
        ASSERT_NE(question, choices);
        EXPECT_EQ(question->title(), all ? "Clear All Data" : "Clear All Favorites");
        EXPECT_TRUE(question->message().endsWith("This cannot be undone."))
            << question->message().toStdString();
        EXPECT_EQ(title(question, question->focusIndex()), "Cancel");
        press(screen, Qt::Key_Return);
        RouterHarness::settle();
        // Lets a clearing started by mistake reach the store before the favorite is counted.
        QTest::qWait(50);
        EXPECT_EQ(favorites(), 1);
        // Back among the choices, where the question was asked.
        ASSERT_EQ(screen->activeDialog(), choices);
        // The focus is back on the row that asked, so the next Return puts the same question
        // again.
        EXPECT_EQ(choices->focusIndex(), row);
        // Asked again and confirmed: cleared, and every dialog is gone.
        press(screen, Qt::Key_Return);
        // Moves from "Cancel", where the question starts, to "Clear".
        press(screen, Qt::Key_Right);
        EXPECT_EQ(title(screen->activeDialog(), screen->activeDialog()->focusIndex()), "Clear");
        press(screen, Qt::Key_Return);
        // The clearing runs in the background, so the store and the message are polled together
        // until both fit.
        EXPECT_TRUE(SettingsFixture::until([&] {
            return favorites() == 0 &&
                   screen->message() == (all ? "All watch history, progress, and favorites cleared"
                                             : "All Favorites cleared");
        }));
        RouterHarness::settle();
        EXPECT_EQ(screen->activeDialog(), nullptr);
    }
}

// The TMDb key: typed on the on-screen keyboard or pasted, stored at once, and shown by its last
// four characters only, on the card and in the dialog alike.
TEST_F(SettingsScreenTest, TheTmdbKeyIsStoredAtOnceAndShownOnlyByItsEnd) {
    SettingsScreen* screen = open();
    EXPECT_EQ(cardValue(screen, "trailers"), "Not set");
    screen->tapCard(SettingsScreen::indexOfCard("trailers"));
    TvDialogModel* dialog = screen->activeDialog();
    ASSERT_NE(dialog, nullptr);
    // Reads the key row of the open dialog. It shares the dialog pointer, so it must not be called
    // after the dialog has closed.
    const auto shown = [dialog] {
        return dialog->data(dialog->index(0), TvDialogModel::ValueRole).toString();
    };
    // The card shows eight dots whatever the length of the key, while the dialog shows one for
    // each hidden character: 32 - 4 = 28.
    const QString dots(8, QChar(0x2022));

    ASSERT_EQ(dialog->focusIndex(), 0); // the key row
    press(screen, Qt::Key_Return);
    ASSERT_NE(screen->keyboard(), nullptr);
    const QString typed = QStringLiteral("0123456789abcdef0123456789abcdef");
    typeOnScreenKeyboard(screen, typed, true);
    EXPECT_EQ(screen->keyboard(), nullptr);
    EXPECT_TRUE(storedEventually(settingkeys::kTmdbApiKeys, typed));
    EXPECT_EQ(shown(), QString(28, QChar(0x2022)) + "cdef");
    EXPECT_EQ(cardValue(screen, "trailers"), dots + "cdef");

    // Pasted: what a copy brings around the key is dropped.
    QGuiApplication::clipboard()->setText(QStringLiteral("  fedcba9876543210fedcba9876543210\n"));
    press(screen, Qt::Key_Down);
    press(screen, Qt::Key_Return); // Paste Key
    // The clipboard text had two spaces in front and a line break behind, and the stored value
    // must be the 32 characters alone.
    EXPECT_TRUE(storedEventually(settingkeys::kTmdbApiKeys,
                                 "fedcba9876543210fedcba9876543210"));
    EXPECT_EQ(cardValue(screen, "trailers"), dots + "3210");
    EXPECT_FALSE(shown().contains("fedcba"));

    // The buttons lie side by side: one step to the right goes from Paste Key to Remove Key, and
    // another goes on to Done.
    press(screen, Qt::Key_Right);
    press(screen, Qt::Key_Return); // Remove Key
    EXPECT_TRUE(storedEventually(settingkeys::kTmdbApiKeys, ""));
    EXPECT_EQ(cardValue(screen, "trailers"), "Not set");
    EXPECT_EQ(shown(), "");
    press(screen, Qt::Key_Right);
    press(screen, Qt::Key_Return); // Done
    EXPECT_EQ(screen->activeDialog(), nullptr);

    // A stored key shows masked when the screen opens; a short one is all dots.
    storetest::wait(f.db().setSetting(settingkeys::kTmdbApiKeys, "abcd"));
    screen = open();
    // With four characters, showing the last four would reveal the whole key, so each one becomes
    // a dot.
    EXPECT_EQ(cardValue(screen, "trailers"), QString(4, QChar(0x2022)));
}
