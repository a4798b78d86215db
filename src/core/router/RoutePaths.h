#pragma once

#include <QString>

// Every route of the app by name: screens go, push and fall back through these, and the route
// table registers its screens under them.
namespace routes {

inline const QString kHome = QStringLiteral("/");
inline const QString kSplash = QStringLiteral("/splash");
inline const QString kAuth = QStringLiteral("/auth");
inline const QString kLiveTv = QStringLiteral("/live-tv");
inline const QString kCatchup = QStringLiteral("/catchup");
inline const QString kMovies = QStringLiteral("/movies");
inline const QString kSeries = QStringLiteral("/series");
inline const QString kMovieDetails = QStringLiteral("/movie-details");
inline const QString kSeriesDetails = QStringLiteral("/series-details");
inline const QString kPlayer = QStringLiteral("/player");
inline const QString kTrailer = QStringLiteral("/trailer");
inline const QString kFavorites = QStringLiteral("/favorites");
inline const QString kSearch = QStringLiteral("/search");
inline const QString kSettings = QStringLiteral("/settings");
inline const QString kManageCategories = QStringLiteral("/manage-categories");
// The programme guide (ggrid).
inline const QString kGuide = QStringLiteral("/guide");

} // namespace routes
