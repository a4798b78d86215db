#pragma once

#include "core/utils/Record.h"

#include <QDateTime>
#include <QString>

// A day of real programmes from a guide, as the same cards a generated day has. Guide entries
// carry "title", "description", "start_timestamp" and "stop_timestamp" (seconds since the epoch).
class CatchupGuideDay {
public:
    // The entries that start within [dayStart, next midnight), in start order, once each;
    // entries without usable times are left out. Empty when the guide has nothing for that day.
    [[nodiscard]] static RecordList programmes(const RecordList& guideEntries,
                                               const QString& channelName,
                                               const QDateTime& dayStart, const QDateTime& now);
};
