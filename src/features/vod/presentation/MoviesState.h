/*
 * Holds one snapshot of the movies area and derives the next one from it. A caller fills in a
 * Changes value with just the fields that differ, and copyWith lays them over a copy of the
 * current snapshot. The fields are public and not const, so immutability rests on callers going
 * through copyWith.
 */
#pragma once

#include "core/utils/Record.h"

#include <QList>
#include <QString>
#include <QStringList>

#include "features/vod/presentation/MoviesHomeRows.h"

#include <optional>

// What the movies area shows. Immutable: every change is a new value made by copyWith.
struct MoviesState {
    // A fresh state counts as loading, so empty lists are not yet a result.
    bool isLoading = true;
    bool isLoadingMore = false;
    bool hasMore = true;
    QStringList categories;
    std::optional<QString> selectedCategory;
    RecordList movies;
    HomeRows homeData;
    std::optional<Record> selectedMovie;

    // Fields left unset keep their current value.
    struct Changes {
        std::optional<bool> isLoading = std::nullopt;
        std::optional<bool> isLoadingMore = std::nullopt;
        std::optional<bool> hasMore = std::nullopt;
        std::optional<QStringList> categories = std::nullopt;
        std::optional<QString> selectedCategory = std::nullopt;
        std::optional<RecordList> movies = std::nullopt;
        std::optional<HomeRows> homeData = std::nullopt;
        std::optional<Record> selectedMovie = std::nullopt;
        // Needed because an unset selectedMovie means "keep"; it wins when both are set.
        bool clearSelectedMovie = false;
    };

    [[nodiscard]] MoviesState copyWith(const Changes& c) const {
        MoviesState s = *this;
        s.isLoading = c.isLoading.value_or(isLoading);
        s.isLoadingMore = c.isLoadingMore.value_or(isLoadingMore);
        s.hasMore = c.hasMore.value_or(hasMore);
        if (c.categories) {
            s.categories = *c.categories;
        }
        // An unset value keeps the category, so copyWith can replace a selection but not remove
        // it.
        if (c.selectedCategory) {
            s.selectedCategory = c.selectedCategory;
        }
        if (c.movies) {
            s.movies = *c.movies;
        }
        if (c.homeData) {
            s.homeData = *c.homeData;
        }
        if (c.clearSelectedMovie) {
            s.selectedMovie.reset();
        } else if (c.selectedMovie) {
            s.selectedMovie = c.selectedMovie;
        }
        return s;
    }
};
