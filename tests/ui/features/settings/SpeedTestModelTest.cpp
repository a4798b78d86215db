/*
 * Runs the speed test model against a simulated provider on this machine, with faults injected to
 * set its delays, and checks the figures, texts and states the model reports. Each test stores a
 * playlist first, pointing at the simulator or at a closed port, and then builds the model on that
 * store. Two tests await the run to its end, and the third starts it in the background and cancels
 * it midway.
 */
#include "features/settings/presentation/SpeedTestModel.h"

#include "../../../unit/core/database/StoreTestSupport.h"
#include "ProviderSim.h"
#include "support/AwaitTask.h"

#include <QTcpServer>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A simulated Xtream provider with a live catalogue large enough to time, and the active
// playlist on it.
class SpeedTest : public ::testing::Test {
protected:
    // The simulator starts here so that base() has an address to give when the test bodies store
    // their playlist.
    SpeedTest() : sim({.liveCount = 4000, .movieCount = 1, .seriesCount = 1}) { sim.start(); }

    // A channel is inserted only when `streamUrl` is given; otherwise the playlist has no stream.
    void addPlaylist(const QString& base, const QString& streamUrl = {}) {
        DatabaseHelper& db = fx.store();
        const qint64 p = storetest::wait(db.insertPlaylist({{"name", "Sim"},
                                                            {"type", "Xtream"},
                                                            {"url", base},
                                                            {"username", "user"},
                                                            {"password", "pass"}}));
        if (!streamUrl.isEmpty()) {
            Record row = storetest::stream(p, "Ch", "News", "live");
            row.insert("stream_url", streamUrl);
            storetest::wait(db.insertChannelsBatch({row}));
        }
    }
    [[nodiscard]] QString base() const { return QString::fromStdString(sim.baseUrl()); }

    storetest::StoreFixture fx;
    ProviderSim sim;
};

} // namespace

TEST_F(SpeedTest, MeasuresTheProvidersLatencyAndThroughput) {
    // The stream answers 404, so the catalogue is timed; it arrives in 16 KiB pieces 50 ms apart,
    // about 2.6 Mbit/s.
    addPlaylist(base(), base() + "/missing/stream.ts");
    // One 16 KiB piece every 50 ms is 20 pieces a second: 16384 x 8 x 20 is about 2.6 million
    // bits, inside the 1.0 to 4.0 accepted below. The 60 ms delay on the account request is what
    // sets the lower bound for the ping.
    ASSERT_TRUE(sim.faults().parse("missing=404,action=get_live_streams=drip:50,"
                                   "player_api.php?username=user&password=pass=slow:60"));
    SpeedTestModel model(fx.store());
    // In 2.5 seconds about 50 pieces can arrive, so the result does not hang on one or two of
    // them.
    model.probe().setDownloadWindowMs(2500);
    EXPECT_EQ(model.status(), "Ready to test your connection speed");
    EXPECT_EQ(model.speedText(), "--");
    bool sawLatencyStep = false;
    // Later steps overwrite the status, so this one has to be caught as it passes; |= keeps it
    // once it was seen.
    QObject::connect(&model, &SpeedTestModel::changed,
                     [&] { sawLatencyStep |= model.status() == "Testing connection latency..."; });
    testsupport::awaitTask(model.run());
    EXPECT_TRUE(sawLatencyStep);
    EXPECT_FALSE(model.testing());
    EXPECT_GE(model.ping(), 60);
    EXPECT_LT(model.ping(), 1000);
    EXPECT_GT(model.speed(), 1.0) << model.speed();
    EXPECT_LT(model.speed(), 4.0) << model.speed();
    EXPECT_EQ(model.bufferQuality(), "Good");
    EXPECT_EQ(model.status(), SpeedTestModel::kSlow);
    EXPECT_EQ(model.buttonLabel(), "Start Speed Test");
}

TEST_F(SpeedTest, NothingReachableShowsDashesAndSaysSo) {
    QTcpServer closed;
    // Lets the system pick a free port and then gives it up, which leaves an address where nothing
    // should answer without fixing a port number.
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QString address = QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort());
    closed.close();
    addPlaylist(address);
    SpeedTestModel model(fx.store());
    testsupport::awaitTask(model.run());
    EXPECT_EQ(model.speedText(), "--");
    EXPECT_EQ(model.pingText(), "--");
    EXPECT_EQ(model.bufferQuality(), "--");
    EXPECT_EQ(model.status(), SpeedTestModel::kUnreachable);

    // The verdict depends only on the speed passed in, so it is checked without a run.
    EXPECT_EQ(SpeedTestModel::verdict(60), "Ready for 4K Ultra HD & 60fps Live Streams");
}

TEST_F(SpeedTest, ClosingTheDialogStopsTheRun) {
    addPlaylist(base());
    // Slow pieces keep the catalogue download going, so the cancel below lands in the middle of
    // it.
    ASSERT_TRUE(sim.faults().parse("action=get_live_streams=drip:200"));
    SpeedTestModel model(fx.store());
    model.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.status() == SpeedTestModel::kThroughput; }));
    model.cancel();
    EXPECT_FALSE(model.testing());
    const QString status = model.status();
    // A download that outlived cancel() would receive at least one more 200 ms piece in this time
    // and could then change the status.
    QTest::qWait(300);
    EXPECT_EQ(model.status(), status);
    EXPECT_FALSE(model.testing());
}
