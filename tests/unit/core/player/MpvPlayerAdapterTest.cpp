#include "PlayerTestSupport.h"

#include "core/player/MpvEngineInfo.h"
#include "core/player/MpvNode.h"
#include "core/player/MpvProperties.h"
#include "core/player/MpvVideoController.h"
#include "support/TestMedia.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <memory>

using namespace std::chrono_literals;
using namespace playertest;

namespace {

class MpvPlayerAdapterTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { useNullOutputs(); }
    void SetUp() override {
        clearSettings();
        choices = {.liteMode = false,
                   .decoder = QStringLiteral("Auto (Smart Detect)"),
                   .subtitlePreference = storedSubtitle()};
    }

    // What the app hands a new player: the fixture's choices with `profile`.
    [[nodiscard]] PlayerSettings stored(BufferProfile profile) const {
        PlayerSettings settings = choices;
        settings.profile = profile;
        return settings;
    }

    PlayerSettings choices;

    std::unique_ptr<MpvPlayerAdapter> openedClip(TestMedia::Clip clip = TestMedia::Clip::Standard) {
        const QString file = TestMedia::path(clip);
        EXPECT_FALSE(file.isEmpty());
        auto player = std::make_unique<MpvPlayerAdapter>(stored(BufferProfile::fastStart));
        EXPECT_EQ(outcome(player->open(file)), std::nullopt);
        return player;
    }
};

struct ProfileCase {
    bool lite;
    BufferProfile profile;
    double maxBytes, maxBackBytes, readahead, threads, bufferSize;
};

TEST_F(MpvPlayerAdapterTest, BufferingValuesFollowLiteModeAndProfile) {
    const ProfileCase cases[] = {
        {false, BufferProfile::fastStart, 33554432, 8388608, 10, 4, 16777216},
        {false, BufferProfile::balanced, 67108864, 16777216, 20, 4, 33554432},
        {false, BufferProfile::highStability, 134217728, 33554432, 40, 4, 67108864},
        {true, BufferProfile::fastStart, 16777216, 4194304, 5, 2, 16777216},
        {true, BufferProfile::balanced, 25165824, 4194304, 5, 2, 33554432},
        {true, BufferProfile::highStability, 25165824, 4194304, 5, 2, 67108864},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "lite " << c.lite << " profile "
                                        << bufferProfiles::recordOf(c.profile).name.toStdString());
        MpvPlayerAdapter player(PlayerSettings{.profile = c.profile, .liteMode = c.lite});
        EXPECT_EQ(numberOf(player, mpvprop::kDemuxerMaxBytes), c.maxBytes);
        EXPECT_EQ(numberOf(player, mpvprop::kDemuxerMaxBackBytes), c.maxBackBytes);
        EXPECT_EQ(numberOf(player, mpvprop::kDemuxerReadaheadSecs), c.readahead);
        EXPECT_EQ(numberOf(player, mpvprop::kVdLavcThreads), c.threads);
        EXPECT_EQ(numberOf(player, mpvprop::kStreamBufferSize), c.bufferSize);
        player.dispose();
    }
}

TEST_F(MpvPlayerAdapterTest, EveryPropertyIsAcceptedAndFixedValuesReadBack) {
    LogCapture log;
    MpvPlayerAdapter player(stored(BufferProfile::balanced));
    for (const QString& line : log.lines()) {
        EXPECT_FALSE(line.contains(QLatin1String("refused"))) << line.toStdString();
    }
    const std::pair<const char*, const char*> fixed[] = {
        {mpvprop::kUserAgent, "VLC/3.0.9 LibVLC/3.0.9"},
        {mpvprop::kHttpHeaderFields, "User-Agent: VLC/3.0.9 LibVLC/3.0.9, Connection: keep-alive"},
        {mpvprop::kTlsVerify, "yes"},
        {mpvprop::kCachePause, "no"},
        {mpvprop::kNetworkTimeout, "10.000000"},
        {mpvprop::kFramedrop, "vo"},
        {mpvprop::kVideoSync, "audio"},
        {mpvprop::kHrSeek, "yes"},
        {mpvprop::kScale, "bilinear"},
        {mpvprop::kSubAuto, "all"},
        {mpvprop::kSubAssOverride, "force"},
        {mpvprop::kSubShadowOffset, "1.500000"},
        {mpvprop::kStreamLavfOptions,
         "protocol_whitelist=udp,rtp,tcp,tls,data,file,http,https,crypto"},
        {mpvprop::kDemuxerLavfOptions,
         "protocol_whitelist=udp,rtp,tcp,tls,data,file,http,https,crypto"},
    };
    for (const auto& [name, value] : fixed) {
        EXPECT_EQ(player.engineProperty(name), QString::fromLatin1(value)) << name;
    }
}

TEST_F(MpvPlayerAdapterTest, HardwareDecodingFollowsTheDecoderTitle) {
    const struct {
        const char* title;
        const char* hwdec;
        bool softwareFilter;
    } cases[] = {
        {"Software Safe Mode (FFmpeg)", "no", true},
        {"Software Decoding (FFmpeg)", "no", true},
        {"Hardware Decoding (auto)", "auto-safe", false},
        {"Auto (Smart Detect)", "auto-safe", false},
        {"Hardware Acceleration (VideoToolbox)", "auto-safe", false},
        {"Hardware Acceleration (MediaCodec)", "auto-safe", false},
        {"Compatibility decoder", "mediacodec-copy,no", false},
        {"Safe decoding", "mediacodec-copy,no", false},
    };
    for (const auto& c : cases) {
        choices.decoder = QString::fromUtf8(c.title);
        MpvPlayerAdapter player(stored(BufferProfile::fastStart));
        EXPECT_EQ(player.engineProperty(mpvprop::kHwdec), QString::fromLatin1(c.hwdec)) << c.title;
        EXPECT_EQ(player.engineProperty(mpvprop::kVf).value_or(QString()).contains("yuv420p"),
                  c.softwareFilter)
            << c.title;
    }
}

TEST_F(MpvPlayerAdapterTest, PreferredSubtitleLanguageIsAppliedAfterTheTable) {
    storeSetting(QStringLiteral("default_subtitle"), QStringLiteral("German (Deutsch)"));
    MpvPlayerAdapter german(stored(BufferProfile::fastStart));
    EXPECT_TRUE(
        waitUntil([&] { return german.engineProperty(mpvprop::kSlang).value_or("") != ""; }));
    EXPECT_EQ(german.engineProperty(mpvprop::kSlang), QStringLiteral("de,ger,deu,german,deutsch"));

    storeSetting(QStringLiteral("default_subtitle"), QStringLiteral("Off"));
    MpvPlayerAdapter off(stored(BufferProfile::fastStart));
    EXPECT_TRUE(
        waitUntil([&] { return off.engineProperty(mpvprop::kSid) == QStringLiteral("no"); }));
    // Engines without a subtitle fallback option keep "sid" alone.
    const auto fallback = off.engineProperty(mpvprop::kSubsFallback);
    EXPECT_TRUE(!fallback || *fallback == QStringLiteral("no"));
}

TEST_F(MpvPlayerAdapterTest, TrackListsAreMappedWithPseudoTracks) {
    auto player = std::make_unique<MpvPlayerAdapter>(stored(BufferProfile::fastStart));
    QSignalSpy tracks(player.get(), &UnifiedPlayerController::tracksChanged);
    ASSERT_EQ(outcome(player->open(TestMedia::path(TestMedia::Clip::Standard))), std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return player->state().tracks.audio.size() == 4; }));
    ASSERT_FALSE(tracks.isEmpty());
    const AppTracks last = tracks.last().at(0).value<AppTracks>();

    QStringList audioIds, subtitleIds;
    for (const auto& t : last.audio) {
        audioIds << t.id;
    }
    for (const auto& t : last.subtitle) {
        subtitleIds << t.id;
    }
    EXPECT_EQ(audioIds, (QStringList{"auto", "no", "1", "2"}));
    EXPECT_EQ(subtitleIds, (QStringList{"auto", "no", "1"}));
    EXPECT_EQ(last.audio[2].language, QStringLiteral("eng"));
    EXPECT_EQ(last.audio[2].title, QStringLiteral("English Stereo"));
    EXPECT_EQ(last.audio[3].language, QStringLiteral("fre"));
    EXPECT_FALSE(last.audio[3].title.has_value());
    ASSERT_TRUE(last.subtitle[2].nativeTrack.has_value());
    EXPECT_EQ(last.subtitle[2].nativeTrack->value("type").toString(), QStringLiteral("sub"));

    // The default preference ("English") picks the English subtitle and the engine's first audio.
    ASSERT_TRUE(
        waitUntil([&] { return player->state().track.subtitle.id == QStringLiteral("1"); }));
    EXPECT_EQ(player->state().track.audio.id, QStringLiteral("1"));
    player->dispose();
}

TEST_F(MpvPlayerAdapterTest, OffPreferenceKeepsSubtitlesOffWhenTracksArrive) {
    storeSetting(QStringLiteral("default_subtitle"), QStringLiteral("Off"));
    auto player = openedClip();
    ASSERT_TRUE(waitUntil([&] { return player->state().tracks.subtitle.size() == 3; }));
    QTest::qWait(200);
    EXPECT_EQ(player->engineProperty(mpvprop::kSid), QStringLiteral("no"));
    EXPECT_EQ(player->state().track.subtitle.id, QStringLiteral("no"));
}

TEST_F(MpvPlayerAdapterTest, TrackSelectionRules) {
    auto player = openedClip();
    ASSERT_TRUE(waitUntil([&] { return player->state().tracks.subtitle.size() == 3; }));
    const AppTrack listedSub = player->state().tracks.subtitle.at(2);
    const AppTrack listedAudio = player->state().tracks.audio.at(3);

    AppTrack audioRecordForSubtitle = listedAudio; // an engine record of the wrong kind, id "2"
    const struct {
        const char* name;
        AppTrack track;
        const char* expected;
    } cases[] = {
        {"upper-case off", AppTrack{"OFF", {}, {}, {}}, "no"},
        {"none", AppTrack{"none", {}, {}, {}}, "no"},
        {"auto", AppTrack{"Auto", {}, {}, {}}, "auto"},
        {"listed id", AppTrack{"1", {}, {}, {}}, "1"},
        {"unlisted id", AppTrack{"7", {}, {}, {}}, "auto"},
        {"engine record", listedSub, "1"},
        {"engine record of another kind", audioRecordForSubtitle, "auto"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(outcome(player->setSubtitleTrack(c.track)), std::nullopt) << c.name;
        // The option shows what was asked for; "sid" itself shows what "auto" resolved to.
        EXPECT_EQ(player->engineProperty("options/sid"), QString::fromLatin1(c.expected)) << c.name;
    }

    EXPECT_EQ(outcome(player->setAudioTrack(listedAudio)), std::nullopt);
    EXPECT_EQ(player->engineProperty(mpvprop::kAid), QStringLiteral("2"));
    ASSERT_TRUE(waitUntil([&] { return player->state().track.audio.id == QStringLiteral("2"); }));
    EXPECT_EQ(player->state().track.audio.language, QStringLiteral("fre"));
    EXPECT_EQ(outcome(player->setAudioTrack(AppTrack{"no", {}, {}, {}})), std::nullopt);
    EXPECT_EQ(player->engineProperty(mpvprop::kAid), QStringLiteral("no"));
}

TEST_F(MpvPlayerAdapterTest, ClipPlaysToTheEndAndReportsCompleted) {
    MpvEngineInfo::noteDecoderInUse(QStringLiteral("stale"));
    choices.decoder = QStringLiteral("Software Decoding (FFmpeg)");
    auto player = std::make_unique<MpvPlayerAdapter>(stored(BufferProfile::fastStart));
    QSignalSpy completed(player.get(), &UnifiedPlayerController::completed);
    QSignalSpy playing(player.get(), &UnifiedPlayerController::playingChanged);
    QSignalSpy duration(player.get(), &UnifiedPlayerController::durationChanged);
    ASSERT_EQ(outcome(player->open(TestMedia::path(TestMedia::Clip::Standard))), std::nullopt);
    ASSERT_TRUE(
        waitUntil([&] { return !completed.isEmpty() && completed.last().at(0).toBool(); }, 15000));
    EXPECT_FALSE(player->state().playing);
    ASSERT_FALSE(playing.isEmpty());
    EXPECT_TRUE(playing.first().at(0).toBool());
    ASSERT_FALSE(duration.isEmpty());
    EXPECT_NEAR(
        static_cast<double>(duration.first().at(0).value<std::chrono::milliseconds>().count()),
        3000.0, 100.0);
    // What the video really decoded with, as the settings show it.
    EXPECT_EQ(MpvEngineInfo::decoderInUse(), QStringLiteral("software"));
}

TEST_F(MpvPlayerAdapterTest, SeekPauseAndVolume) {
    auto player = openedClip();
    QSignalSpy volume(player.get(), &UnifiedPlayerController::volumeChanged);
    EXPECT_EQ(outcome(player->pause()), std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return !player->state().playing; }));

    EXPECT_EQ(outcome(player->seek(2000ms)), std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return player->state().position >= 1900ms; }));
    EXPECT_LE(player->state().position, 2100ms);

    EXPECT_EQ(outcome(player->setVolume(35)), std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return player->state().volume == 35.0; }));
    EXPECT_EQ(volume.last().at(0).toDouble(), 35.0);
    EXPECT_EQ(outcome(player->setVolume(250)), std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return player->state().volume == 100.0; }));

    EXPECT_EQ(outcome(player->playOrPause()), std::nullopt);
    EXPECT_TRUE(waitUntil([&] { return player->state().playing; }));

    EXPECT_EQ(outcome(player->setSubtitleSize(42.9)), std::nullopt);
    EXPECT_EQ(numberOf(*player, mpvprop::kSubFontSize), 42.0);

    // A paused player plays the next item it opens.
    EXPECT_EQ(outcome(player->pause()), std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return !player->state().playing; }));
    EXPECT_EQ(outcome(player->open(TestMedia::path(TestMedia::Clip::VideoOnly))), std::nullopt);
    EXPECT_TRUE(waitUntil([&] { return player->state().playing; }));
}

TEST_F(MpvPlayerAdapterTest, FileWithoutAudioOrSubtitlesPlays) {
    auto player = openedClip(TestMedia::Clip::VideoOnly);
    ASSERT_TRUE(waitUntil([&] { return player->state().tracks.audio.size() == 2; }));
    EXPECT_EQ(player->state().tracks.subtitle.size(), 2); // the pseudo-tracks only
    EXPECT_TRUE(waitUntil([&] { return player->state().track.audio.id == QStringLiteral("no"); }));
    EXPECT_EQ(outcome(player->setAudioTrack(AppTrack{"1", {}, {}, {}})), std::nullopt);
    EXPECT_EQ(player->engineProperty("options/aid"), QStringLiteral("auto"));
}

TEST_F(MpvPlayerAdapterTest, AddressThatDoesNotOpenFailsTheFuture) {
    MpvPlayerAdapter player(stored(BufferProfile::fastStart));
    QSignalSpy errors(&player, &UnifiedPlayerController::errorOccurred);
    const auto error = outcome(player.open(QStringLiteral("/nonexistent/lumora/clip.mkv")));
    ASSERT_TRUE(error.has_value());
    EXPECT_TRUE(error->startsWith(QLatin1String("The stream could not be opened")))
        << error->toStdString();
    EXPECT_EQ(errors.size(), 1);
    // The player stays usable for the next item.
    EXPECT_EQ(outcome(player.open(TestMedia::path(TestMedia::Clip::Standard))), std::nullopt);
}

TEST_F(MpvPlayerAdapterTest, ProtocolsOutsideTheAllowListAreRefused) {
    MpvPlayerAdapter player(stored(BufferProfile::fastStart));
    for (const char* url : {"ftp://127.0.0.1/clip.mkv", "edl:///tmp/clip.mkv",
                            "lavf://concat:/tmp/a.mkv|/tmp/b.mkv", "smb://host/share/clip.mkv"}) {
        const auto error = outcome(player.open(QString::fromLatin1(url)));
        EXPECT_EQ(error, QStringLiteral("This kind of address cannot be played.")) << url;
    }
    for (const char* url : {"http://h/x.ts", "HTTPS://h/x.m3u8", "udp://239.0.0.1:1234",
                            "file:///tmp/x.mkv", "/tmp/x.mkv", "data:,abc"}) {
        EXPECT_TRUE(MpvPlayerAdapter::isAllowedAddress(QString::fromLatin1(url))) << url;
    }
}

TEST_F(MpvPlayerAdapterTest, CallsAfterDisposeFailWithoutTouchingTheEngine) {
    auto player = openedClip();
    QSignalSpy anyPosition(player.get(), &UnifiedPlayerController::positionChanged);
    QSignalSpy tracks(player.get(), &UnifiedPlayerController::tracksChanged);
    EXPECT_EQ(outcome(player->dispose()), std::nullopt);
    EXPECT_TRUE(player->isDisposed());
    EXPECT_EQ(player->videoController(), nullptr);
    const QString disposed = QStringLiteral("The player has been disposed.");
    EXPECT_EQ(outcome(player->open(TestMedia::path(TestMedia::Clip::Standard))), disposed);
    EXPECT_EQ(outcome(player->playOrPause()), disposed);
    EXPECT_EQ(outcome(player->pause()), disposed);
    EXPECT_EQ(outcome(player->seek(1s)), disposed);
    EXPECT_EQ(outcome(player->setVolume(10)), disposed);
    EXPECT_EQ(outcome(player->setAudioTrack(AppTrack{"1", {}, {}, {}})), disposed);
    EXPECT_EQ(outcome(player->setSubtitleTrack(AppTrack{"1", {}, {}, {}})), disposed);
    EXPECT_EQ(outcome(player->setSubtitleSize(40)), std::nullopt); // nothing happens
    EXPECT_EQ(outcome(player->dispose()), std::nullopt);
    const UnifiedPlayerState s = player->state();
    EXPECT_EQ(s.position, 0ms);
    EXPECT_TRUE(s.tracks.audio.isEmpty());
    QTest::qWait(300);
    EXPECT_TRUE(anyPosition.isEmpty());
    EXPECT_TRUE(tracks.isEmpty());
}

TEST_F(MpvPlayerAdapterTest, DisposeWhileOpeningFailsThePendingOpen) {
    MpvPlayerAdapter player(stored(BufferProfile::fastStart));
    auto opening = player.open(TestMedia::path(TestMedia::Clip::Standard));
    player.dispose();
    EXPECT_EQ(outcome(opening), QStringLiteral("The player was closed before the stream opened."));
}

TEST_F(MpvPlayerAdapterTest, SecondOpenReplacesTheFirst) {
    MpvPlayerAdapter player(stored(BufferProfile::fastStart));
    auto first = player.open(TestMedia::path(TestMedia::Clip::VideoOnly));
    auto second = player.open(TestMedia::path(TestMedia::Clip::Standard));
    EXPECT_EQ(outcome(first), QStringLiteral("Opening was replaced by another stream."));
    EXPECT_EQ(outcome(second), std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return player.state().tracks.audio.size() == 4; }));
}

TEST(PlayerLog, AddressesAreCutToTheirHost) {
    const QString line = playerlog::redactAddresses(
        QStringLiteral("Failed to open http://user:secret@tv.example:8080/live/user/secret/1.ts."));
    EXPECT_FALSE(line.contains(QLatin1String("secret")));
    EXPECT_FALSE(line.contains(QLatin1String("user")));
    EXPECT_TRUE(line.contains(QLatin1String("http://tv.example:8080/")));
    EXPECT_EQ(playerlog::hostOf(QStringLiteral("http://u:p@tv.example/live/u/p/1.ts")),
              QStringLiteral("tv.example"));
}

TEST(AppTrackTest, EqualByIdOnly) {
    const AppTrack a{"3", QStringLiteral("English"), QStringLiteral("eng"), {}};
    const AppTrack b{"3", QStringLiteral("Commentary"), {}, QVariantMap{{"id", 3}}};
    EXPECT_EQ(a, b);
    EXPECT_NE(a, (AppTrack{"4", QStringLiteral("English"), QStringLiteral("eng"), {}}));
}

} // namespace
