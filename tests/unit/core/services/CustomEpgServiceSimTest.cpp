/*
 * Runs the guide service end to end: it downloads guides from a simulated provider, unpacks and
 * reads them, looks channels up and writes a cache file. Settings and playlists come from a real
 * store in a temporary data directory. Tests either await a sync directly or call init(), whose
 * download goes on in the background and has to be waited for through the event loop. The cache
 * file is shared by the services within a test, so a test lets one service finish writing it
 * before starting the next.
 */
#include "core/database/DatabaseHelper.h"
#include "core/services/CustomEpgService.h"
#include "support/AwaitTask.h"
#include "support/ProviderFaults.h"
#include "support/TempDataDir.h"

#include "ProviderSim.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using testsupport::awaitTask;

// The guide service against the simulated provider and a real store.
class CustomEpgServiceSimTest : public ::testing::Test {
protected:
    // The provider has to be running before address() is used, because its base address goes into
    // the guide addresses. The service gets the store here, before a test can call init().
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
        // No channel has a guide id. The caller asserts on this before using the index.
        return -1;
    }

    // The name is unrelated on purpose to the catalogue, so a hit can come only from the guide id.
    Record channelById(int index) const {
        return Record{
            {"name", "Something else"},
            {"epg_channel_id", QString::fromStdString(sim.catalogue().epgChannelId(index))}};
    }

    // Declared first because the store's path is built from it, and members are initialised in
    // declaration order.
    TempDataDir dataDir;
    // The last four channels are past what the guide covers (their short guide still answers).
    ProviderSim sim{ProviderSimConfig{
        .liveCount = 40, .movieCount = 10, .seriesCount = 2, .guideChannelLimit = 36}};
    // Declared before the service that uses it, so it is destroyed after that service.
    DatabaseHelper store;
    CustomEpgService service;
};

TEST_F(CustomEpgServiceSimTest, SyncsGuidesWhateverTheyArePackedIn) {
    const int channel = guidedChannel();
    ASSERT_GE(channel, 0);
    for (const char* path :
         {"/epg/guide.xml", "/epg/guide.xml.gz", "/epg/guide", "/epg/guide.xml.xz",
          "/epg/guide.xml.bz2", "/epg/guide.zip", "/epg/packed-twice.xml"}) {
        // A new service for each address starts without a guide in memory, so the count below
        // cannot be left over from the previous format.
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
        // value() returns an empty string for a missing index, so a sync that reported no steps
        // fails the comparison instead of reading out of range.
        EXPECT_EQ(steps.value(0), "Connecting to EPG source...");
        EXPECT_EQ(steps.value(steps.size() - 1), "Sync complete!");
    }
    // The pattern leaves out "/epg/packed-twice.xml", so the last match is one of the "/epg/guide"
    // downloads.
    const auto requests = sim.requestLog().matching("/epg/guide");
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().header("user-agent"), "VLC/3.0.9 LibVLC/3.0.9");
    // The guide is small enough to be kept on disk for the next start.
    EXPECT_TRUE(QFile::exists(CustomEpgService::cacheFilePath()));
}

TEST_F(CustomEpgServiceSimTest, ProviderFaultsKeepTheGuideWeHave) {
    ASSERT_TRUE(awaitTask(service.syncCustomEpg(address("/epg/guide.xml"))));
    // The number of lookup keys in the good guide, which must be the same after each fault.
    const int keys = service.mappedChannelCount();
    for (const char* path : {"/epg/guide.xml", "/epg/guide.xml.gz"}) {
        for (const std::string& fault : providerfaults::every()) {
            // The "$" ties the rule to the end of the path. Without it, a fault meant for
            // guide.xml would also match guide.xml.gz.
            const std::string rule = providerfaults::rule(std::string(path) + "$", fault, path);
            SCOPED_TRACE(rule);
            // Each round first clears the old fault and loads the good guide again. Otherwise a
            // guide damaged in one round would be blamed on the next fault.
            sim.faults().clear();
            ASSERT_TRUE(awaitTask(service.syncCustomEpg(address("/epg/guide.xml"))));
            ASSERT_TRUE(sim.faults().parse(rule));
            const bool synced = awaitTask(service.syncCustomEpg(address(path)));
            // An answer sent slowly is the guide; the plain guide sent over and over may be taken
            // (6 MB is an ordinary guide's size, and its programmes are the same); everything
            // else, a guide cut short included, fails and keeps ours.
            if (fault.rfind("huge", 0) != 0) {
                // "drip" faults are the ones that must succeed. "huge" is left out of this check
                // because either result is accepted for it, though the key count below still
                // applies.
                EXPECT_EQ(synced, fault.rfind("drip", 0) == 0);
            }
            EXPECT_EQ(service.mappedChannelCount(), keys);
        }
    }
}

TEST_F(CustomEpgServiceSimTest, AnXtreamPlaylistWithoutAGuideAddressGetsTheProvidersWholeGuide) {
    // The row has no guide address and no custom one is set, so the service has to build the
    // address from the playlist's server, user name and password.
    const qint64 id = awaitTask(
        store.insertPlaylist(Record{{"name", "Sim"},
                                    {"type", "Xtream"},
                                    {"url", QString::fromStdString(sim.baseUrl())},
                                    {"username", QString::fromStdString(sim.config().username)},
                                    {"password", QString::fromStdString(sim.config().password)}}));
    // The playlist must be active before init(), which looks for the active playlist's guide.
    awaitTask(store.setActivePlaylistId(id));
    awaitTask(service.init());
    // init() returns before the download is done. Waiting here runs the event loop, which the
    // transfer needs in order to proceed.
    ASSERT_TRUE(QTest::qWaitFor([this] { return service.mappedChannelCount() > 0; }, 10000));
    EXPECT_EQ(sim.requestLog().matching("/xmltv.php").size(), 1u);
    EXPECT_TRUE(service.syncStatus().isEmpty());

    // Matched by the channel's guide id, with the archive's week of programmes.
    const std::int64_t weekBack = sim.guide().accountGuideBegin();
    const Record covered = channelById(0);
    // A one-hour window at the very start of the account's guide. A service that threw away past
    // programmes while reading would have nothing to return.
    const auto archive = service.getEpgForChannelBetween(covered, weekBack, weekBack + 3600);
    ASSERT_TRUE(archive.has_value());
    EXPECT_FALSE(archive->isEmpty());
    EXPECT_TRUE(service.getEpgForChannel(covered).has_value());
    // A channel the whole guide does not cover has nothing here, by id or by its own name, so
    // Live TV still asks its short guide.
    for (int channel = 36; channel < 40; ++channel) {
        SCOPED_TRACE(channel);
        // Both the catalogue name and the guide id are given, so neither way of matching may find
        // a neighbouring channel by accident.
        const Record uncovered{
            {"name", QString::fromStdString(sim.catalogue().liveName(channel))},
            {"epg_channel_id", QString::fromStdString(sim.catalogue().epgChannelId(channel))}};
        EXPECT_FALSE(service.getEpgForChannel(uncovered).has_value());
    }
    // The guide becomes usable before the file is written. Waiting for the file keeps that work
    // inside the test's lifetime.
    EXPECT_TRUE(
        QTest::qWaitFor([] { return QFile::exists(CustomEpgService::cacheFilePath()); }, 10000));
}

TEST_F(CustomEpgServiceSimTest, ARefusedWholeGuideKeepsTheLastGoodOneAndSaysWhy) {
    const QString url = address("/xmltv.php?username=user&password=pass");
    // A good guide must be loaded first, since the failures below are measured against it.
    ASSERT_TRUE(awaitTask(service.syncCustomEpg(url)));
    const int keys = service.mappedChannelCount();
    ASSERT_GT(keys, 0);
    // Three different faults share one message: a plain body cut off, a gzip stream cut off and
    // malformed XML all count as a guide cut short.
    const struct {
        const char* fault;
        const char* status;
    } cases[] = {
        {"404", "The guide server answered 404 instead of the guide"},
        {"html", "The guide server sent a web page instead of the guide"},
        {"cut", "The guide arrived cut short"},
        {"gzipcut", "The guide arrived cut short"},
        {"malformed", "The guide arrived cut short"},
        {"empty", "The guide server sent an empty answer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        sim.faults().clear();
        ASSERT_TRUE(sim.faults().parse(std::string("xmltv.php=") + c.fault));
        // A new spy in each round starts at zero, so the count below covers this case alone.
        QSignalSpy statusChanges(&service, &CustomEpgService::syncStatusChanged);
        EXPECT_FALSE(awaitTask(service.syncCustomEpg(url)));
        EXPECT_EQ(service.mappedChannelCount(), keys);
        // The status is the cause followed by a fixed ending that tells the user the old guide is
        // still in use.
        EXPECT_EQ(service.syncStatus(), QString(c.status) + "; the guide we had is kept");
        sim.faults().clear();
        ASSERT_TRUE(awaitTask(service.syncCustomEpg(url)));
        EXPECT_TRUE(service.syncStatus().isEmpty());
        // One change when the failure sets the status and one when the good sync clears it. A
        // third would mean a signal without a change.
        EXPECT_EQ(statusChanges.count(), 2);
    }
}

TEST_F(CustomEpgServiceSimTest, StartUpReadsTheSettingsAndTheActivePlaylist) {
    // The offset is stored as the text of a choice, and init() has to turn "+1 Hour" into 1.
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
    // The earlier download of guide.xml.gz also matches "/epg/guide", so the log is emptied before
    // requests are counted.
    sim.requestLog().clear();
    // With the cache gone, a key count above zero in the next service has to come from a new
    // download.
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

TEST_F(CustomEpgServiceSimTest, ACachedGuideIsFetchedAgainOnlyWhenTheScheduleSaysSo) {
    const QString url = address("/epg/guide.xml.gz");
    awaitTask(store.setSetting("custom_epg_url", url));
    // Fills the cache file whose age the cases below depend on.
    ASSERT_TRUE(awaitTask(service.syncCustomEpg(url)));
    ASSERT_TRUE(
        QTest::qWaitFor([] { return QFile::exists(CustomEpgService::cacheFilePath()); }, 10000));
    // The pairs lie on either side of the interval: 23 hours is inside a day and 25 is outside,
    // while 48 hours is inside the 72 of three days. "On App Startup" fetches even at age zero.
    const struct {
        const char* schedule;
        int hoursLater;
        bool fetched;
    } cases[] = {
        {"Every 24 Hours", 23, false}, {"Every 24 Hours", 25, true}, {"Every 12 Hours", 13, true},
        {"Every 3 Days", 48, false},   {"On App Startup", 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.schedule) + " +" + std::to_string(c.hoursLater) + "h");
        awaitTask(store.setSetting("epg_auto_refresh", c.schedule));
        // The age of a guide is taken from the file's modification time. Instead of waiting, the
        // test sets the clock to that time plus the hours wanted: 23 hours is 82800 seconds, short
        // of the 86400 of a day.
        const qint64 cachedAt =
            QFileInfo(CustomEpgService::cacheFilePath()).lastModified().toSecsSinceEpoch();
        sim.requestLog().clear();
        // A new service stands for a new start of the application, as init() does its work once
        // per service.
        CustomEpgService next;
        next.useStore(store);
        next.setClock([&] { return cachedAt + c.hoursLater * 3600; });
        awaitTask(next.init());
        // The cached guide serves at once either way.
        EXPECT_GT(next.mappedChannelCount(), 0);
        // A fetch runs in the background after init(), so both its presence and its absence have
        // to be checked after a wait.
        if (c.fetched) {
            EXPECT_TRUE(QTest::qWaitFor(
                [this] { return sim.requestLog().matching("/epg/guide.xml.gz").size() == 1u; },
                10000));
            // The new download is cached before the next case reads its age.
            EXPECT_TRUE(QTest::qWaitFor(
                [&] {
                    return QFileInfo(CustomEpgService::cacheFilePath())
                                   .lastModified()
                                   .toSecsSinceEpoch() >= cachedAt &&
                           sim.requestLog().matching("/epg/guide.xml.gz").size() == 1u;
                },
                10000));
            // Times are compared in whole seconds and an equal one is accepted, so this pause
            // gives the write time to finish before the next case reads the file's age.
            QTest::qWait(200);
        } else {
            // Absence cannot be waited for as a condition. The pause gives an unwanted request
            // time to show up in the log.
            QTest::qWait(300);
            EXPECT_EQ(sim.requestLog().matching("/epg/guide.xml.gz").size(), 0u);
        }
    }
    // An unknown schedule text falls back to one day, 86400 seconds.
    EXPECT_EQ(CustomEpgService::refreshIntervalSecs("anything else"), 24 * 3600);
}

// The guide shapes grabbers and providers really send, in three encodings, read the same.
TEST_F(CustomEpgServiceSimTest, ReadsTheGuideShapesProvidersSend) {
    // Midnight UTC of the current day. The expected times are offsets from it, so the test does
    // not depend on a fixed date.
    const qint64 day =
        QDateTime(QDateTime::currentDateTimeUtc().date(), QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
    for (const char* path :
         {"/shapes/guide.xml", "/shapes/guide-utf16.xml", "/shapes/guide-cp1252.xml"}) {
        SCOPED_TRACE(path);
        CustomEpgService fresh;
        fresh.useStore(store);
        // Seven in the morning, before "Morning" ends at eight, so the three programmes are all
        // still to be returned.
        fresh.setClock([day] { return day + 7 * 3600; });
        ASSERT_TRUE(awaitTask(fresh.syncCustomEpg(address(path))));
        // By id, and by every display name; the commented-out programme is not there.
        for (const Record& channel : {Record{{"name", "x"}, {"tvg_id", "news.one"}},
                                      Record{{"name", "101"}}, Record{{"name", "News One"}}}) {
            const auto guide = fresh.getEpgForChannel(channel);
            ASSERT_TRUE(guide.has_value());
            // An ASSERT, because the lines below index three entries.
            ASSERT_EQ(guide->size(), 3);
            EXPECT_EQ((*guide)[0]["title"].toString(), "Morning");
            // No stop: the next start on the channel; a named zone; character references.
            EXPECT_EQ((*guide)[0]["stop_timestamp"].toLongLong(), day + 8 * 3600);
            EXPECT_EQ((*guide)[1]["title"].toString(), QString::fromUtf8("Caf\xC3\xA9 \xE2\x80\x99"
                                                                         "24"));
            EXPECT_EQ((*guide)[1]["stop_timestamp"].toLongLong(), day + 23 * 3600);
            // CDATA, and a stop written with the start's date.
            EXPECT_EQ((*guide)[2]["title"].toString(), "Late & Live");
            // 24 hours and 30 minutes after midnight is 00:30 on the next day. Written with the
            // start's date, the stop would lie before the start, so it has to be moved on by a
            // day.
            EXPECT_EQ((*guide)[2]["stop_timestamp"].toLongLong(), day + 24 * 3600 + 1800);
        }
        const auto noon = fresh.getEpgForChannel(Record{{"name", "HLS One"}});
        ASSERT_TRUE(noon.has_value());
        // British Summer Time is one hour ahead of UTC, so a start at 12:00 there is 11:00 UTC.
        // Ignoring the zone name would give an hour too much.
        EXPECT_EQ((*noon)[0]["start_timestamp"].toLongLong(), day + 11 * 3600); // BST
    }
}

} // namespace
