#include "unit/core/database/StoreTestSupport.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include <atomic>
#include <string>
#include <vector>

using storetest::StoreFixture;
using storetest::stream;
using storetest::wait;

namespace {

// What a second connection sees is what the file holds on disk, and so what a crash at that
// moment would leave behind.
QStringList indexDefinitions(const StoreFixture& fx) {
    auto db = fx.raw();
    SQLite::Statement query(*db, "SELECT name || ': ' || sql FROM sqlite_master WHERE type = "
                                 "'index' AND sql IS NOT NULL ORDER BY name");
    QStringList out;
    while (query.executeStep()) {
        out.append(QString::fromUtf8(query.getColumn(0).getText()));
    }
    return out;
}

// Every index holds exactly the rows of its table.
std::string integrity(const StoreFixture& fx) {
    auto db = fx.raw();
    SQLite::Statement check(*db, "PRAGMA integrity_check");
    return check.executeStep() ? check.getColumn(0).getString() : std::string();
}

RecordList rows(qint64 playlistId, const QString& prefix, int count) {
    RecordList out;
    for (int i = 0; i < count; ++i) {
        out.append(stream(playlistId, QStringLiteral("%1 %2").arg(prefix).arg(i),
                          QStringLiteral("G%1").arg(i % 7), QStringLiteral("live")));
    }
    return out;
}

class BulkWriteIndices : public ::testing::TestWithParam<std::vector<const char*>> {};

// A bulk write into a nearly empty store builds its category indices at the end, yet the file
// on disk has every index it had before at every moment, and each of them complete; an
// operation in the middle sees (and commits) a fully indexed table. An index the file never
// had is not added.
TEST_P(BulkWriteIndices, TheFileKeepsItsIndicesThroughout) {
    StoreFixture fx;
    const qint64 p = wait(fx.store().insertPlaylist(storetest::playlist("P")));
    for (const char* missing : GetParam()) {
        fx.exec((std::string("DROP INDEX ") + missing).c_str());
    }
    const QStringList before = indexDefinitions(fx);

    wait(fx.store().beginBulkWrite());
    wait(fx.store().insertChannelsBatch(rows(p, "A", 500)));
    wait(fx.store().insertChannelsBatch(rows(p, "B", 500)));
    EXPECT_EQ(indexDefinitions(fx), before);

    EXPECT_EQ(wait(fx.store().getChannelsByCategory("G3", "live")).size(), 142);
    EXPECT_EQ(fx.scalar("SELECT count(*) FROM channels"), 1000);
    EXPECT_EQ(indexDefinitions(fx), before);
    EXPECT_EQ(integrity(fx), "ok");

    wait(fx.store().insertChannelsBatch(rows(p, "C", 300)));
    wait(fx.store().endBulkWrite());
    wait(fx.store().searchIndexSettled());
    EXPECT_EQ(fx.scalar("SELECT count(*) FROM channels"), 1300);
    EXPECT_EQ(indexDefinitions(fx), before);
    EXPECT_EQ(integrity(fx), "ok");
    EXPECT_EQ(wait(fx.store().getCategories("live")).size(), 7);
    // The whole write went through the log; it must not keep that size on disk afterwards.
    EXPECT_EQ(QFileInfo(fx.path() + "-wal").size(), 0);
}

INSTANTIATE_TEST_SUITE_P(Files, BulkWriteIndices,
                         ::testing::Values(std::vector<const char*>{},
                                           std::vector<const char*>{"idx_channels_composite",
                                                                    "idx_channels_cat_lookup"}));

struct ReplaceCase {
    const char* label;
    int otherRows; // rows of another playlist that stay
    int newRows;   // rows the replace writes
    bool failing;  // the last new row breaks NOT NULL
};

class ReplaceIndices : public ::testing::TestWithParam<ReplaceCase> {};

// Whether the replace keeps its indices live (few rows next to many) or builds them at the end
// (many next to few), it lands whole with complete indices, or not at all.
TEST_P(ReplaceIndices, LandsWholeWithCompleteIndicesOrNotAtAll) {
    const ReplaceCase& c = GetParam();
    StoreFixture fx;
    const qint64 other = wait(fx.store().insertPlaylist(storetest::playlist("Other")));
    const qint64 p = wait(fx.store().insertPlaylist(storetest::playlist("P")));
    wait(fx.store().insertChannelsBatch(rows(other, "O", c.otherRows)));
    wait(fx.store().insertChannelsBatch(rows(p, "Old", 50)));
    const QStringList before = indexDefinitions(fx);

    RecordList fresh = rows(p, "New", c.newRows);
    if (c.failing) {
        fresh.last().remove(QStringLiteral("name"));
        EXPECT_THROW(wait(fx.store().replaceChannelsForPlaylist(p, fresh)), StorageError);
    } else {
        wait(fx.store().replaceChannelsForPlaylist(p, fresh));
    }
    const qint64 expected = c.failing ? 50 : c.newRows;
    EXPECT_EQ(fx.scalar("SELECT count(*) FROM channels WHERE playlist_id = " + std::to_string(p)),
              expected);
    EXPECT_EQ(fx.scalar("SELECT count(*) FROM channels WHERE name LIKE 'Old %'"),
              c.failing ? 50 : 0);
    EXPECT_EQ(
        fx.scalar("SELECT count(*) FROM channels WHERE playlist_id = " + std::to_string(other)),
        c.otherRows);
    EXPECT_EQ(indexDefinitions(fx), before);
    EXPECT_EQ(integrity(fx), "ok");
}

INSTANTIATE_TEST_SUITE_P(Sizes, ReplaceIndices,
                         ::testing::Values(ReplaceCase{"ManyNextToFew", 10, 400, false},
                                           ReplaceCase{"ManyNextToFewFailing", 10, 400, true},
                                           ReplaceCase{"FewNextToMany", 400, 20, false},
                                           ReplaceCase{"FewNextToManyFailing", 400, 20, true}),
                         [](const auto& info) { return std::string(info.param.label); });

// A replacement whose rows are made a slice at a time (as a refresh makes them) lands whole and in
// the source's order, or not at all when a late slice cannot be written.
TEST(SlicedReplace, LandsWholeInOrderOrNotAtAll) {
    for (const bool failing : {false, true}) {
        SCOPED_TRACE(failing ? "a bad last slice" : "all slices good");
        StoreFixture fx;
        const qint64 p = wait(fx.store().insertPlaylist(storetest::playlist("P")));
        wait(fx.store().insertChannelsBatch(rows(p, "Old", 50)));
        constexpr qsizetype kTotal = 4500;
        const RecordList fresh = rows(p, "New", int(kTotal));
        std::atomic<int> slices{0};
        auto source = [&](qsizetype start, qsizetype end) {
            ++slices;
            RecordList out = fresh.mid(start, end - start);
            if (failing && end == kTotal) {
                out.last().remove(QStringLiteral("name"));
            }
            return out;
        };
        if (failing) {
            EXPECT_THROW(wait(fx.store().replaceChannelsInSlices(p, kTotal, source)), StorageError);
        } else {
            wait(fx.store().replaceChannelsInSlices(p, kTotal, source));
        }
        EXPECT_GT(slices.load(), 1);
        EXPECT_EQ(fx.scalar("SELECT count(*) FROM channels WHERE name LIKE 'Old %'"),
                  failing ? 50 : 0);
        EXPECT_EQ(fx.scalar("SELECT count(*) FROM channels"), failing ? 50 : kTotal);
        if (!failing) {
            auto db = fx.raw();
            SQLite::Statement order(*db, "SELECT name FROM channels ORDER BY id");
            int i = 0;
            bool inOrder = true;
            while (order.executeStep()) {
                inOrder = inOrder && order.getColumn(0).getString() ==
                                         QStringLiteral("New %1").arg(i++).toStdString();
            }
            EXPECT_TRUE(inOrder);
        }
        EXPECT_EQ(integrity(fx), "ok");
    }
}

} // namespace
