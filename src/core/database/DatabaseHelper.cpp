#include "core/database/DatabaseHelper.h"

#include "core/database/CatalogueQueries.h"
#include "core/database/DatabaseWorker.h"
#include "core/database/PlaylistStore.h"
#include "core/database/SettingsStore.h"
#include "core/database/StorageError.h"
#include "core/database/UserStateStore.h"
#include "core/utils/AppPaths.h"

#include <SQLiteCpp/Database.h>

#include <QDateTime>

using SQLite::Database;

namespace {

const QString kMovies = QStringLiteral("movies");
const QString kSeries = QStringLiteral("series");
const QString kLive = QStringLiteral("live");

constexpr int kHomeContinueWatchingLimit = 5;

} // namespace

DatabaseHelper& DatabaseHelper::instance() {
    static DatabaseHelper shared(AppPaths::dataFile(QStringLiteral("iptv_data.db")));
    return shared;
}

DatabaseHelper::DatabaseHelper(const QString& filePath)
    : m_worker(std::make_unique<DatabaseWorker>(filePath)),
      m_clock([] { return QDateTime::currentMSecsSinceEpoch(); }) {}

DatabaseHelper::~DatabaseHelper() = default;

QString DatabaseHelper::filePath() const {
    return m_worker->filePath();
}

void DatabaseHelper::setClock(Clock clock) {
    m_clock = std::move(clock);
}

qint64 DatabaseHelper::now() const {
    return m_clock();
}

QCoro::Task<> DatabaseHelper::database() {
    co_await m_worker->run([](Database&) {});
}

// ---- Settings ----

QCoro::Task<std::optional<QString>>
DatabaseHelper::getSetting(QString key, std::optional<QString> defaultValue) {
    try {
        std::optional<QString> value =
            co_await m_worker->run([key](Database& db) { return SettingsStore::get(db, key); });
        co_return value ? value : defaultValue;
    } catch (const StorageError&) {
        co_return defaultValue;
    }
}

QCoro::Task<> DatabaseHelper::setSetting(QString key, QString value) {
    co_await m_worker->run([key, value](Database& db) { SettingsStore::set(db, key, value); });
}

QCoro::Task<bool> DatabaseHelper::getBoolSetting(QString key, bool defaultValue) {
    const std::optional<QString> value = co_await getSetting(key);
    if (!value) {
        co_return defaultValue;
    }
    co_return *value == QLatin1String("1") || value->toLower() == QLatin1String("true");
}

QCoro::Task<> DatabaseHelper::setBoolSetting(QString key, bool flag) {
    co_await setSetting(key, flag ? QStringLiteral("1") : QStringLiteral("0"));
}

// ---- Playlists ----

QCoro::Task<qint64> DatabaseHelper::insertPlaylist(Record playlist) {
    co_return co_await m_worker->run(
        [playlist](Database& db) { return PlaylistStore::insertPlaylist(db, playlist); });
}

QCoro::Task<RecordList> DatabaseHelper::getPlaylists() {
    co_return co_await m_worker->run([](Database& db) { return PlaylistStore::getPlaylists(db); });
}

QCoro::Task<std::optional<Record>> DatabaseHelper::getPlaylist(qint64 id) {
    co_return co_await m_worker->run(
        [id](Database& db) { return PlaylistStore::getPlaylist(db, id); });
}

QCoro::Task<std::optional<Record>> DatabaseHelper::getPlaylistById(qint64 id) {
    co_return co_await getPlaylist(id);
}

QCoro::Task<std::optional<Record>> DatabaseHelper::getActivePlaylist() {
    co_return co_await m_worker->run(
        [](Database& db) { return PlaylistStore::activePlaylist(db); });
}

QCoro::Task<std::optional<Record>> DatabaseHelper::getLatestPlaylist() {
    co_return co_await getActivePlaylist();
}

QCoro::Task<std::optional<qint64>> DatabaseHelper::getActivePlaylistId() {
    co_return co_await m_worker->run(
        [](Database& db) { return PlaylistStore::activePlaylistId(db); });
}

QCoro::Task<> DatabaseHelper::setActivePlaylistId(qint64 id) {
    co_await m_worker->run([id](Database& db) { PlaylistStore::setActivePlaylistId(db, id); });
}

QCoro::Task<> DatabaseHelper::updatePlaylistServerId(qint64 id, QString serverId) {
    co_await m_worker->run(
        [id, serverId](Database& db) { PlaylistStore::updatePlaylistServerId(db, id, serverId); });
}

QCoro::Task<> DatabaseHelper::updatePlaylistExpDate(qint64 id, QString expDate) {
    try {
        co_await m_worker->run(
            [id, expDate](Database& db) { PlaylistStore::updatePlaylistExpDate(db, id, expDate); });
    } catch (const StorageError&) {
        // The expiry date is informational; a store that cannot take it is not worth an error.
    }
}

QCoro::Task<> DatabaseHelper::deletePlaylist(qint64 id) {
    co_await m_worker->run([id](Database& db) { PlaylistStore::deletePlaylist(db, id); });
}

QCoro::Task<> DatabaseHelper::clearChannelsForPlaylist(qint64 id) {
    co_await m_worker->run([id](Database& db) { PlaylistStore::clearChannelsForPlaylist(db, id); });
}

QCoro::Task<> DatabaseHelper::insertChannelsBatch(RecordList rows) {
    if (rows.isEmpty()) {
        co_return;
    }
    // Moved into the job: slices are large and the caller no longer needs them.
    auto shared = std::make_shared<const RecordList>(std::move(rows));
    co_await m_worker->run(
        [shared](Database& db) { PlaylistStore::insertChannelsBatch(db, *shared); });
}

// ---- Catalogue ----

QCoro::Task<RecordList> DatabaseHelper::getChannelsByCategory(QString category, QString streamType,
                                                              std::optional<int> limit,
                                                              std::optional<int> offset) {
    co_return co_await m_worker->run([=](Database& db) {
        return CatalogueQueries::getChannelsByCategory(db, category, streamType, limit, offset);
    });
}

QCoro::Task<RecordList> DatabaseHelper::getChannelsByType(QString streamType, qint64 playlistId) {
    co_return co_await m_worker->run([=](Database& db) {
        return CatalogueQueries::getChannelsByType(db, streamType, playlistId);
    });
}

QCoro::Task<RecordList> DatabaseHelper::getRecentlyAddedChannels(QString streamType, int limit,
                                                                 int offset) {
    co_return co_await m_worker->run([=](Database& db) {
        return CatalogueQueries::getRecentlyAddedChannels(db, streamType, limit, offset);
    });
}

QCoro::Task<RecordList> DatabaseHelper::getLiveChannels() {
    co_return co_await m_worker->run(
        [](Database& db) { return CatalogueQueries::getLiveChannels(db); });
}

QCoro::Task<RecordList> DatabaseHelper::searchChannels(QString streamType,
                                                       std::optional<QString> titleKeyword,
                                                       std::optional<QString> groupKeyword) {
    co_return co_await m_worker->run([=](Database& db) {
        return CatalogueQueries::searchChannels(db, streamType, titleKeyword, groupKeyword);
    });
}

QCoro::Task<RecordList> DatabaseHelper::searchVod(QString streamType, QString query, int limit) {
    const QString text = query.trimmed();
    if (text.isEmpty()) {
        co_return RecordList{};
    }
    co_return co_await m_worker->run(
        [=](Database& db) { return CatalogueQueries::searchVod(db, streamType, text, limit); });
}

QCoro::Task<QMap<QString, RecordList>> DatabaseHelper::masterSearch(QString text) {
    if (text.trimmed().isEmpty()) {
        co_return QMap<QString, RecordList>{{kMovies, {}}, {kSeries, {}}, {kLive, {}}};
    }
    co_return co_await m_worker->run(
        [text](Database& db) { return CatalogueQueries::masterSearch(db, text); });
}

QCoro::Task<QStringList> DatabaseHelper::getCategories(QString streamType) {
    co_return co_await m_worker->run(
        [streamType](Database& db) { return CatalogueQueries::getCategories(db, streamType); });
}

QCoro::Task<RecordList> DatabaseHelper::getCategoriesWithStats(QString streamType) {
    co_return co_await m_worker->run([streamType](Database& db) {
        return CatalogueQueries::getCategoriesWithStats(db, streamType);
    });
}

QCoro::Task<QMap<QString, qint64>> DatabaseHelper::getCategoryCountsMap(QString streamType) {
    const RecordList stats = co_await getCategoriesWithStats(streamType);
    QMap<QString, qint64> counts;
    for (const Record& entry : stats) {
        counts.insert(record::textOf(entry, QStringLiteral("name")),
                      record::intOf(entry, QStringLiteral("count")));
    }
    co_return counts;
}

QCoro::Task<QSet<QString>> DatabaseHelper::getHiddenCategories(QString streamType,
                                                               std::optional<qint64> playlistId) {
    const bool given = playlistId.has_value();
    co_return co_await m_worker->run([=](Database& db) {
        return CatalogueQueries::getHiddenCategories(db, streamType, playlistId, given);
    });
}

QCoro::Task<> DatabaseHelper::toggleCategoryVisibility(QString streamType, QString categoryName,
                                                       bool hide) {
    const QStringList names{categoryName};
    co_await setBulkCategoryVisibility(streamType, names, hide);
}

QCoro::Task<> DatabaseHelper::setBulkCategoryVisibility(QString streamType,
                                                        QStringList categoryNames, bool hide) {
    co_await m_worker->run([=](Database& db) {
        CatalogueQueries::setCategoryVisibility(db, streamType, categoryNames, hide);
    });
}

QCoro::Task<QMap<QString, qint64>> DatabaseHelper::getDatabaseStats() {
    try {
        co_return co_await m_worker->run(
            [](Database& db) { return CatalogueQueries::getDatabaseStats(db); });
    } catch (const StorageError&) {
        co_return QMap<QString, qint64>{{QStringLiteral("playlists"), 0},
                                        {kLive, 0},
                                        {kMovies, 0},
                                        {kSeries, 0},
                                        {QStringLiteral("history"), 0}};
    }
}

// ---- User state ----

QCoro::Task<> DatabaseHelper::toggleFavorite(qint64 id, bool flag) {
    co_await m_worker->run([=](Database& db) { UserStateStore::toggleFavorite(db, id, flag); });
}

QCoro::Task<RecordList> DatabaseHelper::getFavoriteChannels(QString streamType,
                                                            std::optional<int> limit,
                                                            std::optional<int> offset) {
    co_return co_await m_worker->run([=](Database& db) {
        return UserStateStore::getFavoriteChannels(db, streamType, limit, offset);
    });
}

QCoro::Task<QMap<QString, RecordList>> DatabaseHelper::getAllFavorites() {
    co_return co_await m_worker->run([](Database& db) {
        return QMap<QString, RecordList>{
            {kMovies, UserStateStore::getFavoriteChannels(db, QStringLiteral("movie"), {}, {})},
            {kSeries, UserStateStore::getFavoriteChannels(db, kSeries, {}, {})},
            {kLive, UserStateStore::getFavoriteChannels(db, kLive, {}, {})}};
    });
}

QCoro::Task<> DatabaseHelper::updateWatchProgress(qint64 id, qint64 position, qint64 duration) {
    const qint64 stamp = now();
    co_await m_worker->run([=](Database& db) {
        UserStateStore::updateWatchProgress(db, id, position, duration, stamp);
    });
}

QCoro::Task<> DatabaseHelper::updateEpisodeProgress(qint64 seriesId, QString seasonKey,
                                                    QString episodeId, QString episodeName,
                                                    qint64 position, qint64 duration) {
    const qint64 stamp = now();
    co_await m_worker->run([=](Database& db) {
        UserStateStore::updateEpisodeProgress(db, seriesId, seasonKey, episodeId, episodeName,
                                              position, duration, stamp);
    });
}

QCoro::Task<std::optional<Record>> DatabaseHelper::getEpisodeProgress(qint64 seriesId,
                                                                      QString episodeId) {
    try {
        co_return co_await m_worker->run([=](Database& db) {
            return UserStateStore::getEpisodeProgress(db, seriesId, episodeId);
        });
    } catch (const StorageError&) {
        co_return std::nullopt;
    }
}

QCoro::Task<QMap<QString, Record>> DatabaseHelper::getEpisodeProgressMap(qint64 seriesId) {
    try {
        co_return co_await m_worker->run(
            [=](Database& db) { return UserStateStore::getEpisodeProgressMap(db, seriesId); });
    } catch (const StorageError&) {
        co_return QMap<QString, Record>{};
    }
}

QCoro::Task<std::optional<Record>> DatabaseHelper::getSeriesLastWatched(qint64 seriesId) {
    try {
        co_return co_await m_worker->run(
            [=](Database& db) { return UserStateStore::getSeriesLastWatched(db, seriesId); });
    } catch (const StorageError&) {
        co_return std::nullopt;
    }
}

QCoro::Task<RecordList> DatabaseHelper::getContinueWatching(QString streamType, int limit,
                                                            int offset) {
    co_return co_await m_worker->run([=](Database& db) {
        return UserStateStore::getContinueWatching(db, streamType, limit, offset);
    });
}

QCoro::Task<RecordList> DatabaseHelper::getAllContinueWatching() {
    co_return co_await m_worker->run([](Database& db) {
        return UserStateStore::getContinueWatching(db, std::nullopt, kHomeContinueWatchingLimit,
                                                   std::nullopt);
    });
}

QCoro::Task<RecordList> DatabaseHelper::getUserStateForPlaylist(qint64 playlistId) {
    try {
        co_return co_await m_worker->run(
            [=](Database& db) { return UserStateStore::getUserStateForPlaylist(db, playlistId); });
    } catch (const StorageError&) {
        co_return RecordList{};
    }
}

QCoro::Task<> DatabaseHelper::remapSeriesEpisodeHistory(QList<std::pair<qint64, qint64>> mapping) {
    if (mapping.isEmpty()) {
        co_return;
    }
    co_await m_worker->run(
        [=](Database& db) { UserStateStore::remapSeriesEpisodeHistory(db, mapping); });
}

QCoro::Task<> DatabaseHelper::clearFavorites(std::optional<QString> streamType) {
    co_await m_worker->run([=](Database& db) { UserStateStore::clearFavorites(db, streamType); });
}

QCoro::Task<> DatabaseHelper::clearMoviesHistory() {
    co_await m_worker->run([](Database& db) { UserStateStore::clearMoviesHistory(db); });
}

QCoro::Task<> DatabaseHelper::clearSeriesHistory() {
    co_await m_worker->run([](Database& db) { UserStateStore::clearSeriesHistory(db); });
}

QCoro::Task<> DatabaseHelper::clearContinueWatching() {
    co_await m_worker->run([](Database& db) { UserStateStore::clearContinueWatching(db); });
}

QCoro::Task<> DatabaseHelper::clearAllData() {
    co_await m_worker->run([](Database& db) { UserStateStore::clearAllData(db); });
}
