#pragma once

#include "core/utils/Record.h"

#include <QList>
#include <QtGlobal>

// Which of a channel's guide entries the guide pane shows at a given time: the one on air
// (start <= now < stop), if any, and those that start later. A programme that ended a few
// minutes ago is still in the list the guide hands out, but it is no longer on air.
struct GuideNowNext {
    int onAir = -1;      // index into the entries, -1 when nothing is on air
    QList<int> upcoming; // indexes of entries starting after now, in list order

    // Entries without readable "start_timestamp"/"stop_timestamp" keep the list's own order:
    // the first is taken as on air and the rest as next.
    [[nodiscard]] static GuideNowNext at(const RecordList& entries, qint64 nowSeconds,
                                         int upcomingLimit);
};
