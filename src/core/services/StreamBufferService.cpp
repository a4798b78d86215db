/*
 * Copies the stored playback choices into the members one awaited read at a time, skipping missing
 * or empty titles and profile names that match nothing.
 */
#include "core/services/StreamBufferService.h"

#include "core/database/DatabaseHelper.h"
#include "core/database/SettingKeys.h"

// `store` is a reference used again after each suspension, so it has to outlive the returned task.
QCoro::Task<void> StreamBufferService::loadSavedSettings(DatabaseHelper& store) {
    try {
        const auto decoder = co_await store.getSetting(settingkeys::kVideoDecoder);
        if (decoder && !decoder->isEmpty()) {
            m_decoder = *decoder;
        }
        const auto engine = co_await store.getSetting(settingkeys::kPlayerEngine);
        if (engine && !engine->isEmpty()) {
            m_engine = *engine;
        }
        const auto profile = co_await store.getSetting(settingkeys::kBufferProfile);
        if (profile) {
            if (const auto match = bufferProfiles::byName(*profile)) {
                m_profile = *match;
            }
        }
    } catch (...) {
        // A broken store leaves the choices loaded so far in place.
    }
}
