/*
 * Turns the loose maps passed between routes into typed arguments, filling gaps with defaults so
 * that a screen need not check each key. Some values are derived from others when missing: a
 * series id from the id, an episode id from the playlist, a category from the channel.
 */
#include "core/router/RouteArguments.h"

#include "core/network/StreamHeaders.h"

qint64 PlayerRouteArguments::resumePosition() const {
    // position >= 90 % of duration, in integers so 90 % exactly counts as watched.
    if (progressDuration > 0 && progressPosition * 10 >= progressDuration * 9) {
        return 0;
    }
    // Of 100 seconds, 90 gives 900 >= 900 and restarts, while 89 resumes at 89. A duration of zero
    // or less skips the test and returns the saved position as it is.
    return progressPosition;
}

PlayerRouteArguments PlayerRouteArguments::from(const Record& map) {
    PlayerRouteArguments a;
    a.streamUrl = record::textOf(map, QStringLiteral("stream_url"));
    a.name = record::textOf(map, QStringLiteral("name"), QStringLiteral("Unknown Movie"));
    a.id = record::optionalId(map.value(QStringLiteral("id")));
    a.streamType = record::textOf(map, QStringLiteral("stream_type"));
    a.seriesId = record::optionalId(map.value(QStringLiteral("series_id")));
    // For a series the plain id stands in as the series id; other stream types leave it unset.
    if (!a.seriesId && a.streamType == QLatin1String("series")) {
        a.seriesId = a.id;
    }
    a.seasonKey = record::textOf(map, QStringLiteral("season_key"), QStringLiteral("1"));
    a.logoUrl = record::optionalText(map.value(QStringLiteral("logo_url")));
    a.progressPosition = record::intOf(map, QStringLiteral("progress_position"));
    a.progressDuration = record::intOf(map, QStringLiteral("progress_duration"));
    const QVariant playlist = map.value(QStringLiteral("playlist"));
    // A string is ruled out by its type, whatever canConvert says, so the playlist then stays
    // empty.
    if (playlist.canConvert<QVariantList>() && playlist.typeId() != QMetaType::QString) {
        a.playlist = playlist.toList();
    }
    a.currentIndex = static_cast<int>(record::intOf(map, QStringLiteral("current_index")));
    a.httpHeaders = StreamHeaders::of(map);
    a.episodeId = record::optionalText(map.value(QStringLiteral("episode_id")));
    // The range check comes before at(): with three entries, index -1 or 3 leaves the episode id
    // unset.
    if (!a.episodeId && a.currentIndex >= 0 && a.currentIndex < a.playlist.size()) {
        a.episodeId =
            record::optionalText(a.playlist.at(a.currentIndex).toMap().value(QStringLiteral("id")));
    }
    return a;
}

TrailerRouteArguments TrailerRouteArguments::from(const Record& map) {
    TrailerRouteArguments a;
    a.title = record::textOf(map, QStringLiteral("title"), QStringLiteral("Trailer"));
    const QVariant youtube = map.value(QStringLiteral("youtube_trailer"));
    // Only a null or absent value falls back to "trailer"; an empty string that is present is
    // kept.
    a.youtubeTrailer = record::isNull(youtube) ? record::textOf(map, QStringLiteral("trailer"))
                                               : youtube.toString();
    a.streamUrl = record::textOf(map, QStringLiteral("stream_url"));
    const QVariant isSeries = map.value(QStringLiteral("is_series"));
    // Needs a real boolean: the text "true" or the number 1 counts as false.
    a.isSeries = isSeries.typeId() == QMetaType::Bool && isSeries.toBool();
    return a;
}

LiveTvRouteArguments LiveTvRouteArguments::from(const Record& map) {
    LiveTvRouteArguments a;
    const QVariant channel = map.value(QStringLiteral("channel"));
    // An empty channel map counts as no channel, and the category is then not read either.
    if (channel.canConvert<QVariantMap>() && !channel.toMap().isEmpty()) {
        a.channel = channel.toMap();
        a.category = record::textOf(map, QStringLiteral("category")).trimmed();
        if (a.category.isEmpty()) {
            a.category = record::textOf(*a.channel, QStringLiteral("group_title")).trimmed();
        }
    }
    return a;
}

Record LiveTvRouteArguments::make(const Record& channel, const QString& category) {
    Record map{{QStringLiteral("channel"), channel}};
    if (!category.isEmpty()) {
        map.insert(QStringLiteral("category"), category);
    }
    return map;
}
