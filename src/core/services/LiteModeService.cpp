#include "core/services/LiteModeService.h"

#include "core/services/PlaybackSettingsStore.h"
#include "core/services/StreamBufferService.h"

void LiteModeNotifier::setValue(bool value) {
    if (m_value == value) {
        return;
    }
    m_value = value;
    emit valueChanged(value);
}

LiteModeNotifier& LiteModeService::isLiteModeNotifier() {
    static LiteModeNotifier notifier;
    return notifier;
}

bool LiteModeService::isLiteMode() {
    return isLiteModeNotifier().value();
}

QCoro::Task<void> LiteModeService::initialize() {
    try {
        const auto stored = co_await PlaybackSettingsStore::read(QStringLiteral("lite_mode"));
        const bool on = !stored || *stored == QStringLiteral("true");
        isLiteModeNotifier().setValue(on);
        _applyLiteModeSideEffects(on);
    } catch (...) {
        // The switch keeps its value when the store cannot be read.
    }
}

QCoro::Task<void> LiteModeService::setLiteMode(bool on) {
    isLiteModeNotifier().setValue(on);
    try {
        co_await PlaybackSettingsStore::write(
            QStringLiteral("lite_mode"), on ? QStringLiteral("true") : QStringLiteral("false"));
    } catch (...) {
        // The in-memory switch stays usable; the next start reads whatever was stored.
    }
    _applyLiteModeSideEffects(on);
}

QCoro::Task<void> LiteModeService::toggleLiteMode() {
    co_await setLiteMode(!isLiteMode());
}

void LiteModeService::_applyLiteModeSideEffects(bool on) {
    const QString engine = on ? StreamBufferService::fastModeEngineTitle : liteQualityEngineTitle;
    const BufferProfile profile = on ? BufferProfile::fastStart : BufferProfile::balanced;
    StreamBufferService::setCurrentEngine(engine);
    StreamBufferService::setCurrentProfile(profile);
    PlaybackSettingsStore::writeDetached(QStringLiteral("player_engine"), engine);
    PlaybackSettingsStore::writeDetached(QStringLiteral("buffer_profile"),
                                         bufferProfiles::recordOf(profile).name);
}
