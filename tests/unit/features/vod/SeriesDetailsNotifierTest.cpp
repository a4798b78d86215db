/*
 * Loads series details against a simulated provider and checks the seasons, episodes and error
 * text that end up in the notifier's state. The fixture starts the simulator, series() builds a
 * record whose address points at it, load() runs one notifier to its end, and requestedIds() shows
 * which series were asked for. Two helpers hold the outcomes without provider seasons: an entry
 * built from the record when there is no account to ask, and an empty result with a reason when
 * the provider was asked. The closing tests call the answer reader and the episode address rule
 * directly, without a server.
 */
#include "features/vod/SeriesDetailsNotifier.h"
#include "features/vod/ProviderInfoCache.h"
#include "features/vod/SeriesInfoAnswer.h"

#include "../../core/database/StoreTestSupport.h"
#include "ProviderSim.h"
#include "support/ProviderFaults.h"
#include "support/AwaitTask.h"
#include "support/ManualClock.h"

#include <gtest/gtest.h>

namespace {

using testsupport::awaitTask;

class SeriesDetailsNotifierTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The server has to run before its address is read. A fatal failure here makes GoogleTest
        // skip the test body, so no test goes on without a server.
        ASSERT_TRUE(m_sim.start());
        m_base = QString::fromStdString(m_sim.baseUrl());
    }

    // The id 5000 and the file name differ on purpose, so a test can tell whether an episode or a
    // request took its id from the record or from the address.
    Record series(const QString& file, std::optional<qint64> seriesId = std::nullopt) {
        Record r{{"id", 5000},
                 {"name", "My Show"},
                 {"logo_url", "http://img/x.png"},
                 {"stream_url", m_base + "/series/user/pass/" + file},
                 {"group_title", "Drama"}};
        if (seriesId) {
            r.insert("series_id", *seriesId);
        }
        return r;
    }

    // The state is returned by value because the notifier is gone when this returns. Each call
    // starts a new notifier, so nothing carries over but the store and the simulator.
    SeriesDetailsState load(const Record& record) {
        SeriesDetailsNotifier n(m_db.store());
        awaitTask(n.loadSeriesDetails(record));
        return n.state();
    }

    // Ids come in the order of the log with repeats kept, so tests can check how often a series
    // was asked for as well as which one.
    [[nodiscard]] std::vector<std::string> requestedIds() {
        std::vector<std::string> ids;
        for (const auto& r : m_sim.requestLog().matching("player_api.php")) {
            ids.push_back(r.param("series_id"));
        }
        return ids;
    }

    storetest::StoreFixture m_db;
    ProviderSim m_sim{ProviderSimConfig{.liveCount = 1, .movieCount = 1, .seriesCount = 20}};
    QString m_base;
};

// No account to ask: one entry built from the record, and nothing the record does not say.
void expectFallback(const SeriesDetailsState& s, const QString& episodeId) {
    EXPECT_FALSE(s.isLoading);
    EXPECT_FALSE(s.loadError);
    // Guards the first() below, which needs a season with an episode. A failed ASSERT leaves only
    // this helper, and the calling test continues.
    ASSERT_EQ(s.seasonKeys(), QStringList{"1"});
    EXPECT_EQ(s.selectedSeason, QString("1"));
    EXPECT_EQ(s.info->value("name"), QVariant("My Show"));
    EXPECT_EQ(s.info->value("genre"), QVariant("Drama"));
    EXPECT_FALSE(s.info->contains("plot"));
    EXPECT_FALSE(s.info->contains("rating"));
    EXPECT_FALSE(s.info->contains("release_date"));
    const Record episode = s.episodesOf("1").first();
    EXPECT_EQ(episode.value("id"), QVariant(episodeId));
    EXPECT_EQ(episode.value("title"), QVariant("My Show"));
    EXPECT_EQ(episode.value("info").toMap().value("movie_image"), QVariant("http://img/x.png"));
}

// The provider was asked and gave no seasons: no invented episode, and the reason.
void expectNoSeasons(const SeriesDetailsState& s, const QString& reason = {}) {
    EXPECT_FALSE(s.isLoading);
    EXPECT_TRUE(s.episodesBySeason.isEmpty());
    EXPECT_FALSE(s.selectedSeason);
    // Has to be fatal, since the reason is dereferenced below.
    ASSERT_TRUE(s.loadError);
    if (!reason.isEmpty()) {
        EXPECT_EQ(*s.loadError, reason);
    }
    EXPECT_FALSE(s.info->value("name").toString().isEmpty());
}

TEST_F(SeriesDetailsNotifierTest, ProviderShapes) {
    struct Case {
        int id;
        QStringList seasons;
        const char* selected;
    };
    // Season keys stay in the order the provider sent them, while the selected one is the lowest:
    // series 6 sends 2 before 1 and still opens on 1. Keys need not be numbers, as series 4 shows.
    const Case cases[] = {
        {1, {"1"}, "1"},
        {2, {"1", "2"}, "1"},
        {4, {"season_1", "season_2", "season_3", "season_4"}, "season_1"},
        {6, {"2", "1"}, "1"},           // seasons sent in descending order
        {7, {"1", "2", "3"}, "1"},      // a list of season lists
        {8, {"1", "2", "3", "4"}, "1"}, // seasons holding objects
        {9, {"1"}, "1"},                // "info": [] and numeric episode numbers
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const Record record = series(QString::number(c.id));
        const SeriesDetailsState s = load(record);
        EXPECT_FALSE(s.isLoading);
        EXPECT_EQ(s.seasonKeys(), c.seasons);
        EXPECT_EQ(s.selectedSeason, QString(c.selected));
        EXPECT_FALSE(s.info->value("name").toString().isEmpty());
        for (const auto& [key, episodes] : s.episodesBySeason) {
            ASSERT_FALSE(episodes.isEmpty());
            // Starting at -1 lets a first episode numbered 0 pass, and GE allows equal numbers, so
            // the check is on the order alone.
            qint64 previous = -1;
            for (const Record& e : episodes) {
                const qint64 number = record::intOf(e, "episode_num");
                EXPECT_GE(number, previous);
                previous = number;
                // Whatever shape the provider sent, an episode's info has to arrive as a map,
                // since readers call toMap() on it.
                EXPECT_EQ(e.value("info").typeId(), QMetaType::QVariantMap);
                const QString url = SeriesDetailsNotifier::episodeStreamUrl(record, e);
                // The address keeps the account part of the series record and swaps in the
                // episode's own id and extension.
                EXPECT_EQ(url, m_base + "/series/user/pass/" + e.value("id").toString() + "." +
                                   e.value("container_extension").toString());
            }
        }
    }
    // null and an empty list: the provider lists nothing, and the screen says so.
    for (const char* id : {"10", "20"}) {
        const SeriesDetailsState s = load(series(id));
        expectNoSeasons(s, SeriesDetailsNotifier::kNoEpisodes);
        EXPECT_NE(s.info->value("name"), QVariant("My Show")); // the provider's own info
    }
}

TEST_F(SeriesDetailsNotifierTest, SeriesIdChoice) {
    // The series_id field wins over the file name, so 3 is asked for and not 123. A series_id of 0
    // counts as none, and the number is then taken from 123.mp4.
    load(series("123.mp4", 3));
    const SeriesDetailsState unknown = load(series("123.mp4", 0));
    EXPECT_EQ(requestedIds(), (std::vector<std::string>{"3", "123"}));
    expectNoSeasons(unknown, SeriesDetailsNotifier::kNoEpisodes);
    // The answer for 123 brings no name of its own, so the record's name stays.
    EXPECT_EQ(unknown.info->value("name"), QVariant("My Show"));
    // A copy: entries() hands out the log's list by value.
    const auto last = m_sim.requestLog().entries().back();
    EXPECT_EQ(last.header("user-agent"), "REZAZiduzoreViv");
    // No playlist is stored in this test, so the account can only have come from the
    // /series/user/pass/ part of the address.
    EXPECT_EQ(last.param("username"), "user");
}

TEST_F(SeriesDetailsNotifierTest, NoAddressAndNoPlaylistFallsBackWithoutARequest) {
    Record record = series("1");
    // Without a series segment the address gives neither an account nor a series id, and no
    // playlist is stored yet to supply them.
    record.insert("stream_url", "http://elsewhere/vod/1.mp4");
    const SeriesDetailsState own = load(record);
    expectFallback(own, "5000");
    EXPECT_TRUE(requestedIds().empty());
    // The entry is itself the stream.
    EXPECT_EQ(SeriesDetailsNotifier::episodeStreamUrl(record, own.episodesOf("1").first()),
              "http://elsewhere/vod/1.mp4");

    // With a playlist, its credentials fill the gaps and the record's id is asked for.
    awaitTask(m_db.store().insertPlaylist(Record{{"name", "X"},
                                                 {"type", "Xtream"},
                                                 {"url", m_base + "/"},
                                                 {"username", "user"},
                                                 {"password", "pass"}}));
    // Series 2 answers with seasons 1 and 2, so both keys below show that the record's id reached
    // the provider through the playlist's account.
    record.insert("id", 2);
    const SeriesDetailsState s = load(record);
    EXPECT_EQ(requestedIds(), std::vector<std::string>{"2"});
    EXPECT_EQ(s.seasonKeys(), (QStringList{"1", "2"}));
}

// An M3U entry filed as a series is itself the stream, also when its address has the series
// layout: the file there is an episode, not a series to ask for, and the M3U link is no server.
TEST_F(SeriesDetailsNotifierTest, M3uEntriesPlayTheirOwnAddressAndExtension) {
    // Saved from the edit form, an M3U playlist keeps empty account fields.
    const qint64 m3u = awaitTask(m_db.store().insertPlaylist(Record{{"name", "M"},
                                                                    {"type", "M3U"},
                                                                    {"url", m_base + "/list.m3u"},
                                                                    {"username", ""},
                                                                    {"password", ""}}));
    // The playlist has to be the active one, because load() passes just the record and the
    // notifier finds the playlist type in the store.
    awaitTask(m_db.store().setActivePlaylistId(m3u));
    const auto playlist = awaitTask(m_db.store().getActivePlaylist());
    // The extension is read from the address, and mp4 stands in when there is none. It only
    // describes the episode: the address of talk/live is returned as it is, with no .mp4 added.
    const std::pair<QString, const char*> cases[] = {
        {m_base + "/series/user/pass/12345.mkv", "mkv"},
        {"http://cdn.test/talk/7.ts", "ts"},
        {"http://cdn.test/talk/live", "mp4"},
    };
    for (const auto& [address, extension] : cases) {
        SCOPED_TRACE(address.toStdString());
        Record record = series("1");
        record.insert("stream_url", address);
        const SeriesDetailsState s = load(record);
        expectFallback(s, "5000");
        const Record episode = s.episodesOf("1").first();
        EXPECT_EQ(episode.value("container_extension"), QVariant(extension));
        EXPECT_EQ(SeriesDetailsNotifier::episodeStreamUrl(record, episode, playlist), address);
    }
    // Checked after the loop, so it covers each of the three addresses, also the first one, which
    // looks like a series on the simulator itself.
    EXPECT_TRUE(m_sim.requestLog().matching("player_api.php").empty());
}

TEST_F(SeriesDetailsNotifierTest, ServerErrorsGiveNoSeasonsAndTheirReason) {
    for (const std::string& fault : providerfaults::every()) {
        if (fault.rfind("drip", 0) == 0) {
            continue; // an answer sent slowly is an answer
        }
        SCOPED_TRACE(fault);
        // Rules from the previous pass are removed first, so each load meets one fault and the
        // trace names the right one.
        m_sim.faults().clear();
        ASSERT_TRUE(m_sim.faults().parse(providerfaults::rule(
            "action=get_series_info", fault, "/player_api.php?action=get_series_info")));
        // The faults fail in different ways, so this asks only that some reason is given; the
        // exact texts are checked below for a refusal and for a server that is down.
        expectNoSeasons(load(series("1")));
    }
    m_sim.faults().clear();
    ASSERT_TRUE(m_sim.faults().parse("action=get_series_info=503"));
    expectNoSeasons(load(series("1")), SeriesDetailsNotifier::refusedText(503));
    // Stopping comes last because the simulator is not started again in this test. With nobody to
    // answer, the reason changes from a refusal to no answer, and the name comes from the record.
    m_sim.stop();
    const SeriesDetailsState down = load(series("1"));
    expectNoSeasons(down, SeriesDetailsNotifier::kNotAnswered);
    EXPECT_EQ(down.info->value("name"), QVariant("My Show"));
}

// A readable answer is kept: the same series opened again is not asked for; a failure is.
TEST_F(SeriesDetailsNotifierTest, ReadableAnswersAreReusedFailuresAreAskedAgain) {
    // Declared before the cache that is built on it, so it is destroyed after it.
    ManualClock clock;
    ProviderInfoCache cache(clock);
    // Each call builds a new notifier, so the cache is the only thing that can carry an answer
    // from one opening to the next.
    const auto loadCached = [&](const Record& r) {
        SeriesDetailsNotifier n(m_db.store());
        n.setCache(&cache);
        awaitTask(n.loadSeriesDetails(r));
        return n.state();
    };
    EXPECT_EQ(loadCached(series("2")).seasonKeys(), (QStringList{"1", "2"}));
    EXPECT_EQ(loadCached(series("2")).seasonKeys(), (QStringList{"1", "2"}));
    EXPECT_EQ(requestedIds().size(), 1U);
    // One millisecond past the keeping time makes the stored answer too old, so the next load has
    // to ask again.
    clock.advance(ProviderInfoCache::kKeepMs + 1);
    loadCached(series("2"));
    EXPECT_EQ(requestedIds().size(), 2U);

    ASSERT_TRUE(m_sim.faults().parse("series_id=3=500"));
    expectNoSeasons(loadCached(series("3")));
    m_sim.faults().clear();
    EXPECT_FALSE(loadCached(series("3")).episodesBySeason.isEmpty());
    // Two requests for series 2 and two for series 3. The refused load added just one, so a
    // failure is neither stored nor retried within the same load.
    EXPECT_EQ(requestedIds().size(), 4U);
}

TEST_F(SeriesDetailsNotifierTest, AnAnswerForAnEarlierSeriesArrivingLateIsDropped) {
    m_sim.faults().parse("series_id=1=slow:300");
    SeriesDetailsNotifier n(m_db.store());
    // Both loads are started on one notifier before either is awaited, so the slowed request for
    // series 1 is still open when series 2 is asked for.
    auto first = n.loadSeriesDetails(series("1"));
    auto second = n.loadSeriesDetails(series("2"));
    awaitTask(std::move(second));
    // The slow load has to finish before the state is read; otherwise the check would pass simply
    // because the old answer had not come in yet.
    awaitTask(std::move(first));
    EXPECT_EQ(n.state().seasonKeys(), (QStringList{"1", "2"}));
}

TEST(SeriesDetailsParse, SeasonOrderAndEpisodeOrder) {
    const auto parsed = SeriesInfoAnswer::read(R"({"info":{"name":"S"},
        "episodes":{"10":[{"id":"a","episode_num":"3"},{"id":"b","episode_num":"1"},{"id":"c"}],
                    "2":[{"id":"d"}], "1":[{"id":"e"}]}})");
    ASSERT_EQ(parsed.seasons.size(), 3);
    // The order is that of the text, 10, 2, 1, which a QJsonObject would lose because it sorts its
    // keys. The lowest season is worked out separately.
    EXPECT_EQ(parsed.seasons.at(0).first, QString("10"));
    EXPECT_EQ(parsed.seasons.at(1).first, QString("2"));
    EXPECT_EQ(parsed.seasons.at(2).first, QString("1"));
    EXPECT_EQ(parsed.lowestSeason, QString("1"));
    QStringList ids;
    for (const Record& e : parsed.seasons.at(0).second) {
        ids << e.value("id").toString();
    }
    // Episode numbers sent as text are compared as numbers, and an episode without one goes first:
    // c has none, b is 1 and a is 3.
    EXPECT_EQ(ids, (QStringList{"c", "b", "a"}));

    const auto list = SeriesInfoAnswer::read(
        R"({"episodes":[{"id":"x","season":2},{"id":"y","season":1},{"id":"z"}]})");
    ASSERT_EQ(list.seasons.size(), 2);
    // In a flat list the seasons follow their first appearance, so 2 comes before 1.
    EXPECT_EQ(list.seasons.at(0).first, QString("2"));
    EXPECT_EQ(list.seasons.at(1).second.size(), 2); // "z" joins season 1
    EXPECT_EQ(list.lowestSeason, QString("1"));

    // Keys with escapes and nested look-alike keys do not confuse the order.
    const auto tricky = SeriesInfoAnswer::read(
        R"({"x":{"episodes":{"9":[]}},"episodes":{"b\"q":{"1":{"id":"p","k":{"a":"}"}}},"a":[{"id":"q"}]}})");
    // The episodes object inside x must not be taken for the real one, and neither the escaped
    // quote in a key nor the brace inside a string may end an object early. The first season holds
    // an object of episodes, the second a list.
    ASSERT_EQ(tricky.seasons.size(), 2);
    EXPECT_EQ(tricky.seasons.at(0).first, QString("b\"q"));

    // None of these may throw: an empty body, text that is no JSON, and an episodes value that is
    // null or empty each give no seasons.
    for (const char* body : {"", "[]", "not json", R"({"episodes":null})", R"({"episodes":[]})",
                             R"({"info":[],"episodes":{}})"}) {
        EXPECT_TRUE(SeriesInfoAnswer::read(body).seasons.isEmpty()) << body;
    }
}

TEST(SeriesDetailsEpisodeUrl, Rule) {
    const Record episode{{"id", "77"}, {"container_extension", QVariant()}};
    // The 12.mkv of the series is replaced as a whole. A null extension on the episode becomes mp4
    // and does not borrow the record's mkv.
    EXPECT_EQ(SeriesDetailsNotifier::episodeStreamUrl(
                  {{"stream_url", "http://h:8080/series/u/p/12.mkv"}}, episode),
              QString("http://h:8080/series/u/p/77.mp4"));
    // A path before the series segment is kept, and an id may be a number as well as text.
    EXPECT_EQ(
        SeriesDetailsNotifier::episodeStreamUrl({{"stream_url", "https://h/sub/series/u/p/12"}},
                                                {{"id", 5}, {"container_extension", "mkv"}}),
        QString("https://h/sub/series/u/p/5.mkv"));
    // No series segment: the playlist's account serves, else there is no address.
    const Record plain{{"stream_url", "http://h/movie/u/p/12.mp4"}};
    EXPECT_EQ(SeriesDetailsNotifier::episodeStreamUrl(plain, episode), QString());
    // The slash that ends the playlist's address is not doubled in the result.
    EXPECT_EQ(
        SeriesDetailsNotifier::episodeStreamUrl(
            plain, episode, Record{{"url", "http://s/"}, {"username", "a"}, {"password", "b"}}),
        QString("http://s/series/a/b/77.mp4"));
    // The bare word series is not an address with an account behind it, so the result is empty.
    EXPECT_EQ(SeriesDetailsNotifier::episodeStreamUrl({{"stream_url", "series"}}, episode),
              QString());
}

} // namespace
