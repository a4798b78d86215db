#pragma once

#include <QString>

// What the favourites screen says, in one place.
namespace favoritestexts {

inline const QString kMoviesSection = QStringLiteral("Favorite Movies");
inline const QString kSeriesSection = QStringLiteral("Favorite TV Series");
inline const QString kLiveSection = QStringLiteral("Favorite Live TV Channels");
inline const QString kNoMovies = QStringLiteral("No favorite movie found");
inline const QString kNoSeries = QStringLiteral("No favorite series found");
inline const QString kNoLive = QStringLiteral("No favorite Live TV channels found");
inline const QString kRemoveFailed = QStringLiteral("Could not remove the favorite");

} // namespace favoritestexts
