#pragma once

#include "core/utils/Record.h"
#include "features/vod/VodCatalogueState.h"

#include <optional>

// The members the movies area names its own way.
struct MoviesFields {
    RecordList movies;
    std::optional<Record> selectedMovie;

    static constexpr auto rows = &MoviesFields::movies;
    static constexpr auto selected = &MoviesFields::selectedMovie;
};

// What the movies area shows.
using MoviesState = VodCatalogueState<MoviesFields>;
