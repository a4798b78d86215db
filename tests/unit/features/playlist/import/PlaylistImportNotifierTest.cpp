/*
 * Runs whole imports of M3U links and Xtream accounts against a simulated provider and checks what
 * the user is shown, what lands in the store and what was requested. A typical test builds an
 * ImportFixture, arms faults on the provider before starting, awaits the import, then compares the
 * recorded steps, slices and guide calls with the rows written. Both flows keep the rule that a
 * failed import ends in an error message and leaves no playlist behind. A few tests call the
 * address cleaning and the list reading directly, without a provider.
 */
#include "PlaylistImportTestSupport.h"
#include "features/playlist/import/XtreamCatalogueParser.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QUrl>

using importtest::ImportFixture;

namespace {

const QString kM3uInactive = "Access rejected by provider (403 Forbidden). Link is inactive.";
const QString kXtreamInactive =
    "Access rejected by provider (403 Forbidden). Account may be expired.";

// A failed import puts the progress back to 0 and clears the importing flag, so the error does not
// look like work half done. Callers pass the message without its "Error: " prefix, which is added
// here.
void expectFailedWith(const ImportFixture& f, const QString& message) {
    EXPECT_EQ(f.message(), "Error: " + message);
    EXPECT_EQ(f.notifier->state().progress, 0.0);
    EXPECT_FALSE(f.notifier->state().isImporting);
}

// ---- M3U ----

TEST(PlaylistImportM3u, ImportsEveryEntryInSlicesAndStartsTheGuide) {
    // 1000 live, 150 movie and 50 series entries make 1200 rows, enough for two full slices and a
    // partial one.
    ImportFixture f({.liveCount = 1000, .movieCount = 150, .seriesCount = 50});
    ASSERT_TRUE(f.importM3u("/playlist.m3u", " http://guide.test/epg.xml "));

    // A slice holds at most 500 rows, so 1200 splits into 500, 500 and 200. The split ignores the
    // stream type: the 150 movies and 50 series get no slices of their own.
    EXPECT_EQ(f.slices, (std::vector<qsizetype>{500, 500, 200}));
    EXPECT_EQ(f.rows(), 1200);
    const auto& s = f.notifier->state();
    EXPECT_EQ(s.statusMessage, "Playlist imported successfully (1200 channels)!");
    EXPECT_EQ(s.progress, 1.0);
    EXPECT_FALSE(s.isImporting);
    EXPECT_EQ(s.epgStatus, "Ready");
    EXPECT_EQ(s.liveCount + s.movieCount + s.seriesCount, 1200);
    // Only the first three steps are compared here; the final state is checked field by field
    // above.
    EXPECT_EQ(f.steps().mid(0, 3),
              (QStringList{"0.2 Downloading M3U Playlist...", "0.5 Parsing Channels...",
                           "0.85 Saving 1200 channels..."}));

    // The guide address is stored trimmed and its sync started; the record keeps it as typed.
    EXPECT_EQ(f.guideSyncs, QStringList{"http://guide.test/epg.xml"});
    EXPECT_EQ(*storetest::wait(f.fx.store().getSetting("custom_epg_url")),
              "http://guide.test/epg.xml");
    // A guide address given with the import also switches the guide source mode, not just the
    // address.
    EXPECT_EQ(*storetest::wait(f.fx.store().getSetting("epg_source_mode")), "Custom XMLTV URL");
    const auto playlists = storetest::wait(f.fx.store().getPlaylists());
    ASSERT_EQ(playlists.size(), 1);
    EXPECT_EQ(playlists[0]["type"], "M3U");
    EXPECT_EQ(playlists[0]["epg_url"], " http://guide.test/epg.xml ");

    const auto sent = f.sim.requestLog().matching("/playlist.m3u");
    // Exactly one request: the playlist is downloaded once and not probed beforehand.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].header("user-agent"), "REZAZiduzoreViv");
    EXPECT_EQ(sent[0].header("accept"), "*/*");
}

TEST(PlaylistImportM3u, LiveCountFallsBackToTheTotalWithoutLiveEntries) {
    // With ten movies and no live entries the total of 10 is reported as the live count. The movie
    // count stays 10 too, so here the counts add up to more than the rows.
    ImportFixture f({.liveCount = 0, .movieCount = 10, .seriesCount = 0});
    ASSERT_TRUE(f.importM3u("/playlist.m3u"));
    EXPECT_EQ(f.notifier->state().liveCount, 10);
    EXPECT_EQ(f.notifier->state().movieCount, 10);
    // No guide address of the user's: the playlist's own (its url-tvg) is used.
    EXPECT_EQ(f.guideSyncs, QStringList{f.base() + "/epg/guide.xml.gz"});
}

TEST(PlaylistImportM3u, FailuresEndWithTheirMessage) {
    struct Case {
        const char* fault;
        QString message;
        qint64 playlistsLeft;
    };
    // HTTP errors are worded by their status. An empty answer and a web page both yield no entries
    // and so share one message.
    const Case cases[] = {
        {"playlist.m3u=401", "M3U playlist link expired or blocked (HTTP 401).", 0},
        {"playlist.m3u=403", "M3U playlist link expired or blocked (HTTP 403).", 0},
        {"playlist.m3u=404", "M3U playlist link not found (HTTP 404).", 0},
        {"playlist.m3u=884", "Max connections reached or provider IP blocked (884).", 0},
        {"playlist.m3u=unauthorized", kM3uInactive, 0},
        // A playlist exists only with its catalogue: an empty one leaves no record.
        {"playlist.m3u=empty",
         "No channels found! The playlist might be empty or in an unsupported format.", 0},
        {"playlist.m3u=html",
         "No channels found! The playlist might be empty or in an unsupported format.", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        // Each case gets a new store and provider, so nothing of one failure can carry over to the
        // next.
        ImportFixture f({.liveCount = 5, .movieCount = 0, .seriesCount = 0});
        // The fault has to be armed before the import starts, since the first request must already
        // run into it.
        f.sim.faults().parse(c.fault);
        EXPECT_FALSE(f.importM3u("/playlist.m3u"));
        expectFailedWith(f, c.message);
        EXPECT_EQ(f.playlists(), c.playlistsLeft);
        EXPECT_EQ(f.rows(), 0);
    }
}

// Playlists in the shapes providers really send: every entry reachable under a category, the
// type read from the end of the address path, titles with commas, per-channel details stored,
// and the playlist's own guides used when the user gave none; CR-only and UTF-16 files alike.
TEST(PlaylistImportM3u, ReadsThePlaylistShapesProvidersSend) {
    // The same expectations run on all three variants, so neither line endings nor text encoding
    // may change what is read.
    for (const char* path :
         {"/shapes/playlist.m3u", "/shapes/playlist-cr.m3u", "/shapes/playlist-utf16.m3u"}) {
        SCOPED_TRACE(path);
        ImportFixture f({.liveCount = 1, .movieCount = 0, .seriesCount = 0});
        ASSERT_TRUE(f.importM3u(path));
        EXPECT_EQ(f.rows(), 5);
        // Entries without a usable group are put under Uncategorized, so that no row is left
        // outside the categories.
        EXPECT_EQ(f.rows("group_title = 'Uncategorized' AND stream_type = 'live'"), 2);
        // Both the group and the title contain a comma, so cutting the entry at its first or at
        // its last comma would spoil one of them.
        EXPECT_EQ(f.rows("name = 'The Good, the Bad and the Ugly' AND group_title = 'Action, "
                         "Adventure' AND stream_type = 'movie'"),
                  1);
        // The referrer is matched with a wildcard where the port stands, because the port comes
        // from the running provider.
        EXPECT_EQ(f.rows("name = 'News One' AND tvg_id = 'news.one' AND http_user_agent = "
                         "'ShapeAgent/1.0' AND http_referrer LIKE 'http://127.0.0.1:%/portal' AND "
                         "tvg_shift = '+1'"),
                  1);
        // Options written behind a pipe are split off the address: the user agent goes to its own
        // column and stream_url must hold no pipe.
        EXPECT_EQ(f.rows("name = 'Folder Live' AND http_user_agent = 'Pipe Agent' AND "
                         "stream_url NOT LIKE '%|%' AND catchup = 'append' AND catchup_days = '3' "
                         "AND catchup_source = '?utc={utc}'"),
                  1);
        // The playlist names two guides. They are joined by a comma into one string, which is
        // handed over in a single sync call and stored as epg_url.
        const QString guides = f.base() + "/shapes/guide.xml," + f.base() + "/epg/guide.xml.gz";
        EXPECT_EQ(f.guideSyncs, QStringList{guides});
        const auto playlists = storetest::wait(f.fx.store().getPlaylists());
        ASSERT_EQ(playlists.size(), 1);
        EXPECT_EQ(playlists[0]["epg_url"].toString(), guides);
    }
}

TEST(PlaylistImportM3u, NoAnswerFailsWithTheClientsReason) {
    // Nothing is expected to answer on port 1, so the request fails without an HTTP status and the
    // message has to come from the client's own reason.
    ImportFixture f({});
    EXPECT_FALSE(
        testsupport::awaitTask(f.notifier->importM3u("", "http://127.0.0.1:1/list.m3u", {})));
    EXPECT_TRUE(f.message().startsWith("Error: "));
    // The wrapping of the exception text must not leak into what the user reads.
    EXPECT_FALSE(f.message().contains("Exception:"));
    EXPECT_FALSE(f.notifier->state().isImporting);
}

// A link given as M3U stays the playlist the user gave, even when it carries an account (both
// spellings of the names): an M3U playlist of that link, read from the link itself.
TEST(PlaylistImportM3u, LinkWithAccountQueryStaysAnM3uPlaylist) {
    for (const char* link : {"/get.php?username=user&password=pass&type=m3u_plus",
                             "/lists/tv.m3u?user=user&pass=pass"}) {
        ImportFixture f({.liveCount = 3, .movieCount = 2, .seriesCount = 1});
        ASSERT_TRUE(f.importM3u(link)) << link;
        const auto playlists = storetest::wait(f.fx.store().getPlaylists());
        ASSERT_EQ(playlists.size(), 1);
        EXPECT_EQ(playlists[0]["type"], "M3U") << link;
        // The whole link is kept, query included; it is not cut down to the server address as the
        // url of an Xtream playlist is.
        EXPECT_EQ(playlists[0]["url"], f.base() + link) << link;
        EXPECT_EQ(f.rows(), 6) << link;
        // The account interface is never asked: a username in the link does not turn the import
        // into an Xtream one.
        EXPECT_TRUE(f.sim.requestLog().matching("/player_api.php").empty()) << link;
    }
}

// ---- Xtream Codes ----

TEST(PlaylistImportXtream, ImportsTheCatalogueWithItsAddressLayout) {
    ImportFixture f({.liveCount = 620, .movieCount = 30, .seriesCount = 12});
    // The spaces around the credentials are on purpose: the stored username and the requests
    // checked below must carry them trimmed.
    ASSERT_TRUE(f.importXtream(" user ", " pass ", "http://guide.test/x.xml"));

    EXPECT_EQ(f.message(), "Playlist imported successfully (662 items)!");
    // The movie and series lists are downloaded while the kind before is saved: whatever of that
    // was over by its turn is not announced.
    QStringList expected{"0.05 Authenticating with server...",
                         "0.18 Downloading Categories...",
                         "0.3 Downloading Live Channels...",
                         "0.45 Saving 620 live channels...",
                         "0.52 Downloading Movie Categories...",
                         "0.65 Downloading Movies...",
                         "0.75 Saving 30 movies...",
                         "0.8 Downloading Series Categories...",
                         "0.88 Downloading Series...",
                         "0.95 Saving 12 series...",
                         "1 Playlist imported successfully (662 items)!"};
    // Whether these four steps are seen depends on whether the download ahead was quicker than the
    // saving before it. A step that was not seen is taken out of the expectation; one that was
    // seen stays in and must stand in its place.
    for (const char* ahead :
         {"0.52 Downloading Movie Categories...", "0.65 Downloading Movies...",
          "0.8 Downloading Series Categories...", "0.88 Downloading Series..."}) {
        if (!f.steps().contains(ahead)) {
            expected.removeAll(ahead);
        }
    }
    EXPECT_EQ(f.steps(), expected);
    // Each kind is written in slices of its own: 620 live rows give 500 and 120, then the 30
    // movies and 12 series follow without being merged into one slice.
    EXPECT_EQ(f.slices, (std::vector<qsizetype>{500, 120, 30, 12}));
    const auto& s = f.notifier->state();
    EXPECT_EQ(s.liveCount, 620);
    EXPECT_EQ(s.movieCount, 30);
    EXPECT_EQ(s.seriesCount, 12);
    EXPECT_EQ(f.guideSyncs, QStringList{"http://guide.test/x.xml"});

    const auto playlists = storetest::wait(f.fx.store().getPlaylists());
    ASSERT_EQ(playlists.size(), 1);
    const Record& p = playlists[0];
    EXPECT_EQ(p["type"], "Xtream");
    EXPECT_EQ(p["url"], f.base());
    EXPECT_EQ(p["username"], "user");
    // The import call does not pass this value in; it is taken from the provider's answer.
    EXPECT_EQ(p["exp_date"], "1924992000");

    // Rows: the three address forms, categories by name, the default for unknown categories.
    const QString b = f.base();
    // A live address has no file extension: the NOT LIKE part rules out a dot anywhere behind the
    // password.
    EXPECT_EQ(f.rows("stream_type='live' AND stream_url LIKE '" + b.toStdString() +
                     "/user/pass/%' AND stream_url NOT LIKE '%/pass/%.%'"),
              620);
    // The extension differs from movie to movie, so both mp4 and mkv are counted towards the 30.
    EXPECT_EQ(f.rows("stream_type='movie' AND (stream_url LIKE '" + b.toStdString() +
                     "/movie/user/pass/%.mp4' OR stream_url LIKE '%.mkv')"),
              30);
    EXPECT_EQ(f.rows("stream_type='series' AND stream_url LIKE '" + b.toStdString() +
                     "/series/user/pass/%'"),
              12);
    EXPECT_GT(f.rows("group_title='Live TV'"), 0);
    // The default names may cover fewer than a tenth of the rows: 662 / 10 is 66 in whole numbers,
    // so at most 65. More would mean that category ids are not being turned into names.
    EXPECT_LT(f.rows("group_title IN ('Movies','Series','Live TV')"), f.rows() / 10);
    EXPECT_EQ(f.rows("stream_type='series' AND (logo_url IS NULL OR logo_url='')"), 0);
    // Every live channel says whether the panel archives it (one in four, for seven days; the
    // others by 0 or ""), and that is kept as told.
    EXPECT_EQ(f.rows("stream_type='live' AND tv_archive = '1' AND tv_archive_duration = '7'"), 155);
    // A quarter of 620 is 155 archived channels, which leaves 465. These are stored with an
    // explicit '0' in both columns instead of being left out.
    EXPECT_EQ(f.rows("stream_type='live' AND tv_archive = '0' AND tv_archive_duration = '0'"), 465);
    // 155 and 465 already make up all 620 live rows, so this total shows that movies and series
    // keep NULL here.
    EXPECT_EQ(f.rows("tv_archive IS NOT NULL"), 620);
    EXPECT_GT(f.rows("stream_type='live' AND tvg_id IS NOT NULL"), 0);

    // What was sent: the account check and the six catalogue requests, with the client headers.
    const auto api = f.sim.requestLog().matching("/player_api.php");
    // Collected in the order the provider received them, so the comparison at the end fixes the
    // order of the requests as well as their number.
    QStringList actions;
    for (const auto& r : api) {
        actions.append(QString::fromStdString(r.param("action")));
        EXPECT_EQ(r.param("username"), "user");
        EXPECT_EQ(r.param("password"), "pass");
        EXPECT_EQ(r.header("user-agent"), "REZAZiduzoreViv");
        EXPECT_EQ(r.header("accept"), "*/*");
    }
    // The account check is the request without an action and comes first. Then live, movies and
    // series follow, categories before entries, even though later lists are downloaded while
    // earlier ones are being saved.
    EXPECT_EQ(actions,
              (QStringList{"", "get_live_categories", "get_live_streams", "get_vod_categories",
                           "get_vod_streams", "get_series_categories", "get_series"}));
}

TEST(PlaylistImportXtream, EachDownloadStepShowsWhileItsRequestRuns) {
    ImportFixture f({.liveCount = 20, .movieCount = 10, .seriesCount = 4});
    const char* actions[] = {"get_live_categories", "get_live_streams",      "get_vod_categories",
                             "get_vod_streams",     "get_series_categories", "get_series"};
    // Every catalogue request is delayed by 400 ms. Without the delay a list could be complete
    // before its turn, and its step would then not be published.
    for (const char* action : actions) {
        f.sim.faults().parse(std::string("action=") + action + "=slow:400");
    }
    // When each state is published: how long after the start, and the requests the provider
    // had received by then.
    QElapsedTimer clock;
    clock.start();
    std::vector<std::pair<qint64, std::size_t>> seen;
    // The fixture connected its own recorder earlier and both add one element per signal, so an
    // element of seen and the step at the same index describe the same state.
    QObject::connect(f.notifier.get(), &PlaylistImportNotifier::stateChanged, [&] {
        seen.emplace_back(clock.elapsed(), f.sim.requestLog().matching("/player_api.php").size());
    });
    ASSERT_TRUE(f.importXtream());

    const QStringList steps = f.steps();
    const QStringList downloads{
        "0.18 Downloading Categories...",       "0.3 Downloading Live Channels...",
        "0.52 Downloading Movie Categories...", "0.65 Downloading Movies...",
        "0.8 Downloading Series Categories...", "0.88 Downloading Series..."};
    // Positions found in steps are used as indexes into seen below, which only works if both hold
    // the same number of states.
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(steps.size()));
    int n = 0;
    // The lower limit of 300 ms stays under the delay of 400 ms because a step may be published a
    // little after its request has begun.
    for (const QString& download : downloads) {
        const auto at = steps.indexOf(download);
        ASSERT_GE(at, 0) << download.toStdString() << " never shown";
        // The time a step was shown is measured up to the next one, so there has to be a next one.
        ASSERT_LT(at + 1, steps.size());
        // Shown for about as long as its slow answer took, and gone only once its own request
        // (the account check and the n before it) reached the provider.
        EXPECT_GE(seen[at + 1].first - seen[at].first, 300) << download.toStdString();
        // For the fourth download n is 3, so at least 5 requests must have arrived: the account
        // check, the three downloads before it and its own.
        EXPECT_GE(seen[at + 1].second, static_cast<std::size_t>(n + 2)) << download.toStdString();
        ++n;
    }
    // In their order, each kind's saving after its downloads.
    EXPECT_LT(steps.indexOf("0.3 Downloading Live Channels..."),
              steps.indexOf("0.45 Saving 20 live channels..."));
    // Downloading the movies ahead must not pull their steps in front of the saving of the live
    // channels.
    EXPECT_LT(steps.indexOf("0.45 Saving 20 live channels..."),
              steps.indexOf("0.52 Downloading Movie Categories..."));
    EXPECT_LT(steps.indexOf("0.75 Saving 10 movies..."),
              steps.indexOf("0.8 Downloading Series Categories..."));
}

TEST(PlaylistImportXtream, CredentialsWithReservedCharactersReachTheProviderIntact) {
    // These characters have a meaning in an address: & and = separate parameters, # starts the
    // fragment, / divides the path and ? starts the query. Left unencoded, they would cut the
    // password short or split it.
    const std::string pass = "p&w#1/2?x=y";
    ImportFixture f({.liveCount = 2, .movieCount = 1, .seriesCount = 0, .password = pass});
    ASSERT_TRUE(f.importXtream("user", QString::fromStdString(pass)));
    for (const auto& r : f.sim.requestLog().matching("/player_api.php")) {
        // Compared with the plain password: whatever encoding the request used must be undone
        // completely on the provider's side.
        EXPECT_EQ(r.param("password"), pass);
    }
    // The store is new, so its first playlist is expected under id 1.
    const auto live = storetest::wait(f.fx.store().getChannelsByType("live", 1));
    ASSERT_FALSE(live.isEmpty());
    const QString url = live[0]["stream_url"].toString();
    EXPECT_TRUE(url.startsWith(f.base() + "/user/p%26w%231%2F2%3Fx%3Dy/")) << url.toStdString();
    // Split at '/', the address gives the scheme, an empty part, the host, the user and, as
    // section 4, the password. This works only because the slash inside the password is written as
    // %2F. Decoding that section must give the original back.
    EXPECT_EQ(QUrl::fromPercentEncoding(url.section('/', 4, 4).toUtf8()),
              QString::fromStdString(pass));
}

TEST(PlaylistImportXtream, AccountCheckFailuresEndWithTheirMessage) {
    struct Case {
        ProviderSimConfig config;
        const char* fault;
        QString pass;
        QString message;
    };
    const ProviderSimConfig plain{.liveCount = 2, .movieCount = 0, .seriesCount = 0};
    // The same catalogue, but with an account status that has to turn up word for word in the
    // message.
    ProviderSimConfig banned = plain;
    banned.accountStatus = "Banned";
    // HTTP errors, unreadable account answers and refused accounts are told apart by their
    // wording. A password of two spaces counts as missing.
    const Case cases[] = {
        {plain, "player_api.php=401", "pass",
         "Account expired or access blocked by provider (HTTP 401)."},
        {plain, "player_api.php=403", "pass",
         "Account expired or access blocked by provider (HTTP 403)."},
        {plain, "player_api.php=404", "pass",
         "Server URL not found. Please verify the server address (HTTP 404)."},
        {plain, "player_api.php=884", "pass",
         "Max connections reached or provider IP blocked (Error 884)."},
        {plain, "player_api.php=unauthorized", "pass", kXtreamInactive},
        {plain, "password=pass$=html", "pass",
         "The server's account answer could not be read (it sent a web page or an incomplete "
         "answer). Please check the server address."},
        {plain, "password=pass$=cut", "pass",
         "The server's account answer could not be read (it sent a web page or an incomplete "
         "answer). Please check the server address."},
        {plain, "password=pass$=noauth", "pass",
         "Account is not authorised. Please contact your provider."},
        // A wrong password answers {"user_info":{"auth":0}}.
        {plain, "", "wrong", "Account is inactive. Please contact your provider."},
        {banned, "", "pass", "Account is Banned. Please contact your provider."},
        {plain, "", "  ", "Server URL, Username, and Password are all required."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        ImportFixture f(c.config);
        // Cases without a fault fail through their password or their account status alone.
        if (*c.fault != '\0') {
            f.sim.faults().parse(c.fault);
        }
        EXPECT_FALSE(f.importXtream("user", c.pass));
        expectFailedWith(f, c.message);
        EXPECT_EQ(f.playlists(), 0);
    }
}

TEST(PlaylistImportXtream, EmptyListsAreAnswersToo) {
    // No live channels: no live saving step, the rest is imported.
    ImportFixture f({.liveCount = 4, .movieCount = 6, .seriesCount = 3});
    // The second fault gives only the start of the action, so it covers the movie categories as
    // well as the movies.
    f.sim.faults().parse("action=get_live_streams=empty,action=get_vod_=empty");
    ASSERT_TRUE(f.importXtream());
    // The search is case sensitive: "Downloading Live Channels..." may appear, but the saving step
    // with its lower-case "live channels..." must not.
    EXPECT_FALSE(f.steps().join('|').contains("live channels..."));
    EXPECT_TRUE(f.steps().contains("0.95 Saving 3 series..."));
    EXPECT_EQ(f.rows(), 3);

    // With every list empty the account check still succeeds, but an import that brings no entry
    // at all counts as failed and leaves no playlist.
    ImportFixture empty({.liveCount = 4, .movieCount = 6, .seriesCount = 3});
    empty.sim.faults().parse("action=get_=empty");
    EXPECT_FALSE(empty.importXtream());
    expectFailedWith(empty, "Connected, but no channels or media were found on this account.");
    EXPECT_EQ(empty.playlists(), 0);
}

// An overloaded provider answers one list with an error page, a cut body or an object; taking
// that for "no entries" would import a catalogue with a hole in it.
TEST(PlaylistImportXtream, ListsThatAreNotListsFailTheImportAndLeaveNothing) {
    struct Case {
        const char* fault;
        const char* list;
    };
    // A broken category list fails the import just like a broken list of entries, although the
    // entries themselves could still be read.
    const Case cases[] = {
        {"action=get_live_streams=html", "live channel"},
        {"action=get_live_streams=malformed", "live channel"},
        {"action=get_live_streams=cut", "live channel"},
        {"action=get_live_streams=object", "live channel"},
        {"action=get_vod_categories=html", "movie category"},
        {"action=get_series$=cut", "series"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        ImportFixture f({.liveCount = 4, .movieCount = 6, .seriesCount = 3});
        f.sim.faults().parse(c.fault);
        // A guide address is passed so that the checks below can show that a failed import neither
        // starts a sync nor stores the setting.
        EXPECT_FALSE(f.importXtream("user", "pass", f.url("/epg/guide.xml")));
        expectFailedWith(f, QString("The server's %1 list could not be read (it sent an error "
                                    "page or an incomplete answer). Please try again later.")
                                .arg(c.list));
        EXPECT_EQ(f.playlists(), 0);
        // The series list comes last, so in the final case this also shows that no live or movie
        // rows stay behind.
        EXPECT_EQ(f.rows(), 0);
        EXPECT_TRUE(f.guideSyncs.isEmpty());
        EXPECT_FALSE(storetest::wait(f.fx.store().getSetting("custom_epg_url")).has_value());
    }
}

TEST(PlaylistImportXtream, RetriesOfAFailingImportAddNoPlaylists) {
    ImportFixture f({.liveCount = 4, .movieCount = 0, .seriesCount = 0});
    f.sim.faults().parse("action=get_live_streams=html");
    EXPECT_FALSE(f.importXtream());
    EXPECT_FALSE(f.importXtream());
    EXPECT_EQ(f.playlists(), 0);
    // Once the provider answers properly the same call succeeds, and the count of 1 shows that the
    // two failures left no record.
    f.sim.faults().clear();
    ASSERT_TRUE(f.importXtream());
    EXPECT_EQ(f.playlists(), 1);
    EXPECT_EQ(f.rows(), 4);
}

TEST(PlaylistImportXtream, CleanBaseUrl) {
    const std::pair<QString, QString> cases[] = {
        {" host.test:8080/player_api.php/ ", "http://host.test:8080"},
        {"https://h.test/PLAYER_API.PHP", "https://h.test"},
        {"http://h.test///", "http://h.test"},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(XtreamAddress::cleanBaseUrl(in), out) << in.toStdString();
    }
}

TEST(PlaylistImportXtream, ToListReadsListsAndStreamsObjectsOnly) {
    const QVariantList two{QVariantMap{{"a", 1}}, QVariantMap{{"b", 2}}};
    EXPECT_EQ(XtreamCatalogueParser::toList(QVariant(two)).size(), 2);
    EXPECT_EQ(XtreamCatalogueParser::toList(QString(" [{\"a\":1},{\"b\":2}] ")).size(), 2);
    EXPECT_EQ(XtreamCatalogueParser::toList(QString("{\"streams\":[{\"a\":1}]}")).size(), 1);
    // An object that has already been parsed is not unwrapped, while the same shape given as JSON
    // text yields its streams list.
    EXPECT_TRUE(XtreamCatalogueParser::toList(QVariantMap{{"streams", two}}).isEmpty());
    // Text that is not JSON and a null value give an empty list, so the result alone does not tell
    // a broken answer from an empty one.
    EXPECT_TRUE(XtreamCatalogueParser::toList(QString("<html>")).isEmpty());
    EXPECT_TRUE(XtreamCatalogueParser::toList(QVariant()).isEmpty());
}

// An account imported without a guide address gets its provider's whole guide, unless the user
// set a guide address of their own.
TEST(PlaylistImportXtream, WithoutAGuideAddressTheProvidersWholeGuideIsSynced) {
    ImportFixture f({.liveCount = 20, .movieCount = 2, .seriesCount = 1});
    ASSERT_TRUE(f.importXtream());
    // The address is put together from the server and the account's credentials.
    EXPECT_EQ(f.guideSyncs, QStringList{f.base() + "/xmltv.php?username=user&password=pass"});
    // It is no custom guide: the setting stays unset.
    EXPECT_FALSE(storetest::wait(f.fx.store().getSetting("custom_epg_url")).has_value());

    ImportFixture custom({.liveCount = 20, .movieCount = 2, .seriesCount = 1});
    // Stored before the import starts. The import then requests no sync at all, not even one of
    // the user's own guide.
    storetest::wait(custom.fx.store().setSetting("custom_epg_url", "http://mine.test/g.xml"));
    ASSERT_TRUE(custom.importXtream());
    EXPECT_TRUE(custom.guideSyncs.isEmpty());
}

} // namespace
