#pragma once

#include "core/services/BufferProfile.h"

#include <QCoro/QCoroTask>
#include <QString>

class DatabaseHelper;

// The playback choices new players are created with: buffering profile, decoder title and engine
// title. Plain process-wide state, kept in step with the settings table.
class StreamBufferService {
public:
    StreamBufferService() = delete;

    // Titles that name what this machine runs: the embedded engine, decoding in hardware where
    // the engine finds a safe way to. Older stores may hold other titles; they still read as
    // "not external" and "not software".
    static inline const QString fastModeEngineTitle =
        QStringLiteral("\u26A1 Fast Mode (MPV Engine, light)");
    static inline const QString defaultDecoderTitle = QStringLiteral("Hardware Decoding (auto)");

    [[nodiscard]] static BufferProfile currentProfile();
    static void setCurrentProfile(BufferProfile profile);
    [[nodiscard]] static QString currentDecoder();
    static void setCurrentDecoder(const QString& title);
    [[nodiscard]] static QString currentEngine();
    static void setCurrentEngine(const QString& title);

    // Reads `video_decoder`, `player_engine` and `buffer_profile` in that order; a failed read
    // keeps what was loaded so far.
    static QCoro::Task<void> loadSavedSettings(DatabaseHelper& store);
};
