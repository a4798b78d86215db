/*
 * Runs the store's settings and playlist operations against a database file owned by StoreFixture,
 * with wait() driving each returned task to its result. Where a test has to shape or inspect the
 * file itself, it calls closeStore(), works through fx.exec() or fx.scalar() with raw SQL, and the
 * next fx.store() call opens the store again on the same file. Playlist tests lean on ids counting
 * up from 1 in a new file, which is why each table row there builds its own fixture. The tests
 * that take the store apart and reopen it check repair and clean-up, the others the answers of a
 * store in normal use.
 */
#include "StoreTestSupport.h"

#include <gtest/gtest.h>

#include <QFile>

#include <sys/stat.h>

using namespace storetest;

namespace {

// One row of the reading rule: the text in the table, the default the caller passes, and the
// answer wanted.
struct BoolCase {
    const char* stored; // nullptr: key not set
    bool defaultValue;
    bool expected;
};

TEST(Settings, BoolReadingRule) {
    // Only "1" and "true", in either case shown, read as true; other stored text, even "yes" or an
    // empty string, reads as false. The default counts only when the key is absent, so each stored
    // row passes the default opposite to its answer, and a wrong fallback would show.
    const BoolCase cases[] = {
        {"1", false, true}, {"TRUE", false, true}, {"true", false, true}, {"yes", true, false},
        {"0", true, false}, {"", true, false},     {nullptr, true, true}, {nullptr, false, false},
    };
    StoreFixture fx;
    for (const BoolCase& c : cases) {
        // All rows share one store, so each stored text gets a key of its own, such as "k_TRUE";
        // "missing" is never written, which keeps the two null rows absent.
        const QString key = c.stored ? QString("k_%1").arg(c.stored) : QString("missing");
        if (c.stored) {
            wait(fx.store().setSetting(key, c.stored));
        }
        EXPECT_EQ(wait(fx.store().getBoolSetting(key, c.defaultValue)), c.expected)
            << (c.stored ? c.stored : "<missing>") << " default " << c.defaultValue;
    }
}

TEST(Settings, WritesKeepOneRowAndBooleansStoreDigits) {
    StoreFixture fx;
    wait(fx.store().setSetting("time_format", "12h"));
    wait(fx.store().setSetting("time_format", "24h"));
    wait(fx.store().setBoolSetting("auto_play_next", false));
    EXPECT_EQ(wait(fx.store().getSetting("time_format")), QString("24h"));
    EXPECT_EQ(wait(fx.store().getSetting("auto_play_next")), QString("0"));
    // Without a default an absent key gives nullopt, which a caller can tell apart from a stored
    // empty string.
    EXPECT_EQ(wait(fx.store().getSetting("absent")), std::nullopt);
    EXPECT_EQ(wait(fx.store().getSetting("absent", QString("dflt"))), QString("dflt"));
    fx.closeStore();
    // Reading back "24h" would also pass with two rows for the key, so the count is taken from the
    // table itself.
    EXPECT_EQ(fx.scalar("SELECT COUNT(*) FROM app_settings WHERE key = 'time_format'"), 1);
}

TEST(Settings, DroppedTableIsRecreatedOnReadAndWrite) {
    StoreFixture fx;
    wait(fx.store().setSetting("a", "1"));
    fx.closeStore();
    fx.exec("DROP TABLE app_settings");
    // The "1" written earlier went with the table, so the read has to answer with the default
    // instead of throwing. The write after it then needs a working table again.
    EXPECT_EQ(wait(fx.store().getSetting("a", QString("fallback"))), QString("fallback"));
    wait(fx.store().setSetting("a", "2"));
    EXPECT_EQ(wait(fx.store().getSetting("a")), QString("2"));
}

TEST(Settings, BatchReadAnswersStoredKeysOnlyAndReadsLikeOneByOne) {
    StoreFixture fx;
    wait(fx.store().setSetting("time_format", "12h"));
    wait(fx.store().setSetting("auto_play_next", "TRUE"));
    wait(fx.store().setSetting("block_adult", "0"));
    wait(fx.store().setSetting("it's", "quoted"));
    fx.closeStore();
    // The NULL is planted with raw SQL, past setSetting(), to stand for a row that exists but
    // holds no value.
    fx.exec("INSERT INTO app_settings (key, value) VALUES ('nulled', NULL)");

    // A key is data, never part of the statement: one that reads like SQL finds nothing.
    const StoredSettings read =
        wait(fx.store().getSettings({"time_format", "auto_play_next", "block_adult", "it's",
                                     "nulled", "absent", "x' OR '1'='1", "time_format"}));
    // "nulled" is missing here because a NULL value counts as not stored. "time_format" is asked
    // for twice and answered once, and "TRUE" comes back as written: turning text into a boolean
    // is left to flag().
    const QMap<QString, QString> expected{{"time_format", "12h"},
                                          {"auto_play_next", "TRUE"},
                                          {"block_adult", "0"},
                                          {"it's", "quoted"}};
    EXPECT_EQ(read.map(), expected);
    EXPECT_EQ(read.text("absent", "dflt"), "dflt");
    EXPECT_EQ(read.text("nulled", "dflt"), "dflt");
    // flag() follows the same rule as getBoolSetting(): "TRUE" beats a default of false, "0" beats
    // a default of true, and only the absent key takes its default.
    EXPECT_TRUE(read.flag("auto_play_next", false));
    EXPECT_FALSE(read.flag("block_adult", true));
    EXPECT_TRUE(read.flag("absent", true));
    EXPECT_TRUE(wait(fx.store().getSettings({})).map().isEmpty());

    fx.closeStore();
    fx.exec("DROP TABLE app_settings");
    EXPECT_TRUE(wait(fx.store().getSettings({"time_format"})).map().isEmpty());
}

// Playlists 3, 5 and 7 exist; the stored setting decides which is active.
struct ActiveCase {
    const char* stored; // nullptr: never set
    qint64 expected;
};

TEST(Playlists, ActivePlaylistRule) {
    // A stored id counts only if it names an existing playlist, so "5" gives 5. The id 9 has no
    // playlist, "abc" and "" are no ids, and the last row stores nothing; all four fall back to 7,
    // the highest id left.
    const ActiveCase cases[] = {{"5", 5}, {"7", 7}, {"9", 7}, {"abc", 7}, {"", 7}, {nullptr, 7}};
    for (const ActiveCase& c : cases) {
        StoreFixture fx;
        for (int id = 1; id <= 7; ++id) {
            (void)wait(fx.store().insertPlaylist(playlist(QString("P%1").arg(id))));
        }
        fx.closeStore();
        // Raw SQL makes the gaps, so no side effect of deletePlaylist() on the active setting can
        // colour the result.
        fx.exec("DELETE FROM playlists WHERE id IN (1, 2, 4, 6)");
        if (c.stored) {
            wait(fx.store().setSetting("active_playlist_id", c.stored));
        }
        const std::optional<Record> active = wait(fx.store().getActivePlaylist());
        // Stops the test here when nothing is active, since the next line dereferences the
        // optional.
        ASSERT_TRUE(active.has_value()) << (c.stored ? c.stored : "<unset>");
        EXPECT_EQ(record::intOf(*active, "id"), c.expected) << (c.stored ? c.stored : "<unset>");
        EXPECT_EQ(wait(fx.store().getActivePlaylistId()), c.expected);
        // getLatestPlaylist() follows the active rule too: with "5" stored it answers 5, although
        // 7 is the newer playlist.
        EXPECT_EQ(record::intOf(*wait(fx.store().getLatestPlaylist()), "id"), c.expected);
    }
}

TEST(Playlists, NoPlaylistMeansNoActivePlaylist) {
    StoreFixture fx;
    // The setting names playlist 5 while the table is empty; the id getter must check that the
    // playlist exists and not just echo the setting.
    wait(fx.store().setActivePlaylistId(5));
    EXPECT_EQ(wait(fx.store().getActivePlaylist()), std::nullopt);
    EXPECT_EQ(wait(fx.store().getActivePlaylistId()), std::nullopt);
}

TEST(Playlists, RecordsKeepTheirFieldsAndTypes) {
    StoreFixture fx;
    Record xtream{{"name", "X"},        {"type", "Xtream"},     {"url", "http://srv.test:8080"},
                  {"username", "user"}, {"password", "secret"}, {"epg_url", QVariant()}};
    const qint64 id = wait(fx.store().insertPlaylist(xtream));
    wait(fx.store().updatePlaylistServerId(id, "srv-42"));
    wait(fx.store().updatePlaylistExpDate(id, "1767225600"));
    const Record row = *wait(fx.store().getPlaylistById(id));
    EXPECT_EQ(row["id"], QVariant::fromValue<qint64>(id));
    EXPECT_EQ(row["password"], QVariant(QString("secret")));
    EXPECT_EQ(row["server_id"], QVariant(QString("srv-42")));
    // The expiry is all digits but has to come back as text: a QVariant holding a number would not
    // equal one holding this string.
    EXPECT_EQ(row["exp_date"], QVariant(QString("1767225600")));
    // The null given for "epg_url" stays null through the round trip and does not turn into an
    // empty string.
    EXPECT_FALSE(row["epg_url"].isValid());
    EXPECT_EQ(wait(fx.store().getPlaylist(id + 1)), std::nullopt);
    // Field names become column names, so anything outside the table is refused.
    EXPECT_THROW((void)wait(fx.store().insertPlaylist({{"name", "Y"}, {"name) --", "x"}})),
                 StorageError);
}

TEST(Playlists, ExpiryDateRepairsAFileWithoutTheColumn) {
    StoreFixture fx;
    const qint64 id = wait(fx.store().insertPlaylist(playlist("P")));
    fx.closeStore();
    fx.exec("ALTER TABLE playlists DROP COLUMN exp_date");
    // The file has no such column at this point, so the update only succeeds if the store puts the
    // column back before writing.
    wait(fx.store().updatePlaylistExpDate(id, "1767225600"));
    EXPECT_EQ(record::textOf(*wait(fx.store().getPlaylist(id)), "exp_date"), "1767225600");
}

// One deletion: the playlists that exist, the active setting before, the id deleted, then the
// setting's text and the active id wanted afterwards. An empty activeAfter goes with a null
// activeIdAfter.
struct DeleteCase {
    const char* label;
    QList<qint64> existing;
    const char* active;
    qint64 deleted;
    QString activeAfter;
    std::optional<qint64> activeIdAfter;
};

TEST(Playlists, DeleteFixesTheActivePlaylist) {
    // Deleting the active 5 moves the setting to 7, the highest id left. Deleting 7 while 3 is
    // active changes nothing, and deleting the only playlist empties the setting.
    const DeleteCase cases[] = {
        {"active", {3, 5, 7}, "5", 5, "7", 7},
        {"not active", {3, 5, 7}, "3", 7, "3", 3},
        {"last one", {3}, "3", 3, "", std::nullopt},
    };
    for (const DeleteCase& c : cases) {
        SCOPED_TRACE(c.label);
        StoreFixture fx;
        for (int id = 1; id <= 7; ++id) {
            (void)wait(fx.store().insertPlaylist(playlist(QString("P%1").arg(id))));
        }
        RecordList rows;
        // Only playlists that stay get a channel, one each, so the raw deletes below leave no
        // channels behind and the later count is exact.
        for (qint64 id : c.existing) {
            rows.append(stream(id, QString("S%1").arg(id), "News", "live"));
        }
        wait(fx.store().insertChannelsBatch(rows));
        fx.closeStore();
        for (int id = 1; id <= 7; ++id) {
            if (!c.existing.contains(id)) {
                fx.exec(QString("DELETE FROM playlists WHERE id = %1").arg(id).toUtf8());
            }
        }
        wait(fx.store().setSetting("active_playlist_id", c.active));
        wait(fx.store().toggleCategoryVisibility("live", "News", true));

        wait(fx.store().deletePlaylist(c.deleted));

        EXPECT_EQ(wait(fx.store().getSetting("active_playlist_id")), c.activeAfter);
        EXPECT_EQ(wait(fx.store().getActivePlaylistId()), c.activeIdAfter);
        EXPECT_EQ(wait(fx.store().getPlaylist(c.deleted)), std::nullopt);
        EXPECT_TRUE(wait(fx.store().getChannelsByType("live", c.deleted)).isEmpty());
        // One channel per remaining playlist: 3 - 1 = 2 in the first two cases, 1 - 1 = 0 in the
        // last. The count covers all playlists, not just the active one.
        EXPECT_EQ(wait(fx.store().getLiveChannels()).size(), c.existing.size() - 1);
        fx.closeStore();
        // Hidden categories and history of the deleted playlist are left alone.
        EXPECT_EQ(fx.scalar("SELECT COUNT(*) FROM hidden_categories"), 1);
    }
}

TEST(Playlists, ChannelBatchWritesInOrderAndRefusesUnknownFields) {
    StoreFixture fx;
    const qint64 id = wait(fx.store().insertPlaylist(playlist("P")));
    // An empty batch is a valid call that writes nothing.
    wait(fx.store().insertChannelsBatch({}));
    EXPECT_TRUE(wait(fx.store().getLiveChannels()).isEmpty());

    // The middle row carries two fields its neighbours lack. Rows with different fields must still
    // land in call order, and a row without is_favorite reads back as 0.
    Record withState = stream(id, "B", "G", "live");
    withState["is_favorite"] = 1;
    withState["progress_position"] = QVariant::fromValue<qint64>(5000);
    wait(fx.store().insertChannelsBatch(
        {stream(id, "A", "G", "live"), withState, stream(id, "C", "G", "live")}));
    const RecordList rows = wait(fx.store().getChannelsByCategory("G", "live"));
    EXPECT_EQ(names(rows), QStringList({"A", "B", "C"}));
    EXPECT_EQ(rows[1]["is_favorite"], QVariant::fromValue<qint64>(1));
    EXPECT_EQ(rows[0]["is_favorite"], QVariant::fromValue<qint64>(0));
    EXPECT_FALSE(rows[0]["logo_url"].isValid());

    // A bad row anywhere in the slice leaves the whole slice unwritten.
    Record hostile = stream(id, "D", "G", "live");
    // The valid row "E" stands before this one in the batch, so a writer that inserts row by row
    // without undoing would leave it behind.
    hostile["name) VALUES (1,2,3,4,5,6); DROP TABLE channels; --"] = "x";
    EXPECT_THROW(wait(fx.store().insertChannelsBatch({stream(id, "E", "G", "live"), hostile})),
                 StorageError);
    Record missingName = stream(id, "F", "G", "live");
    missingName.remove("name");
    EXPECT_THROW(wait(fx.store().insertChannelsBatch({stream(id, "H", "G", "live"), missingName})),
                 StorageError);
    // Still the three rows A, B and C: neither E nor H survived its refused batch.
    EXPECT_EQ(wait(fx.store().getLiveChannels()).size(), 3);

    wait(fx.store().clearChannelsForPlaylist(id));
    EXPECT_TRUE(wait(fx.store().getLiveChannels()).isEmpty());
}

// The app killed in the middle of an import leaves a playlist with part of its catalogue in the
// file; the next start must not show it as a whole one.
TEST(Playlists, AnImportCutShortIsDroppedWhenTheStoreOpensAgain) {
    for (const bool finished : {false, true}) {
        SCOPED_TRACE(finished ? "import finished" : "import cut short");
        StoreFixture fx;
        const qint64 kept = wait(fx.store().insertPlaylist(playlist("Kept")));
        wait(fx.store().insertChannelsBatch({stream(kept, "K", "G", "live")}));
        const qint64 id = wait(fx.store().insertPlaylistForImport(playlist("New")));
        wait(fx.store().beginBulkWrite());
        wait(fx.store().insertChannelsBatch({stream(id, "A", "G", "live")}));
        wait(fx.store().insertChannelsBatch({stream(id, "B", "G", "live")}));
        // Ending the bulk write does not make the import count as finished; only
        // markImportFinished() does, as the run without it shows.
        wait(fx.store().endBulkWrite());
        if (finished) {
            wait(fx.store().markImportFinished(id));
        }
        fx.closeStore();

        EXPECT_EQ(wait(fx.store().getPlaylist(id)).has_value(), finished);
        // K, A and B make 3 after a finished import; after a cut one only K of the kept playlist
        // is left.
        EXPECT_EQ(wait(fx.store().getLiveChannels()).size(), finished ? 3 : 1);
        EXPECT_TRUE(wait(fx.store().getPlaylist(kept)).has_value());
        fx.closeStore();
        // In both runs the marker must no longer name a playlist, or a later start could drop
        // something again. A missing row and an empty value both pass.
        EXPECT_EQ(fx.scalar("SELECT COUNT(*) FROM app_settings WHERE key = "
                            "'unfinished_import_playlist' AND value <> ''"),
                  0);
    }
}

TEST(Playlists, OperationsRunInCallOrder) {
    StoreFixture fx;
    const qint64 id = wait(fx.store().insertPlaylist(playlist("P")));
    // Started without waiting, as screens do; the read queued last sees every earlier write.
    std::vector<QCoro::Task<>> writes;
    for (int slice = 0; slice < 5; ++slice) {
        RecordList rows;
        for (int i = 0; i < 100; ++i) {
            rows.append(stream(id, QString("S%1_%2").arg(slice).arg(i), "G", "live"));
        }
        writes.push_back(fx.store().insertChannelsBatch(rows));
    }
    // Five slices of 100 rows were started and none awaited, so finding all 500 in order shows
    // that the read waited its turn behind them.
    const RecordList all = wait(fx.store().getChannelsByCategory("G", "live"));
    ASSERT_EQ(all.size(), 500);
    EXPECT_EQ(all.first()["name"], QVariant(QString("S0_0")));
    EXPECT_EQ(all.last()["name"], QVariant(QString("S4_99")));
    // Each write is awaited in the end so that an error in one surfaces here; a task can only be
    // moved, hence std::move.
    for (QCoro::Task<>& write : writes) {
        wait(std::move(write));
    }
}

} // namespace

// Passwords live in the store, so nobody but the owner reads the file or its journals: on a new
// file under a wide umask, and on a file an older release left readable to everyone.
TEST(Playlists, TheStoreAndItsJournalsAreOwnerOnly) {
    constexpr auto kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const auto wide = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                      QFileDevice::ReadOther;
    for (const bool existed : {false, true}) {
        StoreFixture fx;
        if (existed) {
            // Makes the file before the store first touches it, so the store meets existing
            // permissions that it has to narrow.
            fx.exec("CREATE TABLE leftover (x)");
            ASSERT_TRUE(QFile::setPermissions(fx.path(), wide));
        }
        // Under 0022 a plainly created file is readable by group and others, so owner-only access
        // has to come from the store. The mask belongs to the whole process and is put back right
        // after the call.
        const mode_t before = ::umask(0022);
        (void)wait(fx.store().insertPlaylist(playlist(QStringLiteral("P"))));
        ::umask(before);
        // The store stays open during these checks: SQLite normally removes the -wal and -shm
        // files when the last connection closes.
        for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
            const QString path = fx.path() + suffix;
            ASSERT_TRUE(QFile::exists(path)) << path.toStdString();
            // On Unix Qt also reports the current user's own access as the User bits; they are
            // masked out so that only owner, group and other are compared.
            EXPECT_EQ(QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                      kOwnerOnly)
                << path.toStdString() << (existed ? " (existed)" : " (new)");
        }
    }
}
