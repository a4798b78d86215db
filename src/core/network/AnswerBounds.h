#pragma once

#include <QtGlobal>

// The largest answer each kind of request accepts. Each bound sits far above what a provider
// really sends for that purpose (the largest catalogues seen are ~250 MB of JSON, guides ~200 MB
// uncompressed) and far below what would exhaust a living-room PC's memory, so that a server
// that never stops sending ends in a clear error instead of the app being killed.
namespace AnswerBounds {

inline constexpr qint64 kMiB = 1024 * 1024;

// Category and stream lists, M3U playlists.
inline constexpr qint64 kCatalogue = 1024 * kMiB;
// An XMLTV guide download, compressed or not.
inline constexpr qint64 kGuide = 1024 * kMiB;
// The account answer of an Xtream login.
inline constexpr qint64 kAccount = 4 * kMiB;
// Series and movie details.
inline constexpr qint64 kDetails = 64 * kMiB;
// A channel's short guide.
inline constexpr qint64 kShortGuide = 16 * kMiB;
// Posters, logos and backdrops.
inline constexpr qint64 kImage = 32 * kMiB;
// The web panel's answers.
inline constexpr qint64 kPanel = 4 * kMiB;
// Trailer look-ups (metadata service answers).
inline constexpr qint64 kTrailerLookup = 8 * kMiB;
// A playlist's status check reads the status and the start of the body only.
inline constexpr qint64 kStatusCheck = 64 * 1024;

} // namespace AnswerBounds
