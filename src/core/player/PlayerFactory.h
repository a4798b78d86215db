#pragma once

#include "core/player/AppPlayerEngine.h"
#include "core/player/BufferProfile.h"
#include "core/player/PlayerSettings.h"
#include "core/player/UnifiedPlayerController.h"

#include <memory>
#include <optional>

// The only place players are made. The caller owns the player and calls `dispose` once.
class PlayerFactory {
public:
    PlayerFactory() = delete;

    struct Options {
        AppPlayerEngine engine = AppPlayerEngine::mpv;
        // Overrides the profile of `choices`.
        std::optional<BufferProfile> profile{};
        // The user's current playback choices (profile, lite mode, decoder, subtitles).
        PlayerSettings choices;
    };

    // Without a profile: fastStart for the other engine, else the profile of the choices.
    [[nodiscard]] static std::unique_ptr<UnifiedPlayerController> createPlayer(Options options);
    [[nodiscard]] static std::unique_ptr<UnifiedPlayerController>
    createVodPlayer(PlayerSettings choices);
};
