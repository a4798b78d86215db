/*
 * Turns seasons, watch history and a series record into a playback decision and then into the map
 * handed to the player. The main action yields a season, an index and an optional start; the
 * player arguments take these and fall back to stored progress when the start is absent. Both
 * apply the same ninety percent rule, so an episode counted as finished is not reopened near its
 * end. Nothing is kept between calls.
 */
#include "features/vod/SeriesPlayback.h"

#include "core/database/CatalogueColumns.h"
#include "features/vod/SeriesDetailsNotifier.h"

#include <algorithm>
#include <limits>

namespace {

// With a duration of 1000, position 900 passes (9000 >= 9000) and 899 does not (8990). A zero
// duration means the length is unknown, so such a row never counts as finished.
bool pastNinetyPercent(qint64 position, qint64 duration) {
    // Integer form of position >= 0.9 * duration.
    return duration > 0 && position * 10 >= duration * 9;
}

// Ids are compared as text. The first match wins when ids repeat, and -1 means the episode is not
// in this season.
int indexOfEpisode(const RecordList& episodes, const QString& id) {
    for (int i = 0; i < episodes.size(); ++i) {
        if (record::textOf(episodes.at(i), QStringLiteral("id")) == id) {
            return i;
        }
    }
    return -1;
}

} // namespace

bool SeriesPlayback::isFinished(const Record& row) {
    return pastNinetyPercent(record::intOf(row, columns::kProgressPosition),
                             record::intOf(row, columns::kProgressDuration));
}

// A position of 0 is not a resume, so a row that was stored but not started still shows PLAY.
bool SeriesPlayback::isResume(const std::optional<Record>& lastWatched) {
    return lastWatched && record::intOf(*lastWatched, columns::kProgressPosition) >= 1 &&
           !isFinished(*lastWatched);
}

QString SeriesPlayback::mainActionLabel(const std::optional<Record>& lastWatched) {
    if (!isResume(lastWatched)) {
        return QStringLiteral("PLAY");
    }
    // A blank season_key reads as season 1, giving "RESUME S1".
    return QStringLiteral("RESUME S") +
           record::nonBlankTextOf(*lastWatched, QStringLiteral("season_key"), QStringLiteral("1"));
}

std::optional<SeriesPlayback::Choice>
SeriesPlayback::mainAction(const SeasonEpisodes& seasons,
                           const std::optional<QString>& selectedSeason,
                           const std::optional<Record>& lastWatched) {
    if (seasons.isEmpty()) {
        return std::nullopt;
    }
    // Built only to reuse the season lookups of the details state; the other members stay empty.
    const SeriesDetailsState lookup{false, std::nullopt, seasons, std::nullopt, std::nullopt};
    const QStringList keys = lookup.seasonKeys();
    if (lastWatched) {
        const QString season = record::textOf(*lastWatched, QStringLiteral("season_key"));
        // The index found in the keys is also used on seasons, so both must keep the same order.
        const qsizetype at = keys.indexOf(season);
        if (at >= 0) {
            const RecordList& episodes = seasons.at(at).second;
            const int k = indexOfEpisode(
                episodes, record::textOf(*lastWatched, QStringLiteral("episode_id")));
            const qint64 position = record::intOf(*lastWatched, columns::kProgressPosition);
            if (k >= 0 && isFinished(*lastWatched)) {
                // The start is an explicit 0 rather than none, so old progress stored for the next
                // episode is ignored. After finishing index 3 of 5, index 4 plays from the
                // beginning.
                if (k + 1 < episodes.size()) {
                    return Choice{season, k + 1, 0};
                }
                // Only the season directly after this one is tried; if it is empty or absent, the
                // finished episode is replayed from 0.
                if (at + 1 < keys.size() && !seasons.at(at + 1).second.isEmpty()) {
                    return Choice{keys.at(at + 1), 0, 0};
                }
                return Choice{season, k, 0};
            }
            if (k >= 0) {
                return Choice{season, k, position};
            }
            if (!episodes.isEmpty()) {
                return Choice{season, 0, position};
            }
        }
    }
    // A selected season that is no longer among the keys falls back to the first one.
    const QString season =
        selectedSeason && keys.contains(*selectedSeason) ? *selectedSeason : keys.first();
    if (lookup.episodesOf(season).isEmpty()) {
        return std::nullopt;
    }
    // No start is given here, so the player arguments use whatever progress is stored for this
    // episode.
    return Choice{season, 0, std::nullopt};
}

std::optional<qint64> SeriesPlayback::seriesIdOf(const Record& series) {
    const QVariant id = series.value(QStringLiteral("id"));
    if (record::isNull(id)) {
        return std::nullopt;
    }
    // The smallest qint64 serves as the parse-failure marker, which leaves 0 and negative numbers
    // usable as ids.
    const qint64 unset = std::numeric_limits<qint64>::min();
    const qint64 parsed = record::toInt(id, unset);
    if (parsed == unset) {
        return std::nullopt;
    }
    return parsed;
}

QString SeriesPlayback::episodeImage(const Record& series, const Record& episode) {
    const Record info = episode.value(QStringLiteral("info")).toMap();
    return record::nonBlankTextOf(info, QStringLiteral("movie_image"),
                                  record::textOf(series, QStringLiteral("logo_url")));
}

Record SeriesPlayback::playerArguments(const Record& series, std::optional<qint64> seriesId,
                                       const QString& season, const RecordList& episodes, int index,
                                       const QMap<QString, Record>& progress,
                                       std::optional<qint64> explicitStart,
                                       const std::optional<Record>& account) {
    const int at = std::clamp(index, 0, static_cast<int>(episodes.size()) - 1);
    const Record episode = episodes.value(at);
    const QString episodeId = record::textOf(episode, QStringLiteral("id"));
    const Record stored = progress.value(episodeId);
    // An explicit start wins even when it is 0; only an absent one lets the stored position
    // through.
    qint64 position =
        explicitStart ? *explicitStart : record::intOf(stored, columns::kProgressPosition);
    const qint64 duration = record::intOf(stored, columns::kProgressDuration);
    // Applies to explicit starts too: 950 of a stored 1000 restarts at 0, while the duration is
    // passed on unchanged.
    if (pastNinetyPercent(position, duration)) {
        position = 0;
    }

    // The playlist covers this one season, so its entries share the season key. An untitled
    // episode with episode_num 4 is listed as "Episode 4".
    QVariantList playlist;
    for (const Record& e : episodes) {
        const QString title = record::nonBlankTextOf(
            e, QStringLiteral("title"),
            QStringLiteral("Episode ") + record::textOf(e, QStringLiteral("episode_num")));
        playlist.append(QVariantMap{
            {QStringLiteral("id"), e.value(QStringLiteral("id"))},
            {QStringLiteral("season_key"), season},
            {QStringLiteral("name"), title},
            {QStringLiteral("stream_url"),
             SeriesDetailsNotifier::episodeStreamUrl(series, e, account)},
            {QStringLiteral("logo_url"), episodeImage(series, e)},
            {QStringLiteral("stream_type"), QStringLiteral("series")},
        });
    }

    // Without a series id both id fields carry an invalid QVariant, not a 0 that could be taken
    // for a real id.
    const QVariant id = seriesId ? QVariant::fromValue<qint64>(*seriesId) : QVariant();
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("series_id"), id},
        {QStringLiteral("season_key"), season},
        {QStringLiteral("episode_id"), episodeId},
        {QStringLiteral("name"),
         record::nonBlankTextOf(episode, QStringLiteral("title"), QStringLiteral("Episode"))},
        {QStringLiteral("stream_url"),
         SeriesDetailsNotifier::episodeStreamUrl(series, episode, account)},
        {QStringLiteral("logo_url"), episodeImage(series, episode)},
        {QStringLiteral("stream_type"), QStringLiteral("series")},
        {columns::kProgressPosition, QVariant::fromValue<qint64>(position)},
        {columns::kProgressDuration, QVariant::fromValue<qint64>(duration)},
        {QStringLiteral("playlist"), playlist},
        {QStringLiteral("current_index"), std::max(0, index)},
    };
}
