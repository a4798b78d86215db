#pragma once

#include "core/utils/Record.h"
#include "features/vod/VodCatalogueState.h"

#include <optional>

// The members the series area names its own way.
struct SeriesFields {
    RecordList series;
    std::optional<Record> selectedSeries;

    static constexpr auto rows = &SeriesFields::series;
    static constexpr auto selected = &SeriesFields::selectedSeries;
};

// What the series area shows.
using SeriesState = VodCatalogueState<SeriesFields>;
