#include "support/AwaitTask.h"
#include "unit/core/database/StoreTestSupport.h"

#include <gtest/gtest.h>

using storetest::wait;

namespace {

RecordList slice(qint64 playlistId, int from, int count) {
    RecordList rows;
    for (int i = from; i < from + count; ++i) {
        rows.append({{"playlist_id", playlistId},
                     {"name", QString("Row %1").arg(i)},
                     {"stream_url", QString("http://p.test/%1").arg(i)},
                     {"group_title", "G"},
                     {"stream_type", "live"}});
    }
    return rows;
}

// Slices written inside a bulk write behave as if each had been committed alone: visible at
// once, a failing slice leaves nothing of itself, other operations run in between, and
// everything written is on disk once the bulk write ends.
TEST(ImportBulkWrite, SlicesKeepTheirOwnAllOrNothingAndLand) {
    storetest::StoreFixture fx;
    const qint64 p =
        wait(fx.store().insertPlaylist({{"name", "P"}, {"type", "M3U"}, {"url", "u"}}));
    wait(fx.store().beginBulkWrite());
    wait(fx.store().insertChannelsBatch(slice(p, 0, 500)));
    EXPECT_EQ(wait(fx.store().getChannelsByType("live", p)).size(), 500);

    RecordList bad = slice(p, 500, 500);
    bad[250].remove("name"); // NOT NULL
    EXPECT_THROW(wait(fx.store().insertChannelsBatch(bad)), StorageError);
    wait(fx.store().insertChannelsBatch(slice(p, 1000, 200)));
    // An operation with its own transaction in the middle.
    wait(fx.store().toggleFavorite(1, true));
    const qint64 other =
        wait(fx.store().insertPlaylist({{"name", "Q"}, {"type", "M3U"}, {"url", "v"}}));
    wait(fx.store().deletePlaylist(other));
    wait(fx.store().insertChannelsBatch(slice(p, 1200, 300)));
    wait(fx.store().endBulkWrite());
    fx.closeStore();

    EXPECT_EQ(fx.scalar("SELECT count(*) FROM channels"), 1000);
    EXPECT_EQ(fx.scalar("SELECT count(*) FROM channels WHERE name = 'Row 750'"), 0);
    EXPECT_EQ(fx.scalar("SELECT is_favorite FROM channels WHERE id = 1"), 1);
}

} // namespace
