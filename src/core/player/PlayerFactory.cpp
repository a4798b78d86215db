/*
 * Builds an mpv adapter whichever engine is named; the engine only decides the buffer profile when
 * the caller gives none, and an explicit profile wins over the one in the choices.
 */
#include "core/player/PlayerFactory.h"

#include "core/player/MpvPlayerAdapter.h"

std::unique_ptr<UnifiedPlayerController> PlayerFactory::createPlayer(Options options) {
    PlayerSettings settings = std::move(options.choices);
    settings.profile = options.profile.value_or(
        options.engine == AppPlayerEngine::exoPlayer ? BufferProfile::fastStart : settings.profile);
    return std::make_unique<MpvPlayerAdapter>(std::move(settings));
}

std::unique_ptr<UnifiedPlayerController> PlayerFactory::createVodPlayer(PlayerSettings choices) {
    return createPlayer({AppPlayerEngine::mpv, std::nullopt, std::move(choices)});
}
