#pragma once

#include "core/utils/Record.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

// Season key -> its episodes, in the order the seasons were received.
using SeasonEpisodes = QList<std::pair<QString, RecordList>>;

// Seasons and episodes of the series a details screen shows.
struct SeriesDetailsState {
    bool isLoading = true;
    std::optional<Record> info;
    SeasonEpisodes episodesBySeason;
    std::optional<QString> selectedSeason;
    // Why there are no seasons when the provider was asked and gave none (it did not answer,
    // answered with an error, or lists no episodes); the screen offers to ask again.
    std::optional<QString> loadError;

    // The episodes of a season key (empty when the key is unknown).
    [[nodiscard]] RecordList episodesOf(const QString& key) const {
        for (const auto& [season, episodes] : episodesBySeason) {
            if (season == key) {
                return episodes;
            }
        }
        return {};
    }

    [[nodiscard]] QStringList seasonKeys() const {
        QStringList keys;
        for (const auto& season : episodesBySeason) {
            keys.append(season.first);
        }
        return keys;
    }

    // `selectedSeason` always takes the value given; the other fields keep theirs when omitted.
    [[nodiscard]] SeriesDetailsState copyWith(std::optional<bool> loading,
                                              std::optional<Record> newInfo,
                                              std::optional<SeasonEpisodes> seasons,
                                              std::optional<QString> season) const {
        SeriesDetailsState s = *this;
        s.isLoading = loading.value_or(isLoading);
        if (newInfo) {
            s.info = std::move(newInfo);
        }
        if (seasons) {
            s.episodesBySeason = std::move(*seasons);
        }
        s.selectedSeason = std::move(season);
        return s;
    }
};
