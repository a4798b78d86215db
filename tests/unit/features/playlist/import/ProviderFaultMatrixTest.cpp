// Every request of an Xtream import and refresh, each meeting every misbehaviour the simulator
// knows. A fault either leaves an answer the app may take (a list sent empty, an answer sent
// slowly) or fails the whole operation with a message and nothing stored changed.
#include "PlaylistImportTestSupport.h"
#include "support/ProviderFaults.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using importtest::ImportFixture;

namespace {

struct Request {
    const char* name;
    std::string pattern; // fault rule pattern matching this request only
    std::string path;    // the request itself, for a redirect that points back at it
    bool isList;
};

std::vector<Request> requests() {
    const std::string api = "/player_api.php?username=user&password=pass";
    std::vector<Request> out{{"account", "password=pass$", api, false}};
    for (const char* action : {"get_live_categories", "get_live_streams", "get_vod_categories",
                               "get_vod_streams", "get_series_categories", "get_series"}) {
        out.push_back(
            {action, std::string("action=") + action + "$", api + "&action=" + action, true});
    }
    return out;
}

const std::vector<std::string>& kFaults = providerfaults::every();

std::string rule(const Request& r, const std::string& fault) {
    return providerfaults::rule(r.pattern, fault, r.path);
}

// An answer the app may take as it is: a list sent empty, anything sent slowly, and an account
// answer that is a JSON object without user_info (it says nothing against the account, so the
// lists decide). Every other fault must fail the operation (a list past a few MB here is the
// answer repeated, which does not read as one list; an account answer that large is past its
// bound). A refresh does not apply the import's refusal test to the account answer.
bool isTakenAsSent(const Request& r, const std::string& fault, bool refresh) {
    if (fault.rfind("drip", 0) == 0) {
        return true;
    }
    if (r.isList) {
        return fault == "empty";
    }
    return fault == "object" || (refresh && fault == "noauth");
}

std::string snapshot(const ImportFixture& f) {
    auto db = f.fx.raw();
    SQLite::Statement q(*db, "SELECT count(*) || ':' || ifnull(group_concat(id || ':' || "
                             "is_favorite || ':' || progress_position || ':' || stream_url, ','), "
                             "'') FROM channels");
    q.executeStep();
    SQLite::Statement p(*db, "SELECT group_concat(id || ':' || name || ':' || url) FROM playlists");
    p.executeStep();
    return q.getColumn(0).getString() + "|" + p.getColumn(0).getString();
}

TEST(ProviderFaultMatrix, FirstImportFailsWholeOrTakesTheAnswer) {
    for (const Request& r : requests()) {
        for (const std::string& fault : kFaults) {
            SCOPED_TRACE(rule(r, fault));
            ImportFixture f({.liveCount = 4, .movieCount = 6, .seriesCount = 3});
            ASSERT_TRUE(f.sim.faults().parse(rule(r, fault)));
            const bool imported = f.importXtream();
            EXPECT_FALSE(f.notifier->state().isImporting);
            if (isTakenAsSent(r, fault, false)) {
                EXPECT_TRUE(imported) << f.message().toStdString();
                EXPECT_EQ(f.playlists(), 1);
                continue;
            }
            EXPECT_FALSE(imported);
            EXPECT_TRUE(f.message().startsWith("Error: ")) << f.message().toStdString();
            EXPECT_FALSE(f.message().contains("pass")) << f.message().toStdString();
            EXPECT_EQ(f.playlists(), 0);
            EXPECT_EQ(f.rows(), 0);
            EXPECT_TRUE(f.guideSyncs.isEmpty());
        }
    }
}

TEST(ProviderFaultMatrix, RefreshFailsWithTheOldCatalogueKeptOrTakesTheAnswer) {
    ImportFixture f({.liveCount = 8, .movieCount = 6, .seriesCount = 3});
    ASSERT_TRUE(f.importXtream());
    const qint64 playlistId = f.fx.scalar("SELECT id FROM playlists");
    storetest::wait(f.fx.store().toggleFavorite(
        f.fx.scalar("SELECT min(id) FROM channels WHERE stream_type='live'"), true));
    std::string before = snapshot(f);
    for (const Request& r : requests()) {
        for (const std::string& fault : kFaults) {
            SCOPED_TRACE(rule(r, fault));
            f.sim.faults().clear();
            ASSERT_TRUE(f.sim.faults().parse(rule(r, fault)));
            const bool refreshed = f.refresh(playlistId);
            EXPECT_FALSE(f.notifier->state().isImporting);
            if (isTakenAsSent(r, fault, true)) {
                EXPECT_TRUE(refreshed) << f.message().toStdString();
                // Back to the whole catalogue for the next case; a favourite whose channel the
                // empty list took away is gone with it, so it is marked again.
                f.sim.faults().clear();
                ASSERT_TRUE(f.refresh(playlistId));
                storetest::wait(f.fx.store().toggleFavorite(
                    f.fx.scalar("SELECT min(id) FROM channels WHERE stream_type='live'"), true));
                before = snapshot(f);
                continue;
            }
            EXPECT_FALSE(refreshed);
            EXPECT_TRUE(f.message().startsWith("Error: ")) << f.message().toStdString();
            EXPECT_FALSE(f.message().contains("pass")) << f.message().toStdString();
            EXPECT_EQ(snapshot(f), before);
        }
    }
}

} // namespace
