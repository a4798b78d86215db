#pragma once

#include <QString>

// Every key of app_settings, by name. The strings are what existing stores hold: changing one
// loses that setting on every installation, so a key is renamed only with a migration.
namespace settingkeys {

// Playback.
inline const QString kAutoPlayNext = QStringLiteral("auto_play_next");
inline const QString kDefaultSubtitle = QStringLiteral("default_subtitle");
inline const QString kSubtitleFontSize = QStringLiteral("subtitle_font_size");
inline const QString kAspectRatio = QStringLiteral("aspect_ratio");
inline const QString kVideoDecoder = QStringLiteral("video_decoder");
inline const QString kPlayerEngine = QStringLiteral("player_engine");
inline const QString kBufferProfile = QStringLiteral("buffer_profile");
inline const QString kLiteMode = QStringLiteral("lite_mode");
// Set once the first start wrote the defaults for this machine.
inline const QString kInitialSetupDone = QStringLiteral("initial_hardware_setup_done");

// Display.
inline const QString kTimeFormat = QStringLiteral("time_format");
inline const QString kChannelFontSize = QStringLiteral("channel_font_size");
// The category last opened; Live TV opens on it while it still has channels.
inline const QString kLiveLastCategory = QStringLiteral("live_last_category");

// Parental lock. Wrong PINs in a row, and until when (seconds since the epoch) no PIN is
// checked, are kept in the store so that restarting the app gives no tries back.
inline const QString kParentalLock = QStringLiteral("parental_control");
inline const QString kParentalPin = QStringLiteral("parental_pin");
inline const QString kBlockAdult = QStringLiteral("block_adult");
inline const QString kParentalPinFailures = QStringLiteral("parental_pin_failures");
inline const QString kParentalPinWaitUntil = QStringLiteral("parental_pin_wait_until");

// Programme guide.
inline const QString kEpgSourceMode = QStringLiteral("epg_source_mode");
inline const QString kCustomEpgUrl = QStringLiteral("custom_epg_url");
inline const QString kEpgTimeOffset = QStringLiteral("epg_time_offset");
inline const QString kEpgAutoRefresh = QStringLiteral("epg_auto_refresh");
inline const QString kEpgLastSync = QStringLiteral("epg_last_sync");

// Playlists.
inline const QString kActivePlaylistId = QStringLiteral("active_playlist_id");
// The playlist whose import was cut short, removed at the next start.
inline const QString kUnfinishedImport = QStringLiteral("unfinished_import_playlist");

// Device identity. The version key marks identities made by the current rule.
inline const QString kDeviceIdentityVersion = QStringLiteral("device_identity_v2");
inline const QString kDeviceMac = QStringLiteral("device_mac");
inline const QString kDeviceKey = QStringLiteral("device_key");
inline const QString kDeviceFallbackUuid = QStringLiteral("device_fallback_uuid");

// Web panel.
inline const QString kWebPanelApiBase = QStringLiteral("web_panel_api_base");
inline const QString kWebPanelLookupPath = QStringLiteral("web_panel_lookup_path");
inline const QString kWebPanelPlaylistPage = QStringLiteral("web_panel_playlist_page");
// When the panel last answered this device's lookup (seconds since the epoch, as text).
inline const QString kWebPanelLastSync = QStringLiteral("web_panel_last_sync");

// Trailers.
inline const QString kTmdbApiBase = QStringLiteral("tmdb_api_base");
inline const QString kTmdbApiKeys = QStringLiteral("tmdb_api_keys");
inline const QString kYouTubeWatchBase = QStringLiteral("youtube_watch_base");

// Reminders: minutes before a programme starts that its notice comes.
inline const QString kReminderLeadMinutes = QStringLiteral("reminder_lead_minutes");

} // namespace settingkeys
