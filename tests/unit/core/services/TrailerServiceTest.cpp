/*
 * Checks how a title and a stored reference become a trailer address: first the pure text rules as
 * tables, then whole lookups against a local simulator that answers as both provider and TMDb,
 * with a scripted YouTube resolver. The order pinned down is stored id, provider record for an
 * Xtream address, TMDb with each key in turn, then a YouTube search; a source that fails or has
 * nothing hands on to the next. The id found ends in a stream from its manifest or, without one,
 * in its watch page. The path taken is read from the request log and the script's lists, so loops
 * that count requests clear them first.
 */
#include "core/services/TrailerService.h"

#include "core/database/SettingKeys.h"

#include "../database/StoreTestSupport.h"
#include "ProviderSim.h"
#include "support/ProviderFaults.h"
#include "TmdbApi.h"
#include "support/FakeYouTubeResolver.h"

#include <gtest/gtest.h>

namespace {

using storetest::wait;

// The simulator accepts this key and refuses kBadKey. The fixture lists the bad one first, so a
// lookup that reaches TMDb normally logs two searches: one refused, one answered.
const std::string kGoodKey = "0123456789abcdef0123456789abcdef";
const QString kBadKey = QStringLiteral("ffffffffffffffffffffffffffffffff");
const QString kWatch = QStringLiteral("https://www.youtube.com/watch?v=");

// --- Cleaning titles and reading ids: pure rules, as tables ------------------------------------

struct TitleCase {
    const char* title;
    // An empty text here means that nothing of the title is left to search for.
    const char* cleaned;
};

class CleanTitleTest : public ::testing::TestWithParam<TitleCase> {};

TEST_P(CleanTitleTest, CleansTheTitle) {
    // The table is read as UTF-8 because titles such as "Amélie" hold characters outside ASCII.
    EXPECT_EQ(TrailerService::cleanTitleForSearch(QString::fromUtf8(GetParam().title)),
              QString::fromUtf8(GetParam().cleaned));
}

INSTANTIATE_TEST_SUITE_P(
    Titles, CleanTitleTest,
    ::testing::Values(TitleCase{"EN - The Matrix (1999) [4K]", "The Matrix"},
                      TitleCase{"NF | VIP: Stranger Things 1080p HEVC", "Stranger Things"},
                      TitleCase{"[Only a bracketed part]", ""},
                      TitleCase{"|UK| Doctor Who (2005)", "Doctor Who"},
                      TitleCase{"fr: de - Le Film (Director's Cut) 720p", "Le Film"},
                      // A tag needs its separator; a word that merely starts like a tag stays.
                      TitleCase{"HDTV Stories", "HDTV Stories"}, TitleCase{"Amazonia", "Amazonia"},
                      // Only two stacked tags go: the third is part of the name.
                      TitleCase{"US - UK - IT - Follows", "IT - Follows"},
                      TitleCase{"  Dual Audio   The   Hunt  x264 ", "The Hunt"},
                      TitleCase{"Amélie (2001) MULTI", "Amélie"}, TitleCase{"", ""}));

struct IdCase {
    const char* text;
    // std::nullopt stands for a blank reference. Other text that is not a recognised YouTube form
    // comes back trimmed, so " trailer-42 " gives "trailer-42".
    std::optional<QString> id;
};

class ExtractIdTest : public ::testing::TestWithParam<IdCase> {};

TEST_P(ExtractIdTest, ReadsTheId) {
    EXPECT_EQ(TrailerService::extractYouTubeId(QString::fromUtf8(GetParam().text)), GetParam().id);
}

const QString kId = QStringLiteral("dQw4w9WgXcQ");

INSTANTIATE_TEST_SUITE_P(
    References, ExtractIdTest,
    ::testing::Values(IdCase{"dQw4w9WgXcQ", kId}, IdCase{"dQw4w9WgXcQ ", kId},
                      IdCase{"https://www.youtube.com/watch?v=dQw4w9WgXcQ&t=42", kId},
                      IdCase{"https://m.youtube.com/watch?feature=share&v=dQw4w9WgXcQ", kId},
                      IdCase{"https://youtu.be/dQw4w9WgXcQ?si=abc", kId},
                      IdCase{"https://www.youtube.com/embed/dQw4w9WgXcQ?autoplay=1", kId},
                      IdCase{"http://youtube.com/v/dQw4w9WgXcQ", kId},
                      IdCase{"youtube.com/user/Someone#p/u/1/dQw4w9WgXcQ", kId},
                      // Anything else is used as it is.
                      IdCase{"https://vimeo.com/1234", QStringLiteral("https://vimeo.com/1234")},
                      IdCase{" trailer-42 ", QStringLiteral("trailer-42")},
                      IdCase{"", std::nullopt}, IdCase{"   ", std::nullopt}));

// --- Resolving against the simulated provider and TMDb -----------------------------------------

class TrailerServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A simulator that did not start has no usable address, so the fatal assertion stops the
        // test before the settings are written.
        ASSERT_TRUE(m_sim.start());
        // The base ends in "/3/", which is why TMDb requests can be told from provider requests in
        // the log by that part of the path.
        setSetting(settingkeys::kTmdbApiBase, sim() + QStringLiteral("/3/"));
        setSetting(settingkeys::kTmdbApiKeys,
                   kBadKey + QStringLiteral(", ") + QString::fromStdString(kGoodKey));
    }

    void setSetting(const QString& key, const QString& value) {
        wait(m_fixture.store().setSetting(key, value));
    }
    [[nodiscard]] QString sim() const { return QString::fromStdString(m_sim.baseUrl()); }
    // The address of the simulated movie at `index`, as an Xtream import stores it.
    [[nodiscard]] QString movieUrl(int index) const {
        // The user name and password are path segments, and the provider test expects "user" back
        // as a query parameter. The number before ".mp4" is the stream id that the service has to
        // send as vod_id.
        return sim() + QStringLiteral("/movie/user/pass/%1.mp4")
                           .arg(m_sim.catalogue().movieStreamId(index));
    }
    // The simulated TMDb derives its result id from the query text, and the video id from that.
    // Comparing with this value therefore also proves that the expected title was searched, not
    // just that some trailer came back.
    [[nodiscard]] static QString tmdbVideoFor(const QString& query) {
        return QString::fromStdString(
            SimCatalogue::videoId(TmdbApi::resultId(query.toStdString())));
    }
    std::optional<TrailerResult> resolve(const QString& reference, bool isSeries,
                                         const QString& streamUrl, const QString& title) {
        return wait(m_service.resolveTrailer(reference, isSeries, streamUrl, title));
    }
    [[nodiscard]] std::size_t requests(const char* path) {
        // The path is a fragment of the request target: "/videos" counts video lists whatever the
        // movie id before it.
        return m_sim.requestLog().matching(path).size();
    }

    // Members are built in this order and destroyed in reverse. The service takes the store and
    // the script, so it has to stay declared after both.
    storetest::StoreFixture m_fixture;
    ProviderSim m_sim{ProviderSimConfig{.liveCount = 2, .movieCount = 6, .seriesCount = 3}};
    // Shared with the resolver that the service owns, so a test can still fill in answers and read
    // what was asked after the resolver has been handed over.
    std::shared_ptr<FakeYouTubeResolver::Script> m_youtube =
        std::make_shared<FakeYouTubeResolver::Script>();
    TrailerService m_service{m_fixture.store(), std::make_unique<FakeYouTubeResolver>(m_youtube)};
};

TEST_F(TrailerServiceTest, AStoredIdCostsNoRequestAndPlaysTheBestMuxedStream) {
    // The highest bitrate, 900000, sits in the middle, so taking the first or the last stream
    // would fail the test.
    m_youtube->manifests[kId] = {{QStringLiteral("http://cdn/low"), 300000},
                                 {QStringLiteral("http://cdn/high"), 900000},
                                 {QStringLiteral("http://cdn/mid"), 600000}};

    // The reference has spaces around it and the title has a tag and a year: the id must still be
    // read, and the result must carry the cleaned title "Heat".
    const auto result = resolve(QStringLiteral(" https://youtu.be/dQw4w9WgXcQ "), false,
                                movieUrl(0), QStringLiteral("EN - Heat (1995)"));

    ASSERT_TRUE(result);
    EXPECT_EQ(*result, (TrailerResult{QStringLiteral("http://cdn/high"), QStringLiteral("Heat")}));
    // The address is one the provider could answer for, yet a usable reference must keep the
    // service from asking.
    EXPECT_EQ(m_sim.requestLog().size(), 0U);
    EXPECT_TRUE(m_youtube->searchedFor.isEmpty());
}

TEST_F(TrailerServiceTest, WhenTheManifestCannotBeReadTheWatchPageIsPlayed) {
    // The title cleans to nothing, so the result carries the title as given.
    const auto result = resolve(kId, false, {}, QStringLiteral("[4K]"));

    ASSERT_TRUE(result);
    EXPECT_EQ(*result, (TrailerResult{kWatch + kId, QStringLiteral("[4K]")}));
    // No manifest is scripted for this id. The service still has to try it before settling for the
    // watch page.
    EXPECT_EQ(m_youtube->manifestsRead, QStringList{kId});
}

TEST_F(TrailerServiceTest, TheProviderKnowsTheTrailerOfAnXtreamMovie) {
    // Movie 0 stores a bare id, movie 1 an empty id next to a watch-page address.
    for (const int index : {0, 1}) {
        // The log is shared by both rounds; without this the second one would find two provider
        // requests instead of one.
        m_sim.requestLog().clear();
        const auto result = resolve({}, false, movieUrl(index), QStringLiteral("Some Movie"));

        const QString expected =
            QString::fromStdString(SimCatalogue::videoId(m_sim.catalogue().movieStreamId(index)));
        ASSERT_TRUE(result) << index;
        // The script has no manifest for the id, so the watch page is the expected address.
        EXPECT_EQ(result->url, kWatch + expected) << index;
        const auto asked = m_sim.requestLog().matching("player_api.php");
        ASSERT_EQ(asked.size(), 1U);
        EXPECT_EQ(asked[0].param("action"), "get_vod_info");
        EXPECT_EQ(asked[0].param("vod_id"), std::to_string(m_sim.catalogue().movieStreamId(index)));
        EXPECT_EQ(asked[0].param("username"), "user");
        // A position of 0 means that the header starts with this text; what follows is left open.
        EXPECT_EQ(asked[0].header("user-agent").find("Mozilla/5.0 (Windows NT 10.0"), 0U);
        EXPECT_EQ(asked[0].header("accept"), "application/json");
        // Once the provider has named a trailer, TMDb must not be asked.
        EXPECT_EQ(requests("/3/"), 0U);
    }
}

TEST_F(TrailerServiceTest, AnM3uAddressSkipsTheProviderAndTmdbTriesEachKeyInTurn) {
    const QString title = QStringLiteral("The Grand Budapest Hotel");
    const auto result = resolve({}, false, sim() + QStringLiteral("/films/grand.mkv"), title);

    ASSERT_TRUE(result);
    // The simulated TMDb lists a clip before the trailer: the trailer is the one played.
    EXPECT_EQ(result->url, kWatch + tmdbVideoFor(title));
    EXPECT_EQ(requests("player_api.php"), 0U);
    const auto searches = m_sim.requestLog().matching("/3/search/movie");
    // One search per key: the refused first key does not end the lookup, it moves on to the
    // second.
    ASSERT_EQ(searches.size(), 2U);
    EXPECT_EQ(searches[0].param("api_key"), kBadKey.toStdString());
    EXPECT_EQ(searches[1].param("api_key"), kGoodKey);
    // This looks at the raw target because decoded parameters would hide whether spaces were sent
    // as %20.
    EXPECT_NE(searches[1].target.find("query=The%20Grand%20Budapest%20Hotel&include_adult=false"),
              std::string::npos);
    // A refused search yields no result id, so only the search with the good key is followed by a
    // request for videos.
    EXPECT_EQ(requests("/videos"), 1U);
}

TEST_F(TrailerServiceTest, QueryTextThatLooksLikeSyntaxStaysOneValue) {
    // Left unescaped, "&" and "#" would cut the query short, "+" could be read as a space and "%"
    // as the start of an escape. The decoded parameter must equal the whole title.
    const QString title = QStringLiteral("Fast & Furious + Hobbs #2 = 100%");
    const auto result = resolve({}, true, {}, title);

    ASSERT_TRUE(result);
    const auto searches = m_sim.requestLog().matching("/3/search/tv");
    ASSERT_EQ(searches.size(), 2U);
    EXPECT_EQ(searches[1].param("query"), title.toStdString());
    // Shows that the parameter after the query is still separate and was not swallowed by the
    // title.
    EXPECT_EQ(searches[1].param("include_adult"), "false");
    EXPECT_EQ(result->url, kWatch + tmdbVideoFor(title));
}

TEST_F(TrailerServiceTest, WithEveryTmdbKeyRefusedTheYouTubeSearchIsUsed) {
    // Neither key is accepted, so both searches are spent and no video list is requested.
    setSetting(settingkeys::kTmdbApiKeys, kBadKey + QStringLiteral(",abc"));
    // The search gives two ids and only the first has a manifest, so the expected stream address
    // also shows that the first hit was chosen.
    m_youtube->searches[QStringLiteral("Heat official trailer")] = {QStringLiteral("heatTrail01"),
                                                                    QStringLiteral("other000000")};
    m_youtube->manifests[QStringLiteral("heatTrail01")] = {{QStringLiteral("http://cdn/heat"), 1}};

    const auto result = resolve({}, false, {}, QStringLiteral("Heat [HD]"));

    ASSERT_TRUE(result);
    EXPECT_EQ(result->url, QStringLiteral("http://cdn/heat"));
    EXPECT_EQ(requests("/3/search/movie"), 2U);
    EXPECT_EQ(requests("/videos"), 0U);
    // The YouTube search uses the cleaned title: "[HD]" is gone and the fixed words are appended.
    EXPECT_EQ(m_youtube->searchedFor, QStringList{QStringLiteral("Heat official trailer")});
}

// Every way a source can fail hands over to the next one.
TEST_F(TrailerServiceTest, ProviderAndTmdbFailuresFallThroughToTheNextSource) {
    const QString title = QStringLiteral("Heat");
    // A YouTube hit is scripted for the plain title as well. If a case meant for TMDb slipped
    // through to YouTube, the address would differ and the test would fail.
    m_youtube->searches[QStringLiteral("Heat official trailer")] = {QStringLiteral("heatTrail01")};
    struct Case {
        const char* faults;
        const char* tmdbBase; // empty: the simulator's
        const char* keys;     // empty: the bad and the good key
        // True when only the provider fails and TMDb has the answer; false when the lookup has to
        // go on to the YouTube search.
        bool fromTmdb;
    };
    const Case cases[] = {
        {"player_api.php=500", "", "", true},
        {"player_api.php=html", "", "", true},
        {"player_api.php=malformed", "", "", true},
        {"player_api.php=empty", "", "", true},
        {"player_api.php=unauthorized", "", "", true},
        {"player_api.php=404,/3/search=500", "", "", false},
        {"player_api.php=404,/3/search=malformed", "", "", false},
        {"player_api.php=404,/videos=empty", "", "", false},
        {"player_api.php=404,/3/=redirect:/nowhere", "", "", false},
        // The search finds nothing.
        {"player_api.php=404", "", "", false},
        // No keys: no TMDb request at all.
        {"player_api.php=404", "", " ", false},
        // Keys are never sent in the clear to another machine.
        {"player_api.php=404", "http://tmdb.invalid/3/", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.faults);
        // Faults stay in the simulator until cleared, so each case starts without those of the
        // case before.
        m_sim.faults().clear();
        ASSERT_TRUE(m_sim.faults().parse(c.faults));
        m_sim.requestLog().clear();
        m_youtube->searchedFor.clear();
        // Both settings are written again for each case, since an earlier one may have changed
        // them. The service was built before any of this, so it has to pick up the new values at
        // lookup time.
        setSetting(settingkeys::kTmdbApiBase,
                   *c.tmdbBase ? QString::fromUtf8(c.tmdbBase) : sim() + QStringLiteral("/3/"));
        // The empty string selects the default keys, so the case without keys uses a single space,
        // which leaves no key once blanks are dropped.
        setSetting(settingkeys::kTmdbApiKeys,
                   *c.keys ? QString::fromUtf8(c.keys)
                           : kBadKey + QLatin1Char(',') + QString::fromStdString(kGoodKey));
        // Movie 0 has a provider trailer, and "nomatch" makes the simulated TMDb find nothing.
        const QString asked = c.fromTmdb ? title : QStringLiteral("nomatch Heat");
        // The script looks searches up by their exact text, so the changed title needs an entry of
        // its own.
        if (!c.fromTmdb) {
            m_youtube->searches[asked + QStringLiteral(" official trailer")] = {
                QStringLiteral("heatTrail01")};
        }

        const auto result = resolve({}, false, movieUrl(0), asked);

        ASSERT_TRUE(result);
        // A failed provider request is not repeated: one attempt, then the next source.
        EXPECT_EQ(requests("player_api.php"), 1U);
        EXPECT_EQ(result->url,
                  kWatch + (c.fromTmdb ? tmdbVideoFor(title) : QStringLiteral("heatTrail01")));
        // The YouTube search is the last resort, so it must stay unused whenever TMDb had the
        // trailer.
        EXPECT_EQ(m_youtube->searchedFor.size(), c.fromTmdb ? 0 : 1);
        if (std::string(c.tmdbBase).size() > 0 || std::string(c.keys) == " ") {
            EXPECT_EQ(requests("/3/"), 0U);
        }
    }
}

TEST_F(TrailerServiceTest, EveryFaultOfTheProviderOrTmdbFallsThroughToTheNextSource) {
    const QString title = QStringLiteral("Heat");
    const QString unmatched = QStringLiteral("nomatch Heat");
    m_youtube->searches[unmatched + QStringLiteral(" official trailer")] = {
        QStringLiteral("heatTrail01")};
    setSetting(settingkeys::kTmdbApiBase, sim() + QStringLiteral("/3/"));
    // Only the accepted key is set here, so a fault on the search leaves no second key to try.
    setSetting(settingkeys::kTmdbApiKeys, QString::fromStdString(kGoodKey));
    for (const std::string& fault : providerfaults::every()) {
        if (fault.rfind("drip", 0) == 0) {
            continue; // an answer sent slowly is an answer
        }
        // The provider's movie information fails: TMDb has the trailer.
        const std::string provider =
            providerfaults::rule("player_api.php", fault, "/player_api.php?action=get_vod_info");
        SCOPED_TRACE(provider);
        // The rules of the previous round have to go first, or they would still apply next to the
        // new one.
        m_sim.faults().clear();
        ASSERT_TRUE(m_sim.faults().parse(provider));
        auto result = resolve({}, false, movieUrl(0), title);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->url, kWatch + tmdbVideoFor(title));

        // TMDb's search fails too: the YouTube search has it.
        const std::string tmdb =
            "player_api.php=404," + providerfaults::rule("/3/search", fault, "/3/search/movie");
        // This trace is added to the provider's, so a failure in the second half prints both
        // rules.
        SCOPED_TRACE(tmdb);
        m_sim.faults().clear();
        ASSERT_TRUE(m_sim.faults().parse(tmdb));
        // The provider answers 404 in this half, so movie 0's own trailer is out of reach and the
        // lookup has to pass through TMDb.
        result = resolve({}, false, movieUrl(0), unmatched);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->url, kWatch + QStringLiteral("heatTrail01"));
    }
}

TEST_F(TrailerServiceTest, NoSourceGivesNone) {
    // With the resolver's search failing too, the last source is gone and the result must be
    // empty.
    m_youtube->searchFails = true;
    EXPECT_FALSE(resolve({}, false, {}, QStringLiteral("nomatch at all")));
    EXPECT_FALSE(resolve({}, false, {}, QStringLiteral("[nothing left to search]")));
    // Nothing to search with: neither TMDb nor YouTube is asked.
    EXPECT_EQ(requests("/3/"), 2U);
    // Both counts come from the first title alone: two TMDb searches, one per key, and one YouTube
    // search. The second title is only a bracketed part and cleans to nothing.
    EXPECT_EQ(m_youtube->searchedFor.size(), 1);
}

TEST_F(TrailerServiceTest, ASeriesAsksForTheSeriesRecordAndTv) {
    const QString url = sim() + QStringLiteral("/series/user/pass/3");
    // Series 3 (index 2) has no trailer of its own, so TMDb's tv search follows. (The simulated
    // TMDb lists videos for this title; some titles' ids have none.)
    const auto result = resolve({}, true, url, QStringLiteral("Another Show"));

    ASSERT_TRUE(result);
    const auto asked = m_sim.requestLog().matching("player_api.php");
    ASSERT_EQ(asked.size(), 1U);
    EXPECT_EQ(asked[0].param("action"), "get_series_info");
    // The id is the last segment of the address, with no file extension to strip as there is for a
    // movie.
    EXPECT_EQ(asked[0].param("series_id"), "3");
    // Two keys, two searches, this time under "tv" because the lookup is for a series.
    EXPECT_EQ(requests("/3/search/tv"), 2U);
    // A movie address is not a series address: no provider request.
    m_sim.requestLog().clear();
    // The result does not matter here, only which requests were logged.
    resolve({}, true, movieUrl(0), QStringLiteral("Another Show"));
    EXPECT_EQ(requests("player_api.php"), 0U);
}

} // namespace
