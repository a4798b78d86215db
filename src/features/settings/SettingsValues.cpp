/*
 * Turns stored settings into the values the settings screen shows. storedKeys() names the settings
 * involved and fromStored() reads each of them, falling back on the defaults in the SettingsValues
 * members.
 */
#include "features/settings/SettingsValues.h"

#include "core/database/SettingKeys.h"
#include "core/database/StoredSettings.h"
#include "core/services/TrailerSettings.h"
#include "shared/channels/ChannelFontSize.h"

namespace key = settingkeys;

// Must list the same keys that fromStored() reads; a setting added to one belongs in the other.
// cacheLabel has no key, as it is measured rather than stored.
QStringList SettingsValues::storedKeys() {
    return {key::kAutoPlayNext,  key::kDefaultSubtitle, key::kTimeFormat,     key::kParentalLock,
            key::kBlockAdult,    key::kVideoDecoder,    key::kPlayerEngine,   key::kAspectRatio,
            key::kEpgSourceMode, key::kCustomEpgUrl,    key::kEpgTimeOffset,  key::kEpgAutoRefresh,
            key::kEpgLastSync,   key::kTmdbApiKeys,     key::kChannelFontSize};
}

SettingsValues SettingsValues::fromStored(const StoredSettings& stored) {
    // Starts with the member defaults, which most reads below pass back as their fallback.
    SettingsValues v;
    v.autoPlayNext = stored.flag(key::kAutoPlayNext, v.autoPlayNext);
    v.defaultSubtitle = stored.text(key::kDefaultSubtitle, v.defaultSubtitle);
    v.timeFormat = stored.text(key::kTimeFormat, v.timeFormat);
    // Stored as the text "On" or "Off", not as a flag. The comparison is exact, so a stored "on"
    // reads as unlocked.
    v.parentalLock = stored.text(key::kParentalLock, QStringLiteral("Off")) == QLatin1String("On");
    v.blockAdult = stored.flag(key::kBlockAdult, v.blockAdult);
    v.videoDecoder = stored.text(key::kVideoDecoder, v.videoDecoder);
    v.playerEngine = stored.text(key::kPlayerEngine, v.playerEngine);
    v.aspectRatio = stored.text(key::kAspectRatio, v.aspectRatio);
    v.guide.mode = stored.text(key::kEpgSourceMode, v.guide.mode);
    v.guide.url = stored.text(key::kCustomEpgUrl, v.guide.url);
    v.guide.timeShift = stored.text(key::kEpgTimeOffset, v.guide.timeShift);
    v.guide.autoRefresh = stored.text(key::kEpgAutoRefresh, v.guide.autoRefresh);
    v.guide.lastSync = stored.text(key::kEpgLastSync, v.guide.lastSync);
    v.tmdbApiKey = stored.text(key::kTmdbApiKeys, trailersettings::kDefaultTmdbApiKeys).trimmed();
    // Goes through ChannelFontSize and back, so the field holds a key that class itself gives out.
    v.fontSizeKey =
        ChannelFontSize::fromKey(stored.text(key::kChannelFontSize, v.fontSizeKey)).key();
    return v;
}
