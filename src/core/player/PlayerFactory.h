#pragma once

#include "core/player/UnifiedPlayerController.h"
#include "core/services/AppPlayerEngine.h"
#include "core/services/BufferProfile.h"

#include <memory>
#include <optional>

class DatabaseHelper;

// The only place players are made. The caller owns the player and calls `dispose` once.
class PlayerFactory {
public:
    PlayerFactory() = delete;

    struct Options {
        AppPlayerEngine engine = AppPlayerEngine::mpv;
        std::optional<BufferProfile> profile;
        // Where the player reads the user's subtitle preference; none: the default.
        DatabaseHelper* settings = nullptr;
    };

    // Without a profile: fastStart for the other engine, else the current buffering profile.
    [[nodiscard]] static std::unique_ptr<UnifiedPlayerController> createPlayer(Options options);
    [[nodiscard]] static std::unique_ptr<UnifiedPlayerController> createPlayer();
    [[nodiscard]] static std::unique_ptr<UnifiedPlayerController>
    createVodPlayer(DatabaseHelper* settings = nullptr);
};
