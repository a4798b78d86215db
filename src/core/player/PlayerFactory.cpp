/*
 * Builds players, with one overload doing the work for the others. The engine choice affects only
 * the default buffer profile; the player made is an MpvPlayerAdapter either way.
 */
#include "core/player/PlayerFactory.h"

#include "core/player/MpvPlayerAdapter.h"
#include "core/services/StreamBufferService.h"

std::unique_ptr<UnifiedPlayerController> PlayerFactory::createPlayer(Options options) {
    // An explicit profile wins over the engine's default, even for exoPlayer.
    const BufferProfile profile = options.profile.value_or(
        options.engine == AppPlayerEngine::exoPlayer ? BufferProfile::fastStart
                                                     : StreamBufferService::currentProfile());
    return std::make_unique<MpvPlayerAdapter>(profile, options.settings);
}

std::unique_ptr<UnifiedPlayerController> PlayerFactory::createPlayer() {
    return createPlayer(Options{});
}

std::unique_ptr<UnifiedPlayerController> PlayerFactory::createVodPlayer(DatabaseHelper* settings) {
    return createPlayer({AppPlayerEngine::mpv, StreamBufferService::currentProfile(), settings});
}
