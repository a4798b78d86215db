#pragma once

#include <QString>
#include <QVariantMap>

// Every text the trailer modal and the trailer screen show, in one place.
namespace trailertexts {

inline const QString kBadge = QStringLiteral("TRAILER");
inline const QString kDefaultTitle = QStringLiteral("Trailer");
inline const QString kModalLoading = QStringLiteral("Loading Trailer...");
inline const QString kScreenLoading = QStringLiteral("Loading Official Trailer...");
inline const QString kModalNotFoundPrefix = QStringLiteral("No trailer found for ");
inline const QString kScreenNotFoundPrefix = QStringLiteral("No official trailer found for ");
inline const QString kUnavailable = QStringLiteral("Trailer Unavailable");
// The modal's line when the engine cannot play the trailer it found.
inline const QString kModalFailed = QStringLiteral("Trailer unavailable");
inline const QString kBackToDetails = QStringLiteral("Back to Details");
inline const QString kClose = QStringLiteral("Close");
inline const QString kPlay = QStringLiteral("Play");
inline const QString kPause = QStringLiteral("Pause");
inline const QString kSeriesPreview = QStringLiteral("Series Preview");
inline const QString kMovieTrailer = QStringLiteral("Official Movie Trailer");
inline const QString kNoTime = QStringLiteral("--:--");

// "No trailer found for "Name"".
[[nodiscard]] inline QString notFound(const QString& prefix, const QString& name) {
    return prefix + QLatin1Char('"') + name + QLatin1Char('"');
}

// The texts a view draws, by name.
[[nodiscard]] inline QVariantMap forView() {
    return {{QStringLiteral("badge"), kBadge},
            {QStringLiteral("modalLoading"), kModalLoading},
            {QStringLiteral("screenLoading"), kScreenLoading},
            {QStringLiteral("unavailable"), kUnavailable},
            {QStringLiteral("modalFailed"), kModalFailed},
            {QStringLiteral("backToDetails"), kBackToDetails},
            {QStringLiteral("close"), kClose},
            {QStringLiteral("play"), kPlay},
            {QStringLiteral("pause"), kPause},
            {QStringLiteral("seriesPreview"), kSeriesPreview},
            {QStringLiteral("movieTrailer"), kMovieTrailer}};
}

} // namespace trailertexts
