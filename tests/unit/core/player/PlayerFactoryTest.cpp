/*
 * Checks which buffer profile a newly made player gets. A profile named in the request wins;
 * without one, the default and VOD players take the current choice, whereas a request for
 * exoPlayer starts with fastStart.
 */
#include "PlayerTestSupport.h"

#include "core/player/MpvProperties.h"
#include "core/player/PlayerFactory.h"
#include "support/TestMedia.h"

#include <gtest/gtest.h>

using namespace playertest;

namespace {

class PlayerFactoryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { useNullOutputs(); }

    // A player of another type fails the test here, but the helper still returns a value instead
    // of following a null pointer.
    static BufferProfile profileOf(const std::unique_ptr<UnifiedPlayerController>& player) {
        auto* mpv = dynamic_cast<MpvPlayerAdapter*>(player.get());
        EXPECT_NE(mpv, nullptr);
        return mpv ? mpv->profile() : BufferProfile::fastStart;
    }
};

TEST_F(PlayerFactoryTest, ProfileComesFromTheCallerOrTheCurrentChoice) {
    // Differs from both fastStart and balanced, so a player that took its profile from the wrong
    // place shows up below.
    const PlayerSettings current{.profile = BufferProfile::highStability};
    auto byDefault = PlayerFactory::createPlayer({.choices = current});
    auto vod = PlayerFactory::createVodPlayer(current);
    auto other = PlayerFactory::createPlayer({AppPlayerEngine::exoPlayer, std::nullopt, current});
    auto trailer =
        PlayerFactory::createPlayer({AppPlayerEngine::mpv, BufferProfile::fastStart, current});
    auto otherWithProfile =
        PlayerFactory::createPlayer({AppPlayerEngine::exoPlayer, BufferProfile::balanced, current});

    EXPECT_EQ(profileOf(byDefault), BufferProfile::highStability);
    EXPECT_EQ(profileOf(vod), BufferProfile::highStability);
    EXPECT_EQ(profileOf(other), BufferProfile::fastStart);
    EXPECT_EQ(profileOf(trailer), BufferProfile::fastStart);
    EXPECT_EQ(profileOf(otherWithProfile), BufferProfile::balanced);
    // The current profile is read when the player is made, not later.
    EXPECT_EQ(numberOf(*dynamic_cast<MpvPlayerAdapter*>(vod.get()), mpvprop::kStreamBufferSize),
              67108864.0);
    // Goes through pointers because the owning pointers cannot be copied into the list.
    for (auto* p : {&byDefault, &vod, &other, &trailer, &otherWithProfile}) {
        (*p)->dispose();
    }
}

} // namespace
