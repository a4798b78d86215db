#pragma once

#include "core/ui/GlobalSidebar.h"
#include "core/router/RoutePaths.h"

#include <QString>

// What tells the movies area and the series area apart on their browsing and details screens:
// the stream type they search, where their tiles lead, and the texts they show. Everything else
// about the two areas is the same screen.
struct VodArea {
    QString streamType;
    QString path;
    QString detailsPath;
    QString tag;
    // Sidebar entry marked active (and the one Left from a category lands on).
    int sidebarEntry = 0;
    QString defaultTitle;
    QString unknownTitle;
    QString emptyCategoryText;
    QString searchHint;
    QString noResultsPrefix;
    QString noResultsHint;

    [[nodiscard]] static VodArea movies() {
        return {QStringLiteral("movie"),
                routes::kMovies,
                routes::kMovieDetails,
                QStringLiteral("Movies"),
                GlobalSidebar::Movies,
                QStringLiteral("Movies"),
                QStringLiteral("Unknown Movie"),
                QStringLiteral("No movies found in this category."),
                QStringLiteral("Search all movies..."),
                QStringLiteral("No movies found for "),
                QStringLiteral("Try typing a different movie title, actor, or genre")};
    }

    [[nodiscard]] static VodArea series() {
        return {QStringLiteral("series"),
                routes::kSeries,
                routes::kSeriesDetails,
                QStringLiteral("Series"),
                GlobalSidebar::Series,
                QStringLiteral("Series"),
                QStringLiteral("Unknown Series"),
                QStringLiteral("No series found in this category."),
                QStringLiteral("Search all series..."),
                QStringLiteral("No series found for "),
                QStringLiteral("Try typing a different series title or genre")};
    }
};
