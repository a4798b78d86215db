/*
 * Follows the playback choices between the settings store, the buffering and lite mode services,
 * and the settings handed to a player. A restart is imitated by writing raw values to the store
 * and then loading the services: saved buffering choices first, lite mode after them. The services
 * work on shared state, because a change of lite mode also changes the profile and engine held by
 * the buffering service.
 */
#include "PlayerTestSupport.h"

#include "core/app/AppContainer.h"
#include "core/app/PlaybackChoices.h"
#include "core/app/StoreAccess.h"
#include "core/database/DatabaseHelper.h"
#include "core/services/LiteModeService.h"
#include "core/services/StreamBufferService.h"

#include "support/AwaitTask.h"
#include "support/ManualClock.h"
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace playertest;

namespace {

// The playback choices players are created with, loaded from and written to the settings.
class PlaybackChoicesTest : public ::testing::Test {
protected:
    // Runs before the first test touches the database, so the tests write to the temporary data
    // folder unless one was already set.
    static void SetUpTestSuite() { useNullOutputs(); }
    // The first-run values, as the app's container starts them.
    StreamBufferService buffering;
    // Works on the buffering service above, so it has to be declared after it: members are built
    // in order and destroyed in reverse.
    LiteModeService lite{buffering};
    // Reads the database itself and not a service, so it shows what the next start would load.
    static std::optional<QString> stored(const QString& key) {
        return testsupport::awaitTask(DatabaseHelper::instance().getSetting(key));
    }
};

TEST_F(PlaybackChoicesTest, SavedChoicesLoadAndUnknownProfileKeepsTheCurrentOne) {
    storeSetting("video_decoder", "Software Safe Mode (FFmpeg)");
    storeSetting("player_engine", "External Player (VLC / System Player)");
    storeSetting("buffer_profile", "highStability");
    testsupport::awaitTask(buffering.loadSavedSettings(DatabaseHelper::instance()));
    EXPECT_EQ(buffering.currentDecoder(), "Software Safe Mode (FFmpeg)");
    EXPECT_EQ(buffering.currentEngine(), "External Player (VLC / System Player)");
    EXPECT_EQ(buffering.currentProfile(), BufferProfile::highStability);

    // The same service loads again, so its earlier values are the current ones. An unknown profile
    // name and an empty decoder must both leave them as they are.
    storeSetting("buffer_profile", "turbo");
    storeSetting("video_decoder", "");
    testsupport::awaitTask(buffering.loadSavedSettings(DatabaseHelper::instance()));
    EXPECT_EQ(buffering.currentProfile(), BufferProfile::highStability);
    EXPECT_EQ(buffering.currentDecoder(), "Software Safe Mode (FFmpeg)");
}

TEST_F(PlaybackChoicesTest, AChosenProfileOutlivesARestartInEitherMode) {
    const struct {
        const char* lite;
        const char* profile;
        bool liteOn;
        BufferProfile expected;
    } cases[] = {
        {"true", "highStability", true, BufferProfile::highStability},
        {"false", "highStability", false, BufferProfile::highStability},
        {"TRUE", "fastStart", false, BufferProfile::fastStart}, // only the exact text is "on"
        // Nothing (or nothing usable) chosen: the mode decides.
        {"true", "", true, BufferProfile::fastStart},
        {"false", "turbo", false, BufferProfile::balanced},
    };
    // The saved profile wins over the mode: "highStability" survives lite mode on and off. Only
    // when it is empty or unknown does the mode decide, so "true" with "" gives fastStart and
    // "false" with "turbo" gives balanced.
    for (const auto& c : cases) {
        storeSetting("buffer_profile", c.profile);
        storeSetting("lite_mode", c.lite);
        // The services are reused for all rows, so this removes the profile left by the row
        // before. An unusable stored name would otherwise keep it.
        buffering.setCurrentProfile(BufferProfile::balanced);
        testsupport::awaitTask(buffering.loadSavedSettings(DatabaseHelper::instance()));
        testsupport::awaitTask(lite.initialize(DatabaseHelper::instance()));
        EXPECT_EQ(lite.isLiteMode(), c.liteOn) << c.lite;
        EXPECT_EQ(buffering.currentProfile(), c.expected) << c.lite;
        const QString name = bufferProfiles::recordOf(c.expected).name;
        // The profile in force is also written back, even where the stored text was unusable:
        // after the "turbo" row the store holds the name of balanced. The check polls because the
        // write may finish after initialize() has.
        EXPECT_TRUE(waitUntil([&] { return stored("buffer_profile") == name; })) << c.lite;
    }
}

TEST_F(PlaybackChoicesTest, AnExternalPlayerOutlivesARestartWithFastModeOn) {
    storeSetting("player_engine", "External Player (VLC / System Player)");
    storeSetting("lite_mode", "true");
    testsupport::awaitTask(buffering.loadSavedSettings(DatabaseHelper::instance()));
    testsupport::awaitTask(lite.initialize(DatabaseHelper::instance()));
    EXPECT_EQ(buffering.currentEngine(), "External Player (VLC / System Player)");
    // Gives a write still under way time to land, so an engine overwritten late would be noticed.
    QTest::qWait(50);
    EXPECT_EQ(stored("player_engine"), QStringLiteral("External Player (VLC / System Player)"));
}

TEST_F(PlaybackChoicesTest, ToggleTwiceReturnsAndWritesEachTime) {
    storeSetting("lite_mode", "true");
    testsupport::awaitTask(lite.initialize(DatabaseHelper::instance()));
    // Attached after initialize(), so the two changes counted below come from the toggles alone.
    QSignalSpy changes(&lite.isLiteModeNotifier(), &LiteModeNotifier::valueChanged);
    testsupport::awaitTask(lite.toggleLiteMode());
    EXPECT_FALSE(lite.isLiteMode());
    EXPECT_EQ(stored("lite_mode"), QStringLiteral("false"));
    EXPECT_EQ(buffering.currentEngine(), LiteModeService::liteQualityEngineTitle);
    testsupport::awaitTask(lite.toggleLiteMode());
    EXPECT_TRUE(lite.isLiteMode());
    EXPECT_EQ(stored("lite_mode"), QStringLiteral("true"));
    EXPECT_EQ(buffering.currentEngine(), StreamBufferService::fastModeEngineTitle);
    EXPECT_EQ(changes.size(), 2);
}

TEST_F(PlaybackChoicesTest, APlayerIsHandedTheChoicesOfTheMomentAndTheStoredSubtitleAtEachOpen) {
    ManualClock clock;
    AppContainer container(clock);
    // Gives the container the same database that storeSetting() writes to, so both sides see the
    // same settings.
    container.provide<StoreAccess>(
        [](AppContainer&) { return std::make_unique<StoreAccess>(DatabaseHelper::instance()); });
    PlaybackChoices& choices = container.get<PlaybackChoices>();
    const PlayerSettings firstRun = choices.playerSettings();
    EXPECT_EQ(firstRun.profile, BufferProfile::fastStart);
    EXPECT_TRUE(firstRun.liteMode);
    EXPECT_EQ(firstRun.decoder, StreamBufferService::defaultDecoderTitle);

    choices.buffering().setCurrentDecoder("Software Decoding (FFmpeg)");
    testsupport::awaitTask(choices.liteMode().setLiteMode(false)); // quality: balanced buffering
    storeSetting("default_subtitle", "Off");
    // A second snapshot. The profile, mode and decoder in it are fixed from here on, while the
    // subtitle preference is a function that reads the store whenever it is called.
    const PlayerSettings later = choices.playerSettings();
    EXPECT_EQ(later.profile, BufferProfile::balanced);
    EXPECT_FALSE(later.liteMode);
    EXPECT_EQ(later.decoder, "Software Decoding (FFmpeg)");
    // Stops the test here if no function was handed over, as the next line calls it.
    ASSERT_TRUE(later.subtitlePreference);
    EXPECT_EQ(testsupport::awaitTask(later.subtitlePreference()), QStringLiteral("Off"));
    // The preference is asked again at each open: a change reaches a player already made.
    storeSetting("default_subtitle", "German (Deutsch)");
    EXPECT_EQ(testsupport::awaitTask(later.subtitlePreference()),
              QStringLiteral("German (Deutsch)"));
    // Choices made later do not reach settings already handed out.
    choices.buffering().setCurrentProfile(BufferProfile::highStability);
    EXPECT_EQ(later.profile, BufferProfile::balanced);
    // The store outlives this test, so the preference goes back to the value clearSettings() uses
    // as the default.
    storeSetting("default_subtitle", "English");
}

} // namespace
