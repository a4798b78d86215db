/*
 * Fixed wording for the search screen: section titles, the lines for an empty section or an empty
 * search, and the quick tags. The constants are inline, so the sources that include them share one
 * copy of each.
 */
#pragma once

#include <QString>
#include <QStringList>

// What the search screen says, in one place.
namespace searchtexts {

inline const QString kMoviesSection = QStringLiteral("Movies");
inline const QString kSeriesSection = QStringLiteral("TV Series");
inline const QString kLiveSection = QStringLiteral("Live TV Channels");
inline const QString kNoMovies = QStringLiteral("No movie found");
inline const QString kNoSeries = QStringLiteral("No series found");
inline const QString kNoLive = QStringLiteral("No Live TV channels found");
// Takes the trimmed query.
inline const QString kNoResults = QStringLiteral("No results for \"%1\"");

// The position in this list is the tag's index: "4K" is 0 and "Documentary" is 11.
inline const QStringList kQuickTags{
    QStringLiteral("4K"),        QStringLiteral("Action"),   QStringLiteral("Comedy"),
    QStringLiteral("Sports"),    QStringLiteral("News"),     QStringLiteral("Drama"),
    QStringLiteral("Family"),    QStringLiteral("Horror"),   QStringLiteral("Sci-Fi"),
    QStringLiteral("Animation"), QStringLiteral("Thriller"), QStringLiteral("Documentary")};

} // namespace searchtexts
