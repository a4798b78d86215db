#pragma once

#include "core/utils/Record.h"
#include "features/vod/MoviesHomeRows.h"

#include <QString>
#include <QStringList>

#include <optional>

// What a catalogue area (movies or series) shows. Immutable: every change is a new value made by
// copyWith.
//
// The areas differ only in what they call their row list and their focused record, so those two
// members come from Fields, which also names them for the shared code through the member pointers
// Fields::rows and Fields::selected.
template <class Fields> struct VodCatalogueState : Fields {
    bool isLoading = true;
    bool isLoadingMore = false;
    bool hasMore = true;
    QStringList categories;
    std::optional<QString> selectedCategory;
    HomeRows homeData;

    // Fields left unset keep their current value. `rows` and `selected` stand for the area's own
    // row list and focused record.
    struct Changes {
        std::optional<bool> isLoading = std::nullopt;
        std::optional<bool> isLoadingMore = std::nullopt;
        std::optional<bool> hasMore = std::nullopt;
        std::optional<QStringList> categories = std::nullopt;
        std::optional<QString> selectedCategory = std::nullopt;
        std::optional<RecordList> rows = std::nullopt;
        std::optional<HomeRows> homeData = std::nullopt;
        std::optional<Record> selected = std::nullopt;
        bool clearSelected = false;
    };

    [[nodiscard]] VodCatalogueState copyWith(const Changes& c) const {
        VodCatalogueState s = *this;
        s.isLoading = c.isLoading.value_or(isLoading);
        s.isLoadingMore = c.isLoadingMore.value_or(isLoadingMore);
        s.hasMore = c.hasMore.value_or(hasMore);
        if (c.categories) {
            s.categories = *c.categories;
        }
        if (c.selectedCategory) {
            s.selectedCategory = c.selectedCategory;
        }
        if (c.rows) {
            s.*Fields::rows = *c.rows;
        }
        if (c.homeData) {
            s.homeData = *c.homeData;
        }
        if (c.clearSelected) {
            (s.*Fields::selected).reset();
        } else if (c.selected) {
            s.*Fields::selected = c.selected;
        }
        return s;
    }
};
