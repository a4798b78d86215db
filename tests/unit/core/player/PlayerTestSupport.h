#pragma once

#include "core/player/MpvPlayerAdapter.h"
#include "core/player/PlayerEngine.h"
#include "core/player/PlayerError.h"
#include "core/services/PlaybackSettingsStore.h"

#include <QFuture>
#include <QString>
#include <QTest>

#include <functional>
#include <optional>

namespace playertest {

// The engine without picture or sound, so players run in a plain event loop.
inline void useNullOutputs() {
    PlayerEngine::ensureInitialized({QStringLiteral("null"), QStringLiteral("null")});
}

// Spins the event loop until `done` holds or `timeoutMs` passes.
inline bool waitUntil(const std::function<bool()>& done, int timeoutMs = 10000) {
    return QTest::qWaitFor(done, timeoutMs);
}

// Waits for the future; nothing when it succeeded, else the error text.
inline std::optional<QString> outcome(QFuture<void> future, int timeoutMs = 15000) {
    if (!waitUntil([&] { return future.isFinished(); }, timeoutMs)) {
        return QStringLiteral("<timed out>");
    }
    try {
        future.waitForFinished();
    } catch (const PlayerError& e) {
        return e.message();
    } catch (...) {
        return QStringLiteral("<unexpected error type>");
    }
    return std::nullopt;
}

inline double numberOf(const MpvPlayerAdapter& player, const char* name) {
    return player.engineProperty(name).value_or(QStringLiteral("nan")).toDouble();
}

inline void storeSetting(const QString& key, const QString& value) {
    PlaybackSettingsStore::values().insert(key, value);
}

inline void clearSettings() {
    PlaybackSettingsStore::values().clear();
}

} // namespace playertest
