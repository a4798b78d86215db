/*
 * Holds one snapshot of the live TV data and derives the next from it. A caller fills in only the
 * Changes it needs, and copyWith applies them to a copy, so the snapshot it started from stays as
 * it was.
 */
#pragma once

#include "core/utils/Record.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

// What the live TV screen shows that comes from outside it. Immutable: every change is a new
// value made by copyWith.
struct LiveTvState {
    // A fresh state counts as loading until a change says otherwise.
    bool isLoading = true;
    QStringList categories;
    QMap<QString, qint64> categoryCounts;
    std::optional<QString> selectedCategory;
    RecordList channels;
    std::optional<Record> playingChannel;
    // Unset is distinct from an empty list, which is a value of its own.
    std::optional<RecordList> epgListings;

    // Fields left unset keep their value; playingChannel and selectedCategory cannot be cleared.
    struct Changes {
        std::optional<QStringList> categories = std::nullopt;
        std::optional<QMap<QString, qint64>> categoryCounts = std::nullopt;
        std::optional<RecordList> channels = std::nullopt;
        // Needed because an unset epgListings already means "keep"; this flag is the way to drop
        // the listings.
        bool clearEpgListings = false;
        std::optional<RecordList> epgListings = std::nullopt;
        std::optional<bool> isLoading = std::nullopt;
        std::optional<Record> playingChannel = std::nullopt;
        std::optional<QString> selectedCategory = std::nullopt;
    };

    [[nodiscard]] LiveTvState copyWith(const Changes& c) const {
        LiveTvState s = *this;
        if (c.categories) {
            s.categories = *c.categories;
        }
        if (c.categoryCounts) {
            s.categoryCounts = *c.categoryCounts;
        }
        if (c.channels) {
            s.channels = *c.channels;
        }
        // Clearing wins when a change both clears and supplies listings.
        if (c.clearEpgListings) {
            s.epgListings.reset();
        } else if (c.epgListings) {
            s.epgListings = c.epgListings;
        }
        s.isLoading = c.isLoading.value_or(isLoading);
        if (c.playingChannel) {
            s.playingChannel = c.playingChannel;
        }
        if (c.selectedCategory) {
            s.selectedCategory = c.selectedCategory;
        }
        return s;
    }
};
