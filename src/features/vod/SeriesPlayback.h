#pragma once

#include "core/utils/Record.h"
#include "features/vod/SeriesDetailsState.h"

#include <QMap>
#include <QString>

#include <optional>

// Which episode of a series to play, and what the player is handed for it. Pure functions of
// the seasons, the stored watch history and the series record, so every rule is testable
// without a screen.
class SeriesPlayback {
public:
    SeriesPlayback() = delete;

    // An episode to play: the season, its index in that season and, when the choice says so,
    // where to start (otherwise the episode's own stored progress applies).
    struct Choice {
        QString season;
        int index = 0;
        std::optional<qint64> start;

        bool operator==(const Choice&) const = default;
    };

    // A history row (progress_position, progress_duration) counts as finished at 90 %.
    [[nodiscard]] static bool isFinished(const Record& row);
    // "RESUME S<season>" while the newest history row is started and not finished, else "PLAY".
    [[nodiscard]] static QString mainActionLabel(const std::optional<Record>& lastWatched);
    [[nodiscard]] static bool isResume(const std::optional<Record>& lastWatched);

    // The episode the main action plays: the one after a finished episode (crossing into the
    // next season when needed, replaying the very last one), the unfinished one from where it
    // stopped, or the first of the selected season. None without seasons.
    [[nodiscard]] static std::optional<Choice>
    mainAction(const SeasonEpisodes& seasons, const std::optional<QString>& selectedSeason,
               const std::optional<Record>& lastWatched);

    // Everything the player screen reads for episode `index` of `episodes` (season `season`),
    // including the season as a playlist. `account` (url, username, password) supplies the
    // server when the series address has none.
    [[nodiscard]] static Record
    playerArguments(const Record& series, std::optional<qint64> seriesId, const QString& season,
                    const RecordList& episodes, int index, const QMap<QString, Record>& progress,
                    std::optional<qint64> explicitStart, const std::optional<Record>& account);

    // The series id of the watch history: an integer id, else its text parsed, else none.
    [[nodiscard]] static std::optional<qint64> seriesIdOf(const Record& series);
    // The episode's still: its info.movie_image, else the series poster.
    [[nodiscard]] static QString episodeImage(const Record& series, const Record& episode);
};
