#pragma once

#include "core/utils/Record.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

namespace SQLite {
class Database;
}

// Playlist rows, the active-playlist rule and the bulk writer/eraser of a playlist's catalogue
// rows. Database thread only; storage errors are thrown unless a function says otherwise.
class PlaylistStore {
public:
    [[nodiscard]] static qint64 insertPlaylist(SQLite::Database& db, const Record& playlist);
    [[nodiscard]] static RecordList getPlaylists(SQLite::Database& db);
    [[nodiscard]] static std::optional<Record> getPlaylist(SQLite::Database& db, qint64 id);

    // The playlist named by active_playlist_id when that row exists, else the newest one.
    [[nodiscard]] static std::optional<Record> activePlaylist(SQLite::Database& db);
    [[nodiscard]] static std::optional<qint64> activePlaylistId(SQLite::Database& db);
    static void setActivePlaylistId(SQLite::Database& db, qint64 id);

    static void updatePlaylistServerId(SQLite::Database& db, qint64 id, const QString& serverId);
    // Writes the given fields of a playlist record (its id is never changed).
    static void updatePlaylist(SQLite::Database& db, qint64 id, const Record& fields);
    // Never throws: a file without the column gains it and the update is tried once more.
    static void updatePlaylistExpDate(SQLite::Database& db, qint64 id, const QString& expDate);

    // A playlist whose catalogue is about to be imported, stored together with a mark naming it.
    // The mark outlives a crash: opening the store drops a playlist still marked, so that a
    // catalogue cut short is never shown as the whole one.
    [[nodiscard]] static qint64 insertPlaylistForImport(SQLite::Database& db,
                                                        const Record& playlist);
    static void markImportFinished(SQLite::Database& db, qint64 id);
    // Drops the playlist of an import that never finished; true when there was one.
    static bool dropUnfinishedImport(SQLite::Database& db);

    // Also clears an unfinished-import mark naming the playlist.
    static void deletePlaylist(SQLite::Database& db, qint64 id);
    static void clearChannelsForPlaylist(SQLite::Database& db, qint64 id);
    static void insertChannelsBatch(SQLite::Database& db, const RecordList& rows);
    // In one transaction: drops the playlist's rows, writes `rows`, then points the episode
    // history of each old series id at the new row whose stream_url or name equals its key.
    static void replaceChannelsForPlaylist(SQLite::Database& db, qint64 playlistId,
                                           const RecordList& rows,
                                           const QList<std::pair<qint64, QString>>& oldSeries);
    // The same, with the new rows made by `slice(start, end)` for [0, total) a slice at a time
    // inside the transaction, so that a whole catalogue is never held at once. The next slice
    // is made on a worker while the current one is written.
    using SliceSource = std::function<RecordList(qsizetype start, qsizetype end)>;
    static void replaceChannelsInSlices(SQLite::Database& db, qint64 playlistId, qsizetype total,
                                        const SliceSource& slice,
                                        const QList<std::pair<qint64, QString>>& oldSeries);
};
