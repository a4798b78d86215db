/*
 * Turns the stored live channels into a sorted, filtered list with one search key per channel,
 * then answers category and text filters from memory. build() makes the chips, orders the
 * channels, drops those of other playlists and hidden groups, and fills m_channels and m_keys side
 * by side. filterChannels() reads both lists by the same index, so they must keep the same length
 * and order.
 */
#include "features/live_tv/catchup/CatchupCatalogue.h"

#include "core/database/CatalogueColumns.h"
#include "features/live_tv/catchup/CatchupTexts.h"

#include <algorithm>

CatchupCatalogue CatchupCatalogue::build(RecordList liveChannels,
                                         const QStringList& storeCategories,
                                         const QSet<QString>& hidden,
                                         std::optional<qint64> activePlaylistId) {
    CatchupCatalogue catalogue;
    catalogue.m_categories = categoryChips(storeCategories);
    catalogue.m_channels.reserve(liveChannels.size());
    catalogue.m_keys.reserve(liveChannels.size());
    // The store hands rows over in whatever order its index walks them; the list shows them in
    // the order the provider listed them.
    std::stable_sort(
        liveChannels.begin(), liveChannels.end(), [](const Record& a, const Record& b) {
            return record::intOf(a, QStringLiteral("id")) < record::intOf(b, QStringLiteral("id"));
        });
    for (Record& channel : liveChannels) {
        // With an active playlist, a channel that has no playlist id reads as -1 and is dropped.
        // Without one, channels of every playlist stay.
        if (activePlaylistId &&
            record::intOf(channel, columns::kPlaylistId, -1) != *activePlaylistId) {
            continue;
        }
        const QString group = record::textOf(channel, columns::kGroupTitle).trimmed();
        if (hidden.contains(group)) {
            continue;
        }
        // The key is read before the channel is moved into m_channels; the other way round it
        // would be built from a moved-from record.
        catalogue.m_keys.append(Keys{group, record::textOf(channel, columns::kName).toLower(),
                                     record::textOf(channel, columns::kGroupTitle).toLower(),
                                     isFavorite(channel)});
        catalogue.m_channels.append(std::move(channel));
    }
    return catalogue;
}

RecordList CatchupCatalogue::filterChannels(const QString& category, const QString& search) const {
    const bool all = category == catchuptexts::kAll;
    const bool favorites = category == catchuptexts::kFavorites;
    const QString needle = search.trimmed().toLower();
    RecordList shown;
    for (qsizetype i = 0; i < m_channels.size(); ++i) {
        const Keys& keys = m_keys.at(i);
        // Favorites looks only at the flag, All lets every channel through, and any other category
        // must equal the trimmed group exactly, case included.
        if (favorites ? !keys.favorite : (!all && keys.group != category)) {
            continue;
        }
        if (!needle.isEmpty() && !keys.lowerName.contains(needle) &&
            !keys.lowerGroup.contains(needle)) {
            continue;
        }
        shown.append(m_channels.at(i));
    }
    return shown;
}

bool CatchupCatalogue::isFavorite(const Record& channel) {
    const QVariant value = channel.value(QStringLiteral("is_favorite"));
    if (record::isNull(value)) {
        return false;
    }
    // The stored type decides the test: the text "1" is a favorite but the text "true" is not, and
    // a number counts only when it is exactly 1.
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::QString:
        return value.toString() == QLatin1String("1");
    default:
        return record::toInt(value) == 1;
    }
}

QStringList CatchupCatalogue::categoryChips(const QStringList& storeCategories) {
    QStringList chips{catchuptexts::kAll, catchuptexts::kFavorites};
    // Seeded with the fixed chips, so store names " News", "News", "" and "All" add just one chip,
    // "News".
    QSet<QString> seen(chips.cbegin(), chips.cend());
    for (const QString& name : storeCategories) {
        const QString trimmed = name.trimmed();
        // " News" and "News" are one category once trimmed: one chip.
        if (trimmed.isEmpty() || seen.contains(trimmed)) {
            continue;
        }
        seen.insert(trimmed);
        chips << trimmed;
    }
    return chips;
}
