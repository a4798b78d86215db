/*
 * Turns a channel record into an optional archive, whose own day count is optional too, so "no
 * archive" and "archive of unknown length" stay distinct. The explicit flag is consulted first,
 * then a day count, then the presence of a catch-up rule. Combining channels and counting the days
 * on offer both build on that result, capping lengths at the number of days the caller shows.
 */
#include "shared/catchup/ChannelArchive.h"

#include "shared/catchup/CatchupSourceTemplate.h"

#include <algorithm>

namespace {

// A year is as far back as any provider keeps; larger numbers are typing errors.
constexpr qint64 kMaxDays = 365;

// Zero, negative and missing counts become nothing, so callers treat them as an unstated length;
// 1000 becomes 365.
std::optional<int> positiveDays(const Record& channel, const QString& key) {
    const qint64 days = record::intOf(channel, key, 0);
    if (days <= 0) {
        return std::nullopt;
    }
    return int(std::min(days, kMaxDays));
}

} // namespace

std::optional<ChannelArchive> ChannelArchive::of(const Record& channel) {
    const QVariant flag = channel.value(QStringLiteral("tv_archive"));
    if (!record::isNull(flag)) {
        if (record::toInt(flag, 0) <= 0) {
            // An explicit "no" is final: catch-up days or a template in the same record are not
            // looked at.
            return std::nullopt;
        }
        const auto days = positiveDays(channel, QStringLiteral("tv_archive_duration"));
        return ChannelArchive(days ? days : positiveDays(channel, QStringLiteral("catchup_days")));
    }
    // Rows stored before the flag was kept, and M3U entries: the days they name, or a catch-up
    // rule of their own.
    if (const auto days = positiveDays(channel, QStringLiteral("catchup_days"))) {
        return ChannelArchive(days);
    }
    if (CatchupSourceTemplate::of(channel)) {
        return ChannelArchive(std::nullopt);
    }
    return std::nullopt;
}

std::optional<ChannelArchive> ChannelArchive::longestOf(const RecordList& channels, int barDays) {
    std::optional<ChannelArchive> longest;
    for (const Record& channel : channels) {
        const auto archive = of(channel);
        if (!archive) {
            continue;
        }
        if (!longest) {
            // Starts with an unknown length, so a channel that names no days still produces a
            // result; the first known length replaces it.
            longest = ChannelArchive(std::nullopt);
        }
        if (archive->m_days) {
            const int days = std::min(*archive->m_days, barDays);
            // With a bar of 7 days, archives of 3 and 14 days give 3, then max(3, 7) = 7.
            longest->m_days = std::max(longest->m_days.value_or(0), days);
        }
    }
    return longest;
}

int ChannelArchive::daysOffered(int barDays) const {
    return m_days ? std::min(*m_days, barDays) : barDays;
}

QString ChannelArchive::badge() const {
    return m_days ? QStringLiteral("%1d").arg(*m_days) : QString();
}
