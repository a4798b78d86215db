#include "core/services/LiteModeService.h"

#include "core/database/DatabaseHelper.h"
#include "core/database/SettingKeys.h"
#include "core/services/StreamBufferService.h"

namespace {

// Started without waiting; a failed write leaves the in-memory choice in place.
QCoro::Task<void> writeLiteSettingDetached(DatabaseHelper* store, QString key, QString value) {
    if (!store) {
        co_return;
    }
    try {
        co_await store->setSetting(std::move(key), std::move(value));
    } catch (...) {
    }
}

} // namespace

ImageMemoryLimits LiteModeService::imageLimits(bool lite) {
    // The byte limits are 40 MiB for lite mode (40 * 1024 * 1024 = 41943040) and 150 MiB
    // otherwise.
    return lite ? ImageMemoryLimits{80, 41943040} : ImageMemoryLimits{250, 157286400};
}

void LiteModeNotifier::setValue(bool value) {
    if (m_value == value) {
        return;
    }
    m_value = value;
    emit valueChanged(value);
}

QCoro::Task<void> LiteModeService::initialize(DatabaseHelper& store) {
    m_store = &store;
    try {
        const auto stored = co_await store.getSetting(settingkeys::kLiteMode);
        const auto profile = co_await store.getSetting(settingkeys::kBufferProfile);
        const bool on = !stored || *stored == QStringLiteral("true");
        m_notifier.setValue(on);
        // A buffering profile and an external player the user chose outlive a restart: the mode
        // only fills in what was never chosen.
        applySideEffects(
            on, {.profile = !profile || !bufferProfiles::byName(*profile),
                 .engine = !m_choices->currentEngine().contains(QStringLiteral("External"))});
    } catch (...) {
        // The switch keeps its value when the store cannot be read.
    }
}

QCoro::Task<void> LiteModeService::setLiteMode(bool on) {
    m_notifier.setValue(on);
    try {
        if (m_store) {
            co_await m_store->setSetting(settingkeys::kLiteMode,
                                         on ? QStringLiteral("true") : QStringLiteral("false"));
        }
    } catch (...) {
        // The in-memory switch stays usable; the next start reads whatever was stored.
    }
    applySideEffects(on, Rewrites{});
}

QCoro::Task<void> LiteModeService::toggleLiteMode() {
    co_await setLiteMode(!isLiteMode());
}

void LiteModeService::applySideEffects(bool on, Rewrites rewrites) {
    const QString engine = on ? StreamBufferService::fastModeEngineTitle : liteQualityEngineTitle;
    const BufferProfile profile = on ? BufferProfile::fastStart : BufferProfile::balanced;
    // Posters are the app's largest memory use; lite mode keeps far fewer of them decoded.
    if (m_imageLimitsHandler) {
        m_imageLimitsHandler(imageLimits(on));
    }
    if (rewrites.engine) {
        m_choices->setCurrentEngine(engine);
        writeLiteSettingDetached(m_store, settingkeys::kPlayerEngine, engine);
    }
    if (rewrites.profile) {
        m_choices->setCurrentProfile(profile);
        writeLiteSettingDetached(m_store, settingkeys::kBufferProfile,
                                 bufferProfiles::recordOf(profile).name);
    }
}
