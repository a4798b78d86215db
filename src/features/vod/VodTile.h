#pragma once

#include "core/utils/Record.h"

#include <QStringList>

// What a poster tile of the movies and series areas shows, worked out once in C++ so the tile
// view only draws: the title with its fallback, the rating and quality labels, the watched
// share and the poster address.
class VodTile {
public:
    VodTile() = delete;

    // The keys tile() adds; a list model over tiles exposes them as roles.
    [[nodiscard]] static QStringList roles();
    // `record` with the tile keys added.
    [[nodiscard]] static Record tile(const Record& record);
    [[nodiscard]] static RecordList tiles(const RecordList& records);
    // position / duration clamped to 0..1 when the record has been watched (position of at least
    // 1 and a duration above 0), else -1.
    [[nodiscard]] static double watchedShare(const Record& record);
};
