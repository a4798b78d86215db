#pragma once

#include "core/player/BufferProfile.h"

#include <QCoro/QCoroTask>
#include <QString>

class DatabaseHelper;

// The playback choices new players are created with: buffering profile, decoder title and engine
// title, kept in step with the settings table. One per app, held by the container.
class StreamBufferService {
public:
    // Titles that name what this machine runs: the embedded engine, decoding in hardware where
    // the engine finds a safe way to. Older stores may hold other titles; they still read as
    // "not external" and "not software".
    static inline const QString fastModeEngineTitle =
        QStringLiteral("\u26A1 Fast Mode (MPV Engine, light)");
    static inline const QString defaultDecoderTitle = QStringLiteral("Hardware Decoding (auto)");

    [[nodiscard]] BufferProfile currentProfile() const { return m_profile; }
    void setCurrentProfile(BufferProfile profile) { m_profile = profile; }
    [[nodiscard]] QString currentDecoder() const { return m_decoder; }
    void setCurrentDecoder(const QString& title) { m_decoder = title; }
    [[nodiscard]] QString currentEngine() const { return m_engine; }
    void setCurrentEngine(const QString& title) { m_engine = title; }

    // Reads `video_decoder`, `player_engine` and `buffer_profile` in that order; a failed read
    // keeps what was loaded so far.
    QCoro::Task<void> loadSavedSettings(DatabaseHelper& store);

private:
    BufferProfile m_profile = BufferProfile::fastStart;
    QString m_decoder = defaultDecoderTitle;
    QString m_engine = fastModeEngineTitle;
};
