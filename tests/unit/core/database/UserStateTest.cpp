/*
 * Checks the state a user leaves on channels: favourites, watch progress, episode history and the
 * clears that remove them. Tests run against a fixture seeded with five channels in two playlists,
 * of which the first is active. Calls go through fx.store(), and wait() turns each asynchronous
 * one into a value that can be compared. Tests name the seeded channels by the literal ids 1 to 5,
 * so the seeding order is part of what they expect. Two tests close the store and change its
 * schema with raw SQL, then expect the next calls to cope.
 */
#include "StoreTestSupport.h"

#include <gtest/gtest.h>

using namespace storetest;

namespace {

class UserState : public ::testing::Test {
protected:
    void SetUp() override {
        pl = wait(fx.store().insertPlaylist(playlist("P")));
        other = wait(fx.store().insertPlaylist(playlist("Other")));
        // Only the first playlist is active, so Movie E in the other one shows whether a query is
        // limited to the active playlist.
        wait(fx.store().setActivePlaylistId(pl));
        // Ids follow the insertion order. A channel added anywhere but at the end shifts the ids
        // that the tests below pass as literals.
        wait(fx.store().insertChannelsBatch({
            stream(pl, "Movie A", "Action", "movie"),    // 1 (ids as written)
            stream(pl, "Movie B", "Action", "movie"),    // 2
            stream(pl, "Series C", "Drama", "series"),   // 3
            stream(pl, "Live D", "News", "live"),        // 4
            stream(other, "Movie E", "Action", "movie"), // 5
        }));
    }

    StoreFixture fx;
    qint64 pl = 0;
    qint64 other = 0;
};

// One saved position and duration, in the same unit, and whether the movie should then be listed
// for continuing.
struct ProgressCase {
    qint64 position;
    qint64 duration;
    bool inProgress;
};

TEST_F(UserState, ContinueWatchingStopsAt95Percent) {
    // A movie is listed while its position is above zero, its duration is above zero and their
    // ratio is below 0.95. For a duration of 600'000 the limit is 570'000, so 569'000 is listed
    // and 570'000 is not. The ratio must not be rounded to whole percent: 18'999 of 20'000 is
    // 0.94995 and still counts as in progress.
    const ProgressCase cases[] = {
        {569'000, 600'000, true},
        {570'000, 600'000, false},
        {600'000, 600'000, false},
        {1, 600'000, true},
        {30, 0, false},
        {0, 600'000, false},
        // Ratios that sit exactly on the boundary in odd units.
        {95, 100, false},
        {94, 100, true},
        {18'999, 20'000, true},
    };
    // All cases write to the same row, so a movie that was finished in one case must come back
    // when a later one saves a small position.
    for (const ProgressCase& c : cases) {
        wait(fx.store().updateWatchProgress(1, c.position, c.duration));
        const RecordList rows = wait(fx.store().getContinueWatching("movie", 10));
        EXPECT_EQ(rows.size() == 1, c.inProgress) << c.position << "/" << c.duration;
    }
}

TEST_F(UserState, ContinueWatchingOrderAndActiveFilter) {
    // The saves run in the order 1, 5, 2, 3. The lists below expect the newest first, so changing
    // this order changes their results.
    wait(fx.store().updateWatchProgress(1, 10'000, 600'000));
    wait(fx.store().updateWatchProgress(5, 10'000, 600'000)); // other playlist
    wait(fx.store().updateWatchProgress(2, 10'000, 600'000));
    wait(fx.store().updateEpisodeProgress(3, "1", "e1", "Pilot", 5'000, 1'200'000));
    // Movie E has progress too but is missing here, because its playlist is not the active one.
    // Series C is missing because "vod" covers movies and not series.
    EXPECT_EQ(names(wait(fx.store().getContinueWatching("vod", 10))),
              QStringList({"Movie B", "Movie A"}));
    // The last argument is an offset: with a limit of 1 it skips Movie B, the newest, and returns
    // Movie A.
    EXPECT_EQ(names(wait(fx.store().getContinueWatching("movie", 1, 1))), QStringList({"Movie A"}));
    // The episode save puts its series first on the home screen.
    EXPECT_EQ(names(wait(fx.store().getAllContinueWatching())),
              QStringList({"Series C", "Movie B", "Movie A"}));
    // The episode's position and time are also written to the channel row of its series, which is
    // what lets the series appear in the combined list.
    const Record series = wait(fx.store().getChannelsByCategory("Drama", "series")).first();
    EXPECT_EQ(series["progress_position"], QVariant::fromValue<qint64>(5'000));
    EXPECT_EQ(series["last_watched_at"], QVariant::fromValue<qint64>(fx.m_now));
}

TEST_F(UserState, ProgressSaveRepairsAFileWithoutLastWatched) {
    fx.closeStore();
    // The index goes first because SQLite, for one, refuses to drop a column that an index still
    // uses.
    fx.exec("DROP INDEX idx_channels_last_watched");
    fx.exec("ALTER TABLE channels DROP COLUMN last_watched_at");
    // Either reopening the store or the save itself has to bring the column back; the test accepts
    // both.
    wait(fx.store().updateWatchProgress(1, 10'000, 600'000));
    const Record row = wait(fx.store().getChannelsByCategory("Action", "movie")).first();
    EXPECT_EQ(row["progress_position"], QVariant::fromValue<qint64>(10'000));
    EXPECT_EQ(row["last_watched_at"], QVariant::fromValue<qint64>(fx.m_now));
}

TEST_F(UserState, EpisodeHistoryKeepsOneRowPerEpisode) {
    fx.closeStore();
    // With the table gone, the first episode save below passes only if the table is created again.
    fx.exec("DROP TABLE episode_watch_history");
    wait(fx.store().updateEpisodeProgress(3, "1", "e1", "Pilot", 5'000, 100'000));
    wait(fx.store().updateEpisodeProgress(3, "1", "e2", "Second", 7'000, 100'000));
    // Same series and episode id as the first save, so this replaces that row's position and name
    // instead of adding a third row.
    wait(fx.store().updateEpisodeProgress(3, "1", "e1", "Pilot (cut)", 9'000, 100'000));

    const auto map = wait(fx.store().getEpisodeProgressMap(3));
    EXPECT_EQ(map.keys(), QStringList({"e1", "e2"}));
    const Record e1 = *wait(fx.store().getEpisodeProgress(3, "e1"));
    EXPECT_EQ(e1["progress_position"], QVariant::fromValue<qint64>(9'000));
    EXPECT_EQ(e1["episode_name"], QVariant(QString("Pilot (cut)")));
    EXPECT_EQ(e1["season_key"], QVariant(QString("1")));
    // e1 was saved first but also saved again last, so the answer follows the latest save and not
    // the order of insertion.
    EXPECT_EQ(record::textOf(*wait(fx.store().getSeriesLastWatched(3)), "episode_id"), "e1");
    // An unknown episode or series gives an empty optional, not a record without fields.
    EXPECT_EQ(wait(fx.store().getEpisodeProgress(3, "e9")), std::nullopt);
    EXPECT_EQ(wait(fx.store().getSeriesLastWatched(99)), std::nullopt);
}

TEST_F(UserState, RemapMovesOnlyChangedSeries) {
    // These series ids match no seeded channel; the history is stored and moved by id alone.
    wait(fx.store().updateEpisodeProgress(42, "1", "a", "A", 1, 10));
    wait(fx.store().updateEpisodeProgress(43, "1", "b", "B", 1, 10));
    wait(fx.store().updateEpisodeProgress(44, "1", "c", "C", 1, 10));
    wait(fx.store().remapSeriesEpisodeHistory({}));
    // The map goes from old id to new id. 42 maps to itself and keeps its row, 43 moves to 97 and
    // leaves nothing behind, and 44 is not in the map and stays. The empty map before it must
    // change nothing.
    wait(fx.store().remapSeriesEpisodeHistory({{42, 42}, {43, 97}}));
    EXPECT_EQ(wait(fx.store().getEpisodeProgressMap(42)).keys(), QStringList({"a"}));
    EXPECT_TRUE(wait(fx.store().getEpisodeProgressMap(43)).isEmpty());
    EXPECT_EQ(wait(fx.store().getEpisodeProgressMap(97)).keys(), QStringList({"b"}));
    EXPECT_EQ(wait(fx.store().getEpisodeProgressMap(44)).keys(), QStringList({"c"}));
}

TEST_F(UserState, FavouritesAndStateForRefresh) {
    wait(fx.store().toggleFavorite(1, true));
    wait(fx.store().toggleFavorite(4, true));
    wait(fx.store().toggleFavorite(5, true));
    wait(fx.store().toggleFavorite(2, true));
    // The flag sets the state and does not flip it, so Movie B ends as no favourite.
    wait(fx.store().toggleFavorite(2, false));
    const auto all = wait(fx.store().getAllFavorites());
    EXPECT_EQ(names(all["movies"]), QStringList({"Movie A"}));
    EXPECT_EQ(names(all["live"]), QStringList({"Live D"}));
    EXPECT_TRUE(all["series"].isEmpty());
    EXPECT_EQ(names(wait(fx.store().getFavoriteChannels("live", 6))), QStringList({"Live D"}));

    // A duration of 0 keeps a row out of continue watching, yet its position must still be part of
    // the state carried over a refresh.
    wait(fx.store().updateWatchProgress(3, 1'000, 0));
    const RecordList state = wait(fx.store().getUserStateForPlaylist(pl));
    // Rows with a favourite mark or progress are returned in id order. Movie B has neither, and
    // Movie E belongs to the other playlist.
    EXPECT_EQ(names(state), QStringList({"Movie A", "Series C", "Live D"}));
    // The full column list, sorted by name, so a column added to or lost from the query fails
    // here.
    EXPECT_EQ(state[0].keys(),
              QStringList({"id", "is_favorite", "last_watched_at", "name", "progress_duration",
                           "progress_position", "stream_type", "stream_url"}));
}

// Every clear against the same starting state: which favourites, progress and history remain.
struct ClearCase {
    const char* label;
    // Receives the store as an argument, so the table can be built without holding a store; the
    // loop awaits the returned task.
    std::function<QCoro::Task<>(DatabaseHelper&)> clear;
    QStringList favourites;
    QStringList withProgress;
    bool historyKept;
};

TEST_F(UserState, Clears) {
    const ClearCase cases[] = {
        {"favourites",
         [](DatabaseHelper& s) { return s.clearFavorites(); },
         {},
         {"Movie A", "Series C", "Live D", "Movie E"},
         true},
        {"live favourites",
         [](DatabaseHelper& s) { return s.clearFavorites(QString("live")); },
         {"Movie A", "Series C", "Movie E"},
         {"Movie A", "Series C", "Live D", "Movie E"},
         true},
        {"movies",
         [](DatabaseHelper& s) { return s.clearMoviesHistory(); },
         {"Movie A", "Series C", "Live D", "Movie E"},
         {"Series C", "Live D"},
         true},
        {"series",
         [](DatabaseHelper& s) { return s.clearSeriesHistory(); },
         {"Movie A", "Series C", "Live D", "Movie E"},
         {"Movie A", "Live D", "Movie E"},
         false},
        {"continue watching",
         [](DatabaseHelper& s) { return s.clearContinueWatching(); },
         {"Movie A", "Series C", "Live D", "Movie E"},
         {},
         false},
        {"all", [](DatabaseHelper& s) { return s.clearAllData(); }, {}, {}, false},
    };
    for (const ClearCase& c : cases) {
        SCOPED_TRACE(c.label);
        // The marks are set again before each clear, so a case does not depend on what the one
        // before it removed. Id 2 is left out as the untouched row, which is why the watch time
        // check skips it.
        for (qint64 id : {1, 3, 4, 5}) {
            wait(fx.store().toggleFavorite(id, true));
            wait(fx.store().updateWatchProgress(id, 1'000, 600'000));
        }
        wait(fx.store().updateEpisodeProgress(3, "1", "e1", "Pilot", 1'000, 600'000));

        wait(c.clear(fx.store()));

        QStringList favourites;
        QStringList withProgress;
        // The letter "e" occurs in all five names, so the three searches together read back the
        // whole table, Movie E of the inactive playlist included. That shows the clears reach
        // beyond the active playlist: "movies" also removes Movie E's progress.
        for (const Record& row : wait(fx.store().searchVod("movie", "e")) +
                                     wait(fx.store().searchVod("series", "e")) +
                                     wait(fx.store().searchVod("live", "e"))) {
            if (record::intOf(row, "is_favorite") == 1) {
                favourites.append(record::textOf(row, "name"));
            }
            if (record::intOf(row, "progress_position") > 0) {
                withProgress.append(record::textOf(row, "name"));
            }
            // No clear touches the watch time.
            if (record::intOf(row, "id") != 2) {
                EXPECT_GT(record::intOf(row, "last_watched_at"), 0);
            }
        }
        // Both sides are sorted because the order of search results is not what is being tested.
        std::sort(favourites.begin(), favourites.end());
        std::sort(withProgress.begin(), withProgress.end());
        QStringList expectedFavourites = c.favourites;
        QStringList expectedProgress = c.withProgress;
        std::sort(expectedFavourites.begin(), expectedFavourites.end());
        std::sort(expectedProgress.begin(), expectedProgress.end());
        EXPECT_EQ(favourites, expectedFavourites);
        EXPECT_EQ(withProgress, expectedProgress);
        // Episode history goes with the series, continue watching and full clears, and stays for
        // the favourites and movies ones.
        EXPECT_EQ(wait(fx.store().getSeriesLastWatched(3)).has_value(), c.historyKept);
    }
}

} // namespace
