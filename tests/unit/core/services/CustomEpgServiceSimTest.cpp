#include "core/database/DatabaseHelper.h"
#include "core/services/CustomEpgService.h"
#include "support/AwaitTask.h"
#include "support/TempDataDir.h"

#include "ProviderSim.h"

#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using testsupport::awaitTask;

// The guide service against the simulated provider and a real store.
class CustomEpgServiceSimTest : public ::testing::Test {
protected:
    CustomEpgServiceSimTest() : store(dataDir.filePath("iptv_data.db")) {
        sim.start();
        service.useStore(store);
    }

    QString address(const char* path) const { return QString::fromStdString(sim.baseUrl()) + path; }

    // A live channel of the simulated catalogue that has a guide id.
    int guidedChannel() const {
        for (int i = 0; i < sim.config().liveCount; ++i) {
            if (!sim.catalogue().epgChannelId(i).empty()) {
                return i;
            }
        }
        return -1;
    }

    Record channelById(int index) const {
        return Record{
            {"name", "Something else"},
            {"epg_channel_id", QString::fromStdString(sim.catalogue().epgChannelId(index))}};
    }

    TempDataDir dataDir;
    ProviderSim sim{ProviderSimConfig{.liveCount = 40, .movieCount = 10, .seriesCount = 2}};
    DatabaseHelper store;
    CustomEpgService service;
};

TEST_F(CustomEpgServiceSimTest, SyncsPlainAndGzipGuides) {
    const int channel = guidedChannel();
    ASSERT_GE(channel, 0);
    for (const char* path : {"/epg/guide.xml", "/epg/guide.xml.gz", "/epg/guide"}) {
        CustomEpgService fresh;
        fresh.useStore(store);
        QStringList steps;
        EXPECT_TRUE(awaitTask(fresh.syncCustomEpg(address(path), [&steps](const QString& m,
                                                                          double) {
            steps << m;
        }))) << path;
        EXPECT_GT(fresh.mappedChannelCount(), 0) << path;
        const auto entries = fresh.getEpgForChannel(channelById(channel));
        ASSERT_TRUE(entries.has_value()) << path;
        EXPECT_FALSE(entries->isEmpty());
        EXPECT_LE(entries->size(), 6);
        EXPECT_EQ(steps.value(0), "Connecting to EPG source...");
        EXPECT_EQ(steps.value(steps.size() - 1), "Sync complete!");
    }
    const auto requests = sim.requestLog().matching("/epg/guide");
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().header("user-agent"), "VLC/3.0.9 LibVLC/3.0.9");
    // The guide is small enough to be kept on disk for the next start.
    EXPECT_TRUE(QFile::exists(CustomEpgService::cacheFilePath()));
}

TEST_F(CustomEpgServiceSimTest, ProviderFaultsKeepTheGuideWeHave) {
    ASSERT_TRUE(awaitTask(service.syncCustomEpg(address("/epg/guide.xml"))));
    const int keys = service.mappedChannelCount();
    const struct {
        const char* fault;
        const char* path;
    } cases[] = {
        {"/epg/guide.xml=404", "/epg/guide.xml"},
        {"/epg/guide.xml=html", "/epg/guide.xml"},
        {"/epg/guide.xml=empty", "/epg/guide.xml"},
        {"/epg/guide.xml.gz=truncate", "/epg/guide.xml.gz"},
        {"/epg/guide.xml=unauthorized", "/epg/guide.xml"},
    };
    for (const auto& c : cases) {
        sim.faults().clear();
        ASSERT_TRUE(sim.faults().parse(c.fault)) << c.fault;
        EXPECT_FALSE(awaitTask(service.syncCustomEpg(address(c.path)))) << c.fault;
        EXPECT_EQ(service.mappedChannelCount(), keys) << c.fault;
    }
}

TEST_F(CustomEpgServiceSimTest, StartUpReadsTheSettingsAndTheActivePlaylist) {
    awaitTask(store.setSetting("epg_time_offset", "+1 Hour"));
    awaitTask(store.setSetting("custom_epg_url", address("/epg/guide.xml.gz")));
    awaitTask(service.init());
    EXPECT_EQ(service.timeOffsetHours(), 1);
    EXPECT_TRUE(QTest::qWaitFor([this] { return service.mappedChannelCount() > 0; }, 10000));
    // The sync ends by writing the cache file; let it finish before the next start.
    EXPECT_TRUE(
        QTest::qWaitFor([] { return QFile::exists(CustomEpgService::cacheFilePath()); }, 10000));

    // Without a configured address, the active playlist's guide address is used.
    awaitTask(store.setSetting("custom_epg_url", ""));
    const qint64 id = awaitTask(store.insertPlaylist(Record{{"name", "Sim"},
                                                            {"type", "M3U"},
                                                            {"url", address("/get.php")},
                                                            {"epg_url", address("/epg/guide")}}));
    awaitTask(store.setActivePlaylistId(id));
    sim.requestLog().clear();
    QFile::remove(CustomEpgService::cacheFilePath());
    CustomEpgService next;
    next.useStore(store);
    awaitTask(next.init());
    EXPECT_TRUE(QTest::qWaitFor([&next] { return next.mappedChannelCount() > 0; }, 10000));
    EXPECT_TRUE(QTest::qWaitFor(
        [this] { return sim.requestLog().matching("/epg/guide").size() == 1u; }, 10000));
    EXPECT_TRUE(
        QTest::qWaitFor([] { return QFile::exists(CustomEpgService::cacheFilePath()); }, 10000));
}

} // namespace
