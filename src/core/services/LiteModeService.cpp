#include "core/services/LiteModeService.h"

#include "core/database/DatabaseHelper.h"
#include "core/database/SettingKeys.h"
#include "core/services/StreamBufferService.h"

namespace {

// Started without waiting; a failed write leaves the in-memory choice in place.
QCoro::Task<void> writeDetached(DatabaseHelper* store, QString key, QString value) {
    if (!store) {
        co_return;
    }
    try {
        co_await store->setSetting(std::move(key), std::move(value));
    } catch (...) {
    }
}

DatabaseHelper*& settingsStore() {
    static DatabaseHelper* store = nullptr;
    return store;
}

std::function<void(const ImageMemoryLimits&)>& imageLimitsHandler() {
    static std::function<void(const ImageMemoryLimits&)> handler;
    return handler;
}

} // namespace

ImageMemoryLimits LiteModeService::imageLimits(bool lite) {
    return lite ? ImageMemoryLimits{80, 41943040} : ImageMemoryLimits{250, 157286400};
}

void LiteModeService::setImageLimitsHandler(std::function<void(const ImageMemoryLimits&)> handler) {
    imageLimitsHandler() = std::move(handler);
}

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

QCoro::Task<void> LiteModeService::initialize(DatabaseHelper& store) {
    settingsStore() = &store;
    try {
        const auto stored = co_await store.getSetting(settingkeys::kLiteMode);
        const auto profile = co_await store.getSetting(settingkeys::kBufferProfile);
        const bool on = !stored || *stored == QStringLiteral("true");
        isLiteModeNotifier().setValue(on);
        // A buffering profile and an external player the user chose outlive a restart: the mode
        // only fills in what was never chosen.
        _applyLiteModeSideEffects(on, {.profile = !profile || !bufferProfiles::byName(*profile),
                                       .engine = !StreamBufferService::currentEngine().contains(
                                           QStringLiteral("External"))});
    } catch (...) {
        // The switch keeps its value when the store cannot be read.
    }
}

QCoro::Task<void> LiteModeService::setLiteMode(bool on) {
    isLiteModeNotifier().setValue(on);
    try {
        if (DatabaseHelper* store = settingsStore()) {
            co_await store->setSetting(settingkeys::kLiteMode,
                                       on ? QStringLiteral("true") : QStringLiteral("false"));
        }
    } catch (...) {
        // The in-memory switch stays usable; the next start reads whatever was stored.
    }
    _applyLiteModeSideEffects(on, Rewrites{});
}

QCoro::Task<void> LiteModeService::toggleLiteMode() {
    co_await setLiteMode(!isLiteMode());
}

void LiteModeService::_applyLiteModeSideEffects(bool on, Rewrites rewrites) {
    const QString engine = on ? StreamBufferService::fastModeEngineTitle : liteQualityEngineTitle;
    const BufferProfile profile = on ? BufferProfile::fastStart : BufferProfile::balanced;
    // Posters are the app's largest memory use; lite mode keeps far fewer of them decoded.
    if (const auto& apply = imageLimitsHandler()) {
        apply(imageLimits(on));
    }
    if (rewrites.engine) {
        StreamBufferService::setCurrentEngine(engine);
        writeDetached(settingsStore(), settingkeys::kPlayerEngine, engine);
    }
    if (rewrites.profile) {
        StreamBufferService::setCurrentProfile(profile);
        writeDetached(settingsStore(), settingkeys::kBufferProfile,
                      bufferProfiles::recordOf(profile).name);
    }
}
