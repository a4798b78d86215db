/*
 * Checks what opening a store does to the file it finds: a fresh one, one in an older layout, one
 * whose upgrade fails, and one that is damaged or too new. A test first puts the file in place
 * with raw SQL or plain file writes, then makes a store call, which opens the file and upgrades or
 * refuses it. Schema checks close the store and look at the file directly. The expected names and
 * columns are shared by the fresh and upgrade tests, so both routes must end in the same layout.
 */
#include "StoreTestSupport.h"

#include "core/database/DatabaseSchema.h"

#include <QFileInfo>
#include <gtest/gtest.h>

#include <QFile>

using namespace storetest;

namespace {

// The search index (channels_search and the engine's tables behind it) comes with every file,
// old ones included, without a version of its own. It keeps no column sizes, so the engine
// makes no table for them.
const QStringList kAllTables = {"app_settings",         "channel_groups",
                                "channels",
                                "channels_search",      "channels_search_config",
                                "channels_search_data", "channels_search_idx",
                                "episode_watch_history", "hidden_categories",
                                "playlists",            "reminders"};
// Sorted by name and compared as a whole, so a new index must be added here in its place. The
// automatic indices SQLite makes for UNIQUE and text primary keys are not listed.
const QStringList kAllIndices = {"idx_channel_groups_playlist", "idx_channel_groups_title",
                                 "idx_channels_cat_lookup", "idx_channels_composite",
                                 "idx_channels_group",      "idx_channels_last_watched",
                                 "idx_channels_type",       "idx_episode_history_series",
                                 "idx_hidden_cat_lookup",   "idx_reminders_playlist"};
// The order counts, since the lists are compared item by item. ALTER TABLE adds a column at the
// end, so an upgraded file matches a fresh one only if new columns come last in both.
const QStringList kChannelColumns = {"id",
                                     "playlist_id",
                                     "name",
                                     "stream_url",
                                     "logo_url",
                                     "group_title",
                                     "stream_type",
                                     "is_favorite",
                                     "progress_position",
                                     "progress_duration",
                                     "last_watched_at",
                                     "tvg_id",
                                     "http_user_agent",
                                     "http_referrer",
                                     "tvg_shift",
                                     "catchup",
                                     "catchup_days",
                                     "catchup_source",
                                     "tv_archive",
                                     "tv_archive_duration",
                                     "http_origin"};
// The last three are later additions: server_id comes with kTo7, epg_url and exp_date with kTo10.
const QStringList kPlaylistColumns = {"id",       "name",      "type",    "url",     "username",
                                      "password", "server_id", "epg_url", "exp_date"};

// The layouts older releases left on disk, oldest first.
const char* kVersion1 =
    "CREATE TABLE playlists (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL,"
    " type TEXT NOT NULL, url TEXT NOT NULL, username TEXT, password TEXT);"
    "CREATE TABLE channels (id INTEGER PRIMARY KEY AUTOINCREMENT, playlist_id INTEGER NOT NULL,"
    " name TEXT NOT NULL, stream_url TEXT NOT NULL, logo_url TEXT, group_title TEXT NOT NULL,"
    " stream_type TEXT NOT NULL);"
    "CREATE INDEX idx_channels_group ON channels(group_title);"
    "CREATE INDEX idx_channels_type ON channels(stream_type);"
    "INSERT INTO playlists (name, type, url) VALUES ('Old', 'M3U', 'http://old.test/list');"
    "INSERT INTO channels (playlist_id, name, stream_url, group_title, stream_type)"
    " VALUES (1, 'Old One', 'http://old.test/1', 'News', 'live');";
// Each script from here on builds on the ones before it and cannot run alone: this one alters the
// channels table that kVersion1 creates.
const char* kTo4 = "ALTER TABLE channels ADD COLUMN is_favorite INTEGER DEFAULT 0;"
                   "ALTER TABLE channels ADD COLUMN progress_position INTEGER DEFAULT 0;"
                   "ALTER TABLE channels ADD COLUMN progress_duration INTEGER DEFAULT 0;"
                   "CREATE TABLE episode_watch_history (series_id INTEGER NOT NULL,"
                   " season_key TEXT NOT NULL, episode_id TEXT NOT NULL, episode_name TEXT,"
                   " progress_position INTEGER DEFAULT 0, progress_duration INTEGER DEFAULT 0,"
                   " last_watched_at INTEGER DEFAULT 0, PRIMARY KEY (series_id, episode_id));"
                   "CREATE INDEX idx_episode_history_series ON episode_watch_history(series_id);";
// Kept apart from kTo7 because one case needs a version-4 file that already has this column.
const char* kLastWatched = "ALTER TABLE channels ADD COLUMN last_watched_at INTEGER DEFAULT 0;";
// The first index is on last_watched_at, so kLastWatched must have run before this.
const char* kTo7 =
    "CREATE INDEX idx_channels_last_watched ON channels(last_watched_at);"
    "CREATE INDEX idx_channels_composite ON channels(stream_type, group_title, playlist_id, id);"
    "CREATE INDEX idx_channels_cat_lookup ON channels(stream_type, playlist_id, group_title);"
    "CREATE TABLE app_settings (key TEXT PRIMARY KEY, value TEXT);"
    "ALTER TABLE playlists ADD COLUMN server_id TEXT;";
const char* kTo8 = "CREATE TABLE hidden_categories (id INTEGER PRIMARY KEY AUTOINCREMENT,"
                   " stream_type TEXT NOT NULL, category_name TEXT NOT NULL, playlist_id INTEGER,"
                   " UNIQUE (stream_type, category_name, playlist_id));"
                   "CREATE INDEX idx_hidden_cat_lookup ON hidden_categories(stream_type,"
                   " playlist_id);";

// No script makes channel_groups, reminders or the search tables, yet the upgrade test expects
// them even for a file already at version 10. Opening must therefore add them whatever the version
// says.
const char* kTo10 = "ALTER TABLE playlists ADD COLUMN epg_url TEXT;"
                    "ALTER TABLE playlists ADD COLUMN exp_date TEXT;";

// The per-channel details as kept before channels said whether they are archived.
const char* kDetails = "ALTER TABLE channels ADD COLUMN tvg_id TEXT;"
                       "ALTER TABLE channels ADD COLUMN http_user_agent TEXT;"
                       "ALTER TABLE channels ADD COLUMN http_referrer TEXT;"
                       "ALTER TABLE channels ADD COLUMN tvg_shift TEXT;"
                       "ALTER TABLE channels ADD COLUMN catchup TEXT;"
                       "ALTER TABLE channels ADD COLUMN catchup_days TEXT;"
                       "ALTER TABLE channels ADD COLUMN catchup_source TEXT;"
                       "UPDATE channels SET catchup_days = '5';";

// The scripts run in the order given. The version is set separately, so a case can pair a version
// number with a layout that does not quite fit it.
struct OldFile {
    const char* label;
    int version;
    std::vector<const char*> scripts;
};

// GoogleTest finds this by the argument's type and prints the label instead of the raw bytes of
// the struct.
void PrintTo(const OldFile& file, std::ostream* out) {
    *out << file.label;
}

class UpgradeTest : public ::testing::TestWithParam<OldFile> {};

// The fixed id 1 in the calls below is the playlist and the channel that kVersion1 inserts as the
// first rows of their tables.
TEST_P(UpgradeTest, ReachesTheCurrentSchemaAndKeepsTheRows) {
    const OldFile& old = GetParam();
    StoreFixture fx;
    for (const char* script : old.scripts) {
        fx.exec(script);
    }
    fx.exec(("PRAGMA user_version = " + std::to_string(old.version)).c_str());

    // Opens the file and runs the upgrade by itself, so a failure there is not mistaken for one in
    // the calls that follow.
    wait(fx.store().database());
    // The store works on the upgraded file: settings, the old row and a fresh progress save.
    wait(fx.store().setSetting("k", "v"));
    EXPECT_EQ(wait(fx.store().getSetting("k")), QString("v"));
    wait(fx.store().updateWatchProgress(1, 30'000, 600'000));
    wait(fx.store().toggleCategoryVisibility("live", "News", true));
    wait(fx.store().updatePlaylistExpDate(1, "1900000000"));
    // Read after the progress save, so the row shows both the old content and the new position.
    const RecordList live = wait(fx.store().getLiveChannels());
    fx.closeStore();

    // The end version is the same for each starting version, and a version-10 file that gains
    // columns is not raised above it.
    EXPECT_EQ(fx.scalar("PRAGMA user_version"), 10);
    EXPECT_EQ(fx.schemaNames("table"), kAllTables);
    EXPECT_EQ(fx.columns("channels"), kChannelColumns);
    EXPECT_EQ(fx.columns("playlists"), kPlaylistColumns);
    for (const char* index : {"idx_channels_composite", "idx_channels_cat_lookup",
                              "idx_hidden_cat_lookup", "idx_episode_history_series",
                              "idx_channel_groups_title", "idx_channel_groups_playlist"}) {
        EXPECT_TRUE(fx.schemaNames("index").contains(index)) << index;
    }
    // An assertion that stops the test, because live[0] below needs a row to exist.
    ASSERT_EQ(live.size(), 1);
    EXPECT_EQ(live[0]["is_favorite"], QVariant::fromValue<qint64>(0));
    EXPECT_EQ(live[0]["progress_position"], QVariant::fromValue<qint64>(30'000));
    // The test never sets this time itself; updateWatchProgress must have stamped it.
    EXPECT_GT(live[0]["last_watched_at"].toLongLong(), 0);
    // Archive flags the file never held read as not known, never as "no archive".
    EXPECT_TRUE(live[0]["tv_archive"].isNull());
    EXPECT_EQ(fx.scalar("SELECT COUNT(*) FROM playlists WHERE exp_date = '1900000000'"), 1);
}

// The labels become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    OldFiles, UpgradeTest,
    ::testing::Values(OldFile{"v1", 1, {kVersion1}}, OldFile{"v4", 4, {kVersion1, kTo4}},
                      // Some version-4 files already carry last_watched_at: the failing step is
                      // skipped and the later steps still run.
                      OldFile{"v4_with_last_watched", 4, {kVersion1, kTo4, kLastWatched}},
                      OldFile{"v7", 7, {kVersion1, kTo4, kLastWatched, kTo7}},
                      OldFile{"v8", 8, {kVersion1, kTo4, kLastWatched, kTo7, kTo8}},
                      // A current file written before the per-channel details were kept gains
                      // their columns and stays at its version.
                      OldFile{"v10", 10, {kVersion1, kTo4, kLastWatched, kTo7, kTo8, kTo10}},
                      // One that kept the details but not the archive flag gains it, unknown.
                      OldFile{"v10_with_details",
                              10,
                              {kVersion1, kTo4, kLastWatched, kTo7, kTo8, kTo10, kDetails}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(DatabaseSchema, FreshFileHasEveryTableAndIndexAtVersion10) {
    StoreFixture fx;
    wait(fx.store().database());
    fx.closeStore();
    EXPECT_EQ(fx.scalar("PRAGMA user_version"), 10);
    EXPECT_EQ(fx.schemaNames("table"), kAllTables);
    EXPECT_EQ(fx.schemaNames("index"), kAllIndices);
    EXPECT_EQ(fx.columns("channels"), kChannelColumns);
    EXPECT_EQ(fx.columns("playlists"), kPlaylistColumns);
    auto db = fx.raw();
    // WAL mode is stored in the file itself, so this separate connection sees it after the store
    // has closed.
    SQLite::Statement mode(*db, "PRAGMA journal_mode");
    mode.executeStep();
    EXPECT_STREQ(mode.getColumn(0).getText(), "wal");
}

// Adding a column that exists is an error in SQLite. The v4_with_last_watched case passes over the
// same kind of clash, so the early steps are stricter than that later one.
TEST(DatabaseSchema, FailingEarlyUpgradeStepLeavesTheFileUntouched) {
    StoreFixture fx;
    // A version-1 file that somehow has is_favorite already: step 2 must fail the open.
    fx.exec(kVersion1);
    fx.exec("ALTER TABLE channels ADD COLUMN is_favorite INTEGER DEFAULT 0;"
            "PRAGMA user_version = 1;");
    EXPECT_THROW(wait(fx.store().getPlaylists()), StorageError);
    fx.closeStore();
    EXPECT_EQ(fx.scalar("PRAGMA user_version"), 1);
    // progress_position would come with the same group of columns as is_favorite; its absence
    // shows that no part of the upgrade stayed behind.
    EXPECT_FALSE(fx.columns("channels").contains("progress_position"));
}

// A DELETE that goes past the store removes the playlist row only and the channel stays, so code
// that deletes a playlist must delete its channels too.
TEST(DatabaseSchema, PlaylistDeletedByTheEngineAloneLeavesItsRows) {
    StoreFixture fx;
    const qint64 id = wait(fx.store().insertPlaylist(playlist("P")));
    wait(fx.store().insertChannelsBatch({stream(id, "A", "G", "live")}));
    fx.closeStore();
    fx.exec("DELETE FROM playlists");
    EXPECT_EQ(fx.scalar("SELECT COUNT(*) FROM channels"), 1);
}

// Files that are not databases at all, or lost their tail, must give a clear error and leave
// the disk as it was.
struct DamagedFile {
    const char* label;
    // Runs before the store call under test. An ASSERT that fails inside it ends only this
    // function, and the test carries on.
    std::function<void(StoreFixture&)> damage;
};

void PrintTo(const DamagedFile& file, std::ostream* out) {
    *out << file.label;
}

class DamagedFileTest : public ::testing::TestWithParam<DamagedFile> {};

// The order matters: the bytes are read before the failing open, so the later comparison also
// covers what that open did. After setAsideBroken the path is free, and the next call creates a
// new store there.
TEST_P(DamagedFileTest, ASetAsideFileIsKeptWholeAndANewStoreStarts) {
    StoreFixture fx;
    GetParam().damage(fx);
    QFile file(fx.path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    EXPECT_THROW((void)wait(fx.store().getLiveChannels()), StorageError);

    const QString kept = wait(fx.store().setAsideBroken());
    EXPECT_TRUE(kept.startsWith(fx.path() + ".broken-")) << kept.toStdString();
    QFile old(kept);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), before) << "the old file is kept as it was";
    EXPECT_TRUE(wait(fx.store().getPlaylists()).isEmpty()) << "a new, empty store opens";
    EXPECT_TRUE(QFile::exists(fx.path()));
}

// A folder has no bytes to compare, so this stands outside the parameter table. Its suite name
// differs from DamagedFileTest because GoogleTest does not allow TEST and a fixture class to share
// one suite.
TEST(DamagedFile, AFolderWhereTheFileShouldBeIsAStorageErrorAndCanBeSetAside) {
    StoreFixture fx;
    ASSERT_TRUE(QDir().mkpath(fx.path()));
    EXPECT_THROW((void)wait(fx.store().getPlaylists()), StorageError);
    const QString kept = wait(fx.store().setAsideBroken());
    EXPECT_TRUE(QFileInfo(kept).isDir());
    EXPECT_TRUE(wait(fx.store().getPlaylists()).isEmpty());
}

// Here the broken file stays in place, and the calls after the first error meet it again.
TEST_P(DamagedFileTest, GivesStorageErrorWithoutCrashing) {
    StoreFixture fx;
    GetParam().damage(fx);
    QFile file(fx.path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    // The list of names catches side files such as -wal or -shm that a refused open might leave
    // behind.
    const QStringList filesBefore = QDir(fx.folder()).entryList(QDir::Files);

    try {
        (void)wait(fx.store().getLiveChannels());
        // Reached only when the call did not throw.
        FAIL() << "expected a StorageError";
    } catch (const StorageError& e) {
        EXPECT_FALSE(e.message().isEmpty());
    }
    // Reads that fall back to defaults still do so, and nothing else breaks.
    EXPECT_EQ(wait(fx.store().getSetting("x", QString("d"))), QString("d"));
    EXPECT_EQ(wait(fx.store().getDatabaseStats()).value("playlists"), 0);
    // Closed before the comparison, so anything written on closing would show as well.
    fx.closeStore();

    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    EXPECT_EQ(QDir(fx.folder()).entryList(QDir::Files), filesBefore);
}

// An SQLite file starts with a fixed 16-byte header text. This one starts with #EXTM3U, so it is
// refused as not being a database.
void writeGarbage(StoreFixture& fx) {
    QFile file(fx.path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("#EXTM3U this is a playlist, not a database\n").repeated(200));
}

// Cuts a real store to a third of its size: the header at the front is still valid, but pages it
// counts on are gone.
void writeTruncated(StoreFixture& fx) {
    RecordList rows;
    for (int i = 0; i < 3000; ++i) {
        rows.append(stream(1, QString("Channel %1").arg(i), "Group", "live"));
    }
    wait(fx.store().insertChannelsBatch(rows));
    // Closing moves the rows from the write-ahead log into the main file, which is the one
    // measured and cut below.
    fx.closeStore();
    QFile file(fx.path());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Makes sure the file is big enough for the cut to take away many pages.
    ASSERT_GT(file.size(), 64 * 1024);
    file.resize(file.size() / 3);
}

// A store a newer Lumora wrote (in the rollback journal mode, so that any write shows).
void writeNewerVersion(StoreFixture& fx) {
    // The version is worked out from kVersion, so the file stays one ahead when the schema moves
    // on. A switch to WAL would rewrite bytes in the file header, which the comparison in
    // GivesStorageErrorWithoutCrashing would notice.
    auto db = fx.raw();
    db->exec("PRAGMA journal_mode=DELETE; CREATE TABLE future (x); PRAGMA user_version = " +
             std::to_string(DatabaseSchema::kVersion + 1));
}

// Each row runs through both TEST_P bodies above, which makes six tests.
INSTANTIATE_TEST_SUITE_P(Files, DamagedFileTest,
                         ::testing::Values(DamagedFile{"not_sqlite", writeGarbage},
                                           DamagedFile{"truncated", writeTruncated},
                                           DamagedFile{"newer_version", writeNewerVersion}),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace
