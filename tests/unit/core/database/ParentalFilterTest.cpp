/*
 * Checks that adult categories leave the store's lists when the parental lock is on and adult
 * blocking is set, and stay when one of the two is missing. The fixture fills a store, and a
 * helper takes a snapshot of ten lists in a fixed order. The test compares snapshots taken under
 * different settings while the rows stay the same.
 */
#include "StoreTestSupport.h"

#include <gtest/gtest.h>

using namespace storetest;

namespace {

// One playlist with an adult category next to ordinary ones, a favourite and a watched row in
// each.
class ParentalFilterTest : public ::testing::Test {
protected:
    void SetUp() override {
        DatabaseHelper& db = fx.store();
        const qint64 p = wait(db.insertPlaylist(playlist("P")));
        wait(db.insertChannelsBatch({
            stream(p, "News One", "News", "live"),
            stream(p, "Night Show", "XXX Adult", "live"),
            stream(p, "Late Film", "18+ Movies", "movie"),
            stream(p, "Essex Film", "Essex", "movie"),
        }));
        // The ids are assigned by the store, so the rows are read back to learn them. The limit of
        // 10 covers both rows of each type.
        for (const Record& row : wait(db.getRecentlyAddedChannels("live", 10)) +
                                     wait(db.getRecentlyAddedChannels("movie", 10))) {
            const qint64 id = record::intOf(row, "id");
            wait(db.toggleFavorite(id, true));
            wait(db.updateWatchProgress(id, 10, 100));
        }
    }

    void setLock(const QString& lock, bool block) {
        wait(fx.store().setSetting("parental_control", lock));
        wait(fx.store().setBoolSetting("block_adult", block));
    }

    // Every list a screen shows, as one text per list.
    QStringList everyList() {
        DatabaseHelper& db = fx.store();
        const auto all = wait(db.getAllFavorites());
        // The one-letter text occurs in "Night Show", "Late Film" and "Essex Film", so both adult
        // titles are there for the search to hide.
        const auto found = wait(db.masterSearch("i"));
        // The order matters: the test reads position 1, the movie categories, by number.
        return {wait(db.getCategories("live")).join(','),
                wait(db.getCategories("movie")).join(','),
                names(wait(db.getChannelsByCategory("XXX Adult", "live"))).join(','),
                names(wait(db.getLiveChannels())).join(','),
                names(wait(db.getRecentlyAddedChannels("movie", 10))).join(','),
                names(wait(db.searchChannels("live", QString("i")))).join(','),
                names(wait(db.searchVod("movie", "Film"))).join(','),
                names(found["live"] + found["movies"]).join(','),
                names(all["live"] + all["movies"]).join(','),
                names(wait(db.getAllContinueWatching())).join(',')};
    }

    StoreFixture fx;
};

} // namespace

TEST_F(ParentalFilterTest, BlockingWithTheLockOnLeavesAdultCategoriesOutOfEveryList) {
    const QStringList open = everyList();
    // Without this the later checks for absence could pass on lists that never held the adult
    // titles.
    EXPECT_TRUE(open.join('|').contains("Night Show"));
    EXPECT_TRUE(open.join('|').contains("Late Film"));

    // Blocking without the lock, or the lock without blocking, hides nothing.
    setLock("Off", true);
    EXPECT_EQ(everyList(), open);
    setLock("On", false);
    EXPECT_EQ(everyList(), open);

    setLock("On", true);
    const QStringList blocked = everyList();
    for (const QString& list : blocked) {
        EXPECT_FALSE(list.contains("Night Show")) << list.toStdString();
        EXPECT_FALSE(list.contains("Late Film")) << list.toStdString();
        EXPECT_FALSE(list.contains("XXX") || list.contains("18+")) << list.toStdString();
    }
    // "Essex" contains "sex", so a filter that looked for that text inside words would wrongly
    // empty this list.
    EXPECT_EQ(blocked[1], "Essex");
    EXPECT_TRUE(blocked.join('|').contains("Essex Film"));
    EXPECT_TRUE(blocked.join('|').contains("News One"));
    // Nothing was deleted: turning blocking off brings everything back.
    setLock("On", false);
    EXPECT_EQ(everyList(), open);
}
