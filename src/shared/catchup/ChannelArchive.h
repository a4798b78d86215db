#pragma once

#include "core/utils/Record.h"

#include <QString>

#include <optional>

// How far back a live channel can be replayed, as its provider says: an Xtream Codes panel by
// `tv_archive` and `tv_archive_duration` (days), an M3U entry by its `catchup`, `catchup-days` and
// `catchup-source` attributes. A channel that says nothing has no archive to offer: replaying it
// would only play it live.
class ChannelArchive {
public:
    // The channel's archive, or nothing when it keeps none (or never said it keeps one).
    [[nodiscard]] static std::optional<ChannelArchive> of(const Record& channel);

    // The longest archive among `channels`, as far as the `barDays` most recent days reach:
    // nothing when none keeps one, an archive of unknown length when none that does says how long.
    [[nodiscard]] static std::optional<ChannelArchive> longestOf(const RecordList& channels,
                                                                 int barDays);

    // The days the provider names; nothing when it keeps an archive without saying how long.
    [[nodiscard]] std::optional<int> days() const { return m_days; }
    // How many of the `barDays` most recent days (0 = today) the archive reaches; all of them
    // when its length is not known.
    [[nodiscard]] int daysOffered(int barDays) const;
    // The row badge: "7d", or "" (the mark alone) when the length is not known.
    [[nodiscard]] QString badge() const;

private:
    explicit ChannelArchive(std::optional<int> days) : m_days(days) {}

    std::optional<int> m_days;
};
