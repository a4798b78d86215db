/*
 * Checks how a connection speed is measured and judged. One test feeds byte counts and durations
 * straight to the verdict arithmetic; the others run the whole model against a local simulated
 * provider and read that provider's request log to see what was downloaded. They cover a film that
 * can be fetched, a missing film that makes the model fall back to the catalogue, an address where
 * nothing listens, and a run cancelled halfway. The playlist must be stored before the model runs.
 */
#include "features/settings/SpeedTestModel.h"

#include "../../../unit/core/database/StoreTestSupport.h"
#include "ProviderSim.h"
#include "support/AwaitTask.h"

#include <QTcpServer>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// 3,145,728 bytes: shown as "3.1 MB" in decimal units, and less than the 8,388,608 bytes the model
// asks for, so the whole film fits in one range.
constexpr std::size_t kFilmBytes = 3 * 1024 * 1024;

// A simulated Xtream provider whose films are files of a few MB, and the active playlist on it
// with one live channel and one film.
class SpeedTest : public ::testing::Test {
protected:
    // The simulator is started here because base() needs its address before a test can store a
    // playlist.
    SpeedTest()
        : sim({.liveCount = 40, .movieCount = 1, .seriesCount = 1, .filmBytes = kFilmBytes}) {
        sim.start();
    }

    // The default path is the film the simulator serves; a test passes another path to get a 404.
    void addPlaylist(const QString& base, const QString& filmPath = "/movie/user/pass/1.mkv") {
        DatabaseHelper& db = fx.store();
        const qint64 p = storetest::wait(db.insertPlaylist({{"name", "Sim"},
                                                            {"type", "Xtream"},
                                                            {"url", base},
                                                            {"username", "user"},
                                                            {"password", "pass"}}));
        Record live = storetest::stream(p, "Ch", "News", "live");
        live.insert("stream_url", base + "/live/user/pass/1.ts");
        Record film = storetest::stream(p, "Film", "Action", "movie");
        film.insert("stream_url", base + filmPath);
        storetest::wait(db.insertChannelsBatch({live, film}));
    }
    [[nodiscard]] QString base() const { return QString::fromStdString(sim.baseUrl()); }

    storetest::StoreFixture fx;
    ProviderSim sim;
};

} // namespace

// The rate is bytes * 8 / (ms * 1000) in Mbit/s. The rows sit on and around the limits: 25 is
// still 4K and 24 is HD, 8 is HD and 4 is SD, 3 is SD and 2 falls below it.
TEST(SpeedTestVerdict, WhatARateIsEnoughFor) {
    const struct {
        qint64 bytes;
        qint64 ms;
        double mbps;
        const char* enoughFor;
        QString status;
    } cases[] = {
        // 8 MB in 2 s = 32 Mbit/s.
        {8'000'000, 2000, 32.0, "4K", SpeedTestModel::kUltraHd},
        {3'125'000, 1000, 25.0, "4K", SpeedTestModel::kUltraHd},
        {3'000'000, 1000, 24.0, "HD", SpeedTestModel::kHd},
        {1'000'000, 1000, 8.0, "HD", SpeedTestModel::kHd},
        {1'000'000, 2000, 4.0, "SD", SpeedTestModel::kSd},
        {375'000, 1000, 3.0, "SD", SpeedTestModel::kSd},
        {250'000, 1000, 2.0, "Below SD", SpeedTestModel::kBelowSd},
        // A loopback line: a few MB in a few milliseconds is thousands of Mbit/s, and 4K.
        {8'388'608, 4, 16777.216, "4K", SpeedTestModel::kUltraHd},
    };
    for (const auto& c : cases) {
        const SpeedTestModel::Verdict v = SpeedTestModel::verdictFor(c.bytes, c.ms);
        EXPECT_NEAR(v.mbps, c.mbps, 1e-6) << c.bytes << " in " << c.ms;
        EXPECT_EQ(v.enoughFor, c.enoughFor) << c.bytes << " in " << c.ms;
        EXPECT_EQ(v.status, c.status) << c.bytes << " in " << c.ms;
    }
    // Megabytes are decimal here: 8,388,608 / 1,000,000 rounds to 8.4, and 520 ms becomes 0.52 s.
    EXPECT_EQ(SpeedTestModel::detailFor(8'388'608, 520), "Downloaded 8.4 MB in 0.52 s");
}

TEST_F(SpeedTest, TimesARangeOfAFilmNeverTheLiveStream) {
    addPlaylist(base());
    SpeedTestModel model(fx.store());
    EXPECT_EQ(model.status(), "Ready to test your connection speed");
    EXPECT_EQ(model.speedText(), "--");
    EXPECT_EQ(model.enoughFor(), "--");
    // The latency step is over by the time run() finishes, so it is caught through the change
    // signal; |= keeps the flag set once the text has been seen.
    bool sawLatencyStep = false;
    QObject::connect(&model, &SpeedTestModel::changed,
                     [&] { sawLatencyStep |= model.status() == "Testing connection latency..."; });
    testsupport::awaitTask(model.run());
    EXPECT_TRUE(sawLatencyStep);
    EXPECT_FALSE(model.testing());
    // Even over loopback the ping is reported as at least 1 ms.
    EXPECT_GE(model.ping(), 1);
    EXPECT_TRUE(model.pingText().endsWith(" ms")) << model.pingText().toStdString();

    // The film's first bytes, asked for as a range, all of them received.
    const auto films = sim.requestLog().matching("/movie/user/pass/1.mkv");
    ASSERT_EQ(films.size(), 1u);
    // Both ends of an HTTP range are inclusive, so this asks for 8,388,608 bytes.
    EXPECT_EQ(films.front().header("range"), "bytes=0-8388607");
    EXPECT_TRUE(sim.requestLog().matching("/live/").empty());
    EXPECT_TRUE(model.detail().startsWith("Downloaded 3.1 MB in ")) << model.detail().toStdString();
    EXPECT_GT(model.speed(), 0.0);
    // Whatever the machine's speed, the verdict is the one its own figure gives.
    const QString expected =
        SpeedTestModel::verdictFor(
            kFilmBytes, static_cast<qint64>(kFilmBytes * 8 / 1000 / std::max(model.speed(), 0.1)))
            .enoughFor;
    EXPECT_EQ(model.enoughFor(), expected);
    EXPECT_EQ(model.buttonLabel(), "Start Speed Test");
}

TEST_F(SpeedTest, WithoutAFilmTheCatalogueIsTimed) {
    // The film answers 404: the catalogue answer is downloaded instead.
    addPlaylist(base(), "/missing/film.mkv");
    SpeedTestModel model(fx.store());
    testsupport::awaitTask(model.run());
    EXPECT_EQ(sim.requestLog().matching("/missing/film.mkv").size(), 1u);
    bool catalogue = false;
    // The same endpoint serves several actions, so the log is searched for the one that lists live
    // streams.
    for (const LoggedRequest& r : sim.requestLog().matching("/player_api.php")) {
        catalogue |= r.param("action") == "get_live_streams";
    }
    EXPECT_TRUE(catalogue);
    // A few KB are mostly the round trip: the figure is shown, no verdict drawn from it.
    EXPECT_GT(model.speed(), 0.0);
    EXPECT_EQ(model.enoughFor(), "--");
    EXPECT_EQ(model.status(), SpeedTestModel::kTooLittle);
}

TEST_F(SpeedTest, NothingReachableShowsDashesAndSaysSo) {
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    // The port must be read before close(), since a QTcpServer that is not listening reports port
    // 0. Once closed, nothing accepts connections there.
    const QString address = QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort());
    closed.close();
    addPlaylist(address);
    SpeedTestModel model(fx.store());
    testsupport::awaitTask(model.run());
    EXPECT_EQ(model.speedText(), "--");
    EXPECT_EQ(model.pingText(), "--");
    EXPECT_EQ(model.enoughFor(), "--");
    EXPECT_EQ(model.detail(), "");
    EXPECT_EQ(model.status(), SpeedTestModel::kUnreachable);
}

TEST_F(SpeedTest, ClosingTheDialogStopsTheRun) {
    addPlaylist(base());
    // Slows the film's download, so that the run is still in its throughput step when cancel()
    // comes.
    ASSERT_TRUE(sim.faults().parse("movie/=drip:200"));
    SpeedTestModel model(fx.store());
    model.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.status() == SpeedTestModel::kThroughput; }));
    model.cancel();
    EXPECT_FALSE(model.testing());
    const QString status = model.status();
    // Leaves time for a late result from the cancelled run, which would show up as a changed
    // status.
    QTest::qWait(300);
    EXPECT_EQ(model.status(), status);
    EXPECT_FALSE(model.testing());
}
