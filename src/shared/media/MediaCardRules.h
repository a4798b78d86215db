#pragma once

#include "core/utils/Record.h"

#include <QString>

#include <optional>

// The rules the favourites and search screens share for their cards: how many columns a grid
// gets at a window width, what a card shows of a catalogue row, and where choosing a card leads.
// Kinds are "movie", "series" and "live".
class MediaCardRules {
public:
    static inline const QString kMovie = QStringLiteral("movie");
    static inline const QString kSeries = QStringLiteral("series");
    static inline const QString kLive = QStringLiteral("live");

    // Poster grids: 2 columns below 600 logical pixels, then 3, 4, 5 and 6 from 2200.
    [[nodiscard]] static int posterColumns(double windowWidth);
    // Live channel grids: 1 column below 600, then 2, 3 and 4 from 2200.
    [[nodiscard]] static int liveTvColumns(double windowWidth);
    // Width to height of a live channel card: a single column gets longer, flatter cards.
    [[nodiscard]] static double liveTvAspect(int columns);

    // A poster card: "title" (default "Untitled"), "subtitle" (the category, may be empty),
    // "image" (logo, else stream icon), "kind"; the row itself under "record".
    [[nodiscard]] static Record posterCard(const Record& row, const QString& kind);
    // A live channel card: "title" (default "Channel"), "subtitle" (default "Live TV"), "image"
    // (the logo only), "kind"; the row under "record".
    [[nodiscard]] static Record liveCard(const Record& row);

    // The route and argument map that opening a card of this kind pushes; none for an unknown
    // kind.
    struct Destination {
        QString path;
        Record arguments;
    };
    [[nodiscard]] static std::optional<Destination> detailsOf(const Record& row,
                                                              const QString& kind);
    // A channel opens Live TV full screen on it, zapping through `category` (the channel's own
    // when empty).
    [[nodiscard]] static Destination liveChannel(const Record& row, const QString& category = {});
    // Where choosing a card of this kind leads: its details screen, or Live TV for a channel.
    [[nodiscard]] static std::optional<Destination>
    destination(const Record& row, const QString& kind, const QString& liveCategory = {});
};
