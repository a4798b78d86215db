#include "core/database/UserStateStore.h"

#include "core/database/CatalogueQueries.h"
#include "core/database/DatabaseSchema.h"
#include "core/database/ParentalFilter.h"
#include "core/database/PlaylistStore.h"
#include "core/database/SqlFilter.h"
#include "core/database/SqlRow.h"
#include "core/utils/LogCategories.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <QDebug>

namespace {

// In progress: started and below 95 % of a known duration. Compared as position * 20 <
// duration * 19, which is the same ratio in exact integer arithmetic (no rounding at the
// boundary) and is false whenever the duration is 0.
const QString kInProgress =
    QStringLiteral("progress_position > 0 AND progress_position * 20 < progress_duration * 19");

QVariant integer(qint64 value) {
    return QVariant::fromValue<qint64>(value);
}

// Without `now` the statement does not name last_watched_at at all, so it also works on a table
// that lacks the column. An id with no row changes nothing and raises no error.
void setProgress(SQLite::Database& db, qint64 id, qint64 position, qint64 duration,
                 std::optional<qint64> now) {
    SQLite::Statement update(db, now ? "UPDATE channels SET progress_position = ?, "
                                       "progress_duration = ?, last_watched_at = ? WHERE id = ?"
                                     : "UPDATE channels SET progress_position = ?, "
                                       "progress_duration = ? WHERE id = ?");
    // The running index puts the id on parameter 4 when a time is written and on 3 when not.
    int index = 1;
    update.bind(index++, static_cast<int64_t>(position));
    update.bind(index++, static_cast<int64_t>(duration));
    if (now) {
        update.bind(index++, static_cast<int64_t>(*now));
    }
    update.bind(index, static_cast<int64_t>(id));
    update.exec();
}

// The history delete of a clear may fail on a file without the table; the rows are reset anyway.
void deleteHistory(SQLite::Database& db) {
    try {
        db.exec("DELETE FROM episode_watch_history");
    } catch (const std::exception& e) {
        qCInfo(lcDatabase).noquote()
            << "[Database] Episode history not cleared:" << QString::fromUtf8(e.what());
    }
}

} // namespace

// Stores the given flag and does not flip the current one, so repeating a call has no further
// effect.
void UserStateStore::toggleFavorite(SQLite::Database& db, qint64 id, bool flag) {
    SQLite::Statement update(db, "UPDATE channels SET is_favorite = ? WHERE id = ?");
    update.bind(1, flag ? 1 : 0);
    update.bind(2, static_cast<int64_t>(id));
    update.exec();
}

RecordList UserStateStore::getFavoriteChannels(SQLite::Database& db, const QString& streamType,
                                               std::optional<int> limit,
                                               std::optional<int> offset) {
    SqlFilter filter;
    filter.where(QStringLiteral("is_favorite = 1"))
        .typeIn(CatalogueQueries::streamTypeVariants(streamType))
        .playlist(PlaylistStore::activePlaylistId(db));
    ParentalFilter::restrict(db, filter);
    QString tail = QStringLiteral(" ORDER BY id DESC");
    QVariantList extra;
    if (limit || offset) {
        tail += QStringLiteral(" LIMIT ? OFFSET ?");
        extra = {integer(limit.value_or(-1)), integer(offset.value_or(0))};
    }
    return filter.select(db, QStringLiteral("SELECT * FROM channels"), tail, extra);
}

// Makes up to three attempts: with the time, with the time again after adding the column, and at
// last without it. Errors of the first two are swallowed whatever their cause; only one from the
// last reaches the caller.
void UserStateStore::updateWatchProgress(SQLite::Database& db, qint64 id, qint64 position,
                                         qint64 duration, qint64 now) {
    try {
        setProgress(db, id, position, duration, now);
        return;
    } catch (const std::exception&) {
    }
    // A file that never gained last_watched_at gets it now.
    try {
        // When the column already exists this throws, which skips the second write and goes
        // straight to the one without the time.
        db.exec("ALTER TABLE channels ADD COLUMN last_watched_at INTEGER DEFAULT 0");
        setProgress(db, id, position, duration, now);
        return;
    } catch (const std::exception&) {
    }
    setProgress(db, id, position, duration, std::nullopt);
}

void UserStateStore::updateEpisodeProgress(SQLite::Database& db, qint64 seriesId,
                                           const QString& seasonKey, const QString& episodeId,
                                           const QString& episodeName, qint64 position,
                                           qint64 duration, qint64 now) {
    // Has to come before the insert is prepared, as preparing fails while the table is missing.
    DatabaseSchema::createEpisodeHistoryTable(db);
    SQLite::Statement insert(db,
                             "INSERT OR REPLACE INTO episode_watch_history (series_id, "
                             "season_key, episode_id, episode_name, progress_position, "
                             "progress_duration, last_watched_at) VALUES (?, ?, ?, ?, ?, ?, ?)");
    insert.bind(1, static_cast<int64_t>(seriesId));
    SqlRow::bindText(insert, 2, seasonKey);
    SqlRow::bindText(insert, 3, episodeId);
    SqlRow::bindText(insert, 4, episodeName);
    insert.bind(5, static_cast<int64_t>(position));
    insert.bind(6, static_cast<int64_t>(duration));
    insert.bind(7, static_cast<int64_t>(now));
    insert.exec();
    try {
        // The series' row takes the position and duration of the episode written last. At 600 of
        // 2400 it counts as in progress, since 12000 < 45600. If this write fails it is tried
        // without the time, and a second failure is thrown to the caller.
        setProgress(db, seriesId, position, duration, now);
    } catch (const std::exception&) {
        setProgress(db, seriesId, position, duration, std::nullopt);
    }
}

std::optional<Record> UserStateStore::getEpisodeProgress(SQLite::Database& db, qint64 seriesId,
                                                         const QString& episodeId) {
    // The try also covers preparing the statement, so a file without the history table answers
    // like an episode that was never watched.
    try {
        SQLite::Statement query(db, "SELECT * FROM episode_watch_history WHERE series_id = ? AND "
                                    "episode_id = ? LIMIT 1");
        query.bind(1, static_cast<int64_t>(seriesId));
        SqlRow::bindText(query, 2, episodeId);
        return SqlRow::readOne(query);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<Record> UserStateStore::getWatchProgress(SQLite::Database& db, qint64 id) {
    try {
        SQLite::Statement query(db, "SELECT progress_position, progress_duration FROM channels "
                                    "WHERE id = ? LIMIT 1");
        query.bind(1, static_cast<int64_t>(id));
        return SqlRow::readOne(query);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

QMap<QString, Record> UserStateStore::getEpisodeProgressMap(SQLite::Database& db, qint64 seriesId) {
    QMap<QString, Record> progress;
    try {
        SQLite::Statement query(db, "SELECT * FROM episode_watch_history WHERE series_id = ?");
        query.bind(1, static_cast<int64_t>(seriesId));
        while (query.executeStep()) {
            const Record row = SqlRow::read(query);
            const QVariant episodeId = row.value(QStringLiteral("episode_id"));
            // A row without an episode id has no key to be found under. If two rows share an id,
            // the one read last stays, and the query fixes no order.
            if (!record::isNull(episodeId)) {
                progress.insert(record::toText(episodeId), row);
            }
        }
    } catch (const std::exception&) {
        // What was read so far is still worth showing.
    }
    return progress;
}

std::optional<Record> UserStateStore::getSeriesLastWatched(SQLite::Database& db, qint64 seriesId) {
    try {
        // SQLite sorts NULL lowest, so in descending order an episode without a time is picked
        // only when none has one.
        SQLite::Statement query(db, "SELECT * FROM episode_watch_history WHERE series_id = ? "
                                    "ORDER BY last_watched_at DESC LIMIT 1");
        query.bind(1, static_cast<int64_t>(seriesId));
        return SqlRow::readOne(query);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

RecordList UserStateStore::getContinueWatching(SQLite::Database& db,
                                               const std::optional<QString>& streamType,
                                               std::optional<int> limit,
                                               std::optional<int> offset) {
    SqlFilter filter;
    filter.where(kInProgress);
    if (streamType) {
        filter.typeIn(CatalogueQueries::streamTypeVariants(*streamType));
    }
    filter.playlist(PlaylistStore::activePlaylistId(db));
    ParentalFilter::restrict(db, filter);
    QString tail = QStringLiteral(" ORDER BY last_watched_at DESC, id DESC");
    QVariantList extra;
    if (limit || offset) {
        tail += QStringLiteral(" LIMIT ? OFFSET ?");
        extra = {integer(limit.value_or(-1)), integer(offset.value_or(0))};
    }
    return filter.select(db, QStringLiteral("SELECT * FROM channels"), tail, extra);
}

// Returns only rows that carry some state; a NULL column fails its own test but does not hide a
// row that passes another. An empty list can mean no state or a failed read, and only the log
// tells them apart.
RecordList UserStateStore::getUserStateForPlaylist(SQLite::Database& db, qint64 playlistId) {
    try {
        SQLite::Statement query(
            db, "SELECT id, name, stream_url, stream_type, is_favorite, progress_position, "
                "progress_duration, last_watched_at FROM channels WHERE playlist_id = ? AND "
                "(is_favorite = 1 OR progress_position > 0 OR last_watched_at > 0)");
        query.bind(1, static_cast<int64_t>(playlistId));
        return SqlRow::readAll(query);
    } catch (const std::exception& e) {
        qCInfo(lcDatabase).noquote()
            << "[Database] User state not read:" << QString::fromUtf8(e.what());
        return {};
    }
}

void UserStateStore::remapSeriesEpisodeHistory(SQLite::Database& db,
                                               const QList<std::pair<qint64, qint64>>& mapping) {
    if (mapping.isEmpty()) {
        return;
    }
    // All pairs take effect or none: an exception before commit() rolls back when the transaction
    // object is destroyed. SQLite does not nest BEGIN, so the caller must not have a transaction
    // open.
    SQLite::Transaction transaction(db);
    SQLite::Statement update(db,
                             "UPDATE episode_watch_history SET series_id = ? WHERE series_id = ?");
    for (const auto& [oldId, newId] : mapping) {
        if (oldId == newId) {
            continue;
        }
        // SQLite refuses new bindings on a statement that has run until it is reset; on the first
        // pass the reset does nothing.
        update.reset();
        update.bind(1, static_cast<int64_t>(newId));
        update.bind(2, static_cast<int64_t>(oldId));
        update.exec();
    }
    transaction.commit();
}

// No type clears all favourites; a given type is compared with the stored text exactly. The rows
// of every playlist are affected, not just those of the active one.
void UserStateStore::clearFavorites(SQLite::Database& db,
                                    const std::optional<QString>& streamType) {
    if (!streamType) {
        db.exec("UPDATE channels SET is_favorite = 0");
        return;
    }
    SQLite::Statement update(db, "UPDATE channels SET is_favorite = 0 WHERE stream_type = ?");
    SqlRow::bindText(update, 1, *streamType);
    update.exec();
}

// A position of 0 is enough to take a film out of getContinueWatching(). last_watched_at is left
// alone, so getUserStateForPlaylist() still returns rows where it is above 0.
void UserStateStore::clearMoviesHistory(SQLite::Database& db) {
    db.exec("UPDATE channels SET progress_position = 0, progress_duration = 0 "
            "WHERE stream_type = 'movie'");
}

// Progress of a series sits in two places, the episode rows and the copy in its `channels` row.
// Clearing only the episodes would leave the series in the continue-watching list.
void UserStateStore::clearSeriesHistory(SQLite::Database& db) {
    deleteHistory(db);
    db.exec("UPDATE channels SET progress_position = 0, progress_duration = 0 "
            "WHERE stream_type = 'series'");
}

// Has no type condition, so films, series and any other rows are reset alike; favourites stay.
void UserStateStore::clearContinueWatching(SQLite::Database& db) {
    deleteHistory(db);
    db.exec("UPDATE channels SET progress_position = 0, progress_duration = 0");
}

// Resets user state only: playlists and channel rows remain, with their last_watched_at unchanged.
void UserStateStore::clearAllData(SQLite::Database& db) {
    deleteHistory(db);
    db.exec("UPDATE channels SET progress_position = 0, progress_duration = 0, is_favorite = 0");
}
