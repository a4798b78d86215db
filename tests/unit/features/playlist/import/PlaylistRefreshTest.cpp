/*
 * Refreshes playlists that were imported before and checks that favourites, watch progress and
 * episode history move to the new rows. A refresh replaces the channels with rows under new ids,
 * so entries are found again by address or name. When the download or the writing fails, the old
 * rows must stay as they were, which the Xtream tests prove by comparing a text snapshot from
 * before and after. Those tests share the playlist prepared in SetUp, while the M3U tests build
 * their own.
 */
#include "PlaylistImportTestSupport.h"

#include <gtest/gtest.h>

using importtest::ImportFixture;

namespace {

// An imported Xtream playlist with user state on it: a favourite live channel, a favourite
// whose address will have changed, a movie watched 20 of 90 minutes, and episode history of a
// series.
class PlaylistRefresh : public ::testing::Test {
protected:
    // Runs before each test on a store of its own. The import has to succeed first, because the
    // ids below are read from the rows it wrote.
    void SetUp() override {
        ASSERT_TRUE(f.importXtream());
        playlistId = f.fx.scalar("SELECT id FROM playlists");
        liveFav = f.fx.scalar("SELECT id FROM channels WHERE stream_type='live' ORDER BY id "
                              "LIMIT 1");
        renamedFav = f.fx.scalar("SELECT id FROM channels WHERE stream_type='live' ORDER BY id "
                                 "LIMIT 1 OFFSET 1");
        movie = f.fx.scalar("SELECT id FROM channels WHERE stream_type='movie' ORDER BY id "
                            "LIMIT 1");
        series = f.fx.scalar("SELECT id FROM channels WHERE stream_type='series' ORDER BY id "
                             "LIMIT 1");
        storetest::wait(f.fx.store().toggleFavorite(liveFav, true));
        storetest::wait(f.fx.store().toggleFavorite(renamedFav, true));
        // 20 * 60'000 is 1,200,000 ms watched out of 5,400,000 ms, the numbers looked for after
        // the refresh.
        storetest::wait(f.fx.store().updateWatchProgress(movie, 20 * 60'000, 90 * 60'000));
        storetest::wait(f.fx.store().updateEpisodeProgress(series, "1", "ep1", "Pilot", 5, 10));
        // Written directly into the database. The provider does not send this address, so a
        // refresh can match this favourite by its name only.
        f.fx.exec(("UPDATE channels SET stream_url = 'http://old.test/moved' WHERE id = " +
                   std::to_string(renamedFav))
                      .c_str());
        // Drops the steps of the import, so that steps() shows the refresh alone.
        f.states.clear();
    }

    [[nodiscard]] std::string nameOf(qint64 id) const {
        auto db = f.fx.raw();
        SQLite::Statement q(*db, "SELECT name FROM channels WHERE id = ?");
        q.bind(1, static_cast<int64_t>(id));
        return q.executeStep() ? q.getColumn(0).getString() : std::string();
    }

    // Everything a failed refresh must leave exactly as it was.
    [[nodiscard]] std::string snapshot() const {
        auto db = f.fx.raw();
        // The row ids are part of the text, so even a rewrite with the same content would show as
        // a change. An aggregate without GROUP BY gives exactly one row, so the result of
        // executeStep needs no check.
        SQLite::Statement q(*db, "SELECT group_concat(id || ':' || is_favorite || ':' || "
                                 "progress_position || ':' || stream_url, ',') FROM channels");
        q.executeStep();
        SQLite::Statement h(*db, "SELECT group_concat(series_id) FROM episode_watch_history");
        h.executeStep();
        return q.getColumn(0).getString() + "|" + h.getColumn(0).getString();
    }

    // 40 + 20 + 6 makes the 66 rows expected after a complete refresh.
    ImportFixture f{ProviderSimConfig{.liveCount = 40, .movieCount = 20, .seriesCount = 6}};
    qint64 playlistId = 0;
    qint64 liveFav = 0;
    qint64 renamedFav = 0;
    qint64 movie = 0;
    qint64 series = 0;
};

TEST_F(PlaylistRefresh, XtreamRefreshKeepsUserStateOnTheNewRows) {
    // The names are read now, because the old ids are gone after the refresh.
    const std::string liveName = nameOf(liveFav);
    const std::string renamedName = nameOf(renamedFav);
    const std::string movieName = nameOf(movie);
    const std::string seriesName = nameOf(series);

    ASSERT_TRUE(f.refresh(playlistId));
    EXPECT_EQ(f.message(), "Playlist refreshed successfully!");
    // All lists are downloaded before the single saving step, unlike in an import, which saves
    // kind by kind. A list that breaks can therefore stop the refresh before the old rows are
    // touched.
    EXPECT_EQ(
        f.steps(),
        (QStringList{"0.05 Connecting to server...", "0.15 Downloading Live Categories...",
                     "0.35 Downloading Live Channels...", "0.45 Downloading Live Channels...",
                     "0.52 Downloading Movie Categories...", "0.65 Downloading Movies...",
                     "0.75 Downloading Movies...", "0.8 Downloading Series Categories...",
                     "0.88 Downloading Series...", "0.92 Downloading Series...",
                     "0.95 Saving fresh playlist data...", "1 Playlist refreshed successfully!"}));
    EXPECT_EQ(f.rows(), 66);
    EXPECT_EQ(f.rows("id <= " + std::to_string(series)), 0); // every row is new

    // Favourite by address, favourite by name, progress kept.
    EXPECT_EQ(f.rows("is_favorite = 1"), 2);
    EXPECT_EQ(f.rows("is_favorite = 1 AND name = '" + liveName + "'"), 1);
    EXPECT_EQ(f.rows("is_favorite = 1 AND name = '" + renamedName + "'"), 1);
    EXPECT_EQ(f.rows("progress_position = 1200000 AND progress_duration = 5400000 AND name = '" +
                     movieName + "' AND last_watched_at > 0"),
              1);
    // The progress must also be found by the store's own query for unfinished titles, not just be
    // present in the columns.
    const auto watching = storetest::wait(f.fx.store().getContinueWatching("movie", 10));
    ASSERT_EQ(watching.size(), 1);

    // The episode history followed the series to its new row id.
    const qint64 newSeries = f.fx.scalar("SELECT id FROM channels WHERE stream_type='series' AND "
                                         "name = '" +
                                         seriesName + "'");
    // If the id had stayed the same, the next check would pass even without the history being
    // moved.
    EXPECT_NE(newSeries, series);
    EXPECT_EQ(f.fx.scalar("SELECT series_id FROM episode_watch_history"), newSeries);
    // The playlist record keeps its id; only its channels are replaced.
    EXPECT_EQ(
        f.fx.scalar("SELECT count(*) FROM playlists WHERE id = " + std::to_string(playlistId)), 1);
}

TEST_F(PlaylistRefresh, FailuresKeepTheOldCatalogueAndUserState) {
    struct Case {
        const char* fault;
        QString message;
    };
    // Every message promises that the existing data is preserved, and the snapshot comparison
    // below holds the refresh to it. All lists being empty is refused, whereas a single empty list
    // is accepted.
    const Case cases[] = {
        {"player_api.php?username=user&password=pass=404",
         "Server URL not found (HTTP 404). Existing data preserved."},
        {"player_api.php?username=user&password=pass=403",
         "Account expired or blocked by provider (HTTP 403). Existing data preserved."},
        {"player_api.php?username=user&password=pass=884",
         "Max connections reached or provider IP blocked (884). Existing data preserved."},
        {"action=get_=empty",
         "Failed to fetch data from server (0 items returned). Existing data preserved."},
        {"password=pass$=html", "The server's account answer could not be read (it sent a web "
                                "page or an incomplete answer). Existing data preserved."},
        // One list broken while the others answer well.
        {"action=get_live_streams=html", "Failed to fetch data from server (the live channel "
                                         "list could not be read). Existing data preserved."},
        {"action=get_live_streams=malformed", "Failed to fetch data from server (the live "
                                              "channel list could not be read). Existing data "
                                              "preserved."},
        {"action=get_live_streams=cut", "Failed to fetch data from server (the live channel "
                                        "list could not be read). Existing data preserved."},
        {"action=get_live_streams=object", "Failed to fetch data from server (the live channel "
                                           "list could not be read). Existing data preserved."},
        {"action=get_series_categories=html",
         "Failed to fetch data from server (the series category list could not be read). "
         "Existing data preserved."},
    };
    // One snapshot serves all cases: no failure may change anything, so each case starts from the
    // same rows.
    const std::string before = snapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        // The fault of the case before is removed, so that each case meets its own fault alone.
        f.sim.faults().clear();
        f.sim.faults().parse(c.fault);
        EXPECT_FALSE(f.refresh(playlistId));
        EXPECT_EQ(f.message(), "Error: " + c.message);
        EXPECT_FALSE(f.notifier->state().isImporting);
        EXPECT_EQ(snapshot(), before);
    }
}

TEST_F(PlaylistRefresh, AnEmptyLiveListIsTakenAsSent) {
    f.sim.faults().parse("action=get_live_streams=empty");
    ASSERT_TRUE(f.refresh(playlistId));
    EXPECT_EQ(f.rows("stream_type = 'live'"), 0);
    // The 40 old live rows are gone, the two favourites among them; 20 movies and 6 series make
    // 26.
    EXPECT_EQ(f.rows(), 26);
}

TEST_F(PlaylistRefresh, StorageFailureWhileWritingLeavesEverythingAsItWas) {
    const std::string before = snapshot();
    // The store gives out after some of the new rows were written.
    f.fx.exec("CREATE TRIGGER give_out BEFORE INSERT ON channels WHEN (SELECT count(*) FROM "
              "channels) >= 30 BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    // The trigger counts the rows before each insert and aborts once there are 30, so a table
    // filled from empty fails at its 31st row, in the middle of the writing.
    EXPECT_FALSE(f.refresh(playlistId));
    EXPECT_TRUE(f.message().startsWith("Error: ")) << f.message().toStdString();
    EXPECT_TRUE(f.message().contains("disk full"));
    EXPECT_FALSE(f.notifier->state().isImporting);
    // New rows already written and old rows already removed both have to be undone, with the old
    // ids back in place.
    EXPECT_EQ(snapshot(), before);

    // The failed attempt must not stand in the way of the next one: with the trigger gone, both
    // favourites arrive on the new rows.
    f.fx.exec("DROP TRIGGER give_out");
    ASSERT_TRUE(f.refresh(playlistId));
    EXPECT_EQ(f.rows("is_favorite = 1"), 2);
}

TEST(PlaylistRefreshM3u, KeepsStateAndKeepsTheOldCatalogueOnBadAnswers) {
    ImportFixture f({.liveCount = 6, .movieCount = 4, .seriesCount = 2});
    ASSERT_TRUE(f.importM3u("/playlist.m3u"));
    const qint64 playlistId = f.fx.scalar("SELECT id FROM playlists");
    const qint64 fav = f.fx.scalar("SELECT id FROM channels WHERE stream_type='movie' LIMIT 1");
    storetest::wait(f.fx.store().toggleFavorite(fav, true));
    storetest::wait(f.fx.store().updateWatchProgress(fav, 1000, 5000));

    f.sim.faults().parse("playlist.m3u=empty");
    EXPECT_FALSE(f.refresh(playlistId));
    EXPECT_EQ(f.message(), "Error: No channels found in M3U playlist. Existing data preserved.");
    f.sim.faults().clear();
    f.sim.faults().parse("playlist.m3u=404");
    EXPECT_FALSE(f.refresh(playlistId));
    EXPECT_EQ(f.message(), "Error: M3U playlist link not found (HTTP 404). Existing data "
                           "preserved.");
    // After two failed refreshes the favourite still has its old id, so its row was not replaced.
    EXPECT_EQ(f.fx.scalar("SELECT count(*) FROM channels WHERE id = " + std::to_string(fav)), 1);

    f.sim.faults().clear();
    ASSERT_TRUE(f.refresh(playlistId));
    EXPECT_EQ(f.message(), "Playlist refreshed successfully!");
    EXPECT_EQ(f.rows(), 12);
    // Asking for a different id shows that the state was carried over to a new row and not left on
    // an old one.
    EXPECT_EQ(
        f.rows("is_favorite = 1 AND progress_position = 1000 AND id <> " + std::to_string(fav)), 1);
    EXPECT_TRUE(f.steps().contains("0.85 Saving 12 channels..."));
}

// A playlist of several slices: the user's state comes back on rows of every slice, each on
// the row with its own address.
TEST(PlaylistRefreshM3u, PutsTheStateBackOnRowsOfEverySlice) {
    ImportFixture f({.liveCount = 2500, .movieCount = 1500, .seriesCount = 20});
    ASSERT_TRUE(f.importM3u("/playlist.m3u"));
    const qint64 playlistId = f.fx.scalar("SELECT id FROM playlists");
    // Ids are expected to run without gaps in a new store, so first + offset reaches the row at
    // that position.
    const qint64 first = f.fx.scalar("SELECT min(id) FROM channels");
    // Lists the favourites by address, since their ids change with the refresh. Sorting them makes
    // the texts of two calls comparable.
    const auto marked = [&f] {
        auto db = f.fx.raw();
        SQLite::Statement q(*db, "SELECT group_concat(stream_url, ',') FROM (SELECT stream_url "
                                 "FROM channels WHERE is_favorite = 1 ORDER BY stream_url)");
        q.executeStep();
        return q.getColumn(0).getString();
    };
    // The first, a middle and the last of 2500 + 1500 + 20 = 4020 rows. Counted in slices of 500,
    // as an import writes them, position 2001 falls in the fifth and 4019 in the ninth.
    for (const qint64 offset : {0, 2001, 4019}) {
        storetest::wait(f.fx.store().toggleFavorite(first + offset, true));
    }
    storetest::wait(f.fx.store().updateWatchProgress(first + 4019, 1000, 5000));
    const std::string before = marked();

    ASSERT_TRUE(f.refresh(playlistId));
    EXPECT_EQ(f.rows(), 4020);
    EXPECT_EQ(marked(), before);
    EXPECT_EQ(f.rows("is_favorite = 1"), 3);
    // Only the last row was given progress, so exactly one of the three favourites may have it.
    EXPECT_EQ(f.rows("progress_position = 1000 AND is_favorite = 1"), 1);
    EXPECT_TRUE(f.steps().contains("0.85 Saving 4020 channels..."));
}

} // namespace
