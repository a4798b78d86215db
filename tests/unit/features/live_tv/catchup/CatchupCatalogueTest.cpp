/*
 * Builds a catch-up catalogue from channel rows and checks which channels and categories it offers
 * and how it filters them. build gets the rows, the category list, the hidden categories and the
 * active playlist, and filterChannels then narrows the result by category and search text. Several
 * tests share the rows of sample(), so changing one row can shift more than one expectation.
 */
#include "features/live_tv/catchup/CatchupCatalogue.h"

#include <gtest/gtest.h>

namespace {

Record channel(qint64 id, const QString& name, const QVariant& group, const QVariant& favorite = 0,
               qint64 playlist = 1) {
    return {{"id", id},
            {"name", name},
            {"group_title", group},
            {"is_favorite", favorite},
            {"playlist_id", playlist},
            {"stream_url", "http://x/1"}};
}

QStringList names(const RecordList& rows) {
    QStringList out;
    for (const Record& r : rows) {
        out << r.value("name").toString();
    }
    return out;
}

CatchupCatalogue sample() {
    const RecordList rows{
        channel(1, "ESPN HD", "Sports", 1),
        channel(2, "Sky News", " News ", true),
        channel(3, "BBC One", "News", QStringLiteral("1")),
        channel(4, "Cartoon World", "Kids", QStringLiteral("true")),
        channel(5, "Hidden Channel", "Adults", 1),
        channel(6, "Other Playlist", "Sports", 1, 2),
        channel(7, "No Group", QVariant(), 0),
    };
    // The padded, the empty and the two built-in names test the tidying: " News" is offered
    // trimmed, the empty one is dropped, and All and Favorites appear once each, at the front.
    return CatchupCatalogue::build(rows, {"Sports", " News", "", "Kids", "All", "Favorites"},
                                   {"Adults"}, 1);
}

TEST(CatchupCatalogue, OffersTheActivePlaylistsChannelsOutsideHiddenCategories) {
    const CatchupCatalogue catalogue = sample();
    EXPECT_EQ(names(catalogue.channels()),
              QStringList({"ESPN HD", "Sky News", "BBC One", "Cartoon World", "No Group"}));
    EXPECT_EQ(catalogue.categories(), QStringList({"All", "Favorites", "Sports", "News", "Kids"}));
}

TEST(CatchupCatalogue, FavoritesAreOneTrueOrTheTextOne) {
    // Cartoon World holds the text "true", which does not count as a favourite. The hidden channel
    // and the one from playlist 2 are marked with 1 but never got into the catalogue.
    EXPECT_EQ(names(sample().filterChannels("Favorites", "")),
              QStringList({"ESPN HD", "Sky News", "BBC One"}));
}

TEST(CatchupCatalogue, CategoriesMatchTrimmedGroupsAndSearchLooksAtNameAndGroup) {
    const CatchupCatalogue catalogue = sample();
    EXPECT_EQ(names(catalogue.filterChannels("News", "")), QStringList({"Sky News", "BBC One"}));
    // The search text is trimmed and its case ignored. BBC One is found through its group, as its
    // name has no "news" in it.
    EXPECT_EQ(names(catalogue.filterChannels("All", "  news ")),
              QStringList({"Sky News", "BBC One"}));
    EXPECT_EQ(names(catalogue.filterChannels("All", "KIDS")), QStringList({"Cartoon World"}));
    EXPECT_TRUE(catalogue.filterChannels("All", "no such channel").isEmpty());
    EXPECT_EQ(catalogue.filterChannels("All", "").size(), 5);
}

TEST(CatchupCatalogue, WithoutAnActivePlaylistEveryPlaylistCounts) {
    const CatchupCatalogue catalogue = CatchupCatalogue::build(
        {channel(1, "A", "X", 0, 1), channel(2, "B", "X", 0, 2)}, {"X"}, {}, std::nullopt);
    EXPECT_EQ(catalogue.channels().size(), 2);
}

} // namespace
