/*
 * Gathers the current buffering, decoder and lite-mode choices into one value for a player.
 */
#include "core/app/PlaybackChoices.h"

#include "core/app/AppContainer.h"
#include "core/app/StoreAccess.h"
#include "core/database/SettingKeys.h"

PlaybackChoices::PlaybackChoices(AppContainer& container) : m_container(&container) {}

PlayerSettings PlaybackChoices::playerSettings() const {
    PlayerSettings settings;
    settings.profile = m_buffering.currentProfile();
    settings.liteMode = m_liteMode.isLiteMode();
    settings.decoder = m_buffering.currentDecoder();
    DatabaseHelper* store = &m_container->get<StoreAccess>().db();
    // The preference is fetched when the callback runs, so the store must outlive the settings
    // that carry it.
    settings.subtitlePreference = [store] {
        return store->getSetting(settingkeys::kDefaultSubtitle);
    };
    return settings;
}
