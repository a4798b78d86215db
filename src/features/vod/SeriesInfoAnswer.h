#pragma once

#include "features/vod/SeriesDetailsState.h"

#include <QByteArray>
#include <QString>

#include <optional>

// What a provider's series-information answer yields: the series' own fields and its seasons in
// the order they were received, each season's episodes by episode number. Seasons come as an
// object of lists, an object of objects keyed by position, a flat list or a list of lists; any
// other shape gives no seasons. A pure function of the body, run off the UI thread.
struct SeriesInfoAnswer {
    bool isObject = false;
    std::optional<Record> info;
    SeasonEpisodes seasons;
    QString lowestSeason;

    [[nodiscard]] static SeriesInfoAnswer read(const QByteArray& body);
};
