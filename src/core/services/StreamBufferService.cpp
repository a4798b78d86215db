#include "core/services/StreamBufferService.h"

#include "core/database/DatabaseHelper.h"
#include "core/database/SettingKeys.h"

namespace {
BufferProfile g_profile = BufferProfile::fastStart;
QString g_decoder = StreamBufferService::defaultDecoderTitle;
QString g_engine = StreamBufferService::fastModeEngineTitle;
} // namespace

BufferProfile StreamBufferService::currentProfile() {
    return g_profile;
}

void StreamBufferService::setCurrentProfile(BufferProfile profile) {
    g_profile = profile;
}

QString StreamBufferService::currentDecoder() {
    return g_decoder;
}

void StreamBufferService::setCurrentDecoder(const QString& title) {
    g_decoder = title;
}

QString StreamBufferService::currentEngine() {
    return g_engine;
}

void StreamBufferService::setCurrentEngine(const QString& title) {
    g_engine = title;
}

QCoro::Task<void> StreamBufferService::loadSavedSettings(DatabaseHelper& store) {
    try {
        const auto decoder = co_await store.getSetting(settingkeys::kVideoDecoder);
        if (decoder && !decoder->isEmpty()) {
            g_decoder = *decoder;
        }
        const auto engine = co_await store.getSetting(settingkeys::kPlayerEngine);
        if (engine && !engine->isEmpty()) {
            g_engine = *engine;
        }
        const auto profile = co_await store.getSetting(settingkeys::kBufferProfile);
        if (profile) {
            if (const auto match = bufferProfiles::byName(*profile)) {
                g_profile = *match;
            }
        }
    } catch (...) {
        // A broken store leaves the choices loaded so far in place.
    }
}
