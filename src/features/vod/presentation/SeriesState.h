/*
 * Holds one snapshot of what the series area shows and derives the next one from it. copyWith
 * copies the whole current value and then lays over it the fields a Changes value sets, so a
 * caller names just what differs. A default snapshot counts as loading, with no category or series
 * selected.
 */
#pragma once

#include "core/utils/Record.h"

#include <QList>
#include <QString>
#include <QStringList>

#include "features/vod/presentation/MoviesHomeRows.h"

#include <optional>

// What the series area shows. Immutable: every change is a new value made by copyWith.
struct SeriesState {
    bool isLoading = true;
    bool isLoadingMore = false;
    bool hasMore = true;
    QStringList categories;
    std::optional<QString> selectedCategory;
    RecordList series;
    HomeRows homeData;
    std::optional<Record> selectedSeries;

    // Fields left unset keep their current value.
    struct Changes {
        std::optional<bool> isLoading = std::nullopt;
        std::optional<bool> isLoadingMore = std::nullopt;
        std::optional<bool> hasMore = std::nullopt;
        std::optional<QStringList> categories = std::nullopt;
        // Unset means "keep", so copyWith can replace the selected category but cannot return it
        // to none.
        std::optional<QString> selectedCategory = std::nullopt;
        std::optional<RecordList> series = std::nullopt;
        std::optional<HomeRows> homeData = std::nullopt;
        std::optional<Record> selectedSeries = std::nullopt;
        // Needed because an unset selectedSeries already means "keep". When both are given,
        // clearing wins and the new record is ignored.
        bool clearSelectedSeries = false;
    };

    [[nodiscard]] SeriesState copyWith(const Changes& c) const {
        SeriesState s = *this;
        s.isLoading = c.isLoading.value_or(isLoading);
        s.isLoadingMore = c.isLoadingMore.value_or(isLoadingMore);
        s.hasMore = c.hasMore.value_or(hasMore);
        if (c.categories) {
            s.categories = *c.categories;
        }
        if (c.selectedCategory) {
            s.selectedCategory = c.selectedCategory;
        }
        if (c.series) {
            s.series = *c.series;
        }
        if (c.homeData) {
            s.homeData = *c.homeData;
        }
        if (c.clearSelectedSeries) {
            s.selectedSeries.reset();
        } else if (c.selectedSeries) {
            s.selectedSeries = c.selectedSeries;
        }
        return s;
    }
};
