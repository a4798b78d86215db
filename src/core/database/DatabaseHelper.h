#pragma once

#include "core/database/Reminder.h"
#include "core/database/StoredSettings.h"
#include "core/utils/Record.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class DatabaseWorker;

// The local store: playlists, the imported catalogue, user state and settings in one SQLite
// file. Every operation runs its SQL on the store's own thread, one statement after another in
// the order the operations were called; the caller's thread never executes SQL. Failures reach
// the caller as StorageError unless an operation says it falls back to a default.
class DatabaseHelper {
public:
    using Clock = std::function<qint64()>;

    // The process-wide store on iptv_data.db in the data directory, created on first use.
    static DatabaseHelper& instance();

    // A store on its own file (tests, tools).
    explicit DatabaseHelper(const QString& filePath);
    ~DatabaseHelper();
    DatabaseHelper(const DatabaseHelper&) = delete;
    DatabaseHelper& operator=(const DatabaseHelper&) = delete;

    [[nodiscard]] QString filePath() const;
    // Milliseconds since the epoch used to stamp progress saves.
    void setClock(Clock clock);

    // Opens (creating or upgrading) the file if that has not happened yet.
    QCoro::Task<> database();
    // For a file that cannot be opened: keeps it aside as "<file>.broken-<date and time>" and
    // starts a new, empty store in its place. Returns where the old file now is.
    QCoro::Task<QString> setAsideBroken();

    // Settings. Reads never fail; writes report storage errors.
    QCoro::Task<std::optional<QString>>
    getSetting(QString key, std::optional<QString> defaultValue = std::nullopt);
    QCoro::Task<> setSetting(QString key, QString value);
    // Many settings in one trip to the store thread; a store that cannot be read answers none.
    QCoro::Task<StoredSettings> getSettings(QStringList keys);
    QCoro::Task<bool> getBoolSetting(QString key, bool defaultValue);
    QCoro::Task<> setBoolSetting(QString key, bool flag);

    // Playlists.
    QCoro::Task<qint64> insertPlaylist(Record playlist);
    // A playlist whose catalogue is written next; until markImportFinished, a restart drops it.
    QCoro::Task<qint64> insertPlaylistForImport(Record playlist);
    QCoro::Task<> markImportFinished(qint64 id);
    QCoro::Task<RecordList> getPlaylists();
    QCoro::Task<std::optional<Record>> getPlaylist(qint64 id);
    QCoro::Task<std::optional<Record>> getPlaylistById(qint64 id);
    QCoro::Task<std::optional<Record>> getActivePlaylist();
    QCoro::Task<std::optional<Record>> getLatestPlaylist();
    QCoro::Task<std::optional<qint64>> getActivePlaylistId();
    QCoro::Task<> setActivePlaylistId(qint64 id);
    QCoro::Task<> updatePlaylistServerId(qint64 id, QString serverId);
    // The given fields of a playlist (name, type, url, ...); the catalogue is not touched.
    QCoro::Task<> updatePlaylist(qint64 id, Record fields);
    QCoro::Task<> updatePlaylistExpDate(qint64 id, QString expDate);
    QCoro::Task<> deletePlaylist(qint64 id);
    QCoro::Task<> clearChannelsForPlaylist(qint64 id);
    QCoro::Task<> insertChannelsBatch(RecordList rows);
    // Brackets many insertChannelsBatch calls of one import. In between, slices share
    // transactions (each slice still lands whole or not at all, and is visible to every later
    // operation); endBulkWrite commits the rest and reports a failed commit as StorageError.
    // Many rows next to few existing ones are committed only at endBulkWrite (or when another
    // operation comes in), where the category indices are built in one pass.
    QCoro::Task<> beginBulkWrite();
    QCoro::Task<> endBulkWrite();
    // Resolves once the search index a large import fills after it is whole; until then
    // searches read every row. For tests and benchmarks that look at the index itself.
    QCoro::Task<> searchIndexSettled();
    // Replaces a playlist's catalogue rows in one transaction, moving the episode history of
    // each old series row (old id, its stream_url or else name) to the new row found under that
    // key. A failure leaves the old rows and the history untouched.
    QCoro::Task<> replaceChannelsForPlaylist(qint64 playlistId, RecordList rows,
                                             QList<std::pair<qint64, QString>> oldSeries = {});
    // The same with the new rows made a slice at a time, [start, end) of [0, total), while the
    // transaction is open: a refresh never holds the whole catalogue as rows. `slice` runs on
    // workers, one call at a time.
    using SliceSource = std::function<RecordList(qsizetype start, qsizetype end)>;
    QCoro::Task<> replaceChannelsInSlices(qint64 playlistId, qsizetype total, SliceSource slice,
                                          QList<std::pair<qint64, QString>> oldSeries = {});

    // Catalogue.
    QCoro::Task<RecordList> getChannelsByCategory(QString category, QString streamType,
                                                  std::optional<int> limit = std::nullopt,
                                                  std::optional<int> offset = std::nullopt);
    QCoro::Task<RecordList> getChannelsByType(QString streamType, qint64 playlistId);
    QCoro::Task<RecordList> getRecentlyAddedChannels(QString streamType, int limit, int offset = 0);
    QCoro::Task<RecordList> getLiveChannels();
    QCoro::Task<RecordList> searchChannels(QString streamType,
                                           std::optional<QString> titleKeyword = std::nullopt,
                                           std::optional<QString> groupKeyword = std::nullopt);
    QCoro::Task<RecordList> searchVod(QString streamType, QString query, int limit = 150);
    // Live TV's search: the active playlist's channels in the order its lists show them.
    QCoro::Task<RecordList> searchLiveChannels(QString query, int limit);
    // Keys "movies", "series", "live".
    QCoro::Task<QMap<QString, RecordList>> masterSearch(QString text);
    QCoro::Task<QStringList> getCategories(QString streamType);
    // Records {name, count, is_hidden}.
    QCoro::Task<RecordList> getCategoriesWithStats(QString streamType);
    QCoro::Task<QMap<QString, qint64>> getCategoryCountsMap(QString streamType);
    QCoro::Task<QSet<QString>> getHiddenCategories(QString streamType,
                                                   std::optional<qint64> playlistId = std::nullopt);
    QCoro::Task<> toggleCategoryVisibility(QString streamType, QString categoryName, bool hide);
    QCoro::Task<> setBulkCategoryVisibility(QString streamType, QStringList categoryNames,
                                            bool hide);
    // Keys "playlists", "live", "movies", "series", "history"; never fails.
    QCoro::Task<QMap<QString, qint64>> getDatabaseStats();

    // User state.
    QCoro::Task<> toggleFavorite(qint64 id, bool flag);
    QCoro::Task<RecordList> getFavoriteChannels(QString streamType,
                                                std::optional<int> limit = std::nullopt,
                                                std::optional<int> offset = std::nullopt);
    // Keys "movies", "series", "live".
    QCoro::Task<QMap<QString, RecordList>> getAllFavorites();
    QCoro::Task<> updateWatchProgress(qint64 id, qint64 position, qint64 duration);
    QCoro::Task<> updateEpisodeProgress(qint64 seriesId, QString seasonKey, QString episodeId,
                                        QString episodeName, qint64 position, qint64 duration);
    QCoro::Task<std::optional<Record>> getEpisodeProgress(qint64 seriesId, QString episodeId);
    // The stored progress_position and progress_duration of one row; none when the row is gone
    // or cannot be read.
    QCoro::Task<std::optional<Record>> getWatchProgress(qint64 id);
    QCoro::Task<QMap<QString, Record>> getEpisodeProgressMap(qint64 seriesId);
    QCoro::Task<std::optional<Record>> getSeriesLastWatched(qint64 seriesId);
    QCoro::Task<RecordList> getContinueWatching(QString streamType, int limit, int offset = 0);
    QCoro::Task<RecordList> getAllContinueWatching();
    QCoro::Task<RecordList> getUserStateForPlaylist(qint64 playlistId);
    // Pairs old series row id -> new one, applied in list order.
    QCoro::Task<> remapSeriesEpisodeHistory(QList<std::pair<qint64, qint64>> mapping);
    QCoro::Task<> clearFavorites(std::optional<QString> streamType = std::nullopt);
    QCoro::Task<> clearMoviesHistory();
    QCoro::Task<> clearSeriesHistory();
    QCoro::Task<> clearContinueWatching();
    QCoro::Task<> clearAllData();

    // Reminders (ReminderStore).
    QCoro::Task<qint64> addReminder(Reminder reminder);
    QCoro::Task<> removeReminder(qint64 id);
    QCoro::Task<QList<Reminder>> getReminders(qint64 playlistId);
    QCoro::Task<> moveReminder(qint64 id, qint64 start, qint64 stop);
    QCoro::Task<std::optional<Record>> getReminderChannel(Reminder reminder);

private:
    [[nodiscard]] qint64 now() const;

    std::unique_ptr<DatabaseWorker> m_worker;
    Clock m_clock;
};
