/*
 * Splits guide entries into the one on air and the next few in a single walk, falls back to list
 * order when no entry has both times, and returns indexes that hold only for the list passed in.
 */
#include "features/live_tv/GuideNowNext.h"

#include <optional>

namespace {

std::optional<qint64> secondsOf(const Record& entry, const QString& key) {
    const QVariant value = entry.value(key);
    if (!value.isValid() || value.isNull()) {
        return std::nullopt;
    }
    bool ok = false;
    const qint64 seconds = value.toLongLong(&ok);
    return ok ? std::optional<qint64>(seconds) : std::nullopt;
}

} // namespace

GuideNowNext GuideNowNext::at(const RecordList& entries, qint64 nowSeconds, int upcomingLimit) {
    const QString startKey = QStringLiteral("start_timestamp");
    const QString stopKey = QStringLiteral("stop_timestamp");
    GuideNowNext out;
    bool timed = false;
    for (int i = 0; i < entries.size(); ++i) {
        const auto start = secondsOf(entries.at(i), startKey);
        const auto stop = secondsOf(entries.at(i), stopKey);
        if (!start || !stop) {
            continue;
        }
        timed = true;
        // An entry from 100 to 200 is on air at 100 and 199 but not at 200. The first match wins;
        // a later overlapping one is skipped, as it has already started.
        if (out.onAir < 0 && *start <= nowSeconds && nowSeconds < *stop) {
            out.onAir = i;
        } else if (*start > nowSeconds && out.upcoming.size() < upcomingLimit) {
            out.upcoming.append(i);
        }
    }
    // A single entry with both times is enough to rule this fallback out.
    if (!timed && !entries.isEmpty()) {
        out.onAir = 0;
        for (int i = 1; i < entries.size() && out.upcoming.size() < upcomingLimit; ++i) {
            out.upcoming.append(i);
        }
    }
    return out;
}
