/*
 * Checks how a programme's archive address is made from a channel's own catch-up rule. The first
 * test expands placeholders directly; the others go through archive(), which builds a channel and
 * a programme and asks CatchupArchiveAddress for the result. They share one fixed start, end and
 * current time, so the expected addresses can be written out as literals.
 */
#include "shared/catchup/CatchupSourceTemplate.h"
#include "shared/catchup/CatchupArchiveAddress.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

// 2025-03-08 19:00 to 20:30 UTC, watched at 21:00 UTC.
const QDateTime kStart(QDate(2025, 3, 8), QTime(19, 0), QTimeZone::utc());
// End is 1741460400 + 5400 = 1741465800 and now is 1741460400 + 7200 = 1741467600, the numbers
// found in the expected texts below.
const QDateTime kEnd = kStart.addSecs(90 * 60);
const QDateTime kNow = kStart.addSecs(120 * 60);
constexpr qint64 kStartSecs = 1741460400;

// An empty kind or source leaves its key out of the record, so the channel looks like one whose
// provider never sent that attribute.
QString archive(const char* kind, const char* source, const char* live) {
    Record channel{{"stream_url", QString::fromUtf8(live)}};
    if (*kind) {
        channel.insert("catchup", QString::fromUtf8(kind));
    }
    if (*source) {
        channel.insert("catchup_source", QString::fromUtf8(source));
    }
    const Record programme{{"start_time", kStart}, {"duration_min", 90}};
    return CatchupArchiveAddress::forProgramme(channel, programme, kNow);
}

TEST(CatchupSourceTemplate, ExpandsEveryPlaceholderKind) {
    // Ties the written-out seconds to kStart; if they differed, the literals below would be wrong
    // too.
    ASSERT_EQ(kStart.toSecsSinceEpoch(), kStartSecs);
    // The offset is the distance from start to now, 7200, not the programme's length of 5400.
    EXPECT_EQ(CatchupSourceTemplate::expand("s={utc}&e={utcend}&n={lutc}&d={duration}&o={offset}",
                                            kStart, kEnd, kNow),
              "s=1741460400&e=1741465800&n=1741467600&d=5400&o=7200");
    EXPECT_EQ(CatchupSourceTemplate::expand("${start}-${end}-${timestamp}-{start}-{end}", kStart,
                                            kEnd, kNow),
              "1741460400-1741465800-1741467600-1741460400-1741465800");
    // The number after the colon divides the duration: 5400 / 60 = 90 minutes.
    EXPECT_EQ(
        CatchupSourceTemplate::expand("/{Y}{m}{d}{H}{M}{S}/{duration:60}", kStart, kEnd, kNow),
        "/20250308190000/90");
    EXPECT_EQ(CatchupSourceTemplate::expand("{utc:Y-m-d H:M:S}|${end:YmdHM}", kStart, kEnd, kNow),
              "2025-03-08 19:00:00|202503082030");
    // Unknown placeholders stay as written.
    EXPECT_EQ(CatchupSourceTemplate::expand("{catchup-id}/{utc}", kStart, kEnd, kNow),
              "{catchup-id}/1741460400");
}

TEST(CatchupSourceTemplate, EachKindBuildsItsAddress) {
    // With no kind given, the source decides: a whole address replaces the live one, while one
    // starting with "?" is added to it. If the live address already has a query, the added "?"
    // becomes "&", as in the "append" row.
    const struct {
        const char* kind;
        const char* source;
        const char* live;
        const char* expected;
    } cases[] = {
        {"default", "http://arc.example/ch1/{utc}-{duration}.ts", "http://live.example/ch1.ts",
         "http://arc.example/ch1/1741460400-5400.ts"},
        {"", "http://arc.example/ch1?b=${start}", "http://live.example/ch1.ts",
         "http://arc.example/ch1?b=1741460400"},
        {"append", "?utc={utc}&lutc={lutc}", "http://live.example/ch1.m3u8?token=t",
         "http://live.example/ch1.m3u8?token=t&utc=1741460400&lutc=1741467600"},
        {"", "?utc={utc}", "http://live.example/ch1.m3u8",
         "http://live.example/ch1.m3u8?utc=1741460400"},
        {"shift", "", "http://live.example/ch1.m3u8",
         "http://live.example/ch1.m3u8?utc=1741460400&lutc=1741467600"},
        {"flussonic", "", "http://fs.example/ch1/index.m3u8?token=t",
         "http://fs.example/ch1/index-1741460400-5400.m3u8?token=t"},
        {"fs", "", "http://fs.example/ch1/mpegts",
         "http://fs.example/ch1/timeshift_abs-1741460400.ts"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(archive(c.kind, c.source, c.live), QString::fromUtf8(c.expected))
            << c.kind << " " << c.source;
    }
}

TEST(CatchupSourceTemplate, WithoutARuleOfItsOwnAChannelKeepsTheUsualAddress) {
    EXPECT_EQ(archive("", "", "http://p.example:8080/live/u/p/7.ts"),
              CatchupArchiveAddress::build("http://p.example:8080/live/u/p/7.ts", kStart, 90));
    // A flussonic kind on an address it cannot place falls back as well.
    EXPECT_EQ(archive("flussonic", "", "http://cdn.example/ch.ts"),
              CatchupArchiveAddress::build("http://cdn.example/ch.ts", kStart, 90));
}

} // namespace
