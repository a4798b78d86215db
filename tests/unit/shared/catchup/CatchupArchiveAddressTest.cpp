#include "shared/catchup/CatchupArchiveAddress.h"

#include <gtest/gtest.h>

namespace {

const QDateTime kStart(QDate(2025, 3, 8), QTime(19, 0));

struct AddressCase {
    const char* live;
    int minutes;
    const char* expected;
};

class CatchupArchiveAddressTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(CatchupArchiveAddressTest, BuildsTheArchiveAddressOfALiveAddress) {
    const AddressCase& c = GetParam();
    EXPECT_EQ(CatchupArchiveAddress::build(QString::fromUtf8(c.live), kStart, c.minutes),
              QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, CatchupArchiveAddressTest,
    ::testing::Values(
        // Xtream Codes live layout: the timeshift twin, port kept.
        AddressCase{"http://provider.example:8080/live/u/p/123.ts", 90,
                    "http://provider.example:8080/timeshift/u/p/90/2025-03-08:19-00/123.ts"},
        // No port named: none written; HLS ids lose their extension too.
        AddressCase{"https://provider.example/live/user/pass/77.m3u8", 60,
                    "https://provider.example/timeshift/user/pass/60/2025-03-08:19-00/77.ts"},
        // Escapes in the credentials stay as the provider wrote them.
        AddressCase{"http://h.example:25461/live/a/p%2Fw/5.ts", 30,
                    "http://h.example:25461/timeshift/a/p%2Fw/30/2025-03-08:19-00/5.ts"},
        // Not that layout: start and duration (seconds) as query parameters.
        AddressCase{"http://cdn.example/hls/channel.m3u8", 90,
                    "http://cdn.example/hls/channel.m3u8?start=2025-03-08:19-00&duration=5400"},
        // "/live/" but too few segments for the layout.
        AddressCase{"http://cdn.example/live/only.ts", 60,
                    "http://cdn.example/live/only.ts?start=2025-03-08:19-00&duration=3600"},
        // An address that already has a query keeps it and continues with "&".
        AddressCase{"http://cdn.example/play.m3u8?token=abc", 90,
                    "http://cdn.example/play.m3u8?token=abc&start=2025-03-08:19-00&duration=5400"},
        AddressCase{"", 60, "?start=2025-03-08:19-00&duration=3600"}));

TEST(CatchupArchiveAddress, ReadsTheChannelAddressAndTheProgrammeStartAndDuration) {
    const Record channel{{"stream_url", "http://p.example:8080/live/u/p/123.ts"}};
    const Record programme{{"start_time", kStart}, {"duration_min", 90}};
    EXPECT_EQ(CatchupArchiveAddress::forProgramme(channel, programme),
              "http://p.example:8080/timeshift/u/p/90/2025-03-08:19-00/123.ts");

    // A programme without a duration counts as an hour.
    const Record noDuration{{"start_time", kStart}};
    EXPECT_EQ(
        CatchupArchiveAddress::forProgramme({{"stream_url", "http://x.example/a"}}, noDuration),
        "http://x.example/a?start=2025-03-08:19-00&duration=3600");
}

TEST(CatchupArchiveAddress, AnXtreamAccountsChannelIsReplayedFromTheAccountsArchive) {
    const Record programme{{"start_time", kStart}, {"duration_min", 45}};
    const Record playlist{{"type", "Xtream"},
                          {"url", "http://p.example:8080/"},
                          {"username", "joe"},
                          {"password", "s&cret"}};
    const auto account = CatchupArchiveAddress::accountOf(playlist);
    ASSERT_TRUE(account.has_value());
    // Accounts give live addresses without "/live/" (and with or without an extension): the
    // query form would play the live stream.
    for (const char* live :
         {"http://p.example:8080/joe/s%26cret/123", "http://p.example:8080/joe/s%26cret/123.ts",
          "http://p.example:8080/live/joe/s%26cret/123.m3u8"}) {
        EXPECT_EQ(
            CatchupArchiveAddress::forProgramme({{"stream_url", live}}, programme, {}, account),
            "http://p.example:8080/timeshift/joe/s%26cret/45/2025-03-08:19-00/123.ts")
            << live;
    }
    for (const Record& other : {Record{{"type", "M3U"}, {"url", "http://p.example/list.m3u"}},
                                Record{{"type", "xtream"}, {"url", ""}, {"username", "u"}}}) {
        EXPECT_FALSE(CatchupArchiveAddress::accountOf(other).has_value());
    }
}

} // namespace
