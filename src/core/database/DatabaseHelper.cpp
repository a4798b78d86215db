/*
 * Turns store operations into awaitable calls: a method packs its arguments into a job, hands it
 * to the one DatabaseWorker and resumes its caller with the result or the exception. The SQL lives
 * in the static store classes, which receive the open Database inside the job. Parameters are
 * taken by value because a coroutine can outlive the full expression that called it, and
 * references could dangle. Several reads turn StorageError into a default, while writes pass it
 * on, apart from updatePlaylistExpDate. An import runs in order: insertPlaylistForImport,
 * beginBulkWrite, the batches, endBulkWrite, then markImportFinished.
 */
#include "core/database/DatabaseHelper.h"

#include "core/database/CatalogueQueries.h"
#include "core/database/DatabaseWorker.h"
#include "core/database/PlaylistStore.h"
#include "core/database/ReminderStore.h"
#include "core/database/SettingsStore.h"
#include "core/database/StorageError.h"
#include "core/database/UserStateStore.h"
#include "core/utils/AppPaths.h"

#include <SQLiteCpp/Database.h>

#include <QDateTime>

using SQLite::Database;

// Every job below is built in its own statement and only then awaited: g++ 12 destroys
// temporaries that live inside a co_await expression twice.

namespace {

// Result map key, not a stream type: movie rows are asked for with "movie" in the singular, as
// getAllFavorites does. Passing kMovies as a stream type would ask for a different value.
const QString kMovies = QStringLiteral("movies");
// Both a result map key and the stream type of series rows, as is kLive for live ones.
const QString kSeries = QStringLiteral("series");
const QString kLive = QStringLiteral("live");

// Used by getAllContinueWatching, which asks without a stream type or an offset.
constexpr int kHomeContinueWatchingLimit = 5;

} // namespace

// The function-local static is built by the first caller, and C++ makes that construction happen
// once even when threads race for it. It is destroyed during normal program exit, so code running
// later than that must not use the reference.
DatabaseHelper& DatabaseHelper::instance() {
    static DatabaseHelper shared(AppPaths::dataFile(QStringLiteral("iptv_data.db")));
    return shared;
}

// The default clock is wall time, so stamps follow changes to the system clock. Tests can replace
// it with setClock.
DatabaseHelper::DatabaseHelper(const QString& filePath)
    : m_worker(std::make_unique<DatabaseWorker>(filePath)),
      m_clock([] { return QDateTime::currentMSecsSinceEpoch(); }) {}

// Defined here because the header only forward-declares DatabaseWorker, and unique_ptr needs the
// complete type to delete it. Defaulting it in the header would not compile for code that includes
// only the header.
DatabaseHelper::~DatabaseHelper() = default;

// Answered directly by the worker object, without a job, so it needs no co_await.
QString DatabaseHelper::filePath() const {
    return m_worker->filePath();
}

QCoro::Task<QString> DatabaseHelper::setAsideBroken() {
    // Local time to the second, written with digits and one hyphen: colons would not be allowed in
    // a Windows file name. Two calls within the same second produce the same suffix.
    const QString suffix = QStringLiteral(".broken-") +
                           QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // Goes through the worker's own setAside and not through run, because a job needs an open
    // Database and this is for a file that cannot be opened.
    auto moving = m_worker->setAside(suffix);
    co_return co_await std::move(moving);
}

// Replaces the clock for later saves; a save already called keeps the stamp it took. There is no
// lock, so call it from the thread that calls the progress methods. An empty function would make
// the next now() throw std::bad_function_call.
void DatabaseHelper::setClock(Clock clock) {
    m_clock = std::move(clock);
}

// Runs on the thread of the calling operation, not on the store's thread.
qint64 DatabaseHelper::now() const {
    return m_clock();
}

QCoro::Task<> DatabaseHelper::database() {
    // The job is empty on purpose: the worker must have a Database to pass to it, so awaiting it
    // brings the file up and delivers a failure to open as an exception.
    auto task = m_worker->run([](Database&) {});
    co_await std::move(task);
}

// ---- Settings ----

QCoro::Task<std::optional<QString>>
DatabaseHelper::getSetting(QString key, std::optional<QString> defaultValue) {
    // The await has to stay inside the try, because a failure of the job surfaces there and not
    // where the job is queued. Exceptions of other types still reach the caller.
    try {
        auto task = m_worker->run([key](Database& db) { return SettingsStore::get(db, key); });
        std::optional<QString> value = co_await std::move(task);
        // The default replaces a missing value only. A stored empty string is still a value and is
        // returned as it is.
        co_return value ? value : defaultValue;
    } catch (const StorageError&) {
        co_return defaultValue;
    }
}

// Has no fallback, unlike getSetting: a value that could not be stored must not look saved.
QCoro::Task<> DatabaseHelper::setSetting(QString key, QString value) {
    auto task = m_worker->run([key, value](Database& db) { SettingsStore::set(db, key, value); });
    co_await std::move(task);
}

QCoro::Task<StoredSettings> DatabaseHelper::getSettings(QStringList keys) {
    try {
        // The list is moved into the job, so keys must not be read in this coroutine after this
        // statement.
        auto task = m_worker->run(
            [keys = std::move(keys)](Database& db) { return SettingsStore::getMany(db, keys); });
        co_return StoredSettings(co_await std::move(task));
    } catch (const StorageError&) {
        // The failure answer holds no values, so callers supply their own defaults as they would
        // for missing keys.
        co_return StoredSettings();
    }
}

QCoro::Task<bool> DatabaseHelper::getBoolSetting(QString key, bool defaultValue) {
    // Asked without a default, so that an empty answer means missing or unreadable, and
    // defaultValue covers both. A stored value is judged by isTrue whatever the default: with "0"
    // stored, a default of true plays no part.
    const std::optional<QString> value = co_await getSetting(key);
    co_return value ? StoredSettings::isTrue(*value) : defaultValue;
}

QCoro::Task<> DatabaseHelper::setBoolSetting(QString key, bool flag) {
    // Flags are stored as text, and getBoolSetting reads them back through StoredSettings::isTrue;
    // the two spellings have to stay in step with it.
    const QString value = flag ? QStringLiteral("1") : QStringLiteral("0");
    co_await setSetting(key, value);
}

// ---- Playlists ----

QCoro::Task<qint64> DatabaseHelper::insertPlaylist(Record playlist) {
    // The job holds its own copy of the record, so the store's thread shares no Record object with
    // the caller.
    auto task = m_worker->run(
        [playlist](Database& db) { return PlaylistStore::insertPlaylist(db, playlist); });
    co_return co_await std::move(task);
}

// The returned id is what the import needs next: its rows are written under it, and
// markImportFinished(id) must follow once they are in.
QCoro::Task<qint64> DatabaseHelper::insertPlaylistForImport(Record playlist) {
    auto task = m_worker->run(
        [playlist](Database& db) { return PlaylistStore::insertPlaylistForImport(db, playlist); });
    co_return co_await std::move(task);
}

// Call this after the rows have been committed, which in a bulk import means after endBulkWrite
// has succeeded. Marking earlier would keep a half-written playlist across a restart.
QCoro::Task<> DatabaseHelper::markImportFinished(qint64 id) {
    auto task = m_worker->run([id](Database& db) { PlaylistStore::markImportFinished(db, id); });
    co_await std::move(task);
}

QCoro::Task<RecordList> DatabaseHelper::getPlaylists() {
    auto task = m_worker->run([](Database& db) { return PlaylistStore::getPlaylists(db); });
    co_return co_await std::move(task);
}

QCoro::Task<std::optional<Record>> DatabaseHelper::getPlaylist(qint64 id) {
    // An empty optional is the store's answer, while a storage failure is thrown; callers can tell
    // the two apart.
    auto task = m_worker->run([id](Database& db) { return PlaylistStore::getPlaylist(db, id); });
    co_return co_await std::move(task);
}

QCoro::Task<std::optional<Record>> DatabaseHelper::getPlaylistById(qint64 id) {
    // A second name for getPlaylist, with the same result and the same errors.
    co_return co_await getPlaylist(id);
}

QCoro::Task<std::optional<Record>> DatabaseHelper::getActivePlaylist() {
    auto task = m_worker->run([](Database& db) { return PlaylistStore::activePlaylist(db); });
    co_return co_await std::move(task);
}

QCoro::Task<std::optional<Record>> DatabaseHelper::getLatestPlaylist() {
    // Answers with the active playlist, which need not be the one added last.
    co_return co_await getActivePlaylist();
}

QCoro::Task<std::optional<qint64>> DatabaseHelper::getActivePlaylistId() {
    // Fetches the id alone, for callers that do not need the whole record.
    auto task = m_worker->run([](Database& db) { return PlaylistStore::activePlaylistId(db); });
    co_return co_await std::move(task);
}

// Later operations that work on the active playlist see the change, since jobs run in call order.
QCoro::Task<> DatabaseHelper::setActivePlaylistId(qint64 id) {
    auto task = m_worker->run([id](Database& db) { PlaylistStore::setActivePlaylistId(db, id); });
    co_await std::move(task);
}

QCoro::Task<> DatabaseHelper::updatePlaylistServerId(qint64 id, QString serverId) {
    auto task = m_worker->run(
        [id, serverId](Database& db) { PlaylistStore::updatePlaylistServerId(db, id, serverId); });
    co_await std::move(task);
}

// Sends a Record of fields, so one call can change several of them in a single job.
QCoro::Task<> DatabaseHelper::updatePlaylist(qint64 id, Record fields) {
    auto task = m_worker->run(
        [id, fields](Database& db) { PlaylistStore::updatePlaylist(db, id, fields); });
    co_await std::move(task);
}

// The task completes normally even when the date was not stored, so its completion is no proof of
// a write.
QCoro::Task<> DatabaseHelper::updatePlaylistExpDate(qint64 id, QString expDate) {
    try {
        auto task = m_worker->run(
            [id, expDate](Database& db) { PlaylistStore::updatePlaylistExpDate(db, id, expDate); });
        co_await std::move(task);
    } catch (const StorageError&) {
        // The expiry date is informational; a store that cannot take it is not worth an error.
    }
}

QCoro::Task<> DatabaseHelper::deletePlaylist(qint64 id) {
    auto task = m_worker->run([id](Database& db) { PlaylistStore::deletePlaylist(db, id); });
    co_await std::move(task);
}

QCoro::Task<> DatabaseHelper::clearChannelsForPlaylist(qint64 id) {
    auto task =
        m_worker->run([id](Database& db) { PlaylistStore::clearChannelsForPlaylist(db, id); });
    co_await std::move(task);
}

QCoro::Task<> DatabaseHelper::insertChannelsBatch(RecordList rows) {
    // An empty slice queues no job, so it neither opens the file nor reports a storage error.
    if (rows.isEmpty()) {
        co_return;
    }
    // Moved into the job and released there: slices are large, the caller no longer needs them,
    // and freeing them on the caller's (UI) thread showed up as stalls during imports.
    const qsizetype weight = rows.size();
    // The row count is read above because rows is unspecified after this move. The shared pointer
    // lets the coroutine and the job refer to one list without copying it.
    auto shared = std::make_shared<RecordList>(std::move(rows));
    // Uses runBulk and not run so that slices can share a transaction between beginBulkWrite and
    // endBulkWrite. The weight tells the worker how many rows the job carries: 500 rows give 500.
    auto task = m_worker->runBulk(
        [shared](Database& db) {
            // Takes the rows out of the shared list. The coroutine still holds a pointer to that
            // list, and without the exchange the last reference, and the freeing of the rows,
            // could fall to the caller's thread.
            const RecordList owned = std::exchange(*shared, {});
            PlaylistStore::insertChannelsBatch(db, owned);
        },
        weight);
    co_await std::move(task);
}

// Await this before the first slice and pair it with endBulkWrite, on failure paths too; nothing
// here closes the bracket by itself.
QCoro::Task<> DatabaseHelper::beginBulkWrite() {
    auto task = m_worker->beginBulkWrite();
    co_await std::move(task);
}

QCoro::Task<> DatabaseHelper::searchIndexSettled() {
    auto task = m_worker->searchIndexSettled();
    co_await std::move(task);
}

// A slice's own task may finish before its rows are committed, so the import has succeeded only
// when this one completes without an exception.
QCoro::Task<> DatabaseHelper::endBulkWrite() {
    auto task = m_worker->endBulkWrite();
    co_await std::move(task);
}

QCoro::Task<>
DatabaseHelper::replaceChannelsForPlaylist(qint64 playlistId, RecordList rows,
                                           QList<std::pair<qint64, QString>> oldSeries) {
    // A whole catalogue: it is released on the store's thread, never on the caller's.
    auto shared = std::make_shared<RecordList>(std::move(rows));
    // An ordinary job and not a bulk one: the replacement is a single transaction of its own and
    // shares none with other slices.
    auto task = m_worker->run([playlistId, shared, oldSeries](Database& db) {
        // Empties the shared list, as in insertChannelsBatch, so the rows are freed when this
        // job's scope ends.
        const RecordList owned = std::exchange(*shared, {});
        // Must be a named object, since a temporary would end at once. Declared after owned, it is
        // destroyed before the rows are freed, and it also goes when the replacement throws.
        const DatabaseWorker::WholeCatalogue whole(db);
        PlaylistStore::replaceChannelsForPlaylist(db, playlistId, owned, oldSeries);
    });
    co_await std::move(task);
}

QCoro::Task<> DatabaseHelper::replaceChannelsInSlices(qint64 playlistId, qsizetype total,
                                                      SliceSource slice,
                                                      QList<std::pair<qint64, QString>> oldSeries) {
    // The slice function is moved into the job and called while the job runs. Whatever it refers
    // to must stay alive until the task completes, and must tolerate being used away from the
    // caller's thread.
    auto task =
        m_worker->run([playlistId, total, slice = std::move(slice), oldSeries](Database& db) {
            // Covers the whole replacement, including the calls that produce the slices.
            const DatabaseWorker::WholeCatalogue whole(db);
            PlaylistStore::replaceChannelsInSlices(db, playlistId, total, slice, oldSeries);
        });
    co_await std::move(task);
}

// ---- Catalogue ----

QCoro::Task<RecordList> DatabaseHelper::getChannelsByCategory(QString category, QString streamType,
                                                              std::optional<int> limit,
                                                              std::optional<int> offset) {
    // The capture by value copies the arguments used. No member is named in the job, so it does
    // not capture this. An absent limit or offset is passed on as absent, not as zero.
    auto task = m_worker->run([=](Database& db) {
        return CatalogueQueries::getChannelsByCategory(db, category, streamType, limit, offset);
    });
    co_return co_await std::move(task);
}

// Takes the playlist explicitly, so the question does not depend on which playlist is active.
QCoro::Task<RecordList> DatabaseHelper::getChannelsByType(QString streamType, qint64 playlistId) {
    auto task = m_worker->run([=](Database& db) {
        return CatalogueQueries::getChannelsByType(db, streamType, playlistId);
    });
    co_return co_await std::move(task);
}

QCoro::Task<RecordList> DatabaseHelper::getRecentlyAddedChannels(QString streamType, int limit,
                                                                 int offset) {
    auto task = m_worker->run([=](Database& db) {
        return CatalogueQueries::getRecentlyAddedChannels(db, streamType, limit, offset);
    });
    co_return co_await std::move(task);
}

QCoro::Task<RecordList> DatabaseHelper::getLiveChannels() {
    auto task = m_worker->run([](Database& db) { return CatalogueQueries::getLiveChannels(db); });
    co_return co_await std::move(task);
}

QCoro::Task<RecordList> DatabaseHelper::searchChannels(QString streamType,
                                                       std::optional<QString> titleKeyword,
                                                       std::optional<QString> groupKeyword) {
    auto task = m_worker->run([=](Database& db) {
        return CatalogueQueries::searchChannels(db, streamType, titleKeyword, groupKeyword);
    });
    co_return co_await std::move(task);
}

QCoro::Task<RecordList> DatabaseHelper::searchVod(QString streamType, QString query, int limit) {
    // Surrounding spaces are dropped before the search: "  news " is looked up as "news". A blank
    // query ends here with an empty list, without a job and so without a possible storage error.
    const QString text = query.trimmed();
    if (text.isEmpty()) {
        co_return RecordList{};
    }
    auto task = m_worker->run(
        [=](Database& db) { return CatalogueQueries::searchVod(db, streamType, text, limit); });
    co_return co_await std::move(task);
}

QCoro::Task<RecordList> DatabaseHelper::searchLiveChannels(QString query, int limit) {
    // Follows the same blank-query rule as searchVod.
    const QString text = query.trimmed();
    if (text.isEmpty()) {
        co_return RecordList{};
    }
    auto task = m_worker->run(
        [=](Database& db) { return CatalogueQueries::searchLiveChannels(db, text, limit); });
    co_return co_await std::move(task);
}

QCoro::Task<QMap<QString, RecordList>> DatabaseHelper::masterSearch(QString text) {
    // Trimming serves the blank test alone; the job receives the text as typed, spaces included.
    if (text.trimmed().isEmpty()) {
        // The three keys are present even for a blank search, so callers can look up a section
        // without checking for it first.
        co_return QMap<QString, RecordList>{{kMovies, {}}, {kSeries, {}}, {kLive, {}}};
    }
    auto task =
        m_worker->run([text](Database& db) { return CatalogueQueries::masterSearch(db, text); });
    co_return co_await std::move(task);
}

QCoro::Task<QStringList> DatabaseHelper::getCategories(QString streamType) {
    auto task = m_worker->run(
        [streamType](Database& db) { return CatalogueQueries::getCategories(db, streamType); });
    co_return co_await std::move(task);
}

QCoro::Task<RecordList> DatabaseHelper::getCategoriesWithStats(QString streamType) {
    auto task = m_worker->run([streamType](Database& db) {
        return CatalogueQueries::getCategoriesWithStats(db, streamType);
    });
    co_return co_await std::move(task);
}

QCoro::Task<QMap<QString, qint64>> DatabaseHelper::getCategoryCountsMap(QString streamType) {
    // Built from the category statistics, so it costs the same query and throws the same errors.
    const RecordList stats = co_await getCategoriesWithStats(streamType);
    QMap<QString, qint64> counts;
    for (const Record& entry : stats) {
        // Keeps name and count and drops is_hidden: a record with name "News", count 12 and
        // is_hidden set still becomes News -> 12. Should a name occur twice, the later count
        // replaces the earlier one, with no adding up.
        counts.insert(record::textOf(entry, QStringLiteral("name")),
                      record::intOf(entry, QStringLiteral("count")));
    }
    co_return counts;
}

QCoro::Task<QSet<QString>> DatabaseHelper::getHiddenCategories(QString streamType,
                                                               std::optional<qint64> playlistId) {
    // Tells the query separately whether the caller named a playlist, so that leaving it out stays
    // distinct from passing one.
    const bool given = playlistId.has_value();
    auto task = m_worker->run([=](Database& db) {
        return CatalogueQueries::getHiddenCategories(db, streamType, playlistId, given);
    });
    co_return co_await std::move(task);
}

QCoro::Task<> DatabaseHelper::toggleCategoryVisibility(QString streamType, QString categoryName,
                                                       bool hide) {
    // The single case goes through the bulk method, so one category and many are stored by the
    // same code.
    const QStringList names{categoryName};
    co_await setBulkCategoryVisibility(streamType, names, hide);
}

QCoro::Task<> DatabaseHelper::setBulkCategoryVisibility(QString streamType,
                                                        QStringList categoryNames, bool hide) {
    // The names travel in one job, so no other operation of the store runs between two of them.
    auto task = m_worker->run([=](Database& db) {
        CatalogueQueries::setCategoryVisibility(db, streamType, categoryNames, hide);
    });
    co_await std::move(task);
}

QCoro::Task<QMap<QString, qint64>> DatabaseHelper::getDatabaseStats() {
    try {
        auto task =
            m_worker->run([](Database& db) { return CatalogueQueries::getDatabaseStats(db); });
        co_return co_await std::move(task);
    } catch (const StorageError&) {
        // Has the same five keys as a normal answer, each at 0, so callers need no special case
        // for a store that cannot be read. Keep it in step when a key is added.
        co_return QMap<QString, qint64>{{QStringLiteral("playlists"), 0},
                                        {kLive, 0},
                                        {kMovies, 0},
                                        {kSeries, 0},
                                        {QStringLiteral("history"), 0}};
    }
}

// ---- User state ----

QCoro::Task<> DatabaseHelper::toggleFavorite(qint64 id, bool flag) {
    // Stores the flag it is given; the caller decides the new state, and nothing here reads the
    // old one.
    auto task = m_worker->run([=](Database& db) { UserStateStore::toggleFavorite(db, id, flag); });
    co_await std::move(task);
}

QCoro::Task<RecordList> DatabaseHelper::getFavoriteChannels(QString streamType,
                                                            std::optional<int> limit,
                                                            std::optional<int> offset) {
    auto task = m_worker->run([=](Database& db) {
        return UserStateStore::getFavoriteChannels(db, streamType, limit, offset);
    });
    co_return co_await std::move(task);
}

QCoro::Task<QMap<QString, RecordList>> DatabaseHelper::getAllFavorites() {
    // Three reads in one job: no other operation can run between them, so the sections show the
    // same state of the store.
    auto task = m_worker->run([](Database& db) {
        return QMap<QString, RecordList>{
            {kMovies, UserStateStore::getFavoriteChannels(db, QStringLiteral("movie"), {}, {})},
            {kSeries, UserStateStore::getFavoriteChannels(db, kSeries, {}, {})},
            {kLive, UserStateStore::getFavoriteChannels(db, kLive, {}, {})}};
    });
    co_return co_await std::move(task);
}

QCoro::Task<> DatabaseHelper::updateWatchProgress(qint64 id, qint64 position, qint64 duration) {
    // Taken before the job is queued: QCoro tasks start eagerly, so this is the time of the call
    // even when the job waits behind others. Calling now() in the job would also read m_clock on
    // the store's thread, unprotected from setClock.
    const qint64 stamp = now();
    auto task = m_worker->run([=](Database& db) {
        UserStateStore::updateWatchProgress(db, id, position, duration, stamp);
    });
    co_await std::move(task);
}

QCoro::Task<> DatabaseHelper::updateEpisodeProgress(qint64 seriesId, QString seasonKey,
                                                    QString episodeId, QString episodeName,
                                                    qint64 position, qint64 duration) {
    // Read on the caller's side for the same reason as in updateWatchProgress.
    const qint64 stamp = now();
    auto task = m_worker->run([=](Database& db) {
        UserStateStore::updateEpisodeProgress(db, seriesId, seasonKey, episodeId, episodeName,
                                              position, duration, stamp);
    });
    co_await std::move(task);
}

QCoro::Task<std::optional<Record>> DatabaseHelper::getEpisodeProgress(qint64 seriesId,
                                                                      QString episodeId) {
    // Playback can go on without a saved position, so a storage failure is answered as if none
    // were stored.
    try {
        auto task = m_worker->run([=](Database& db) {
            return UserStateStore::getEpisodeProgress(db, seriesId, episodeId);
        });
        co_return co_await std::move(task);
    } catch (const StorageError&) {
        co_return std::nullopt;
    }
}

QCoro::Task<std::optional<Record>> DatabaseHelper::getWatchProgress(qint64 id) {
    try {
        auto task =
            m_worker->run([=](Database& db) { return UserStateStore::getWatchProgress(db, id); });
        co_return co_await std::move(task);
    } catch (const StorageError&) {
        co_return std::nullopt;
    }
}

QCoro::Task<QMap<QString, Record>> DatabaseHelper::getEpisodeProgressMap(qint64 seriesId) {
    try {
        auto task = m_worker->run(
            [=](Database& db) { return UserStateStore::getEpisodeProgressMap(db, seriesId); });
        co_return co_await std::move(task);
    } catch (const StorageError&) {
        // An empty map reads as no episode started, so a series can still be listed when the store
        // fails.
        co_return QMap<QString, Record>{};
    }
}

QCoro::Task<std::optional<Record>> DatabaseHelper::getSeriesLastWatched(qint64 seriesId) {
    try {
        auto task = m_worker->run(
            [=](Database& db) { return UserStateStore::getSeriesLastWatched(db, seriesId); });
        co_return co_await std::move(task);
    } catch (const StorageError&) {
        co_return std::nullopt;
    }
}

QCoro::Task<RecordList> DatabaseHelper::getContinueWatching(QString streamType, int limit,
                                                            int offset) {
    // Unlike the progress reads above, this one lets a storage failure through to the caller.
    auto task = m_worker->run([=](Database& db) {
        return UserStateStore::getContinueWatching(db, streamType, limit, offset);
    });
    co_return co_await std::move(task);
}

QCoro::Task<RecordList> DatabaseHelper::getAllContinueWatching() {
    auto task = m_worker->run([](Database& db) {
        // Passes no stream type, so one query serves the mixed list and the limit of 5 is given
        // once, not per type.
        return UserStateStore::getContinueWatching(db, std::nullopt, kHomeContinueWatchingLimit,
                                                   std::nullopt);
    });
    co_return co_await std::move(task);
}

QCoro::Task<RecordList> DatabaseHelper::getUserStateForPlaylist(qint64 playlistId) {
    // A failed read gives the same empty list as a playlist without rows, so the caller cannot
    // tell the two apart from the result.
    try {
        auto task = m_worker->run([=](Database& db) {
            // Every row of a catalogue, read before it is refreshed: the refresh must not start
            // with the whole file mapped in.
            const DatabaseWorker::WholeCatalogue whole(db);
            // The result is built while the guard is still in scope, since the returned value is
            // made before locals are destroyed.
            return UserStateStore::getUserStateForPlaylist(db, playlistId);
        });
        co_return co_await std::move(task);
    } catch (const StorageError&) {
        co_return RecordList{};
    }
}

QCoro::Task<> DatabaseHelper::remapSeriesEpisodeHistory(QList<std::pair<qint64, qint64>> mapping) {
    // With nothing to move, no job is queued and the file is not touched.
    if (mapping.isEmpty()) {
        co_return;
    }
    auto task = m_worker->run(
        [=](Database& db) { UserStateStore::remapSeriesEpisodeHistory(db, mapping); });
    co_await std::move(task);
}

// The optional type is handed to the store unchanged; leaving it out is a separate case from
// naming one.
QCoro::Task<> DatabaseHelper::clearFavorites(std::optional<QString> streamType) {
    auto task =
        m_worker->run([=](Database& db) { UserStateStore::clearFavorites(db, streamType); });
    co_await std::move(task);
}

QCoro::Task<> DatabaseHelper::clearMoviesHistory() {
    auto task = m_worker->run([](Database& db) { UserStateStore::clearMoviesHistory(db); });
    co_await std::move(task);
}

QCoro::Task<> DatabaseHelper::clearSeriesHistory() {
    auto task = m_worker->run([](Database& db) { UserStateStore::clearSeriesHistory(db); });
    co_await std::move(task);
}

QCoro::Task<> DatabaseHelper::clearContinueWatching() {
    auto task = m_worker->run([](Database& db) { UserStateStore::clearContinueWatching(db); });
    co_await std::move(task);
}

// Runs as a job like the others, so operations called earlier finish first and ones called later
// see the cleared store.
QCoro::Task<> DatabaseHelper::clearAllData() {
    auto task = m_worker->run([](Database& db) { UserStateStore::clearAllData(db); });
    co_await std::move(task);
}

// Returns the id the store gives the reminder, which removeReminder and moveReminder take.
QCoro::Task<qint64> DatabaseHelper::addReminder(Reminder reminder) {
    auto task = m_worker->run([=](Database& db) { return ReminderStore::add(db, reminder); });
    co_return co_await std::move(task);
}

QCoro::Task<> DatabaseHelper::removeReminder(qint64 id) {
    auto task = m_worker->run([=](Database& db) { ReminderStore::remove(db, id); });
    co_await std::move(task);
}

QCoro::Task<QList<Reminder>> DatabaseHelper::getReminders(qint64 playlistId) {
    auto task = m_worker->run([=](Database& db) { return ReminderStore::list(db, playlistId); });
    co_return co_await std::move(task);
}

// Changes the times under the same id, so an id the caller holds stays usable.
QCoro::Task<> DatabaseHelper::moveReminder(qint64 id, qint64 start, qint64 stop) {
    auto task = m_worker->run([=](Database& db) { ReminderStore::move(db, id, start, stop); });
    co_await std::move(task);
}

// Takes the whole reminder and not an id, so the lookup works from the caller's copy of its
// fields.
QCoro::Task<std::optional<Record>> DatabaseHelper::getReminderChannel(Reminder reminder) {
    auto task = m_worker->run([=](Database& db) { return ReminderStore::channel(db, reminder); });
    co_return co_await std::move(task);
}
