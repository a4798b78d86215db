/*
 * Runs a simulated provider and talks to it over HTTP with the app's own client, so that its
 * answers keep the awkward shapes other tests rely on. The fixture starts a simulator per test and
 * wraps requests in small helpers that wait for the response. The tests then read the account API,
 * playlists, guides, media ranges, the device panel, the film database and the request log. Fault
 * rules, the media file and panel contents are set on the simulator before the request they should
 * affect.
 */
#include "core/network/HttpClient.h"

#include "Gzip.h"
#include "ProviderSim.h"
#include "TestMedia.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <gtest/gtest.h>

namespace {

// GoogleTest builds a new fixture for each test, so faults, panel lists and log entries set in one
// test do not reach the next.
class ProviderSimTest : public ::testing::Test {
protected:
    // Requests need the running simulator's base address. A failed ASSERT here keeps the test body
    // from running.
    void SetUp() override { ASSERT_TRUE(m_sim.start()); }

    // Waits for the coroutine to finish, so tests read top to bottom. The text is joined to the
    // base address as it is: it must begin with "/" and have its query already escaped.
    HttpResponse get(const std::string& pathAndQuery, HttpHeaders headers = {}) {
        return QCoro::waitFor(
            m_client.get(QUrl(QString::fromStdString(m_sim.baseUrl() + pathAndQuery)),
                         {.headers = std::move(headers)}));
    }
    // The rest is glued on behind the password, so it must begin with "&". Left empty, it makes
    // the plain account check, and the query then ends in "password=pass", which the anchored
    // fault rule depends on.
    HttpResponse api(const std::string& rest) {
        return get("/player_api.php?username=user&password=pass" + rest);
    }
    HttpResponse post(const std::string& path, const QJsonObject& body) {
        return QCoro::waitFor(m_client.postJson(
            QUrl(QString::fromStdString(m_sim.baseUrl() + path)), QJsonDocument(body)));
    }
    // A body that is not a JSON array gives an empty one, so a bad answer shows up as a wrong
    // size. A test that must tell broken JSON from an empty list has to parse the body itself.
    static QJsonArray array(const HttpResponse& r) {
        return QJsonDocument::fromJson(r.body).array();
    }
    static QJsonObject object(const HttpResponse& r) {
        return QJsonDocument::fromJson(r.body).object();
    }

    // The tests lean on these counts: the playlist has 300 + 200 + 40 = 540 entries, and 301, the
    // id after the 300 live ones, is used as a movie. Changing a count means changing those
    // numbers too.
    ProviderSim m_sim{ProviderSimConfig{.liveCount = 300, .movieCount = 200, .seriesCount = 40}};
    // Bounds the wait for an answer at five seconds, so a stalled request ends the test instead of
    // holding it.
    HttpClient m_client{{.receiveTimeoutMs = 5000}};
};

// Fields that real providers send both as numbers and as text (or null) must show both shapes.
TEST_F(ProviderSimTest, CatalogueListsHaveTheirCountsAndMixedValueShapes) {
    struct Case {
        const char* action;
        int count;
        const char* idKey;
        const char* mixedKey; // a key whose values must not all have one JSON type
    };
    const Case cases[] = {
        {"get_live_streams", 300, "stream_id", "tv_archive"},
        {"get_vod_streams", 200, "stream_id", "container_extension"},
        {"get_series", 40, "series_id", "rating"},
        {"get_live_categories", m_sim.catalogue().categoryCount(SimCatalogue::Kind::Live),
         "category_id", "category_id"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        const QJsonArray list = array(api(std::string("&action=") + c.action));
        ASSERT_EQ(list.size(), c.count);
        // Collects the JSON types seen over the whole list, since one entry can show just one of
        // the shapes.
        QSet<int> idTypes;
        QSet<int> mixedTypes;
        for (const auto& v : list) {
            idTypes.insert(v.toObject()[QLatin1String(c.idKey)].type());
            mixedTypes.insert(v.toObject()[QLatin1String(c.mixedKey)].type());
        }
        EXPECT_TRUE(idTypes.contains(QJsonValue::Double) || idTypes.contains(QJsonValue::String));
        // Two types or more prove the mix. For categories the id itself is the mixed key, so it
        // must come both ways there.
        EXPECT_GE(mixedTypes.size(), 2);
    }
    // The count of types above does not say which ones occurred, so the null extension is looked
    // for by itself.
    const QJsonArray movies = array(api("&action=get_vod_streams"));
    EXPECT_TRUE(std::any_of(movies.begin(), movies.end(), [](const QJsonValue& v) {
        return v.toObject()["container_extension"].isNull();
    }));
}

TEST_F(ProviderSimTest, CategoryFilterAndAccountCheck) {
    const QJsonArray all = array(api("&action=get_vod_streams"));
    const QJsonArray some = array(api("&action=get_vod_streams&category_id=1002"));
    // The loop below would pass on an empty list, so the filter must first be shown to return
    // something, and less than the whole.
    ASSERT_GT(some.size(), 0);
    EXPECT_LT(some.size(), all.size());
    for (const auto& v : some) {
        EXPECT_EQ(v.toObject()["category_id"].toString(), "1002");
    }

    const QJsonObject account = object(api(""));
    EXPECT_EQ(account["user_info"].toObject()["auth"].toInt(), 1);
    EXPECT_EQ(account["user_info"].toObject()["status"].toString(), "Active");
    EXPECT_TRUE(account["user_info"].toObject()["exp_date"].isString());
    // The refusal arrives as an ordinary JSON answer. The default of -1 keeps a missing "auth"
    // from passing for the 0 that is expected.
    const QJsonObject refused = object(get("/player_api.php?username=user&password=wrong"));
    EXPECT_EQ(refused["user_info"].toObject()["auth"].toInt(-1), 0);
}

TEST_F(ProviderSimTest, SeriesInfoComesInEveryEpisodeShape) {
    // Series ids by their shape: season-keyed lists, list of lists, season-keyed objects, null,
    // empty list, unknown series.
    struct Case {
        // Undefined as the season type marks the rows that have no season to look into, be it null
        // or an empty list.
        int seriesId;
        QJsonValue::Type episodesType;
        QJsonValue::Type seasonType;
    };
    const Case cases[] = {
        {1, QJsonValue::Object, QJsonValue::Array},
        {7, QJsonValue::Array, QJsonValue::Array},
        {8, QJsonValue::Object, QJsonValue::Object},
        {10, QJsonValue::Null, QJsonValue::Undefined},
        {20, QJsonValue::Array, QJsonValue::Undefined},
        {999, QJsonValue::Array, QJsonValue::Undefined},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seriesId);
        const QJsonObject info =
            object(api("&action=get_series_info&series_id=" + std::to_string(c.seriesId)));
        const QJsonValue episodes = info["episodes"];
        EXPECT_EQ(episodes.type(), c.episodesType);
        // These rows stop here, before a first season is taken from a value that has none.
        if (c.seasonType == QJsonValue::Undefined) {
            EXPECT_TRUE(episodes.isNull() || episodes.toArray().isEmpty());
            continue;
        }
        // Seasons come keyed by number or as a plain list, so the first is fetched either way. It
        // is copied into a QJsonValue before the temporary object it came from goes away.
        const QJsonValue firstSeason =
            episodes.isObject() ? *episodes.toObject().begin() : episodes.toArray().first();
        EXPECT_EQ(firstSeason.type(), c.seasonType);
    }
}

TEST_F(ProviderSimTest, ShortGuideTitlesAreBase64AndLimited) {
    const QJsonArray listings =
        object(api("&action=get_short_epg&stream_id=1&limit=3"))["epg_listings"].toArray();
    ASSERT_EQ(listings.size(), 3);
    for (const auto& l : listings) {
        // With this flag bad Base64 decodes to an empty array, so the check for emptiness also
        // proves the encoding. Without it, stray characters would be skipped and plain text could
        // pass.
        const QByteArray title = QByteArray::fromBase64(l.toObject()["title"].toString().toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
        EXPECT_FALSE(title.isEmpty());
        EXPECT_TRUE(l.toObject()["start_timestamp"].isString());
        // Compared as numbers, because the timestamps are sent as text.
        EXPECT_LT(l.toObject()["start_timestamp"].toString().toLongLong(),
                  l.toObject()["stop_timestamp"].toString().toLongLong());
    }
    const auto vod = object(api("&action=get_vod_info&vod_id=301"));
    EXPECT_EQ(vod["movie_data"].toObject()["stream_id"].toInt(), 301);
    // Eleven characters is the length of a YouTube video id.
    EXPECT_EQ(vod["info"].toObject()["youtube_trailer"].toString().size(), 11);
}

TEST_F(ProviderSimTest, PlaylistIsCrlfM3uWithEveryEntry) {
    const auto m3u = get("/get.php?username=user&password=pass&type=m3u_plus&output=ts");
    ASSERT_TRUE(m3u.isSuccess());
    EXPECT_TRUE(m3u.body.startsWith("#EXTM3U"));
    EXPECT_EQ(m3u.body.count("#EXTINF:"), 540);
    // Equal counts mean that no line feed stands without a carriage return before it.
    EXPECT_EQ(m3u.body.count("\r\n"), m3u.body.count("\n"));
    // The line ending is part of the searched text, so the address must stop right after its
    // extension.
    EXPECT_TRUE(m3u.body.contains("/live/user/pass/1.ts\r\n"));
    EXPECT_TRUE(m3u.body.contains("/movie/user/pass/301.mkv\r\n"));
    EXPECT_TRUE(m3u.body.contains("/series/user/pass/"));
    EXPECT_EQ(get("/get.php?username=user&password=nope").status, 401);
    // The plain list address needs no account in its query and yields the same bytes.
    EXPECT_EQ(get("/lists/all.m3u").body, m3u.body);
}

TEST_F(ProviderSimTest, GuideIsServedPlainAndGzipWithoutDoubleCompression) {
    const auto plain = get("/epg/guide.xml");
    ASSERT_TRUE(plain.isSuccess());
    EXPECT_TRUE(plain.body.startsWith("<?xml"));
    EXPECT_TRUE(plain.body.contains(R"(<channel id="ch1.sim">)"));
    for (const char* path : {"/epg/guide.xml.gz", "/epg/guide"}) {
        SCOPED_TRACE(path);
        // The file is already gzip and the request accepts gzip as well, which invites packing it
        // twice. Unpacking once must give the plain guide exactly; a second layer would leave
        // packed bytes.
        const auto gz = get(path, {{"Accept-Encoding", "gzip, deflate, br"}});
        ASSERT_TRUE(gz.isSuccess());
        ASSERT_GE(gz.body.size(), 2);
        // 0x1f 0x8b opens a gzip stream.
        EXPECT_EQ(static_cast<unsigned char>(gz.body[0]), 0x1f);
        EXPECT_EQ(static_cast<unsigned char>(gz.body[1]), 0x8b);
        EXPECT_EQ(Gzip::decompress(gz.body.toStdString()), plain.body.toStdString());
    }
}

// The account's whole guide: the live channels' own guide ids, a week back for the archive and
// three days ahead, plain or packed as the request asks, refused for a wrong account.
TEST_F(ProviderSimTest, AccountGuideCoversTheArchiveWeekAndIsPackedOnRequest) {
    EXPECT_EQ(get("/xmltv.php?username=user&password=wrong").status, 401);

    const auto plain = get("/xmltv.php?username=user&password=pass");
    ASSERT_TRUE(plain.isSuccess());
    EXPECT_TRUE(plain.body.startsWith("<?xml"));
    EXPECT_TRUE(plain.body.endsWith("</tv>\r\n"));
    const GuideRenderer& guide = m_sim.guide();
    // Both bounds are whole days of 86400 seconds counted from scheduleBegin(): 6 before and 5
    // after, 11 days in total.
    EXPECT_EQ(guide.accountGuideBegin(), guide.scheduleBegin() - 6 * 86400);
    EXPECT_EQ(guide.accountGuideEnd(), guide.scheduleBegin() + 5 * 86400);
    EXPECT_TRUE(plain.body.contains("start=\"" + QByteArray::fromStdString(GuideRenderer::xmltvTime(
                                                     guide.accountGuideBegin()))));
    // The last programme reaches the end of the third day ahead; none starts past it.
    EXPECT_TRUE(plain.body.contains(QByteArray::fromStdString(
        GuideRenderer::xmltvTime(guide.accountGuideEnd() - 30 * 60).substr(0, 8))));
    // The first eight characters of an XMLTV time are its date, so this rules out a start at any
    // hour of the day on which the guide ends, not just at that instant.
    EXPECT_FALSE(plain.body.contains(
        "start=\"" +
        QByteArray::fromStdString(GuideRenderer::xmltvTime(guide.accountGuideEnd()).substr(0, 8))));
    // Channels without a guide id are skipped, so the count is kept to show that well over half of
    // the 300 were really looked up.
    int guided = 0;
    for (const auto& stream : array(api("&action=get_live_streams"))) {
        const QString id = stream.toObject()["epg_channel_id"].toString();
        if (!id.isEmpty()) {
            ++guided;
            EXPECT_TRUE(plain.body.contains(("<channel id=\"" + id + "\">").toUtf8()))
                << id.toStdString();
        }
    }
    EXPECT_GT(guided, 200);

    const auto packed =
        get("/xmltv.php?username=user&password=pass", {{"Accept-Encoding", "gzip"}});
    ASSERT_TRUE(packed.isSuccess());
    // Here the packing belongs to the transfer, named in the header, whereas the ".gz" address
    // above serves a packed file. The body still reaches the test packed and is unpacked by hand.
    EXPECT_EQ(packed.header("content-encoding"), "gzip");
    EXPECT_EQ(Gzip::decompress(packed.body.toStdString()), plain.body.toStdString());

    // Faults bend it like any answer: a packed body cut part-way never unpacks.
    ASSERT_TRUE(m_sim.faults().parse("xmltv.php=gzipcut"));
    // The header still promises gzip while the body is shorter than the full one.
    // Gzip::decompress() reports the broken stream by returning an empty string.
    const auto cut = get("/xmltv.php?username=user&password=pass", {{"Accept-Encoding", "gzip"}});
    EXPECT_EQ(cut.header("content-encoding"), "gzip");
    EXPECT_LT(cut.body.size(), packed.body.size());
    EXPECT_TRUE(Gzip::decompress(cut.body.toStdString()).empty());
    // Removes the cut first, so the 404 rule is the one that answers the next request.
    m_sim.faults().clear();
    ASSERT_TRUE(m_sim.faults().parse("xmltv.php=404"));
    EXPECT_EQ(get("/xmltv.php?username=user&password=pass").status, 404);
}

TEST_F(ProviderSimTest, StreamAddressesServeByteRanges) {
    QTemporaryFile media;
    ASSERT_TRUE(media.open());
    // The pattern repeats after 251 bytes, so a slice from a wrong offset shows: byte 1000 has the
    // value 1000 % 251 = 247, while the file begins with 0.
    QByteArray bytes;
    for (int i = 0; i < 100000; ++i) {
        bytes.append(static_cast<char>(i % 251));
    }
    media.write(bytes);
    // The simulator gets the file by name, so buffered bytes must be on disk before it reads. The
    // temporary file is deleted with its object, which therefore has to outlive the requests.
    media.flush();
    m_sim.setMediaFile(media.fileName().toStdString());

    // Movie, live, extensionless and timeshift addresses all lead to the one media file set above.
    for (const char* path : {"/movie/user/pass/301.mkv", "/live/user/pass/1.ts", "/user/pass/1",
                             "/timeshift/user/pass/90/2025-03-08:19-00/1.ts"}) {
        SCOPED_TRACE(path);
        // Both ends of a byte range are included, so 1000-1999 is 1000 bytes, the same as
        // mid(1000, 1000).
        const auto part = get(path, {{"Range", "bytes=1000-1999"}});
        EXPECT_EQ(part.status, 206);
        EXPECT_EQ(part.header("content-range"), "bytes 1000-1999/100000");
        EXPECT_EQ(part.body, bytes.mid(1000, 1000));
    }
    EXPECT_EQ(get("/movie/user/pass/301.mkv").body.size(), 100000);
    EXPECT_EQ(get("/movie/user/bad/301.mkv").status, 401);
}

TEST_F(ProviderSimTest, GeneratedMediaIsServedAsMatroska) {
    // Deletes the generated file when it goes out of scope, so it must live until the last request
    // is answered.
    QTemporaryDir dir;
    const std::string path = dir.filePath("media.mkv").toStdString();
    ASSERT_TRUE(TestMedia::generate(path, 2));
    m_sim.setMediaFile(path);
    // Four bytes, 0 to 3, are enough to hold the signature compared below.
    const auto media = get("/series/user/pass/10001101.mkv", {{"Range", "bytes=0-3"}});
    EXPECT_EQ(media.status, 206);
    EXPECT_EQ(media.header("content-type"), "video/x-matroska");
    EXPECT_EQ(media.body, QByteArray::fromHex("1a45dfa3")); // EBML magic
}

TEST_F(ProviderSimTest, FaultsApplyPerPattern) {
    // A rule is a pattern, "=" and a fault. Patterns may contain "=" themselves, as in
    // "action=get_live_streams=empty", where the fault is the part after the last one. A "$" ties
    // the pattern to the end of the request: here the query goes on with "&action=...", so
    // "password=pass$" does not match and the list arrives whole.
    struct Case {
        const char* ruleText;
        int status;
        const char* bodyPart;
    };
    // Faults differ in what they bend. A number changes the status; "unauthorized" and "html" keep
    // status 200 and spoil the body; "cut:5" leaves the five characters [{"nu of the list.
    const Case cases[] = {
        {"player_api.php=401", 401, "401 Unauthorized"},
        {"player_api.php=884", 884, ""},
        {"player_api.php=451", 451, ""},
        {"player_api.php=unauthorized", 200, "401 Unauthorized"},
        {"player_api.php=html", 200, "<html>"},
        {"action=get_live_streams=empty", 200, "[]"},
        {"action=get_live_streams=object", 200, "\"message\""},
        {"action=get_live_streams=cut:5", 200, "[{\"nu"},
        {"password=pass$=noauth", 200, "[{\"num"}, // the anchored rule spares the list
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ruleText);
        // Drops the rule of the row before, so each row is judged alone. The last row's rule stays
        // set after the loop and is still there for the movie list.
        m_sim.faults().clear();
        ASSERT_TRUE(m_sim.faults().parse(c.ruleText));
        const auto r = api("&action=get_live_streams");
        EXPECT_EQ(r.status, c.status);
        // Rows with an empty text check the status alone, since any body contains the empty
        // string.
        EXPECT_TRUE(r.body.contains(c.bodyPart));
    }
    // A pattern only touches what it names.
    EXPECT_EQ(array(api("&action=get_vod_streams")).size(), 200);

    m_sim.faults().clear();
    // One text can carry several rules, separated by commas.
    ASSERT_TRUE(m_sim.faults().parse("get_live_streams=malformed, get_vod_streams=truncate"));
    QJsonParseError error{};
    QJsonDocument::fromJson(api("&action=get_live_streams").body, &error);
    // Parsed here rather than through array(), which would turn broken JSON into an empty list and
    // hide the error.
    EXPECT_NE(error.error, QJsonParseError::NoError);
    // A truncated transfer counts as no response at all, unlike "cut", which still arrives with
    // status 200.
    EXPECT_FALSE(api("&action=get_vod_streams").hasResponse);

    // The account check alone answers auth 0 while its status still reads "Active".
    m_sim.faults().clear();
    ASSERT_TRUE(m_sim.faults().parse("password=pass$=noauth"));
    // With nothing after the password the query ends where the rule is anchored, so this time it
    // matches.
    const QJsonObject info = object(api(""))["user_info"].toObject();
    EXPECT_EQ(info["auth"].toInt(-1), 0);
    EXPECT_EQ(info["status"].toString(), "Active");

    std::string message;
    // An unknown fault is refused and named in the message, so a mistyped rule cannot pass
    // unnoticed. The message pointer may be left out, and a rule with no pattern is refused as
    // well.
    EXPECT_FALSE(m_sim.faults().parse("player_api.php=teapot", &message));
    EXPECT_FALSE(m_sim.faults().parse("=500"));
    EXPECT_NE(message.find("teapot"), std::string::npos);
}

TEST_F(ProviderSimTest, PanelKeepsThePlaylistList) {
    m_sim.panel().setDevice("AA:BB:CC:DD:EE:FF", "123456");
    m_sim.panel().setPlaylists(QJsonArray{
        QJsonObject{{"id", 17}, {"name", "Home"}, {"type", "m3u"}, {"url", "http://a/b.m3u"}}});
    // Sent with each panel request as proof of the device; the add and delete bodies start as
    // copies of it.
    const QJsonObject device{{"device_id", "AA:BB:CC:DD:EE:FF"}, {"device_key", "123456"}};

    const auto lookup = post("/device/lookup", device);
    EXPECT_EQ(lookup.status, 200);
    EXPECT_EQ(object(lookup)["playlists"].toArray().size(), 1);

    QJsonObject add = device;
    add.insert("name", "Work");
    add.insert("type", "xtream");
    add.insert("url", "http://x:8080");
    const auto added = post("/api/device/add-playlist", add);
    ASSERT_EQ(object(added)["playlists"].toArray().size(), 2);
    // The new entry gets the next id after the highest one here: 17 + 1 = 18.
    EXPECT_EQ(object(added)["playlists"][1].toObject()["id"].toInt(), 18);

    QJsonObject del = device;
    // The id is sent as text although the list holds the number 17, and the entry must still be
    // found.
    del.insert("playlist_id", "17");
    EXPECT_EQ(post("/device/delete-playlist", del).status, 200);
    // Read from the panel itself, to show that the deletion changed the stored list and not just
    // the answer.
    ASSERT_EQ(m_sim.panel().playlists().size(), 1);
    EXPECT_EQ(m_sim.panel().playlists()[0].toObject()["name"].toString(), "Work");

    EXPECT_EQ(
        post("/device/lookup", {{"device_id", "00:00:00:00:00:00"}, {"device_key", "1"}}).status,
        404);
}

TEST_F(ProviderSimTest, TmdbChecksTheKeyAndBuriesTheTrailer) {
    // Holds the parameter name as well as the value, so it can be placed straight into a query.
    const std::string key = "api_key=0123456789abcdef0123456789abcdef";
    EXPECT_EQ(get("/3/search/movie?api_key=nope&query=x").status, 401);
    const auto results =
        object(get("/3/search/tv?" + key + "&query=The%20Silent%20Harbor"))["results"].toArray();
    ASSERT_EQ(results.size(), 1);
    // The id found by the search leads to the videos, so the two answers have to agree on it.
    const int id = results[0].toObject()["id"].toInt();
    const auto videos =
        object(get("/3/tv/" + std::to_string(id) + "/videos?" + key))["results"].toArray();
    ASSERT_FALSE(videos.isEmpty());
    // The first video is something else, so a client that simply takes the first entry would be
    // caught out.
    EXPECT_NE(videos[0].toObject()["type"].toString(), "Trailer");
    EXPECT_TRUE(std::any_of(videos.begin(), videos.end(), [](const QJsonValue& v) {
        return v.toObject()["site"] == "YouTube" && v.toObject()["type"] == "Trailer";
    }));
    // No match is an empty result list, not an error.
    EXPECT_TRUE(
        object(get("/3/search/movie?" + key + "&query=nomatch"))["results"].toArray().isEmpty());
}

TEST_F(ProviderSimTest, RequestLogRecordsAndClears) {
    (void)get("/player_api.php?username=user&password=pass&action=get_live_categories",
              {{"User-Agent", "Probe/1"}});
    auto log = m_sim.requestLog().entries();
    // Starting the simulator logs nothing, so the single entry is the request made above.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].method, "GET");
    EXPECT_EQ(log[0].path, "/player_api.php");
    // The query is kept apart from the path and read by parameter name.
    EXPECT_EQ(log[0].param("action"), "get_live_categories");
    // Sent as "User-Agent" and found in lower case, so the spelling of a header's name does not
    // matter here.
    EXPECT_EQ(log[0].header("user-agent"), "Probe/1");
    m_sim.requestLog().clear();
    EXPECT_EQ(m_sim.requestLog().size(), 0u);
}

} // namespace
