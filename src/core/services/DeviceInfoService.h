#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

class DatabaseHelper;
class PluginRegistry;

// First-run playback defaults, written once per installation, and the hand-off of a stream to an
// external player through the host's device-information channel.
class DeviceInfoService {
public:
    DeviceInfoService() = delete;

    // Once per process: writes the first-run defaults when they were never written.
    static QCoro::Task<> initialize(DatabaseHelper& store);
    // Writes the defaults unless `initial_hardware_setup_done` is stored; a failed write leaves
    // that flag unset so the next start tries again. Never throws.
    static QCoro::Task<> setupInitialDefaults(DatabaseHelper& store);

    // Asks the host to play `url` in an external player; false when nobody answers, the host
    // fails, or it declines.
    static QCoro::Task<bool> launchExternalPlayer(QString url,
                                                  std::optional<QString> title = std::nullopt,
                                                  PluginRegistry* registry = nullptr);

    [[nodiscard]] static bool hasRun();
    // Lets the next initialize() run again (tests that start several "processes").
    static void resetForNewProcess();
};
