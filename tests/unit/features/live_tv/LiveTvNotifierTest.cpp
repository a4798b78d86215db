/*
 * Runs LiveTvNotifier against a test store, a clock moved by hand and a simulated provider, then
 * compares its state with the requests the provider logged. The fixture fills the store before a
 * notifier is made, because the notifier starts loading categories on its own. A played channel's
 * guide comes from the custom lookup, the cache or the provider, and how old a cached guide is
 * follows the manual clock. Guide fetches outlive the call that starts them, so tests wait for
 * them before reading the final listings. The closing tests call the static helpers without a
 * store or provider.
 */
#include "features/live_tv/LiveTvNotifier.h"

#include "../../core/database/StoreTestSupport.h"
#include "ProviderSim.h"
#include "support/AwaitTask.h"
#include "support/ManualClock.h"
#include "support/ProviderFaults.h"
#include "support/TinyHttpServer.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

using storetest::StoreFixture;
using testsupport::awaitTask;

// In milliseconds, the unit the manual clock is advanced by here; 30 * kMinute is 1800000.
constexpr qint64 kMinute = 60 * 1000;

// Notifiers are locals of the test bodies, so they are gone before the fixture's members. That
// order has to stay, because the lookup handed over in make() captures the fixture and reads
// m_custom and m_lookups.
class LiveTvNotifierTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The simulator has to be listening before its base URL is read, since that URL goes into
        // the playlist and into each channel's address. If it does not start, the fatal failure
        // also keeps the test body from running.
        ASSERT_TRUE(m_sim.start());
        const QString base = QString::fromStdString(m_sim.baseUrl());
        m_xtream = awaitTask(m_db.store().insertPlaylist(Record{{"name", "Xtream"},
                                                                {"type", "Xtream"},
                                                                {"url", base},
                                                                {"username", "user"},
                                                                {"password", "pass"}}));
        awaitTask(m_db.store().setActivePlaylistId(m_xtream));
        RecordList rows;
        // Channels 1 to 3 are News and 4 to 6 are Sports, but the names are News 1 to News 6
        // throughout. That is why a Sports list is expected to read News 4, News 5, News 6.
        for (int i = 1; i <= 6; ++i) {
            Record row = storetest::stream(m_xtream, QStringLiteral("News %1").arg(i),
                                           i <= 3 ? "News" : "Sports", "live");
            // The address ends in the channel's number, so stream id 1 can be read from it for
            // News 1; the late-answer test slows down the request with that id.
            row.insert("stream_url", base + QStringLiteral("/user/pass/%1").arg(i));
            rows.append(row);
        }
        awaitTask(m_db.store().insertChannelsBatch(rows));
    }

    std::unique_ptr<LiveTvNotifier> make() {
        // The lookup answers with whatever m_custom holds at the moment of the call, so a test can
        // change the custom guide between two plays without making a new notifier.
        auto notifier = std::make_unique<LiveTvNotifier>(
            m_db.store(), m_clock, [this](const Record&) -> std::optional<RecordList> {
                ++m_lookups;
                return m_custom;
            });
        // Runs the event loop until the opening load is done; without it a test would read
        // categories that are not there yet. This is an EXPECT because a fatal assertion cannot be
        // used in a function that returns a value, so after a timeout the notifier is still
        // returned.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !notifier->state().isLoading; }, 5000));
        return notifier;
    }

    // Hands back a copy of the list, so a record taken from it keeps its old values when the state
    // changes later. The favourites test uses this to pass in a stale record.
    RecordList channels(LiveTvNotifier& n, const QString& category) {
        awaitTask(n.loadChannels(category));
        return n.state().channels;
    }

    // playChannel returns before a provider's answer is in. Tests that check what is shown in the
    // meantime call playChannel themselves and wait afterwards.
    void play(LiveTvNotifier& n, const Record& channel) {
        n.playChannel(channel);
        awaitTask(n.waitForEpgFetches());
    }

    // Counts over the whole log of the test, not since the last call, so callers expect running
    // totals or subtract a number taken before.
    [[nodiscard]] std::size_t shortEpgRequests() {
        std::size_t count = 0;
        for (const auto& r : m_sim.requestLog().entries()) {
            count += r.param("action") == "get_short_epg" ? 1 : 0;
        }
        return count;
    }

    StoreFixture m_db;
    ManualClock m_clock;
    ProviderSim m_sim{ProviderSimConfig{.liveCount = 20, .movieCount = 1, .seriesCount = 1}};
    qint64 m_xtream = 0;
    // Without a value the custom guide has no answer, and an Xtream channel's guide is then asked
    // of the provider.
    std::optional<RecordList> m_custom;
    // Counts lookups whether or not they gave a guide; the fault test needs the difference over
    // one play.
    int m_lookups = 0;
};

TEST_F(LiveTvNotifierTest, OpensOnTheFirstCategoryWithChannelsAndCountsToggles) {
    auto n = make();
    const LiveTvState& s = n->state();
    EXPECT_EQ(s.categories, (QStringList{"Favorites", "News", "Sports"}));
    // No favourites yet: an empty Favorites would greet the user with nothing.
    EXPECT_EQ(s.selectedCategory, QString("News"));
    EXPECT_EQ(s.channels.size(), 3);
    EXPECT_EQ(s.categoryCounts.value("Favorites"), 0);
    EXPECT_EQ(s.categoryCounts.value("News"), 3);

    const Record first = channels(*n, "News").first();
    awaitTask(n->toggleFavorite(first));
    EXPECT_EQ(n->state().categoryCounts.value("Favorites"), 1);
    // No reload comes between the toggle and this check: the toggle itself has to update the row
    // in the open News list as well as the count.
    EXPECT_EQ(record::intOf(n->state().channels.first(), "is_favorite"), 1);

    // Unmarking while the favourites are shown removes the row at once.
    const RecordList favorites = channels(*n, "Favorites");
    ASSERT_EQ(favorites.size(), 1);
    awaitTask(n->toggleFavorite(favorites.first()));
    EXPECT_TRUE(n->state().channels.isEmpty());
    EXPECT_EQ(n->state().categoryCounts.value("Favorites"), 0);
    // A stale record (still marked) unmarks again; the count stays at 0.
    awaitTask(n->toggleFavorite(favorites.first()));
    EXPECT_EQ(n->state().categoryCounts.value("Favorites"), 0);
    // No usable id: nothing happens.
    awaitTask(n->toggleFavorite(Record{{"id", "abc"}, {"name", "x"}}));
    EXPECT_EQ(n->state().categoryCounts.value("Favorites"), 0);
}

TEST_F(LiveTvNotifierTest, OpensOnTheLastUsedCategoryWhileItHasChannels) {
    {
        // The inner block destroys the first notifier, so the one made below can learn of Sports
        // only through the store.
        auto n = make();
        channels(*n, "Sports");
    }
    // The end of loadChannels is not taken as proof that the setting is written, so the store is
    // polled until the value appears. Making the next notifier earlier could let it open on News.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return awaitTask(m_db.store().getSetting("live_last_category")) == "Sports"; },
        3000));
    EXPECT_EQ(make()->state().selectedCategory, QString("Sports")) << "also after a restart";

    const QStringList categories{"Favorites", "News", "Sports", "XXX Adults"};
    const QMap<QString, qint64> counts{
        {"Favorites", 0}, {"News", 0}, {"Sports", 2}, {"XXX Adults", 5}};
    const struct {
        std::optional<QString> last;
        QMap<QString, qint64> counts;
        QString opens;
    } table[] = {
        {"News", counts, "Sports"},       // remembered but empty now
        {"Gone", counts, "Sports"},       // remembered but no longer listed
        {"XXX Adults", counts, "Sports"}, // never past the PIN by itself
        {std::nullopt, {{"Favorites", 1}, {"Sports", 2}}, "Favorites"},
        {std::nullopt, {{"XXX Adults", 5}}, "Favorites"}, // nothing usable
    };
    for (const auto& row : table) {
        // A remembered category wins while it has channels. Otherwise the first listed one with a
        // count above 0 opens, passing over the adult one, and Favorites is the last resort. With
        // News remembered at 0, Sports opens with its 2 channels although XXX Adults has 5.
        EXPECT_EQ(LiveTvNotifier::openingCategory(categories, row.counts, row.last), row.opens)
            << row.last.value_or("-").toStdString();
    }
}

TEST_F(LiveTvNotifierTest, ASelectionMadeWhileCategoriesLoadIsKept) {
    // Built directly instead of through make(), which would wait for the very load this test has
    // to overlap with. The empty third argument means there is no custom guide lookup.
    LiveTvNotifier n(m_db.store(), m_clock, {}); // categories still loading
    awaitTask(n.loadChannels("Sports"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return n.state().categories.size() == 3; }, 5000));
    // The categories are in by now. The extra 50 ms give any late part of the opening load time to
    // replace the selection, so that the checks below would notice it.
    QTest::qWait(50);
    EXPECT_EQ(n.state().selectedCategory, QString("Sports"));
    EXPECT_EQ(storetest::names(n.state().channels), (QStringList{"News 4", "News 5", "News 6"}));
    EXPECT_EQ(n.state().categoryCounts.value("Favorites"), 0);
}

TEST_F(LiveTvNotifierTest, StoreErrorKeepsTheLastState) {
    auto n = make();
    channels(*n, "News");
    // Makes the next channel query fail. The error has to reach the caller, while the selection
    // and the rows stay as a matching pair: Sports selected above News rows would be wrong.
    // isLoading has to end up false as well, or the screen would seem to load for ever.
    m_db.exec("DROP TABLE channels");
    EXPECT_THROW(awaitTask(n->loadChannels("Sports")), std::exception);
    EXPECT_EQ(n->state().selectedCategory, QString("News"));
    EXPECT_EQ(n->state().channels.size(), 3);
    EXPECT_FALSE(n->state().isLoading);
}

TEST_F(LiveTvNotifierTest, CachePolicyFollowsTheAgeOfTheGuide) {
    auto n = make();
    const Record channel = channels(*n, "News").first();

    play(*n, channel);
    EXPECT_EQ(shortEpgRequests(), 1U);
    ASSERT_TRUE(n->state().epgListings.has_value());
    const RecordList first = *n->state().epgListings;
    EXPECT_FALSE(first.first().value("title").toString().isEmpty());
    EXPECT_FALSE(first.first().value("start_timestamp").toString().isEmpty());

    // Within 5 minutes: from memory only.
    m_clock.advance(5 * kMinute);
    // The guide is exactly 5 minutes old here and still counts as fresh, so that limit is
    // inclusive.
    play(*n, channel);
    EXPECT_EQ(shortEpgRequests(), 1U);
    EXPECT_TRUE(n->state().epgListings.has_value());

    // At 6 minutes: shown at once, refreshed in the background.
    m_clock.advance(1 * kMinute);
    // Called without play(), because the old listings have to be seen before the refresh is waited
    // for.
    n->playChannel(channel);
    EXPECT_TRUE(n->state().epgListings.has_value());
    awaitTask(n->waitForEpgFetches());
    EXPECT_EQ(shortEpgRequests(), 2U);

    // 30 minutes after the refresh: the pane is empty until the answer arrives.
    m_clock.advance(30 * kMinute);
    n->playChannel(channel);
    // The age counts from the refresh at minute 6, so at minute 36 it is exactly 30 minutes. That
    // is already too old to show: this limit is exclusive, unlike the one at 5 minutes.
    EXPECT_FALSE(n->state().epgListings.has_value());
    awaitTask(n->waitForEpgFetches());
    EXPECT_TRUE(n->state().epgListings.has_value());
    EXPECT_EQ(shortEpgRequests(), 3U);

    // Clearing the cache fetches the playing channel's guide again.
    n->clearAllEpgCache();
    awaitTask(n->waitForEpgFetches());
    EXPECT_EQ(shortEpgRequests(), 4U);
}

TEST_F(LiveTvNotifierTest, LateAnswerForAChannelLeftIsCachedNotShown) {
    auto n = make();
    const RecordList news = channels(*n, "News");
    // Holds back the answer for the first channel so that it arrives after the switch to the
    // second.
    m_sim.faults().parse("stream_id=1&=slow:300");
    n->playChannel(news.at(0));
    // Set after the first play and reset after the second, so that it answers for the second
    // channel alone. This depends on the lookup being made before playChannel returns.
    m_custom = RecordList{Record{{"title", "Custom"}}};
    n->playChannel(news.at(1)); // answered by the custom guide at once
    m_custom.reset();
    // Also waits for the slow answer of the channel that was left. Only after it has arrived do
    // the next checks prove that it did not replace the guide on show.
    awaitTask(n->waitForEpgFetches());
    ASSERT_TRUE(n->state().epgListings.has_value());
    EXPECT_EQ(n->state().epgListings->first().value("title"), QVariant("Custom"));
    EXPECT_EQ(n->state().playingChannel->value("id"), news.at(1).value("id"));

    // Back to the first channel within its window: served from memory, no new request.
    const std::size_t before = shortEpgRequests();
    n->playChannel(news.at(0));
    ASSERT_TRUE(n->state().epgListings.has_value());
    EXPECT_NE(n->state().epgListings->first().value("title"), QVariant("Custom"));
    EXPECT_EQ(shortEpgRequests(), before);
}

TEST_F(LiveTvNotifierTest, CustomGuideWinsAndM3uChannelsNeverAskTheProvider) {
    auto n = make();
    m_custom = RecordList{Record{{"title", "From the guide file"}}};
    play(*n, channels(*n, "News").first());
    EXPECT_EQ(shortEpgRequests(), 0U);
    EXPECT_EQ(n->state().epgListings->first().value("title"), QVariant("From the guide file"));

    m_custom.reset();
    // This channel belongs to an m3u playlist and is never stored, so it gets an id by hand. With
    // the custom guide reset no source remains: the listings stay empty and the request count
    // stays at 0.
    const qint64 m3u = awaitTask(m_db.store().insertPlaylist(storetest::playlist("m3u")));
    Record m3uChannel = storetest::stream(m3u, "Plain", "News", "live");
    m3uChannel.insert("id", 9999);
    play(*n, m3uChannel);
    EXPECT_EQ(shortEpgRequests(), 0U);
    EXPECT_FALSE(n->state().epgListings.has_value());
}

TEST_F(LiveTvNotifierTest, BrokenAnswersFallBackToAnEmptyGuideAskedAgainAfterSixMinutes) {
    auto n = make();
    const Record channel = channels(*n, "News").first();
    std::vector<std::string> faults = providerfaults::every();
    faults.emplace_back("stall:6000"); // past the short guide's own time limit
    for (const std::string& fault : faults) {
        if (fault.rfind("drip", 0) == 0) {
            continue; // an answer sent slowly is an answer
        }
        SCOPED_TRACE(fault);
        m_sim.faults().clear();
        ASSERT_TRUE(m_sim.faults().parse(providerfaults::rule(
            "action=get_short_epg", fault, "/player_api.php?action=get_short_epg")));
        // Thirty minutes make the result of the round before too old to use, so each fault meets a
        // request of its own and not a cached answer.
        m_clock.advance(30 * kMinute);
        const int lookupsBefore = m_lookups;
        play(*n, channel);
        EXPECT_FALSE(n->state().epgListings.has_value());
        // The custom guide is asked first and again as the fallback.
        EXPECT_EQ(m_lookups - lookupsBefore, 2);
    }
    m_sim.faults().clear();
    const std::size_t before = shortEpgRequests();
    // The empty result of the last fault is cached like a guide: at 5 minutes it is still used
    // without asking, at 6 minutes the provider is asked again.
    m_clock.advance(5 * kMinute);
    play(*n, channel);
    EXPECT_EQ(shortEpgRequests(), before);
    m_clock.advance(1 * kMinute);
    play(*n, channel);
    EXPECT_EQ(shortEpgRequests(), before + 1);
    EXPECT_TRUE(n->state().epgListings.has_value());
}

TEST_F(LiveTvNotifierTest, StreamIdComesFromTheAddressWhenTheRecordHasNone) {
    auto n = make();
    Record channel = channels(*n, "News").first();
    // The stored channels carry the numbers 1 to 6, so an id of 42 in the request can only come
    // from this address.
    channel.insert("stream_url",
                   QString::fromStdString(m_sim.baseUrl()) + "/live/user/pass/42.m3u8");
    play(*n, channel);
    ASSERT_EQ(shortEpgRequests(), 1U);
    EXPECT_EQ(m_sim.requestLog().entries().back().param("stream_id"), "42");
    EXPECT_EQ(m_sim.requestLog().entries().back().header("user-agent"), "VLC/3.0.9 LibVLC/3.0.9");
}

TEST_F(LiveTvNotifierTest, OddShortGuideEntriesAreReadSafely) {
    // Elements that are not objects become programmes titled with their text; an object with
    // numeric timestamps and times that do not parse is kept as sent, for the screen to read.
    TinyHttpServer provider;
    // The answer is set for this path and query: user and password are those of the playlist
    // below, and the 7 is the number in the channel's address. Change them together.
    provider.setBody(
        "/player_api.php?username=u&password=p&action=get_short_epg&stream_id=7&limit=6",
        R"({"epg_listings":["just text", 42, null,
                         {"title":"U2hvdyB0aW1l","start":"tonight","end":"",
                          "start_timestamp":1700000000,"stop_timestamp":1700003600}]})");
    const qint64 playlist = awaitTask(m_db.store().insertPlaylist(Record{{"name", "Odd"},
                                                                         {"type", "Xtream"},
                                                                         {"url", provider.url("")},
                                                                         {"username", "u"},
                                                                         {"password", "p"}}));
    auto n = make();
    Record channel = storetest::stream(playlist, "Odd", "News", "live");
    channel.insert("id", 7001);
    channel.insert("stream_url", provider.url("/live/u/p/7.ts"));
    play(*n, channel);
    ASSERT_TRUE(n->state().epgListings.has_value());
    // The null element keeps its place as an entry with an empty title, so four elements give four
    // entries.
    ASSERT_EQ(n->state().epgListings->size(), 4);
    EXPECT_EQ(n->state().epgListings->at(0).value("title"), QVariant("just text"));
    EXPECT_EQ(n->state().epgListings->at(1).value("title"), QVariant("42"));
    EXPECT_EQ(n->state().epgListings->at(2).value("title").toString(), "");
    const Record entry = n->state().epgListings->at(3);
    // The title arrives as Base64 and is decoded, while a start that is no time stays as the text
    // that was sent.
    EXPECT_EQ(entry.value("title"), QVariant("Show time"));
    EXPECT_EQ(entry.value("start"), QVariant("tonight"));
    EXPECT_EQ(entry.value("stop_timestamp").toLongLong(), 1700003600);
}

TEST(LiveTvNotifierHelpers, ExtractStreamId) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"http://h/live/u/p/1507.ts", "1507"},
        {"http://h/play?stream=88&x=1", "88"},
        {"http://h/play?stream_id=7&stream=88", "7"},
        {"http://h/live/u/p/42.M3U8", "42"},
        {"http://h/u/p/9", "9"},
        {"not a url/with/77.mkv?x", "77"},
    };
    for (const auto& [url, id] : cases) {
        // A stream_id parameter goes before stream, so the address with both 7 and 88 gives 7.
        // With neither, the last path segment counts without its extension and query: 77.mkv?x
        // gives 77.
        EXPECT_EQ(LiveTvNotifier::extractStreamId(url), QString(id)) << url;
    }
}

TEST(LiveTvNotifierHelpers, DecodeEpgString) {
    const std::pair<QString, QString> cases[] = {
        {"", ""},
        {"   ", ""},
        {QString::fromLatin1(QByteArray("Evening News").toBase64()), "Evening News"},
        {" " + QString::fromLatin1(QString("Caf\u00e9 \u00e0 midi").toUtf8().toBase64()) + " ",
         "Caf\u00e9 \u00e0 midi"},
        {QString::fromLatin1(QByteArray("line\nbreak").toBase64()), "line\nbreak"},
        // Control characters other than line breaks: shown as sent.
        {QString::fromLatin1(QByteArray("bell\x07").toBase64()),
         QString::fromLatin1(QByteArray("bell\x07").toBase64())},
        // Not Base64 at all, and plain words that happen to be valid Base64.
        {"Plain title!", "Plain title!"},
        {"News", "News"},
        {"  Sport  ", "Sport"},
        {"Caf\u00e9", "Caf\u00e9"},
    };
    for (const auto& [in, out] : cases) {
        // The text is trimmed, and what cannot be decoded to readable text is shown as it is.
        // "News" is the awkward case: four letters of the Base64 alphabet, but the three bytes
        // they decode to are not valid UTF-8, so the word itself has to come back.
        EXPECT_EQ(LiveTvNotifier::decodeEpgString(in), out) << in.toStdString();
    }
}

TEST(LiveTvNotifierHelpers, CacheKeyAndCopyWith) {
    // The key joins playlist id and channel id, so equal channel ids in two playlists do not share
    // a guide. A missing playlist id counts as 0 and a missing channel id as empty text.
    EXPECT_EQ(LiveTvNotifier::channelCacheKey({{"playlist_id", 3}, {"id", 1507}}),
              QString("3_1507"));
    EXPECT_EQ(LiveTvNotifier::channelCacheKey({}), QString("0_"));

    LiveTvState s;
    s = s.copyWith({.epgListings = RecordList{Record{}}, .playingChannel = Record{{"id", 1}}});
    EXPECT_TRUE(s.epgListings.has_value());
    // An absent value means "keep", as playingChannel shows, so emptying the listings takes a flag
    // of its own. The flag wins even when new listings come in the same call.
    s = s.copyWith({.clearEpgListings = true, .epgListings = RecordList{Record{}}});
    EXPECT_FALSE(s.epgListings.has_value());
    EXPECT_TRUE(s.playingChannel.has_value());
}

} // namespace
