#include "core/services/LumoraApiService.h"
#include "support/RefusingPort.h"

#include "core/database/SettingKeys.h"
#include "core/services/DeviceIdentityService.h"
#include "core/services/WebPanelAnswer.h"
#include "features/playlist/import/PlaylistImportNotifier.h"

#include "../database/StoreTestSupport.h"
#include "ProviderSim.h"
#include "support/ProviderFaults.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using storetest::wait;

// SetUp gives this pair to the store and to the simulated panel, so requests carry the identity
// the panel knows.
const QString kMac = QStringLiteral("0A:1B:2C:3D:4E:5F");
const QString kPin = QStringLiteral("246810");

QStringList g_logLines;
void captureLog(QtMsgType, const QMessageLogContext&, const QString& message) {
    g_logLines.append(message);
}

// Stands in for the import holder: records what the sync asked it to import.
class RecordingImporter {
public:
    // The parameters are taken by value because a coroutine keeps copies of those in its frame,
    // while references could dangle once it suspends. The call is recorded before the failure
    // check, so a refused import still shows up in calls. The exception surfaces where the task is
    // awaited.
    QCoro::Task<bool> importM3u(QString name, QString url, QString epgUrl, QString serverId) {
        calls.append(QStringList{QStringLiteral("m3u"), name, url, epgUrl, serverId}.join('|'));
        if (failing.contains(name)) {
            throw std::runtime_error("provider went away");
        }
        co_return true;
    }
    // User name and password come before the address here, so a record reads
    // xtream|name|user|password|url|epg|id.
    QCoro::Task<bool> importXtream(QString name, QString username, QString password,
                                   QString serverUrl, QString epgUrl, QString serverId) {
        calls.append(QStringList{QStringLiteral("xtream"), name, username, password, serverUrl,
                                 epgUrl, serverId}
                         .join('|'));
        if (failing.contains(name)) {
            throw std::runtime_error("provider went away");
        }
        co_return true;
    }

    QStringList calls;
    // Names of the playlists whose import throws; a test fills it before it starts the sync.
    QStringList failing;
};

// Writes the id as a JSON number and puts in all seven keys, with empty text for those not given.
// A test that needs a key to be absent has to build its object itself.
QJsonObject entry(int id, const QString& name, const QString& type, const QString& url,
                  const QString& username = {}, const QString& password = {},
                  const QString& epgUrl = {}) {
    return {{QStringLiteral("id"), id},
            {QStringLiteral("name"), name},
            {QStringLiteral("type"), type},
            {QStringLiteral("url"), url},
            {QStringLiteral("username"), username},
            {QStringLiteral("password"), password},
            {QStringLiteral("epg_url"), epgUrl}};
}

class LumoraApiTest : public ::testing::Test {
protected:
    void SetUp() override {
        // If the simulator does not start, SetUp returns here and the test body is skipped, but
        // TearDown still runs. It then installs a null handler, which puts Qt back on its default
        // one.
        ASSERT_TRUE(m_sim.start());
        g_logLines.clear();
        m_previousHandler = qInstallMessageHandler(captureLog);
        pointPanelAt(QString::fromStdString(m_sim.baseUrl()) + QStringLiteral("/api"));
        // With this marker at 1 the identity service answers with the stored pair and does not
        // derive one from the machine id.
        setSetting("device_identity_v2", QStringLiteral("1"));
        setSetting("device_mac", kMac);
        setSetting("device_key", kPin);
        m_sim.panel().setDevice(kMac, kPin);
    }
    void TearDown() override { qInstallMessageHandler(m_previousHandler); }

    DatabaseHelper& store() { return m_fixture.store(); }
    void setSetting(const char* key, const QString& value) {
        wait(store().setSetting(QString::fromLatin1(key), value));
    }
    void pointPanelAt(const QString& base) { setSetting("web_panel_api_base", base); }

    qint64 addLocal(const QString& name, const QString& url, const QString& username = {},
                    const QString& serverId = {}, const QString& type = QStringLiteral("M3U"),
                    const QString& password = {}) {
        Record r{{QStringLiteral("name"), name},
                 {QStringLiteral("type"), type},
                 {QStringLiteral("url"), url},
                 {QStringLiteral("username"), username},
                 {QStringLiteral("password"), password}};
        // Without an id the key is left out of the record, so the row is inserted as one that was
        // not linked to the panel.
        if (!serverId.isEmpty()) {
            r.insert(QStringLiteral("server_id"), serverId);
        }
        return wait(store().insertPlaylist(r));
    }
    QString serverIdOf(qint64 id) {
        const auto row = wait(store().getPlaylist(id));
        // Tells a deleted row from one that is still there without a server id, which would give
        // an empty text.
        return row ? record::textOf(*row, QStringLiteral("server_id")) : QStringLiteral("(gone)");
    }
    void clearLocals() {
        // Loops over a list fetched once up front, so deleting rows does not disturb the
        // iteration.
        for (const Record& r : wait(store().getPlaylists())) {
            wait(store().deletePlaylist(record::intOf(r, QStringLiteral("id"))));
        }
    }
    // The tests expect true after an import or a removal, and false when a run merely linked ids
    // or could not read the panel's list.
    bool sync() { return wait(m_api.syncPlaylistsSilently(m_importer)); }
    [[nodiscard]] bool logged(const QString& line) const { return g_logLines.contains(line); }
    // A body that is not a JSON object becomes an empty object and is not dropped, so the size is
    // still the number of requests. Part of a path is enough, as in add-playlist for
    // /api/device/add-playlist.
    [[nodiscard]] std::vector<QJsonObject> posted(const char* path) {
        std::vector<QJsonObject> out;
        for (const auto& r : m_sim.requestLog().matching(path)) {
            out.push_back(QJsonDocument::fromJson(QByteArray::fromStdString(r.body)).object());
        }
        return out;
    }

    // The services below are built on this store and refer to it, so it has to be declared first:
    // members are constructed in this order and destroyed in reverse.
    storetest::StoreFixture m_fixture;
    ProviderSim m_sim{ProviderSimConfig{.liveCount = 4, .movieCount = 4, .seriesCount = 2}};
    DeviceIdentityService m_identity{m_fixture.store(), [] { return QStringLiteral("machine"); }};
    LumoraApiService m_api{m_fixture.store(), m_identity};
    RecordingImporter m_importer;
    QtMessageHandler m_previousHandler = nullptr;
};

// The panel's answers as sent: values of any JSON kind read as text, stray entries are not
// playlists, and a number past what 64 bits hold (found by the fuzzer) reads as sent.
TEST(WebPanelAnswerTest, ReadsPlaylistsAndTheirFieldsAsText) {
    // No value means the answer could not be used, which must leave local rows alone. An object
    // without a playlists list is different: it gives a value holding an empty list.
    EXPECT_FALSE(WebPanelAnswer::playlists("<html>busy</html>").has_value());
    EXPECT_FALSE(WebPanelAnswer::playlists("[]").has_value());
    EXPECT_TRUE(WebPanelAnswer::playlists(R"({"status":"error"})")->isEmpty());

    const auto list = WebPanelAnswer::playlists(
        R"({"playlists":[{"id":7,"url":"http://a/1","username":"u","active":true},"stray",3,)"
        R"({"id":"8","url":"http://a/1"},{"id":1.5e25,"url":"http://b/2","x":-9.5e30}]})");
    ASSERT_TRUE(list.has_value());
    // Of the five array elements the text "stray" and the number 3 are dropped, so the entry with
    // id "8" moves from fourth place to index 1.
    ASSERT_EQ(list->size(), 3);
    EXPECT_EQ(WebPanelAnswer::field(list->at(0), "id"), "7");
    EXPECT_EQ(WebPanelAnswer::field(list->at(0), "active"), "true");
    EXPECT_EQ(WebPanelAnswer::field(list->at(0), "missing"), "");
    EXPECT_EQ(WebPanelAnswer::field(list->at(1), "id"), "8");
    // 1.5e25 is far above the roughly 1.8e19 an unsigned 64-bit integer holds, so it has to be
    // kept as a floating-point text and not be cut to an integer.
    EXPECT_EQ(WebPanelAnswer::field(list->at(2), "id"), "1.5e+25");
    EXPECT_EQ(WebPanelAnswer::field(list->at(2), "x"), "-9.5e+30");

    // The entry an add call stored: same link and user, else the last one.
    EXPECT_EQ(WebPanelAnswer::addedId(*list, "http://a/1", "u"), "7");
    // An empty user is left out of the comparison, so the first entry with this link wins: 7,
    // although the entry with id 8 is the one without a user.
    EXPECT_EQ(WebPanelAnswer::addedId(*list, "http://a/1", ""), "7");
    // No entry has this link, so the id of the last one is returned; with an empty list there is
    // none and the result is empty.
    EXPECT_EQ(WebPanelAnswer::addedId(*list, "http://c/3", ""), "1.5e+25");
    EXPECT_EQ(WebPanelAnswer::addedId({}, "http://a/1", ""), "");
}

TEST_F(LumoraApiTest, NormalizeAndHostAndPort) {
    // Outer spaces, the scheme, the trailing slash and then player_api.php are removed and the
    // rest is lowered, so two spellings of one account address compare equal.
    EXPECT_EQ(
        LumoraApiService::normalize(QStringLiteral(" HTTPS://Host.Example:8080/Player_Api.php/ ")),
        QStringLiteral("host.example:8080"));
    // Several trailing slashes go at once, but list.m3u stays, because it names the playlist and
    // is not a fixed endpoint.
    EXPECT_EQ(LumoraApiService::normalize(QStringLiteral("http://h/list.m3u//")),
              QStringLiteral("h/list.m3u"));
    // The path is dropped and a missing port is filled in from the scheme, 80 for http and 443 for
    // https. Without a host the result is empty, not a bare ":80", so two blank addresses are not
    // mistaken for the same server.
    const std::pair<const char*, const char*> hostCases[] = {
        {"host.example:8080/player_api.php/", "host.example:8080"},
        {"HTTP://Host.Example:8080", "host.example:8080"},
        {"http://h.example/list", "h.example:80"},
        {"https://h.example/list", "h.example:443"},
        {"", ""},
        {"http://", ""},
    };
    for (const auto& [input, expected] : hostCases) {
        EXPECT_EQ(LumoraApiService::getHostAndPort(QString::fromLatin1(input)),
                  QString::fromLatin1(expected))
            << input;
    }
}

TEST_F(LumoraApiTest, PushesAnUnmatchedLocalPlaylistAndKeepsIt) {
    m_sim.panel().setPlaylists(
        QJsonArray{entry(7, QStringLiteral("Panel One"), QStringLiteral("m3u"),
                         QStringLiteral("http://one.example/list.m3u"))});
    const qint64 kitchen =
        addLocal(QStringLiteral("Kitchen"), QStringLiteral("http://kitchen.example:8080"),
                 QStringLiteral("me"), {}, QStringLiteral("Xtream"), QStringLiteral("secret"));

    EXPECT_TRUE(sync());

    const auto adds = posted("/api/device/add-playlist");
    ASSERT_EQ(adds.size(), 1u);
    // The stored type Xtream is sent in lower case, and the guide address, which the local row
    // lacks, goes out as empty text.
    EXPECT_EQ(adds[0], (QJsonObject{{"device_id", kMac},
                                    {"device_key", kPin},
                                    {"name", "Kitchen"},
                                    {"type", "xtream"},
                                    {"url", "http://kitchen.example:8080"},
                                    {"username", "me"},
                                    {"password", "secret"},
                                    {"epg_url", ""}}));
    EXPECT_TRUE(logged(QStringLiteral("[Lumora] Pushing local playlist to server: Kitchen")));
    // The panel id it was given is not mistaken for one the panel has since deleted.
    EXPECT_EQ(serverIdOf(kitchen), QStringLiteral("8"));
    // Kitchen is on the panel by now but must not come back as an import; Panel One is the one
    // entry the app did not have.
    EXPECT_EQ(m_importer.calls,
              QStringList{QStringLiteral("m3u|Panel One|http://one.example/list.m3u||7")});
}

TEST_F(LumoraApiTest, LinkedLocalPlaylistTakesThePanelIdAndIsNotPushed) {
    m_sim.panel().setPlaylists(
        QJsonArray{entry(12, QStringLiteral("Living room"), QStringLiteral("m3u"),
                         QStringLiteral("http://tv.example/a.m3u"))});
    const qint64 mine = addLocal(QStringLiteral("Mine"), QStringLiteral("http://tv.example/a.m3u"));

    const qint64 before = QDateTime::currentSecsSinceEpoch();
    EXPECT_FALSE(sync());
    EXPECT_EQ(serverIdOf(mine), QStringLiteral("12"));
    EXPECT_TRUE(posted("/device/add-playlist").empty());
    EXPECT_TRUE(m_importer.calls.isEmpty());
    // The panel answered: that is the last sync the settings show.
    EXPECT_GE(wait(store().getSetting(settingkeys::kWebPanelLastSync)).value_or("0").toLongLong(),
              before);
}

TEST_F(LumoraApiTest, PanelEntriesMatchLocalCopies) {
    struct Case {
        const char* label;
        QString localName, localUrl, localUser, localServerId;
        QJsonObject panelEntry;
        // False means the entry was recognised as the local playlist.
        bool imported;
        QString serverIdAfter; // empty: not checked
    };
    const Case cases[] = {
        {"panel id", "A", "http://a.example/1", "", "5", entry(5, "B", "m3u", "http://b.example/2"),
         false, "5"},
        {"same address written differently", "Home", "HTTP://Host.Example:8080", "User", "",
         entry(21, "Other", "xtream", "http://host.example:8080/player_api.php/", "user "), false,
         "21"},
        {"same host, other user and name", "Home", "http://host.example:8080", "alice", "",
         entry(31, "Bob's", "xtream", "http://host.example:8080/player_api.php", "bob"), true, ""},
        {"same host, entry without user", "Home", "http://host.example:8080/get.php?x=1", "alice",
         "", entry(41, "Panel", "m3u", "http://host.example:8080/other.m3u"), false, "41"},
        {"default https port", "L", "https://secure.example/list", "", "",
         entry(61, "E", "m3u", "secure.example:443/other"), false, "61"},
        {"same name", " Sports ", "http://a.example/x", "", "",
         entry(51, "sports", "m3u", "http://b.example/y"), false, "51"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A row left from the previous case could match this entry or be removed or pushed, which
        // would blur the result.
        clearLocals();
        m_importer.calls.clear();
        m_sim.panel().setPlaylists(QJsonArray{c.panelEntry});
        const qint64 local = addLocal(c.localName, c.localUrl, c.localUser, c.localServerId);

        sync();

        EXPECT_EQ(m_importer.calls.size(), c.imported ? 1 : 0)
            << m_importer.calls.join(", ").toStdString();
        if (!c.serverIdAfter.isEmpty()) {
            EXPECT_EQ(serverIdOf(local), c.serverIdAfter);
        }
    }
}

TEST_F(LumoraApiTest, AutoImportsPanelOnlyPlaylists) {
    // Has neither name nor type, so the import falls back to Remote Playlist and m3u; its id is
    // text, not a number.
    QJsonObject anonymous{{"id", "k9"}, {"url", "http://anon.example/a.m3u"}};
    m_sim.panel().setPlaylists(QJsonArray{
        entry(1, "News", "M3U", "http://news.example/list.m3u", "", "",
              "http://guide.example/xmltv.php?username=gu&password=gp"),
        entry(2, "Sport", "Xtream", "http://sport.example:8080", "su", "sp"),
        entry(3, "Bare", "xtream", "http://bare.example/get.php"),
        entry(4, "Empty", "m3u", ""),
        anonymous,
    });
    // One failed import must not stop the run: Bare and the unnamed entry come after Sport and are
    // still imported, and the sync still reports true.
    m_importer.failing = {QStringLiteral("Sport")};

    EXPECT_TRUE(sync());

    // Five entries give four calls. The one with an empty address is skipped, and Bare, an xtream
    // entry without a user name, is imported as m3u.
    EXPECT_EQ(m_importer.calls, (QStringList{
                                    "m3u|News|http://news.example/list.m3u|"
                                    "http://guide.example/xmltv.php?username=gu&password=gp|1",
                                    "xtream|Sport|su|sp|http://sport.example:8080||2",
                                    "m3u|Bare|http://bare.example/get.php||3",
                                    "m3u|Remote Playlist|http://anon.example/a.m3u||k9",
                                }));
    // The log shows the guide address without its query, whereas the importer above received it
    // whole, user name and password included.
    EXPECT_TRUE(logged("[Lumora] Auto-importing new server playlist to app: News (id: 1, epg: "
                       "http://guide.example/xmltv.php)"));
    EXPECT_TRUE(logged("[Lumora] Auto-importing new server playlist to app: Sport (id: 2, epg: )"));
    EXPECT_TRUE(logged("[Lumora] Auto-import error for Sport: provider went away"));
    for (const QString& line : g_logLines) {
        EXPECT_FALSE(line.contains("gp") || line.contains("sp|")) << line.toStdString();
    }
}

TEST_F(LumoraApiTest, RemovesLocalCopiesOnlyAgainstANonEmptyPanelList) {
    m_sim.panel().setPlaylists(
        QJsonArray{entry(18, "Kept", "m3u", "http://kept.example/list.m3u")});
    // Its id 17 is missing from a panel list that does hold an entry, 18, and that is read as
    // deleted on the panel.
    const qint64 gone = addLocal("Gone", "http://gone.example/list.m3u", "", "17");
    const qint64 kept = addLocal("Kept", "http://kept.example/list.m3u", "", "18");

    EXPECT_TRUE(sync());
    EXPECT_TRUE(posted("add-playlist").empty()); // not sent back to the panel that deleted it
    EXPECT_EQ(serverIdOf(gone), QStringLiteral("(gone)"));
    EXPECT_EQ(serverIdOf(kept), QStringLiteral("18"));
    EXPECT_TRUE(
        logged("[Lumora] Playlist was deleted on server web panel. Removing local copy: Gone"));

    clearLocals();
    // An empty list must not be taken as a sign that the panel deleted everything, so a row with
    // an id stays.
    m_sim.panel().setPlaylists(QJsonArray{});
    const qint64 lonely = addLocal("Lonely", "http://lonely.example/list.m3u", "", "17");
    // A push that went through could give the row a new panel id; with it refused, the 17 checked
    // below is the one stored at the start.
    m_sim.faults().parse("add-playlist=500"); // the panel keeps nothing this time
    EXPECT_FALSE(sync());
    EXPECT_EQ(serverIdOf(lonely), QStringLiteral("17"));
}

TEST_F(LumoraApiTest, UnreachablePanelChangesNothing) {
    const RefusingPort closed;
    const QString closedBase = closed.address() + "/api";

    const QString liveBase = QString::fromStdString(m_sim.baseUrl()) + "/api";
    struct Case {
        const char* label;
        QString base;
        const char* fault;
    };
    const Case cases[] = {
        {"refused", closedBase, ""},
        {"server error", liveBase, "device/lookup=500"},
        {"not an object", liveBase, "device/lookup=empty"},
        {"garbage", liveBase, "device/lookup=malformed"},
        {"plain http to another host", "http://panel.example/api", ""},
    };
    addLocal("With id", "http://a.example/a.m3u", "", "3");
    addLocal("Without id", "http://b.example/b.m3u");
    m_sim.panel().setPlaylists(QJsonArray{entry(9, "New", "m3u", "http://c.example/c.m3u")});
    const RecordList before = wait(store().getPlaylists());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        m_sim.faults().clear();
        m_sim.faults().parse(c.fault);
        pointPanelAt(c.base);
        EXPECT_FALSE(sync());
        EXPECT_EQ(wait(store().getPlaylists()), before);
        EXPECT_TRUE(m_importer.calls.isEmpty());
    }
    // Every other misbehaviour of the lookup changes nothing either. An answer sent slowly is an
    // answer, and so is an object without a "playlists" list: it reads as a panel holding none,
    // whose push phase runs (a test of its own above).
    pointPanelAt(liveBase);
    for (const std::string& fault : providerfaults::every()) {
        if (fault.rfind("drip", 0) == 0 || fault == "object" || fault == "noauth") {
            continue;
        }
        SCOPED_TRACE(fault);
        m_sim.faults().clear();
        ASSERT_TRUE(m_sim.faults().parse(
            providerfaults::rule("device/lookup", fault, "/api/device/lookup")));
        sync();
        EXPECT_EQ(wait(store().getPlaylists()), before);
        EXPECT_TRUE(m_importer.calls.isEmpty());
    }
    EXPECT_TRUE(posted("add-playlist").empty());
    // No answer was ever a sync.
    EXPECT_EQ(wait(store().getSetting(settingkeys::kWebPanelLastSync)), std::nullopt);
    EXPECT_TRUE(logged("[Lumora] Web panel address refused (it must be https): "
                       "http://panel.example"));
}

TEST_F(LumoraApiTest, AddPlaylistRemoteTakesTheEntryItSent) {
    // Both entries share name and address, so the user name alone decides which one belongs to the
    // local row.
    m_sim.panel().setPlaylists(QJsonArray{entry(3, "X", "xtream", "http://x.example", "other"),
                                          entry(4, "X", "xtream", "http://x.example", "me")});
    const qint64 local = addLocal("X", "http://x.example", "me", {}, "Xtream", "pw");
    const Record row = *wait(store().getPlaylist(local));

    // The add puts a further entry, 5, behind these two. The first one matching link and user is
    // taken, which is 4, and it is also written to the local row.
    EXPECT_EQ(wait(m_api.addPlaylistRemote(row, local)), std::optional<QString>("4"));
    EXPECT_EQ(serverIdOf(local), QStringLiteral("4"));

    // Without a matching entry the last one counts; without a local id nothing is stored.
    const Record bare{{"url", "http://y.example/list.m3u"}};
    EXPECT_EQ(wait(m_api.addPlaylistRemote(bare, std::nullopt)), std::optional<QString>("6"));
    const auto adds = posted("add-playlist");
    ASSERT_EQ(adds.size(), 2u);
    // The record held nothing but an address, so name and type were filled in before sending.
    EXPECT_EQ(adds[1].value("name").toString(), QStringLiteral("Playlist"));
    EXPECT_EQ(adds[1].value("type").toString(), QStringLiteral("m3u"));

    m_sim.faults().parse("add-playlist=500");
    // A failed add gives no id instead of throwing, and the row keeps the 4 it had.
    EXPECT_EQ(wait(m_api.addPlaylistRemote(bare, local)), std::nullopt);
    EXPECT_TRUE(logged("[Lumora] addPlaylistRemote error: HTTP 500 from the web panel"));
    EXPECT_EQ(serverIdOf(local), QStringLiteral("4"));
}

TEST_F(LumoraApiTest, DeletePlaylistRemoteRemovesByIdAndEveryMatch) {
    m_sim.panel().setPlaylists(QJsonArray{
        entry(1, "Link", "xtream", "http://a.example", "u"),
        entry(2, "Same", "m3u", "http://b.example/list.m3u"),
        entry(3, "Other", "m3u", "http://c.example/list.m3u"),
        entry(4, "Link other user", "xtream", "http://a.example", "v"),
        entry(9, "By id", "m3u", "http://d.example/list.m3u"),
    });

    // Three grounds for deletion are given at once: id 9, the name Same, and the address together
    // with user u. Entry 4 has that address but user v, so it stays.
    wait(m_api.deletePlaylistRemote("Same", "9", "http://a.example", "u"));

    QStringList left;
    for (const auto& p : m_sim.panel().playlists()) {
        left.append(p.toObject().value("name").toString());
    }
    EXPECT_EQ(left, (QStringList{"Other", "Link other user"}));
    EXPECT_TRUE(logged("[Lumora] Deleted playlist from server by ID: 9"));
    EXPECT_TRUE(logged("[Lumora] Cleaned up matching server playlist: Link (id: 1)"));
    EXPECT_TRUE(logged("[Lumora] Cleaned up matching server playlist: Same (id: 2)"));
    // One request per deleted entry, the one by id first. The id is sent as text although the
    // panel holds it as a number.
    const auto deletes = posted("delete-playlist");
    ASSERT_EQ(deletes.size(), 3u);
    EXPECT_EQ(deletes[0],
              (QJsonObject{{"device_id", kMac}, {"device_key", kPin}, {"playlist_id", "9"}}));

    // No panel is expected on this port. The failed connection has to end in a log line; an
    // exception leaving the call would fail the test.
    pointPanelAt("http://127.0.0.1:1/api");
    wait(m_api.deletePlaylistRemote("Same", "9", "", ""));
    // Compares the beginning alone, because the rest of the line is the error text of the failed
    // connection.
    EXPECT_TRUE(std::any_of(g_logLines.begin(), g_logLines.end(), [](const QString& l) {
        return l.startsWith("[Lumora] deletePlaylistRemote error: ");
    }));
}

TEST_F(LumoraApiTest, ImportsRunOnTheSharedImportHolder) {
    const QString base = QString::fromStdString(m_sim.baseUrl());
    // The simulator is both the panel and the provider, so the entries point back at it and the
    // import has real content to load.
    m_sim.panel().setPlaylists(QJsonArray{entry(5, "Demo", "m3u", base + "/playlist.m3u"),
                                          entry(6, "Demo TV", "xtream", base, "user", "pass")});
    PlaylistImportNotifier holder(store(), [](const QString&) {});

    EXPECT_TRUE(wait(m_api.syncPlaylistsSilently(holder)));

    QStringList imported;
    for (const Record& r : wait(store().getPlaylists())) {
        imported.append(record::textOf(r, "name") + "|" + record::textOf(r, "type") + "|" +
                        record::textOf(r, "server_id"));
    }
    // The panel's m3u and xtream are stored as M3U and Xtream, the spelling local rows use. The
    // order is part of the check: the store lists Demo TV before Demo, the reverse of the panel's
    // list.
    EXPECT_EQ(imported, (QStringList{"Demo TV|Xtream|6", "Demo|M3U|5"}));
}

} // namespace
