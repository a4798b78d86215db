/*
 * Checks how a watch history turns into the episode to play, the text of the main button and the
 * record of arguments a player receives. Small builders make episodes, seasons and history
 * entries, so a case comes down to a few numbers. Expected episodes are zero-based positions in
 * the season's list, while ids and episode numbers count from 1. The functions under test are
 * called without an object and get their input as arguments, so the cases share no state and can
 * run in any order.
 */
#include "features/vod/SeriesPlayback.h"

#include <gtest/gtest.h>

namespace {

using Choice = SeriesPlayback::Choice;

// Without a title the key is left out and not set to an empty text, which is how the tests reach
// the fallback names. The extension is mkv so that a built address shows whether it came from the
// episode or from the series address, which ends in mp4 or ts.
Record episode(const QString& id, int number, const QString& title = {}) {
    Record e{{"id", id}, {"episode_num", number}, {"container_extension", "mkv"}};
    if (!title.isEmpty()) {
        e.insert("title", title);
    }
    return e;
}

// Season 1 with 3 episodes (ids 101..103), season 2 with 8 (ids 201..208), and an empty season 3
// unless `withEmptyLast` is false.
SeasonEpisodes seasons(bool withEmptyLast = false) {
    SeasonEpisodes s;
    RecordList one;
    for (int i = 1; i <= 3; ++i) {
        // The id is 100 times the season plus the episode number, so 103 is season 1, episode 3,
        // found at index 2. Season 2 follows the same scheme with 200.
        one << episode(QString::number(100 + i), i);
    }
    RecordList two;
    for (int i = 1; i <= 8; ++i) {
        two << episode(QString::number(200 + i), i);
    }
    s.append({"1", one});
    s.append({"2", two});
    if (withEmptyLast) {
        // The season is listed but holds no episode, so there is no index 0 to cross over to.
        s.append({"3", RecordList{}});
    }
    return s;
}

// The cases below use a duration of 1000, so a position of 950 reads as 95 % watched.
Record history(const QString& season, const QString& episodeId, qint64 position, qint64 duration) {
    return {{"season_key", season},
            {"episode_id", episodeId},
            {"progress_position", position},
            {"progress_duration", duration}};
}

// One history with the two results it must give, the choice and the label. The selected season is
// not a field, because the loop passes season 1 for all cases.
struct MainCase {
    const char* what;
    // Empty stands for a series that was never played, which differs from a history whose position
    // is 0.
    std::optional<Record> last;
    bool emptyLastSeason;
    std::optional<Choice> expected;
    const char* label;
};

TEST(SeriesPlayback, MainActionPicksTheEpisodeToPlay) {
    // A Choice lists season key, episode index and start position. Episode 205 sits at index 4, so
    // finishing it at 950 of 1000 gives index 5, which is 206. A position of 0 is an explicit
    // start from the beginning, while nullopt names no position at all. The cases at 900 of 1000
    // sit exactly on the 90 % limit and already count as finished.
    const MainCase cases[] = {
        {"finished 5 of 8 plays 6 from the start", history("2", "205", 950, 1000), false,
         Choice{"2", 5, 0}, "PLAY"},
        {"finished last of a season crosses into the next", history("1", "103", 990, 1000), false,
         Choice{"2", 0, 0}, "PLAY"},
        {"finished last of the last season replays it", history("2", "208", 900, 1000), false,
         Choice{"2", 7, 0}, "PLAY"},
        {"an empty next season replays the last", history("2", "208", 900, 1000), true,
         Choice{"2", 7, 0}, "PLAY"},
        {"40 % resumes where it stopped", history("1", "103", 400, 1000), false,
         Choice{"1", 2, 400}, "RESUME S1"},
        {"an unknown episode starts the season at the stored position",
         history("2", "999", 300, 1000), false, Choice{"2", 0, 300}, "RESUME S2"},
        {"a season no longer offered falls back to the first", history("9", "901", 300, 1000),
         false, Choice{"1", 0, std::nullopt}, "RESUME S9"},
        {"no history plays the first of the selected season", std::nullopt, false,
         Choice{"1", 0, std::nullopt}, "PLAY"},
    };
    for (const MainCase& c : cases) {
        const auto s = seasons(c.emptyLastSeason);
        // Season 1 is selected throughout, so an expected season 2 shows that the history wins
        // over the selection.
        EXPECT_EQ(SeriesPlayback::mainAction(s, QString("1"), c.last), c.expected) << c.what;
        // The label is made from the history alone, without the list of seasons. That is why a
        // history in season 9 reads RESUME S9 although the choice falls back to season 1.
        EXPECT_EQ(SeriesPlayback::mainActionLabel(c.last), c.label) << c.what;
    }
    // Without seasons there is no episode an index could point to, so the result is empty.
    EXPECT_EQ(SeriesPlayback::mainAction({}, std::nullopt, std::nullopt), std::nullopt);
    // Not yet started (position 0) reads PLAY; a missing season key reads as season 1.
    EXPECT_EQ(SeriesPlayback::mainActionLabel(history("2", "201", 0, 1000)), "PLAY");
    // The duration is missing too, so no watched share can be worked out and the position above 0
    // decides for RESUME.
    EXPECT_EQ(SeriesPlayback::mainActionLabel(Record{{"progress_position", 5}}), "RESUME S1");
}

TEST(SeriesPlayback, PlayerArgumentsCarryTheSeasonAsAPlaylist) {
    // The series address serves as the pattern for episode addresses: 77.mp4 gives way to the
    // episode id and its own extension, as in 9001.mkv. The %40 must come through still encoded,
    // since a decoded @ would change the address.
    const Record series{{"id", "77"},
                        {"name", "Show"},
                        {"logo_url", "http://img/poster.jpg"},
                        {"stream_url", "http://host:8080/series/u%40/p/77.mp4"}};
    // The first episode has a title but no picture, the second a picture but no title, so both
    // fallbacks are met once.
    RecordList eps{episode("9001", 1, "Pilot"), episode("9002", 2)};
    eps[1].insert("info", QVariantMap{{"movie_image", "http://img/e2.jpg"}});
    QMap<QString, Record> progress;
    // Progress is looked up by episode id, not by index.
    progress.insert("9001", {{"progress_position", 920}, {"progress_duration", 1000}});
    progress.insert("9002", {{"progress_position", 500}, {"progress_duration", 1000}});

    // 92 % counts as watched: the episode starts from 0.
    Record a = SeriesPlayback::playerArguments(series, 77, "3", eps, 0, progress, std::nullopt,
                                               std::nullopt);
    EXPECT_EQ(a.value("progress_position").toLongLong(), 0);
    // Only the position is reset for a watched episode; the stored duration is still handed on.
    EXPECT_EQ(a.value("progress_duration").toLongLong(), 1000);
    // The id is that of the series, and the episode travels under its own key.
    EXPECT_EQ(a.value("id").toLongLong(), 77);
    EXPECT_EQ(a.value("series_id").toLongLong(), 77);
    EXPECT_EQ(a.value("season_key"), "3");
    EXPECT_EQ(a.value("episode_id"), "9001");
    EXPECT_EQ(a.value("name"), "Pilot");
    EXPECT_EQ(a.value("stream_url"), "http://host:8080/series/u%40/p/9001.mkv");
    EXPECT_EQ(a.value("logo_url"), "http://img/poster.jpg");
    EXPECT_EQ(a.value("stream_type"), "series");
    EXPECT_EQ(a.value("current_index").toInt(), 0);
    const QVariantList playlist = a.value("playlist").toList();
    ASSERT_EQ(playlist.size(), 2);
    // Inside the playlist an untitled episode is named by its number, while the outer record for
    // the same episode, checked below, says only "Episode".
    EXPECT_EQ(playlist.at(1).toMap().value("name"), "Episode 2");
    EXPECT_EQ(playlist.at(1).toMap().value("logo_url"), "http://img/e2.jpg");
    EXPECT_EQ(playlist.at(1).toMap().value("season_key"), "3");
    EXPECT_EQ(playlist.at(1).toMap().value("stream_url"),
              "http://host:8080/series/u%40/p/9002.mkv");

    // Below 90 % the stored position applies; an explicit start wins over it.
    Record b = SeriesPlayback::playerArguments(series, 77, "3", eps, 1, progress, std::nullopt,
                                               std::nullopt);
    EXPECT_EQ(b.value("progress_position").toLongLong(), 500);
    EXPECT_EQ(b.value("name"), "Episode");
    EXPECT_EQ(b.value("current_index").toInt(), 1);
    // The start is optional, so 0 is a given value and not the same as nullopt. Treating 0 as
    // absent would bring back the stored 500.
    Record c = SeriesPlayback::playerArguments(series, 77, "3", eps, 1, progress, 0, std::nullopt);
    EXPECT_EQ(c.value("progress_position").toLongLong(), 0);
}

TEST(SeriesPlayback, AnAddressWithoutASeriesSegmentTakesTheAccountOrNothing) {
    const Record series{{"id", 5}, {"name", "Show"}, {"stream_url", "http://host/live/5.ts"}};
    const RecordList eps{episode("11", 1)};
    // The url ends in a slash, and the expected address still has a single one before "series".
    const Record account{{"url", "http://panel:80/"}, {"username", "me"}, {"password", "pw"}};
    EXPECT_EQ(SeriesPlayback::playerArguments(series, 5, "1", eps, 0, {}, std::nullopt, account)
                  .value("stream_url"),
              "http://panel:80/series/me/pw/11.mkv");
    EXPECT_EQ(
        SeriesPlayback::playerArguments(series, 5, "1", eps, 0, {}, std::nullopt, std::nullopt)
            .value("stream_url"),
        "");
    // The whole text has to be a number once outer spaces are removed, so "12x" gives nothing and
    // not 12.
    EXPECT_EQ(SeriesPlayback::seriesIdOf({{"id", "12x"}}), std::nullopt);
    EXPECT_EQ(SeriesPlayback::seriesIdOf({{"id", " 12 "}}), 12);
}

} // namespace
