#pragma once

#include "core/utils/Record.h"

class RecordListModel;

// Brings the rows on screen in line with the list shown, changing as little as it can: a guide
// arriving changes the state but not the list (the rows, and the scroll, stay); a favourite
// marked changes one row in place; one channel gone (unmarked in Favorites) removes just its row.
// Anything else replaces the rows.
namespace livetvrows {

struct Change {
    enum Kind { Unchanged, Updated, Removed, Replaced };
    Kind kind = Unchanged;
    // The row taken out, for Removed.
    int removedAt = -1;
};

Change sync(RecordListModel& shown, const RecordList& list);

} // namespace livetvrows
