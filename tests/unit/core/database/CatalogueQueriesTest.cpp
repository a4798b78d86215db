/*
 * Checks what the store's catalogue queries return: type synonyms, category lists and counts,
 * hidden categories, paging and searches. GoogleTest builds a new fixture for each test, so SetUp
 * lays down the same nine channels in two playlists and a test may change them freely. Results
 * depend on the active playlist and on the insertion order of the rows, which the expected channel
 * lists follow forwards or backwards. Tests that switch the active playlist or hide a category
 * compare the same query across the change.
 */
#include "StoreTestSupport.h"

#include <gtest/gtest.h>

using namespace storetest;

namespace {

// Two playlists (1 and 2); playlist 2 is the newest and therefore active unless set otherwise.
class Catalogue : public ::testing::Test {
protected:
    // The order of these rows is part of the expectations below. Match, Race and Film are stored
    // as movie, vod and movies, so a query that widens the type finds three rows where an exact
    // one finds one.
    void SetUp() override {
        p1 = wait(fx.store().insertPlaylist(playlist("One")));
        p2 = wait(fx.store().insertPlaylist(playlist("Two")));
        wait(fx.store().insertChannelsBatch({
            stream(p1, "Old News", "News", "live"),
            stream(p2, "BBC", "  News  ", "live"),
            stream(p2, "Kids TV", "Kids", "live"),
            stream(p2, "Blank", "", "live"),
            stream(p2, "Match", "Sports", "movie"),
            stream(p2, "Race", "Sports", "vod"),
            stream(p2, "Film", "drama", "movies"),
            stream(p2, "Show", "Drama", "series"),
            stream(p2, "Talk", "Radio", "Radio"),
        }));
    }

    StoreFixture fx;
    qint64 p1 = 0;
    qint64 p2 = 0;
};

struct TypeCase {
    const char* type;
    QStringList names;
};

// The three movie spellings are interchangeable and LIVE_TV finds rows stored as live, while TV
// finds the series. Radio matches its stored type by exact case, so radio finds nothing. Old News
// is absent from the live case because its playlist is not active.
TEST_F(Catalogue, StreamTypeSynonyms) {
    const TypeCase cases[] = {
        {"VOD", {"Match", "Race", "Film"}},
        {"Movies", {"Match", "Race", "Film"}},
        {"movie", {"Match", "Race", "Film"}},
        {"TV", {"Show"}},
        {"LIVE_TV", {"BBC", "Kids TV", "Blank"}},
        {"Radio", {"Talk"}},
        {"radio", {}},
    };
    for (const TypeCase& c : cases) {
        // The query gives the newest row first, for VOD Film, Race, Match, and the reversal
        // restores the insertion order the cases are written in. The limit of 50 is above the nine
        // rows, so it cuts nothing off.
        QStringList found = names(wait(fx.store().getRecentlyAddedChannels(c.type, 50)));
        std::reverse(found.begin(), found.end());
        EXPECT_EQ(found, c.names) << c.type;
    }
    EXPECT_EQ(wait(fx.store().getCategories("vod")), QStringList({"Sports", "drama"}));
    EXPECT_EQ(names(wait(fx.store().getChannelsByCategory("Sports", "vod"))),
              QStringList({"Match", "Race"}));
    // Exact-type queries do not widen.
    EXPECT_EQ(names(wait(fx.store().getChannelsByType("movie", p2))), QStringList({"Match"}));
    // Race contains an a too, but it is stored as vod; its absence shows that this search compares
    // the type exactly.
    EXPECT_EQ(names(wait(fx.store().searchVod("movie", "a"))), QStringList({"Match"}));
}

TEST_F(Catalogue, CategoriesTrimSkipBlanksAndFollowTheActivePlaylist) {
    // News must come before Kids although N follows K, so sorting on the trimmed names would break
    // this. The stored title is "  News  ", and a leading space sorts before letters in a binary
    // comparison.
    EXPECT_EQ(wait(fx.store().getCategories("live")), QStringList({"News", "Kids"}));
    wait(fx.store().setActivePlaylistId(p1));
    EXPECT_EQ(wait(fx.store().getCategories("live")), QStringList({"News"}));
    // Deleting through the store takes the playlist's channels along: rows left behind would put
    // News and Kids next to Alpha and Beta in the last check.
    wait(fx.store().deletePlaylist(p1));
    wait(fx.store().deletePlaylist(p2));
    // No playlist at all: the rows of every playlist id count.
    wait(fx.store().insertChannelsBatch(
        {stream(11, "A", "Alpha", "live"), stream(12, "B", "Beta", "live")}));
    EXPECT_EQ(wait(fx.store().getCategories("live")), QStringList({"Alpha", "Beta"}));
}

TEST_F(Catalogue, StatsSortBinaryAndCountPerCategory) {
    // Opera joins Film, so drama and Sports both count 2 and the count cannot decide their order.
    // In binary order S (0x53) precedes d (0x64); a sort that ignored case would put drama first.
    wait(fx.store().insertChannelsBatch({stream(p2, "Opera", "drama", "movie")}));
    const RecordList stats = wait(fx.store().getCategoriesWithStats("movie"));
    ASSERT_EQ(stats.size(), 2);
    EXPECT_EQ(stats[0]["name"], QVariant(QString("Sports")));
    EXPECT_EQ(stats[0]["count"], QVariant::fromValue<qint64>(2));
    EXPECT_EQ(stats[1]["name"], QVariant(QString("drama")));
    EXPECT_EQ(stats[1]["count"], QVariant::fromValue<qint64>(2));
    const QMap<QString, qint64> counts = wait(fx.store().getCategoryCountsMap("vod"));
    EXPECT_EQ(counts.value("Sports"), 2);
}

TEST_F(Catalogue, HidingIsPerPlaylistAndKeepsTheRows) {
    // The category is hidden by its trimmed name, although the row stores it with spaces around
    // it.
    wait(fx.store().toggleCategoryVisibility("live", "News", true));
    EXPECT_EQ(wait(fx.store().getCategories("live")), QStringList({"Kids"}));
    const RecordList stats = wait(fx.store().getCategoriesWithStats("live"));
    ASSERT_EQ(stats.size(), 2);
    EXPECT_EQ(stats[0]["name"], QVariant(QString("News")));
    EXPECT_EQ(stats[0]["is_hidden"], QVariant(true));
    EXPECT_EQ(stats[1]["is_hidden"], QVariant(false));
    // Hiding affects the category list, not this query: BBC is still found under its stored title.
    EXPECT_EQ(wait(fx.store().getChannelsByCategory("  News  ", "live")).size(), 1);

    // Hidden while playlist 2 was active: visible again under playlist 1.
    wait(fx.store().setActivePlaylistId(p1));
    EXPECT_EQ(wait(fx.store().getCategories("live")), QStringList({"News"}));
    EXPECT_TRUE(wait(fx.store().getHiddenCategories("live")).isEmpty());
    // An explicit playlist id reads that playlist's marks while another one is active.
    EXPECT_EQ(wait(fx.store().getHiddenCategories("live", p2)), QSet<QString>({"News"}));

    wait(fx.store().setActivePlaylistId(p2));
    // Extra has no channels, yet its mark is kept: it is what remains hidden once News and Kids
    // are shown again.
    wait(fx.store().setBulkCategoryVisibility("live", {"Kids", "Extra"}, true));
    EXPECT_TRUE(wait(fx.store().getCategories("live")).isEmpty());
    wait(fx.store().setBulkCategoryVisibility("live", {"News", "Kids"}, false));
    EXPECT_EQ(wait(fx.store().getCategories("live")), QStringList({"News", "Kids"}));
    EXPECT_EQ(wait(fx.store().getHiddenCategories("live")), QSet<QString>({"Extra"}));
}

TEST_F(Catalogue, PagingSearchAndCounts) {
    RecordList many;
    for (int i = 0; i < 130; ++i) {
        // Padding to three digits makes the number in the name equal the row's offset within Big.
        many.append(stream(p2, QString("Ch %1").arg(i, 3, 10, QChar('0')), "Big", "live"));
    }
    wait(fx.store().insertChannelsBatch(many));
    // The limit comes before the offset: 130 rows less an offset of 120 leave 10. Swapped, the
    // call would return 70.
    const RecordList page3 = wait(fx.store().getChannelsByCategory("Big", "live", 60, 120));
    ASSERT_EQ(page3.size(), 10);
    EXPECT_EQ(page3[0]["name"], QVariant(QString("Ch 120")));
    EXPECT_EQ(wait(fx.store().getChannelsByCategory("Big", "live", std::nullopt, 125)).size(), 5);

    // Ten names contain "ch 12", Ch 120 to Ch 129; without a limit argument the six newest are
    // expected.
    EXPECT_EQ(names(wait(fx.store().searchChannels("live", QString("ch 12")))),
              QStringList({"Ch 129", "Ch 128", "Ch 127", "Ch 126", "Ch 125", "Ch 124"}));
    EXPECT_EQ(names(wait(fx.store().searchChannels("live", std::nullopt, QString("kid")))),
              QStringList({"Kids TV"}));
    // Blank text finds nothing rather than matching everything.
    EXPECT_TRUE(wait(fx.store().searchVod("movie", "   ")).isEmpty());
    EXPECT_EQ(wait(fx.store().searchVod("live", "ch", 300)).size(), 130);
    EXPECT_EQ(wait(fx.store().searchVod("live", "ch")).size(), 130);
    // searchVod spans playlists.
    EXPECT_EQ(names(wait(fx.store().searchVod("live", "old"))), QStringList({"Old News"}));

    const QMap<QString, qint64> stats = wait(fx.store().getDatabaseStats());
    EXPECT_EQ(stats.value("playlists"), 2);
    // The counts span both playlists: 130 new rows plus Old News, BBC, Kids TV and Blank make 134.
    // Movies counts the exact type movie, so Race and Film are left out.
    EXPECT_EQ(stats.value("live"), 134);
    EXPECT_EQ(stats.value("movies"), 1);
    EXPECT_EQ(stats.value("series"), 1);
    EXPECT_EQ(stats.value("history"), 0);
}

TEST_F(Catalogue, MasterSearchFallsBackToOtherPlaylists) {
    auto found = wait(fx.store().masterSearch("  match "));
    EXPECT_EQ(names(found["movies"]), QStringList({"Match"}));
    EXPECT_TRUE(found["live"].isEmpty());

    // Nothing in the active playlist: the other playlist's matches are shown instead.
    found = wait(fx.store().masterSearch("old"));
    EXPECT_EQ(names(found["live"]), QStringList({"Old News"}));

    // Something in the active playlist: no mixing in of the others.
    found = wait(fx.store().masterSearch("news"));
    EXPECT_EQ(names(found["live"]), QStringList({"BBC"}));

    // At most 80 per type, newest first.
    RecordList many;
    // Odd numbers become movies and even ones live, 50 of each, so the newest live hit is Hit 98.
    // The second batch raises the movie hits to 150, which the cap cuts to 80, starting at Hit
    // movie 99.
    for (int i = 0; i < 100; ++i) {
        many.append(stream(p2, QString("Hit %1").arg(i), "Hits", i % 2 ? "movie" : "live"));
    }
    wait(fx.store().insertChannelsBatch(many));
    many.clear();
    for (int i = 0; i < 100; ++i) {
        many.append(stream(p2, QString("Hit movie %1").arg(i), "Hits", "movie"));
    }
    wait(fx.store().insertChannelsBatch(many));
    found = wait(fx.store().masterSearch("hit"));
    EXPECT_EQ(found["movies"].size(), 80);
    EXPECT_EQ(found["movies"].first()["name"], QVariant(QString("Hit movie 99")));
    EXPECT_EQ(found["live"].size(), 50);
    EXPECT_EQ(found["live"].first()["name"], QVariant(QString("Hit 98")));
    EXPECT_TRUE(found["series"].isEmpty());

    // Blank text still yields the three keys, each with an empty list, so a caller can look them
    // up without checking.
    found = wait(fx.store().masterSearch("   "));
    EXPECT_EQ(found.keys(), QStringList({"live", "movies", "series"}));
    EXPECT_TRUE(found["movies"].isEmpty() && found["series"].isEmpty() && found["live"].isEmpty());
}

// Substrings of the name or the category, any ASCII case, newest first; the text's characters
// are the user's, quotes included.
TEST_F(Catalogue, MasterSearchMatchesNamesAndCategories) {
    wait(fx.store().insertChannelsBatch({stream(p2, "50% Off", "Deals", "movie"),
                                         stream(p2, "Say \"Hi\"", "Talk", "movie"),
                                         stream(p2, "a_b show", "Docs", "movie"),
                                         stream(p2, "Nature", "Docs", "movie")}));
    // In SQLite % and _ are LIKE wildcards and a double quote delimits a string in a full-text
    // query, so these characters must reach the search as plain text. DOCS matches through the
    // category alone, and atc from the middle of a word.
    const struct {
        const char* text;
        QStringList movies;
    } cases[] = {
        {"50%", {"50% Off"}},
        {"\"hi\"", {"Say \"Hi\""}},
        {"_b ", {"a_b show"}},
        {"DOCS", {"Nature", "a_b show"}},
        {"atc", {"Match"}},
        {"zzz", {}},
        {"ff", {"50% Off"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(names(wait(fx.store().masterSearch(c.text))["movies"]), c.movies) << c.text;
    }
}

} // namespace
