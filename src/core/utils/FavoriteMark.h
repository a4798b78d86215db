#pragma once

#include "core/utils/Record.h"

// A favourite toggle shown at once in the lists a screen already holds, before any reload: Live
// TV and the movies and series areas mark their rows the same way.
class FavoriteMark {
public:
    FavoriteMark() = delete;

    [[nodiscard]] static Record markedCopy(Record record, bool flag);
    // Copies of `rows` whose records with `id` carry the new mark; with `dropUnmarked` and an
    // unmarked flag those records leave the list (the Favorites category on screen).
    [[nodiscard]] static RecordList withFavorite(const RecordList& rows, qint64 id, bool flag,
                                                 bool dropUnmarked);
};
