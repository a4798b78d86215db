#pragma once

#include "core/utils/Record.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// The live channels the catch-up screen offers and the category chips above them, with the
// filter that the chips and the search field apply. Built once per visit, off the UI thread:
// lower-cased names and groups are kept so that typing in the search field only compares text.
class CatchupCatalogue {
public:
    // Channels outside hidden categories; with an active playlist only its channels, so a second
    // playlist never mixes its channels into the first one's categories.
    static CatchupCatalogue build(RecordList liveChannels, const QStringList& storeCategories,
                                  const QSet<QString>& hidden,
                                  std::optional<qint64> activePlaylistId);

    [[nodiscard]] const RecordList& channels() const { return m_channels; }
    // "All", "Favorites", then the store's names.
    [[nodiscard]] const QStringList& categories() const { return m_categories; }

    // The channels of `category` ("All", "Favorites" or a store name) whose name or category
    // contains `search` (trimmed, any case).
    [[nodiscard]] RecordList filterChannels(const QString& category, const QString& search) const;

    // "is_favorite" of 1, true or "1".
    [[nodiscard]] static bool isFavorite(const Record& channel);
    // The chip list: "All", "Favorites", then each store name trimmed, without blanks and
    // without names that would repeat the first two.
    [[nodiscard]] static QStringList categoryChips(const QStringList& storeCategories);

private:
    struct Keys {
        QString group;
        QString lowerName;
        QString lowerGroup;
        bool favorite = false;
    };

    RecordList m_channels;
    QList<Keys> m_keys;
    QStringList m_categories{QStringLiteral("All")};
};
