#pragma once

#include "core/utils/Record.h"

#include <QList>
#include <QMap>
#include <QString>

#include <optional>
#include <utility>

namespace SQLite {
class Database;
}

// Favourites, playback progress, episode history and the clears of the settings screen.
// Database thread only; storage errors are thrown unless a function says otherwise.
class UserStateStore {
public:
    static void toggleFavorite(SQLite::Database& db, qint64 id, bool flag);
    [[nodiscard]] static RecordList getFavoriteChannels(SQLite::Database& db,
                                                        const QString& streamType,
                                                        std::optional<int> limit,
                                                        std::optional<int> offset);

    static void updateWatchProgress(SQLite::Database& db, qint64 id, qint64 position,
                                    qint64 duration, qint64 now);
    static void updateEpisodeProgress(SQLite::Database& db, qint64 seriesId,
                                      const QString& seasonKey, const QString& episodeId,
                                      const QString& episodeName, qint64 position, qint64 duration,
                                      qint64 now);

    // These four never throw: a storage error gives nothing (or the map read so far).
    [[nodiscard]] static std::optional<Record>
    getEpisodeProgress(SQLite::Database& db, qint64 seriesId, const QString& episodeId);
    [[nodiscard]] static std::optional<Record> getWatchProgress(SQLite::Database& db, qint64 id);
    [[nodiscard]] static QMap<QString, Record> getEpisodeProgressMap(SQLite::Database& db,
                                                                     qint64 seriesId);
    [[nodiscard]] static std::optional<Record> getSeriesLastWatched(SQLite::Database& db,
                                                                    qint64 seriesId);

    // `streamType` empty means every type; `limit` absent means no limit.
    [[nodiscard]] static RecordList getContinueWatching(SQLite::Database& db,
                                                        const std::optional<QString>& streamType,
                                                        std::optional<int> limit,
                                                        std::optional<int> offset);

    // Never throws: an error gives an empty list.
    [[nodiscard]] static RecordList getUserStateForPlaylist(SQLite::Database& db,
                                                            qint64 playlistId);
    static void remapSeriesEpisodeHistory(SQLite::Database& db,
                                          const QList<std::pair<qint64, qint64>>& mapping);

    static void clearFavorites(SQLite::Database& db, const std::optional<QString>& streamType);
    static void clearMoviesHistory(SQLite::Database& db);
    static void clearSeriesHistory(SQLite::Database& db);
    static void clearContinueWatching(SQLite::Database& db);
    static void clearAllData(SQLite::Database& db);
};
