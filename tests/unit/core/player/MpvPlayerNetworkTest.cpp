/*
 * Plays media from a local HTTP simulator through the player adapter and checks both ends: the
 * requests the server logged, and what the player reports by future, signal and state. Every test
 * gets its own simulator. Where a test wants a bad answer, it gives the simulator a fault rule for
 * a path first and opens the URL with that path afterwards. The settings store is shared by the
 * whole process, so the fixture puts the subtitle preference back before each test.
 */
#include "PlayerTestSupport.h"

#include "ProviderSim.h"
#include "core/player/MpvProperties.h"
#include "support/TestMedia.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <memory>

using namespace std::chrono_literals;
using namespace playertest;

namespace {

// The player against media served over HTTP by the simulated provider.
class MpvPlayerNetworkTest : public ::testing::Test {
protected:
    // Must run before any SetUp(): it settles the data folder and starts the engine without
    // outputs, and clearSettings() already writes to the store.
    static void SetUpTestSuite() { useNullOutputs(); }
    void SetUp() override {
        clearSettings();
        ASSERT_TRUE(m_sim.start());
        m_sim.setMediaFile(TestMedia::path(TestMedia::Clip::Standard).toStdString());
    }
    // GoogleTest calls this even when SetUp() stopped at a failed start.
    void TearDown() override { m_sim.stop(); }

    // The id becomes the file name, so movieUrl(9) ends in /movie/user/pass/9.mkv, the path the
    // fault rules below name.
    QString movieUrl(int id = 1) const {
        return QString::fromStdString(m_sim.baseUrl()) +
               QStringLiteral("/movie/user/pass/%1.mkv").arg(id);
    }
    std::vector<LoggedRequest> mediaRequests() { return m_sim.requestLog().matching("/movie/"); }

    ProviderSim m_sim;
};

TEST_F(MpvPlayerNetworkTest, RequestHeadersReachTheServer) {
    MpvPlayerAdapter player(BufferProfile::fastStart);
    ASSERT_EQ(outcome(player.open(movieUrl(1))), std::nullopt);
    auto requests = mediaRequests();
    ASSERT_FALSE(requests.empty());
    for (const auto& r : requests) {
        EXPECT_EQ(r.header("user-agent"), "VLC/3.0.9 LibVLC/3.0.9");
    }

    // Without this, front() below would still be a request for movie 1, sent with the default
    // agent.
    m_sim.requestLog().clear();
    const UnifiedPlayerController::Headers given{
        {QStringLiteral("User-Agent"), QStringLiteral("Lumora-Test/1.0")},
        {QStringLiteral("Referer"), QStringLiteral("http://panel.example/")},
        {QStringLiteral("X-Split"), QStringLiteral("a\r\nInjected: yes")},
    };
    ASSERT_EQ(outcome(player.open(movieUrl(2), given)), std::nullopt);
    requests = mediaRequests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.front().header("user-agent"), "Lumora-Test/1.0");
    EXPECT_EQ(requests.front().header("referer"), "http://panel.example/");
    // A value that would split the header line is dropped, not sent.
    EXPECT_EQ(requests.front().header("injected"), "");
    EXPECT_EQ(requests.front().header("x-split"), "");
    player.dispose();
}

TEST_F(MpvPlayerNetworkTest, SeekingAStreamUsesByteRanges) {
    MpvPlayerAdapter player(BufferProfile::fastStart);
    ASSERT_EQ(outcome(player.open(movieUrl())), std::nullopt);
    // A paused player cannot simply play its way to the target, so a position near 2500 ms can
    // only come from the seek.
    ASSERT_EQ(outcome(player.pause()), std::nullopt);
    ASSERT_EQ(outcome(player.seek(2500ms)), std::nullopt);
    // Lets the seek land up to 100 ms before the requested 2500 ms.
    ASSERT_TRUE(waitUntil([&] { return player.state().position >= 2400ms; }));
    bool ranged = false;
    for (const auto& r : mediaRequests()) {
        ranged = ranged || !r.header("range").empty();
    }
    EXPECT_TRUE(ranged);
    player.dispose();
}

TEST_F(MpvPlayerNetworkTest, MissingStreamFailsTheOpen) {
    // Installed before the player exists, so lines logged while it is being constructed are
    // captured too.
    LogCapture log;
    MpvPlayerAdapter player(BufferProfile::fastStart);
    QSignalSpy errors(&player, &UnifiedPlayerController::errorOccurred);
    m_sim.faults().parse("/movie/user/pass/9.mkv=404");
    const auto error = outcome(player.open(movieUrl(9)));
    ASSERT_TRUE(error.has_value());
    EXPECT_TRUE(error->startsWith(QLatin1String("The stream could not be opened")));
    EXPECT_EQ(errors.size(), 1);
    // The address went nowhere else: no outside downloader was asked to make sense of it, and
    // the log names the host only.
    EXPECT_EQ(m_sim.requestLog().matching("/movie/").size(), 1u);
    // "pass" is a segment of every movieUrl(), so a line quoting the full address would be caught
    // by the second check.
    for (const QString& line : log.lines()) {
        EXPECT_FALSE(line.contains(QLatin1String("ytdl"))) << line.toStdString();
        EXPECT_FALSE(line.contains(QLatin1String("pass"))) << line.toStdString();
    }
}

// The reason of a failed open comes from the engine's own report of the answer.
TEST_F(MpvPlayerNetworkTest, AFailedOpenSaysWhy) {
    using Kind = PlaybackFailure::Kind;
    const struct {
        const char* rule;
        bool closedPort;
        PlaybackFailure failure;
    } table[] = {
        {"/movie/user/pass/9.mkv=404", false, {Kind::NotFound, 404}},
        {"/movie/user/pass/9.mkv=403", false, {Kind::Denied, 403}},
        {"/movie/user/pass/9.mkv=503", false, {Kind::ServerError, 503}},
        {"", true, {Kind::Refused}},
    };
    for (const auto& row : table) {
        // The rows share one simulator and the same 9.mkv path, so the rule of the row before must
        // not linger.
        m_sim.faults().clear();
        // An empty rule marks the row that needs no fault, because it opens a closed port instead
        // of the simulator.
        if (*row.rule) {
            m_sim.faults().parse(row.rule);
        }
        MpvPlayerAdapter player(BufferProfile::fastStart);
        QSignalSpy failures(&player, &UnifiedPlayerController::failed);
        // Nothing listens on port 9 of this machine's loopback: a provider that is down.
        (void)outcome(player.open(row.closedPort ? QStringLiteral("http://127.0.0.1:9/live/1.ts")
                                                 : movieUrl(9)));
        // The reason travels in the signal, not in the ignored result of the open. Waiting allows
        // for a signal that arrives after the future has ended.
        ASSERT_TRUE(waitUntil([&] { return !failures.isEmpty(); }, 5000)) << row.rule;
        EXPECT_EQ(failures.first().at(0).value<PlaybackFailure>(), row.failure) << row.rule;
        player.dispose();
    }
}

// A server that answers and then sends nothing: the player says it is buffering, never that it
// plays, and leaving it does not wait for the server.
TEST_F(MpvPlayerNetworkTest, StalledServerShowsBufferingAndCanBeLeftAtOnce) {
    m_sim.faults().parse("/movie/user/pass/3.mkv=stall:30000");
    // Held by pointer so that the destructor can be run, and timed, inside the test.
    auto player = std::make_unique<MpvPlayerAdapter>(BufferProfile::fastStart);
    QSignalSpy buffering(player.get(), &UnifiedPlayerController::bufferingChanged);
    QSignalSpy playing(player.get(), &UnifiedPlayerController::playingChanged);
    auto opening = player->open(movieUrl(3));
    ASSERT_TRUE(waitUntil([&] { return player->state().buffering; }, 5000));
    // Keeps the event loop running past the first buffering report, so a wrong change to playing
    // or an early end of the open would show.
    QTest::qWait(1500);
    EXPECT_FALSE(opening.isFinished());
    EXPECT_TRUE(player->state().buffering);
    EXPECT_TRUE(playing.isEmpty());
    // The measured time covers dispose() and the destructor together; either one waiting for the
    // stalled answer would use up the 3 seconds.
    QElapsedTimer timer;
    timer.start();
    player->dispose();
    player.reset();
    EXPECT_LT(timer.elapsed(), 3000);
    // Disposing has to end the pending open with an error. The future is read after the player is
    // gone, so it must not need the player any more.
    EXPECT_EQ(outcome(opening), QStringLiteral("The player was closed before the stream opened."));
}

TEST_F(MpvPlayerNetworkTest, StreamThatEndsEarlyStopsCleanly) {
    m_sim.faults().parse("/movie/user/pass/5.mkv=truncate:120000");
    MpvPlayerAdapter player(BufferProfile::fastStart);
    QSignalSpy completed(&player, &UnifiedPlayerController::completed);
    QSignalSpy errors(&player, &UnifiedPlayerController::errorOccurred);
    player.open(movieUrl(5));
    // Either ending is accepted: an error, or a completed signal whose last value is true. A
    // completed signal carrying false does not count as the end.
    ASSERT_TRUE(waitUntil(
        [&] {
            return !errors.isEmpty() || (!completed.isEmpty() && completed.last().at(0).toBool());
        },
        25000));
    EXPECT_FALSE(player.state().playing);
    player.dispose();
}

} // namespace
