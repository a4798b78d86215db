#pragma once

#include <QString>

// Engine outputs chosen once for the process. The app draws video into its own scene ("libmpv");
// tests and benchmarks run the engine without any output ("null").
struct PlayerEngineConfig {
    QString videoOutput = QStringLiteral("libmpv");
    QString audioOutput; // empty: the engine's default
};

// The engine's process-wide set-up; runs once, before the first player is created.
class PlayerEngine {
public:
    PlayerEngine() = delete;

    // Later calls keep the first configuration.
    static void ensureInitialized(const PlayerEngineConfig& config = {});
    [[nodiscard]] static bool isInitialized();
    [[nodiscard]] static const PlayerEngineConfig& config();
};
