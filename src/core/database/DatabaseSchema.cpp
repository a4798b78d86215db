#include "core/database/DatabaseSchema.h"

#include "core/database/ReminderStore.h"
#include "core/database/SearchIndex.h"
#include "core/utils/LogCategories.h"

#include <SQLiteCpp/Column.h>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <stdexcept>

#include <QDebug>

#include <QStringList>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

// AUTOINCREMENT keeps the id of a deleted playlist from being handed out again.
constexpr const char* kCreatePlaylists = "CREATE TABLE IF NOT EXISTS playlists ("
                                         "id INTEGER PRIMARY KEY AUTOINCREMENT,"
                                         "name TEXT NOT NULL,"
                                         "type TEXT NOT NULL,"
                                         "url TEXT NOT NULL,"
                                         "username TEXT,"
                                         "password TEXT,"
                                         "server_id TEXT,"
                                         "epg_url TEXT,"
                                         "exp_date TEXT)";

constexpr const char* kCreateChannels =
    "CREATE TABLE IF NOT EXISTS channels ("
    "id INTEGER PRIMARY KEY AUTOINCREMENT,"
    "playlist_id INTEGER NOT NULL REFERENCES playlists(id) ON DELETE CASCADE,"
    "name TEXT NOT NULL,"
    "stream_url TEXT NOT NULL,"
    "logo_url TEXT,"
    "group_title TEXT NOT NULL,"
    "stream_type TEXT NOT NULL,"
    "is_favorite INTEGER NOT NULL DEFAULT 0,"
    "progress_position INTEGER NOT NULL DEFAULT 0,"
    "progress_duration INTEGER NOT NULL DEFAULT 0,"
    "last_watched_at INTEGER NOT NULL DEFAULT 0,"
    "tvg_id TEXT,"
    "http_user_agent TEXT,"
    "http_referrer TEXT,"
    "tvg_shift TEXT,"
    "catchup TEXT,"
    "catchup_days TEXT,"
    "catchup_source TEXT,"
    "tv_archive TEXT,"
    "tv_archive_duration TEXT,"
    "http_origin TEXT)";

// What playlists carry per channel beyond the catalogue row: added to any file that lacks them,
// in this order, all nullable, so that files written before keep working unchanged. A row
// written before a column existed reads it as null: "not known", never "none".
constexpr const char* kStreamDetailColumns[] = {
    "tvg_id",       "http_user_agent", "http_referrer", "tvg_shift",           "catchup",
    "catchup_days", "catchup_source",  "tv_archive",    "tv_archive_duration", "http_origin"};

// One row per episode of a series: season_key is outside the primary key, so the same episode_id
// under another season is still the same row. No foreign key ties series_id to channels, so
// history outlives its channel row and can be moved to a new id.
constexpr const char* kCreateEpisodeHistory = "CREATE TABLE IF NOT EXISTS episode_watch_history ("
                                              "series_id INTEGER NOT NULL,"
                                              "season_key TEXT NOT NULL,"
                                              "episode_id TEXT NOT NULL,"
                                              "episode_name TEXT,"
                                              "progress_position INTEGER DEFAULT 0,"
                                              "progress_duration INTEGER DEFAULT 0,"
                                              "last_watched_at INTEGER DEFAULT 0,"
                                              "PRIMARY KEY (series_id, episode_id))";

constexpr const char* kCreateSettings =
    "CREATE TABLE IF NOT EXISTS app_settings (key TEXT PRIMARY KEY, value TEXT)";

// The UNIQUE constraint stops a category from being hidden twice for one playlist. In the upgrade
// variant below it does not cover rows with a NULL playlist_id, since SQLite treats NULLs as
// distinct.
constexpr const char* kCreateHiddenCategories = "CREATE TABLE IF NOT EXISTS hidden_categories ("
                                                "id INTEGER PRIMARY KEY AUTOINCREMENT,"
                                                "stream_type TEXT NOT NULL,"
                                                "category_name TEXT NOT NULL,"
                                                "playlist_id INTEGER NOT NULL,"
                                                "UNIQUE (stream_type, category_name, playlist_id))";

// Files that gained the table through an upgrade allow a missing playlist.
constexpr const char* kCreateHiddenCategoriesUpgrade =
    "CREATE TABLE IF NOT EXISTS hidden_categories ("
    "id INTEGER PRIMARY KEY AUTOINCREMENT,"
    "stream_type TEXT NOT NULL,"
    "category_name TEXT NOT NULL,"
    "playlist_id INTEGER,"
    "UNIQUE (stream_type, category_name, playlist_id))";

// The groups beyond its own that a channel is filed under ("News;Documentaries"). Kept apart
// from the row so that a catalogue without such channels costs nothing. playlist_id lets a
// playlist's rows go with one indexed delete; channel ids are never reused, so rows an older
// build left behind when it deleted a playlist name no channel and are never read.
constexpr const char* kCreateChannelGroups =
    "CREATE TABLE IF NOT EXISTS channel_groups ("
    "channel_id INTEGER NOT NULL REFERENCES channels(id) ON DELETE CASCADE,"
    "playlist_id INTEGER NOT NULL,"
    "group_title TEXT NOT NULL)";
constexpr const char* kIdxChannelGroupsTitle = "CREATE INDEX IF NOT EXISTS idx_channel_groups_title "
                                               "ON channel_groups(group_title, channel_id)";
constexpr const char* kIdxChannelGroupsPlaylist =
    "CREATE INDEX IF NOT EXISTS idx_channel_groups_playlist ON channel_groups(playlist_id)";

constexpr const char* kIdxGroup =
    "CREATE INDEX IF NOT EXISTS idx_channels_group ON channels(group_title)";
constexpr const char* kIdxType =
    "CREATE INDEX IF NOT EXISTS idx_channels_type ON channels(stream_type)";
constexpr const char* kIdxLastWatched =
    "CREATE INDEX IF NOT EXISTS idx_channels_last_watched ON channels(last_watched_at)";
constexpr const char* kIdxEpisodeSeries =
    "CREATE INDEX IF NOT EXISTS idx_episode_history_series ON episode_watch_history(series_id)";
// With type, group and playlist fixed, entries lie in id order, so a page of one category can be
// read without sorting.
constexpr const char* kIdxComposite = "CREATE INDEX IF NOT EXISTS idx_channels_composite ON "
                                      "channels(stream_type, group_title, playlist_id, id)";
// Playlist comes before group here, so the categories of one type and playlist lie next to each
// other and can be listed or counted from the index alone.
constexpr const char* kIdxCatLookup = "CREATE INDEX IF NOT EXISTS idx_channels_cat_lookup ON "
                                      "channels(stream_type, playlist_id, group_title)";
// The UNIQUE constraint's own index has category_name between these two columns, so it cannot
// narrow by playlist when no category is given.
constexpr const char* kIdxHiddenLookup = "CREATE INDEX IF NOT EXISTS idx_hidden_cat_lookup ON "
                                         "hidden_categories(stream_type, playlist_id)";

constexpr const char* kPragmas[] = {
    "PRAGMA journal_mode = WAL",  "PRAGMA synchronous = NORMAL",  "PRAGMA cache_size = -64000",
    "PRAGMA temp_store = MEMORY", DatabaseSchema::kMmapPragma,
};

// The first failure throws and skips the rest; undoing what already ran is left to the caller's
// transaction.
void execAll(SQLite::Database& db, std::initializer_list<const char*> statements) {
    for (const char* sql : statements) {
        db.exec(sql);
    }
}

// Runs the statements of one upgrade step in order; the first failure ends the step and the
// upgrade goes on with the next one.
void execTolerant(SQLite::Database& db, int step, std::initializer_list<const char*> statements) {
    for (const char* sql : statements) {
        // An error such as a duplicate column undoes just that statement. The surrounding
        // transaction stays open, and earlier statements of the step are kept.
        try {
            db.exec(sql);
        } catch (const std::exception& e) {
            qCInfo(lcDatabase).noquote()
                << "[Database] Upgrade step" << step << "skipped:" << QString::fromUtf8(e.what());
            return;
        }
    }
}

} // namespace

void DatabaseSchema::open(SQLite::Database& db) {
    // Read before any setting is applied: setting up the connection (the log mode) writes.
    const int version = userVersion(db);
    if (version > kVersion) {
        // A newer build wrote this file: writing into it with this one's idea of the tables could
        // break it for the build that made it, so nothing is opened and the file stays as it is.
        throw std::runtime_error("it was written by a newer version of Lumora (store version " +
                                 std::to_string(version) + ", this version reads up to " +
                                 std::to_string(kVersion) + ") and is left untouched");
    }
    const QString pragmaFailure = applyPragmas(db);
    // Said only once the file proved usable; an unusable one is reported by the caller.
    if (!pragmaFailure.isEmpty()) {
        qCInfo(lcDatabase).noquote()
            << "[Database] Connection set-up stopped early:" << pragmaFailure;
    }
    if (version == kVersion) {
        ensureStreamDetails(db);
        ensureChannelGroups(db);
        SearchIndex::ensure(db);
        ensureReminders(db);
        return;
    }
    // Either the whole creation or upgrade lands together with the new version, or nothing does.
    SQLite::Transaction transaction(db);
    if (version == 0) {
        createDB(db);
    } else {
        upgradeDB(db, version);
    }
    db.exec("PRAGMA user_version = " + std::to_string(kVersion));
    transaction.commit();
    ensureStreamDetails(db);
    ensureChannelGroups(db);
    SearchIndex::ensure(db);
    ensureReminders(db);
}

// Reminders
void DatabaseSchema::ensureReminders(SQLite::Database& db) {
    try {
        ReminderStore::ensure(db);
    } catch (const std::exception& e) {
        // Everything else works without them; setting one then reports the storage error.
        qCInfo(lcDatabase).noquote()
            << "[Database] Reminders table not added:" << QString::fromUtf8(e.what());
    }
}

void DatabaseSchema::ensureChannelGroups(SQLite::Database& db) {
    try {
        SQLite::Transaction transaction(db);
        execAll(db, {kCreateChannelGroups, kIdxChannelGroupsTitle, kIdxChannelGroupsPlaylist});
        transaction.commit();
    } catch (const std::exception& e) {
        // Channels then keep their own group only (see CategoryScan, PlaylistStore).
        qCInfo(lcDatabase).noquote()
            << "[Database] Extra group table not added:" << QString::fromUtf8(e.what());
    }
}

void DatabaseSchema::ensureStreamDetails(SQLite::Database& db) {
    QStringList present;
    {
        SQLite::Statement info(db, "PRAGMA table_info(channels)");
        while (info.executeStep()) {
            present.append(QString::fromUtf8(info.getColumn(1).getText()));
        }
    }
    std::vector<std::string> missing;
    for (const char* column : kStreamDetailColumns) {
        if (!present.contains(QLatin1String(column))) {
            missing.push_back(std::string("ALTER TABLE channels ADD COLUMN ") + column + " TEXT");
        }
    }
    if (missing.empty()) {
        return;
    }
    // All of them or none: a file is never left with half of the columns.
    try {
        SQLite::Transaction transaction(db);
        for (const std::string& sql : missing) {
            db.exec(sql);
        }
        transaction.commit();
    } catch (const std::exception& e) {
        // The catalogue works without them; the details simply are not kept.
        qCInfo(lcDatabase).noquote()
            << "[Database] Stream detail columns not added:" << QString::fromUtf8(e.what());
    }
}

QString DatabaseSchema::applyPragmas(SQLite::Database& db) {
    for (const char* pragma : kPragmas) {
        try {
            db.exec(pragma);
        } catch (const std::exception& e) {
            return QStringLiteral("%1 - %2").arg(QString::fromLatin1(pragma),
                                                 QString::fromUtf8(e.what()));
        }
    }
    return {};
}

int DatabaseSchema::userVersion(SQLite::Database& db) {
    SQLite::Statement query(db, "PRAGMA user_version");
    query.executeStep();
    return query.getColumn(0).getInt();
}

void DatabaseSchema::createDB(SQLite::Database& db) {
    execAll(db, {kCreatePlaylists, kCreateChannels, kCreateEpisodeHistory, kCreateSettings,
                 kCreateHiddenCategories, kIdxGroup, kIdxType, kIdxLastWatched, kIdxEpisodeSeries,
                 kIdxComposite, kIdxCatLookup, kIdxHiddenLookup});
}

void DatabaseSchema::upgradeDB(SQLite::Database& db, int oldVersion) {
    if (oldVersion < 2) {
        execAll(db, {"ALTER TABLE channels ADD COLUMN is_favorite INTEGER DEFAULT 0"});
    }
    if (oldVersion < 3) {
        execAll(db, {"ALTER TABLE channels ADD COLUMN progress_position INTEGER DEFAULT 0",
                     "ALTER TABLE channels ADD COLUMN progress_duration INTEGER DEFAULT 0"});
    }
    if (oldVersion < 4) {
        execAll(db, {kCreateEpisodeHistory, kIdxEpisodeSeries});
    }
    if (oldVersion < 5) {
        execTolerant(
            db, 5,
            {"ALTER TABLE channels ADD COLUMN last_watched_at INTEGER DEFAULT 0", kIdxLastWatched});
    }
    if (oldVersion < 6) {
        execTolerant(db, 6, {kIdxComposite, kIdxCatLookup});
    }
    if (oldVersion < 7) {
        execTolerant(db, 7, {kCreateSettings, "ALTER TABLE playlists ADD COLUMN server_id TEXT"});
    }
    if (oldVersion < 8) {
        execTolerant(db, 8, {kCreateHiddenCategoriesUpgrade, kIdxHiddenLookup});
    }
    if (oldVersion < 9) {
        execTolerant(db, 9, {"ALTER TABLE playlists ADD COLUMN epg_url TEXT"});
    }
    if (oldVersion < 10) {
        execTolerant(db, 10, {"ALTER TABLE playlists ADD COLUMN exp_date TEXT"});
    }
}

void DatabaseSchema::ensureSettingsTable(SQLite::Database& db) {
    db.exec(kCreateSettings);
}

// Creates the table alone; its series index comes from _createDB or upgrade step 4.
void DatabaseSchema::createEpisodeHistoryTable(SQLite::Database& db) {
    db.exec(kCreateEpisodeHistory);
}
