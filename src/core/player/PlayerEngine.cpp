/*
 * Stores the process-wide engine configuration and does the set-up that players rely on. The first
 * call wins; before it, config() returns the struct's defaults, with video output "libmpv".
 */
#include "core/player/PlayerEngine.h"

#include "core/player/AppTrack.h"
#include "core/utils/LogCategories.h"

#include <QDebug>
#include <QMetaType>

#include <chrono>
#include <clocale>

namespace {
bool g_initialized = false;
PlayerEngineConfig g_config;
} // namespace

void PlayerEngine::ensureInitialized(const PlayerEngineConfig& config) {
    if (g_initialized) {
        return;
    }
    g_initialized = true;
    g_config = config;
    // The engine refuses to start under a numeric locale that writes decimals differently.
    std::setlocale(LC_NUMERIC, "C");
    // Registration lets these types travel in queued signals between threads.
    qRegisterMetaType<AppTrack>();
    qRegisterMetaType<AppTracks>();
    qRegisterMetaType<AppCurrentTrack>();
    qRegisterMetaType<std::chrono::milliseconds>();
    qCInfo(lcPlayer).noquote() << "[Player] engine ready, video output" << g_config.videoOutput;
}

bool PlayerEngine::isInitialized() {
    return g_initialized;
}

const PlayerEngineConfig& PlayerEngine::config() {
    return g_config;
}
