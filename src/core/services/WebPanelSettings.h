#pragma once

#include <QString>

// Where the web panel lives. Each address is a setting so a build or an installation can point
// the device at another panel (tests point it at the local simulator); the values below are what
// a fresh installation uses. A build may replace them with compile definitions of the same names.
#ifndef LUMORA_WEB_PANEL_API_BASE
#define LUMORA_WEB_PANEL_API_BASE "https://panel.lumora.tv/api"
#endif
#ifndef LUMORA_WEB_PANEL_LOOKUP_PATH
#define LUMORA_WEB_PANEL_LOOKUP_PATH "/device/lookup"
#endif
#ifndef LUMORA_WEB_PANEL_PLAYLIST_PAGE
#define LUMORA_WEB_PANEL_PLAYLIST_PAGE "https://panel.lumora.tv/playlist"
#endif

namespace webpanel {

inline const QString kDefaultApiBase = QStringLiteral(LUMORA_WEB_PANEL_API_BASE);
inline const QString kDefaultLookupPath = QStringLiteral(LUMORA_WEB_PANEL_LOOKUP_PATH);
inline const QString kDefaultPlaylistPage = QStringLiteral(LUMORA_WEB_PANEL_PLAYLIST_PAGE);

inline const QString kAddPath = QStringLiteral("/device/add-playlist");
inline const QString kDeletePath = QStringLiteral("/device/delete-playlist");

} // namespace webpanel
