#include "PlayerTestSupport.h"

#include "core/database/DatabaseHelper.h"
#include "core/services/LiteModeService.h"
#include "core/services/StreamBufferService.h"

#include "support/AwaitTask.h"
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace playertest;

namespace {

// The playback choices players are created with, loaded from and written to the settings.
class PlaybackChoicesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { useNullOutputs(); }
    void SetUp() override {
        StreamBufferService::setCurrentProfile(BufferProfile::fastStart);
        StreamBufferService::setCurrentDecoder(StreamBufferService::defaultDecoderTitle);
        LiteModeService::isLiteModeNotifier().setValue(true);
    }
    static std::optional<QString> stored(const QString& key) {
        return testsupport::awaitTask(DatabaseHelper::instance().getSetting(key));
    }
};

TEST_F(PlaybackChoicesTest, SavedChoicesLoadAndUnknownProfileKeepsTheCurrentOne) {
    storeSetting("video_decoder", "Software Safe Mode (FFmpeg)");
    storeSetting("player_engine", "External Player (VLC / System Player)");
    storeSetting("buffer_profile", "highStability");
    testsupport::awaitTask(StreamBufferService::loadSavedSettings(DatabaseHelper::instance()));
    EXPECT_EQ(StreamBufferService::currentDecoder(), "Software Safe Mode (FFmpeg)");
    EXPECT_EQ(StreamBufferService::currentEngine(), "External Player (VLC / System Player)");
    EXPECT_EQ(StreamBufferService::currentProfile(), BufferProfile::highStability);

    storeSetting("buffer_profile", "turbo");
    storeSetting("video_decoder", "");
    testsupport::awaitTask(StreamBufferService::loadSavedSettings(DatabaseHelper::instance()));
    EXPECT_EQ(StreamBufferService::currentProfile(), BufferProfile::highStability);
    EXPECT_EQ(StreamBufferService::currentDecoder(), "Software Safe Mode (FFmpeg)");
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
    for (const auto& c : cases) {
        storeSetting("buffer_profile", c.profile);
        storeSetting("lite_mode", c.lite);
        StreamBufferService::setCurrentProfile(BufferProfile::balanced);
        testsupport::awaitTask(StreamBufferService::loadSavedSettings(DatabaseHelper::instance()));
        testsupport::awaitTask(LiteModeService::initialize(DatabaseHelper::instance()));
        EXPECT_EQ(LiteModeService::isLiteMode(), c.liteOn) << c.lite;
        EXPECT_EQ(StreamBufferService::currentProfile(), c.expected) << c.lite;
        const QString name = bufferProfiles::recordOf(c.expected).name;
        EXPECT_TRUE(waitUntil([&] { return stored("buffer_profile") == name; })) << c.lite;
    }
}

TEST_F(PlaybackChoicesTest, AnExternalPlayerOutlivesARestartWithFastModeOn) {
    storeSetting("player_engine", "External Player (VLC / System Player)");
    storeSetting("lite_mode", "true");
    testsupport::awaitTask(StreamBufferService::loadSavedSettings(DatabaseHelper::instance()));
    testsupport::awaitTask(LiteModeService::initialize(DatabaseHelper::instance()));
    EXPECT_EQ(StreamBufferService::currentEngine(), "External Player (VLC / System Player)");
    QTest::qWait(50);
    EXPECT_EQ(stored("player_engine"), QStringLiteral("External Player (VLC / System Player)"));
}

TEST_F(PlaybackChoicesTest, ToggleTwiceReturnsAndWritesEachTime) {
    storeSetting("lite_mode", "true");
    testsupport::awaitTask(LiteModeService::initialize(DatabaseHelper::instance()));
    QSignalSpy changes(&LiteModeService::isLiteModeNotifier(), &LiteModeNotifier::valueChanged);
    testsupport::awaitTask(LiteModeService::toggleLiteMode());
    EXPECT_FALSE(LiteModeService::isLiteMode());
    EXPECT_EQ(stored("lite_mode"), QStringLiteral("false"));
    EXPECT_EQ(StreamBufferService::currentEngine(), LiteModeService::liteQualityEngineTitle);
    testsupport::awaitTask(LiteModeService::toggleLiteMode());
    EXPECT_TRUE(LiteModeService::isLiteMode());
    EXPECT_EQ(stored("lite_mode"), QStringLiteral("true"));
    EXPECT_EQ(StreamBufferService::currentEngine(), StreamBufferService::fastModeEngineTitle);
    EXPECT_EQ(changes.size(), 2);
}

} // namespace
