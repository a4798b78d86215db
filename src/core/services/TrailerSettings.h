#pragma once

#include <QString>

// Where trailers are looked up. Each is a setting so an installation (or a test) can point the
// lookups elsewhere; the values below are what a fresh installation uses. A build supplies its
// TMDb API keys with the compile definition LUMORA_TMDB_API_KEYS (keys separated by commas or
// spaces, tried in order); without keys the TMDb lookup is skipped.
#ifndef LUMORA_TMDB_API_BASE
#define LUMORA_TMDB_API_BASE "https://api.themoviedb.org/3/"
#endif
#ifndef LUMORA_TMDB_API_KEYS
#define LUMORA_TMDB_API_KEYS ""
#endif
#ifndef LUMORA_YOUTUBE_WATCH_BASE
#define LUMORA_YOUTUBE_WATCH_BASE "https://www.youtube.com/watch?v="
#endif

namespace trailersettings {

inline const QString kDefaultTmdbApiBase = QStringLiteral(LUMORA_TMDB_API_BASE);
inline const QString kDefaultTmdbApiKeys = QStringLiteral(LUMORA_TMDB_API_KEYS);
inline const QString kDefaultYouTubeWatchBase = QStringLiteral(LUMORA_YOUTUBE_WATCH_BASE);

} // namespace trailersettings
