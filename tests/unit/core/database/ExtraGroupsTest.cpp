#include "StoreTestSupport.h"

#include "core/network/M3uParser.h"

#include <gtest/gtest.h>

using namespace storetest;

namespace {

RecordList m3u(const QByteArray& entries, qint64 playlistId) {
    return M3uParser::parse("#EXTM3U\n" + entries, playlistId);
}

QByteArray entry(const char* group, const char* name) {
    return QByteArray("#EXTINF:-1 group-title=\"") + group + "\"," + name + "\nhttp://h/" + name +
           "\n";
}

// A channel filed under several groups is listed in each, and stays so across a refresh.
class ExtraGroups : public ::testing::Test {
protected:
    void SetUp() override {
        other = wait(fx.store().insertPlaylist(playlist("Other")));
        wait(fx.store().insertChannelsBatch(m3u(entry("X;Y", "O1"), other)));
        mine = wait(fx.store().insertPlaylist(playlist("Mine")));
        wait(fx.store().insertChannelsBatch(
            m3u(entry("News;Docs", "A") + entry("Docs", "B") + entry("Kids;News", "C") +
                    entry("Sports", "D"),
                mine)));
    }

    QStringList channels(const QString& category) {
        return names(wait(fx.store().getChannelsByCategory(category, "live")));
    }
    QMap<QString, qint64> counts() {
        QMap<QString, qint64> out;
        for (const Record& row : wait(fx.store().getCategoriesWithStats("live"))) {
            out.insert(record::textOf(row, "name"), record::intOf(row, "count"));
        }
        return out;
    }

    StoreFixture fx;
    qint64 other = 0;
    qint64 mine = 0;
};

TEST_F(ExtraGroups, ListedInEveryGroupAndFollowTheRefresh) {
    // The own group of the row that opens two categories comes first.
    EXPECT_EQ(wait(fx.store().getCategories("live")),
              QStringList({"News", "Docs", "Kids", "Sports"}));
    EXPECT_EQ(channels("News"), QStringList({"A", "C"}));
    EXPECT_EQ(channels("Docs"), QStringList({"A", "B"}));
    EXPECT_EQ(channels("Kids"), QStringList({"C"}));
    EXPECT_EQ(channels("Sports"), QStringList({"D"}));
    EXPECT_EQ(channels("Y"), QStringList()); // another playlist's group
    EXPECT_EQ(counts(), (QMap<QString, qint64>{{"News", 2}, {"Docs", 2}, {"Kids", 1}, {"Sports", 1}}));

    // Hiding a group that channels have only as an extra group takes it off the list.
    wait(fx.store().toggleCategoryVisibility("live", "Kids", true));
    EXPECT_EQ(wait(fx.store().getCategories("live")), QStringList({"News", "Docs", "Sports"}));

    // The refresh brings the playlist's new groups, and drops the old ones with their rows.
    wait(fx.store().replaceChannelsForPlaylist(
        mine, m3u(entry("News", "A") + entry("Docs;Music", "B") + entry("Sports", "D"), mine)));
    EXPECT_EQ(wait(fx.store().getCategories("live")), QStringList({"News", "Docs", "Music", "Sports"}));
    EXPECT_EQ(channels("News"), QStringList({"A"}));
    EXPECT_EQ(channels("Music"), QStringList({"B"}));
    EXPECT_EQ(counts(), (QMap<QString, qint64>{{"News", 1}, {"Docs", 1}, {"Music", 1}, {"Sports", 1}}));
    EXPECT_EQ(fx.scalar("SELECT count(*) FROM channel_groups WHERE playlist_id = " +
                        std::to_string(mine)),
              1);

    // The other playlist's rows went through all of it untouched, and go with it.
    EXPECT_EQ(fx.scalar("SELECT count(*) FROM channel_groups WHERE playlist_id = " +
                        std::to_string(other)),
              1);
    wait(fx.store().deletePlaylist(other));
    wait(fx.store().deletePlaylist(mine));
    EXPECT_EQ(fx.scalar("SELECT count(*) FROM channel_groups"), 0);
}

TEST_F(ExtraGroups, PlaylistWithoutSeparatorsWritesNoSideRows) {
    const qint64 before = fx.scalar("SELECT count(*) FROM channel_groups");
    const qint64 plain = wait(fx.store().insertPlaylist(playlist("Plain")));
    wait(fx.store().insertChannelsBatch(m3u(entry("News", "P1") + entry("Kids", "P2"), plain)));
    wait(fx.store().replaceChannelsForPlaylist(plain, m3u(entry("News", "P1"), plain)));
    EXPECT_EQ(fx.scalar("SELECT count(*) FROM channel_groups"), before);
    EXPECT_EQ(channels("News"), QStringList({"P1"}));
}

} // namespace
