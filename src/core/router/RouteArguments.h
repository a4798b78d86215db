#pragma once

#include "core/utils/Record.h"

#include <QMap>
#include <QString>
#include <QVariantList>

#include <optional>

// The argument maps of the routes that read one, with the defaults their screens apply when a
// key is missing. Missing or mistyped values never fail a route; they take the default.

// What "/player" reads.
struct PlayerRouteArguments {
    QString streamUrl;
    QString name;
    std::optional<qint64> id;
    QString streamType;
    std::optional<qint64> seriesId;
    std::optional<QString> episodeId;
    QString seasonKey;
    std::optional<QString> logoUrl;
    qint64 progressPosition = 0;
    qint64 progressDuration = 0;
    QVariantList playlist;
    int currentIndex = 0;
    // The User-Agent and Referer the title's playlist entry asks for ("http_user_agent",
    // "http_referrer"); nothing when it names neither.
    std::optional<QMap<QString, QString>> httpHeaders;

    // Playback starts only with an address.
    [[nodiscard]] bool hasStream() const { return !streamUrl.isEmpty(); }
    // Where playback resumes: the saved position, or the start when 90 % or more was watched.
    [[nodiscard]] qint64 resumePosition() const;

    [[nodiscard]] static PlayerRouteArguments from(const Record& map);
};

// What "/trailer" reads.
struct TrailerRouteArguments {
    QString title;
    QString youtubeTrailer;
    QString streamUrl;
    bool isSeries = false;

    [[nodiscard]] static TrailerRouteArguments from(const Record& map);
};

// What "/live-tv" reads: a channel to open full screen on arrival (from favourites, a search or
// the home screen) and the category whose list it zaps through (the channel's own when none is
// given). Without a channel the screen opens as it always does.
struct LiveTvRouteArguments {
    std::optional<Record> channel;
    QString category;

    [[nodiscard]] static LiveTvRouteArguments from(const Record& map);
    [[nodiscard]] static Record make(const Record& channel, const QString& category = {});
};
