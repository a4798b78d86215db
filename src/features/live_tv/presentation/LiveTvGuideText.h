#pragma once

#include "core/utils/Record.h"

#include <QDateTime>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

// What Live TV shows of the playing channel's guide: the "NOW" card of the first entry, the
// upcoming cards of the next ones and the overlay's "Now: " line, with the defaults for entries
// without a title.
namespace LiveTvGuideText {

// timeRange, title (default "Live Broadcast"), description, progress at `now`; empty without
// entries.
[[nodiscard]] QVariantMap nowCard(const RecordList& entries, const QDateTime& now);
// Up to `count` entries after the first: start (the range's first time), title (default
// "Program").
[[nodiscard]] QVariantList upcomingCards(const RecordList& entries, int count);
// "Now: " + the first entry's title; empty without one.
[[nodiscard]] QString overlayNowTitle(const RecordList& entries);

} // namespace LiveTvGuideText
