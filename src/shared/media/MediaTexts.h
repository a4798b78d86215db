#pragma once

#include <QString>

// What the cards, tabs and sections of the favourites and search screens say, in one place.
namespace mediatexts {

inline const QString kUntitled = QStringLiteral("Untitled");
inline const QString kChannel = QStringLiteral("Channel");
inline const QString kLiveTv = QStringLiteral("Live TV");
inline const QString kLiveChannel = QStringLiteral("Live Channel");

// Tab labels take the count: "Movies (2)".
inline const QString kTabAll = QStringLiteral("All (%1)");
inline const QString kTabMovies = QStringLiteral("Movies (%1)");
inline const QString kTabSeries = QStringLiteral("Series (%1)");
inline const QString kTabLive = QStringLiteral("Live TV (%1)");

} // namespace mediatexts
