#pragma once

#include "core/utils/Record.h"

#include <QMap>
#include <QSet>
#include <QStringList>

#include <optional>

namespace SQLite {
class Database;
}

// Reads of the catalogue (channels, movies, series, categories) and the hidden-category rows.
// Queries limited to the active playlist resolve it inside the same job. Database thread only.
class CatalogueQueries {
public:
    // The stored stream types a caller's type stands for ("vod" also finds "movie" rows).
    [[nodiscard]] static QStringList streamTypeVariants(const QString& streamType);

    [[nodiscard]] static RecordList
    getChannelsByCategory(SQLite::Database& db, const QString& category, const QString& streamType,
                          std::optional<int> limit, std::optional<int> offset);
    [[nodiscard]] static RecordList getChannelsByType(SQLite::Database& db,
                                                      const QString& streamType, qint64 playlistId);
    [[nodiscard]] static RecordList getRecentlyAddedChannels(SQLite::Database& db,
                                                             const QString& streamType, int limit,
                                                             int offset);
    [[nodiscard]] static RecordList getLiveChannels(SQLite::Database& db);
    [[nodiscard]] static RecordList searchChannels(SQLite::Database& db, const QString& streamType,
                                                   const std::optional<QString>& titleKeyword,
                                                   const std::optional<QString>& groupKeyword);
    [[nodiscard]] static RecordList searchVod(SQLite::Database& db, const QString& streamType,
                                              const QString& text, int limit);
    // Live channels of the active playlist whose name or category holds `text`, in the order the
    // channel lists show them (categories in their order, then channels in theirs), without the
    // hidden categories; at most `limit`.
    [[nodiscard]] static RecordList searchLiveChannels(SQLite::Database& db, const QString& text,
                                                       int limit);
    [[nodiscard]] static QMap<QString, RecordList> masterSearch(SQLite::Database& db,
                                                                const QString& text);

    [[nodiscard]] static QStringList getCategories(SQLite::Database& db, const QString& streamType);
    [[nodiscard]] static RecordList getCategoriesWithStats(SQLite::Database& db,
                                                           const QString& streamType);
    // `usePlaylistId` false means "not given": the active playlist's id stands in.
    [[nodiscard]] static QSet<QString> getHiddenCategories(SQLite::Database& db,
                                                           const QString& streamType,
                                                           std::optional<qint64> playlistId,
                                                           bool usePlaylistId);
    static void setCategoryVisibility(SQLite::Database& db, const QString& streamType,
                                      const QStringList& names, bool hide);

    // Never throws: counts read before a failure keep their values, the rest stay 0.
    [[nodiscard]] static QMap<QString, qint64> getDatabaseStats(SQLite::Database& db);
};
