#pragma once

#include "core/utils/Record.h"

#include <QDateTime>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

// What Live TV shows of the playing channel's guide at `now`: the "NOW" card of the entry on air,
// the upcoming cards of those starting later and the overlay's "Now: " and "Next: " lines, with
// the defaults for entries without a title. Which entry is on air is GuideNowNext's rule.
namespace LiveTvGuideText {

// timeRange, title (default "Live Broadcast"), description, progress at `now`; empty when
// nothing is on air.
[[nodiscard]] QVariantMap nowCard(const RecordList& entries, const QDateTime& now);
// Up to `count` entries starting after `now`: start (the range's first time), title (default
// "Program").
[[nodiscard]] QVariantList upcomingCards(const RecordList& entries, const QDateTime& now,
                                         int count);
// "Now: " + the on-air entry's title; empty without one.
[[nodiscard]] QString overlayNowTitle(const RecordList& entries, const QDateTime& now);
// "Next: " + the next entry's start and title ("Next: 21:00 Weather"); empty without one.
[[nodiscard]] QString overlayNextTitle(const RecordList& entries, const QDateTime& now);

} // namespace LiveTvGuideText
