/*
 * Checks which buffer profile a player gets from the factory, and that the forwarding adapter
 * hands calls and signals through to the mpv player inside it. The suite setup starts the engine
 * with null outputs before a player is made. The current profile is shared by the whole process,
 * so the teardown sets it back to fastStart after each test.
 */
#include "PlayerTestSupport.h"

#include "core/player/ExoPlayerAdapter.h"
#include "core/player/MpvProperties.h"
#include "core/player/PlayerFactory.h"
#include "core/services/StreamBufferService.h"
#include "support/TestMedia.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace playertest;

namespace {

class PlayerFactoryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { useNullOutputs(); }
    void TearDown() override { StreamBufferService::setCurrentProfile(BufferProfile::fastStart); }

    // The cast is a check of its own: a player that is not an MpvPlayerAdapter fails the test
    // here, and fastStart is returned so that nothing dereferences null.
    static BufferProfile profileOf(const std::unique_ptr<UnifiedPlayerController>& player) {
        auto* mpv = dynamic_cast<MpvPlayerAdapter*>(player.get());
        EXPECT_NE(mpv, nullptr);
        return mpv ? mpv->profile() : BufferProfile::fastStart;
    }
};

TEST_F(PlayerFactoryTest, ProfileComesFromTheCallerOrTheCurrentChoice) {
    StreamBufferService::setCurrentProfile(BufferProfile::highStability);
    auto byDefault = PlayerFactory::createPlayer();
    auto vod = PlayerFactory::createVodPlayer();
    // With no profile given, this engine takes fastStart even though the current choice is
    // highStability; an explicit profile, as with balanced below, still wins.
    auto other = PlayerFactory::createPlayer({AppPlayerEngine::exoPlayer, std::nullopt});
    auto trailer = PlayerFactory::createPlayer({AppPlayerEngine::mpv, BufferProfile::fastStart});
    auto otherWithProfile =
        PlayerFactory::createPlayer({AppPlayerEngine::exoPlayer, BufferProfile::balanced});

    EXPECT_EQ(profileOf(byDefault), BufferProfile::highStability);
    EXPECT_EQ(profileOf(vod), BufferProfile::highStability);
    EXPECT_EQ(profileOf(other), BufferProfile::fastStart);
    EXPECT_EQ(profileOf(trailer), BufferProfile::fastStart);
    EXPECT_EQ(profileOf(otherWithProfile), BufferProfile::balanced);
    // The current profile is read when the player is made, not later.
    EXPECT_EQ(numberOf(*dynamic_cast<MpvPlayerAdapter*>(vod.get()), mpvprop::kStreamBufferSize),
              67108864.0);
    // The list holds addresses because a unique_ptr cannot be copied into an initializer list.
    for (auto* p : {&byDefault, &vod, &other, &trailer, &otherWithProfile}) {
        (*p)->dispose();
    }
}

TEST_F(PlayerFactoryTest, ForwardingAdapterPassesOperationsAndSignalsThrough) {
    ExoPlayerAdapter player(BufferProfile::balanced);
    // Both spies are attached before open(), so a signal sent early in loading is still counted.
    QSignalSpy duration(&player, &UnifiedPlayerController::durationChanged);
    QSignalSpy tracks(&player, &UnifiedPlayerController::tracksChanged);
    EXPECT_EQ(player.inner()->profile(), BufferProfile::balanced);
    EXPECT_EQ(player.videoController(), player.inner()->videoController());

    EXPECT_EQ(outcome(player.open(TestMedia::path(TestMedia::Clip::Standard), std::nullopt, false)),
              std::nullopt);
    EXPECT_TRUE(waitUntil([&] { return !duration.isEmpty() && !tracks.isEmpty(); }));
    EXPECT_TRUE(waitUntil([&] { return player.state().playing; })); // opened with play forced on
    // The track id "off" must arrive at the inner engine as the subtitle option "no".
    EXPECT_EQ(outcome(player.setSubtitleTrack(AppTrack{"off", {}, {}, {}})), std::nullopt);
    EXPECT_EQ(player.inner()->engineProperty("options/sid"), QStringLiteral("no"));
    EXPECT_EQ(outcome(player.dispose()), std::nullopt);
    EXPECT_TRUE(player.inner()->isDisposed());
}

} // namespace
