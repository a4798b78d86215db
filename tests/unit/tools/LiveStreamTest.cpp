/*
 * Checks that a short clip, repeated without end, looks like one continuous live broadcast. The
 * fixture makes a clip, remuxes it to an MPEG transport stream and loads it into a LiveStream. The
 * first tests read timestamps and counters straight from the packets and look at the HLS playlist
 * as time advances. The last one fetches the same clip over HTTP from the simulator, with faults
 * that end or cut the stream.
 */
#include "core/network/HttpClient.h"

#include "LiveStream.h"
#include "ProviderSim.h"
#include "TestMedia.h"

#include <QCoroTask>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>

namespace {

// The first PTS of each PID's PES packets and the last continuity counter of each PID.
struct TsFacts {
    std::map<int, std::uint64_t> firstPts;
    std::map<int, int> firstCounter;
    std::map<int, int> lastCounter;
};

// Walks the stream in packets of 188 bytes; an incomplete packet at the end is ignored.
TsFacts factsOf(const std::string& ts) {
    TsFacts f;
    for (std::size_t p = 0; p + 188 <= ts.size(); p += 188) {
        const auto* b = reinterpret_cast<const unsigned char*>(ts.data() + p);
        // The PID is 13 bits: the low five of byte 1, then byte 2. Bytes 0x41 0x00 give 0x100.
        const int pid = ((b[1] & 0x1F) << 8) | b[2];
        const int control = (b[3] >> 4) & 3;
        std::size_t payload = 4;
        // Bit 2 announces an adaptation field, whose length byte sits at offset 4; the payload
        // begins after that field.
        if (control & 2) {
            payload = 5 + b[4];
        }
        // Packets without payload do not advance the continuity counter, so counting them would
        // break the comparison between passes.
        if (!(control & 1)) {
            continue;
        }
        if (!f.firstCounter.count(pid)) {
            f.firstCounter[pid] = b[3] & 0x0F;
        }
        f.lastCounter[pid] = b[3] & 0x0F;
        const unsigned char* pes = b + payload;
        // The checks run from left to right on purpose: the payload offset is compared with the
        // packet end before any PES byte is read. Then come the 00 00 01 start code and the flag
        // saying that a PTS is present.
        if ((b[1] & 0x40) && payload + 14 <= 188 && pes[0] == 0 && pes[1] == 0 && pes[2] == 1 &&
            (pes[7] & 0x80) && !f.firstPts.count(pid)) {
            // The 33-bit PTS is spread over five bytes as 3, 8, 7, 8 and 7 bits; the shifts by one
            // drop the marker bits between them.
            f.firstPts[pid] = (std::uint64_t(pes[9] >> 1 & 7) << 30) |
                              (std::uint64_t(pes[10]) << 22) | (std::uint64_t(pes[11] >> 1) << 15) |
                              (std::uint64_t(pes[12]) << 7) | (pes[13] >> 1);
        }
    }
    return f;
}

class LiveStreamTest : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running, so the tests can use m_live without a
    // null check.
    void SetUp() override {
        const std::string clip = m_dir.filePath("clip.mkv").toStdString();
        ASSERT_TRUE(TestMedia::generate(clip, 2));
        const std::string ts = m_dir.filePath("clip.ts").toStdString();
        ASSERT_TRUE(LiveStream::remux(clip, ts));
        QFile file(QString::fromStdString(ts));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        m_live = std::make_unique<LiveStream>(file.readAll().toStdString());
        m_clip = clip;
    }

    QTemporaryDir m_dir;
    std::string m_clip;
    std::unique_ptr<LiveStream> m_live;
};

} // namespace

TEST_F(LiveStreamTest, PassesFollowEachOtherInTimeAndCounters) {
    ASSERT_TRUE(m_live->valid());
    EXPECT_NEAR(m_live->loopSeconds(), 2.0, 0.2);
    const TsFacts first = factsOf(m_live->loop(0));
    const TsFacts third = factsOf(m_live->loop(2));
    const TsFacts fourth = factsOf(m_live->loop(3));
    // PTS values tick at 90 kHz, so a pass of exactly 2 s is 180000 ticks and pass 2 starts 360000
    // after pass 0.
    const auto ticks = static_cast<std::uint64_t>(std::llround(m_live->loopSeconds() * 90000));
    ASSERT_FALSE(first.firstPts.empty());
    for (const auto& [pid, pts] : first.firstPts) {
        EXPECT_EQ(third.firstPts.at(pid), pts + 2 * ticks) << pid;
    }
    for (const auto& [pid, last] : third.lastCounter) {
        // The counter has four bits and wraps, so 15 is followed by 0.
        EXPECT_EQ(fourth.firstCounter.at(pid), (last + 1) & 0x0F) << "pid " << pid;
    }
    // The length fits four whole packets, but they start with 'x' instead of the sync byte 0x47.
    EXPECT_FALSE(LiveStream(std::string(188 * 4, 'x')).valid());
}

TEST_F(LiveStreamTest, HlsWindowSlidesWithTheClock) {
    const std::string start = m_live->hlsPlaylist(0, "/seg/");
    EXPECT_NE(start.find("#EXT-X-MEDIA-SEQUENCE:0\n"), std::string::npos);
    EXPECT_NE(start.find("/seg/0.ts"), std::string::npos);
    EXPECT_EQ(start.find("#EXT-X-ENDLIST"), std::string::npos) << "live: no end";
    // Each segment is one full pass. At 5.5 passes the newest is number 5 and the window starts at
    // 3, so segment 2 has dropped out.
    const std::string later = m_live->hlsPlaylist(m_live->loopSeconds() * 5.5, "/seg/");
    EXPECT_NE(later.find("#EXT-X-MEDIA-SEQUENCE:3\n"), std::string::npos);
    EXPECT_NE(later.find("/seg/5.ts"), std::string::npos);
    EXPECT_EQ(later.find("/seg/2.ts"), std::string::npos);
}

TEST_F(LiveStreamTest, TheSimulatorBroadcastsAndCutsStreams) {
    ProviderSim sim;
    ASSERT_TRUE(sim.start());
    sim.setMediaFile(m_clip);
    sim.faults().parse("/live/user/pass/1.ts=liveend:3000,/live/user/pass/2.ts=livereset:1000");
    HttpClient client{{.receiveTimeoutMs = 10000}};
    auto get = [&](const std::string& path) {
        return QCoro::waitFor(client.get(QUrl(QString::fromStdString(sim.baseUrl() + path))));
    };
    // Three seconds of a two-second clip: the broadcast went on past the clip's end.
    const HttpResponse ended = get("/live/user/pass/1.ts");
    EXPECT_EQ(ended.status, 200);
    // Three seconds are about 1.5 passes; asking for more than 1.25 leaves room for timing. The
    // length must also be whole packets.
    EXPECT_GT(std::size_t(ended.body.size()), m_live->loopBytes() * 5 / 4);
    EXPECT_EQ(ended.body.size() % 188, 0);

    // The connection drops after a second of broadcast: the client gets that second and the
    // piece in flight, never the stream going on. (Whether the client also names it an error
    // depends on where the close lands in its reading, so that is not asked here.)
    const HttpResponse dropped = get("/live/user/pass/2.ts");
    // One second is about half a pass, and the limit of three quarters allows for the piece in
    // flight.
    EXPECT_LT(std::size_t(dropped.body.size()), m_live->loopBytes() * 3 / 4)
        << dropped.body.size() << " of " << m_live->loopBytes() << " per pass";

    const HttpResponse playlist = get("/live/user/pass/3.m3u8");
    EXPECT_EQ(playlist.status, 200);
    EXPECT_TRUE(playlist.body.contains("/hls/user/pass/3/0.ts"));
    const HttpResponse segment = get("/hls/user/pass/3/0.ts");
    EXPECT_EQ(std::size_t(segment.body.size()), m_live->loopBytes());
    // The segment path carries the user and password, and a wrong password is answered like a
    // missing page.
    EXPECT_EQ(get("/hls/user/wrong/3/0.ts").status, 404);
}
