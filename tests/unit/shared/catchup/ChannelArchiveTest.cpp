#include "shared/catchup/ChannelArchive.h"

#include <gtest/gtest.h>

// What each provider shape says about a channel's archive: the badge ("-" for none) and how many
// of the seven days of the bar it reaches.
TEST(ChannelArchive, IsWhatTheProviderSays) {
    const struct {
        const char* label;
        Record channel;
        const char* badge;
        int days;
    } cases[] = {
        {"panel: archived 7 days", {{"tv_archive", "1"}, {"tv_archive_duration", "7"}}, "7d", 7},
        {"panel: 30 days, the bar's 7 offered",
         {{"tv_archive", 1}, {"tv_archive_duration", 30}},
         "30d",
         7},
        {"panel: archived, length not said",
         {{"tv_archive", "1"}, {"tv_archive_duration", "0"}},
         "",
         7},
        {"panel: not archived", {{"tv_archive", "0"}, {"tv_archive_duration", "0"}}, "-", 0},
        // A flag of 0 wins over days kept before the flag was.
        {"panel: not archived, old days", {{"tv_archive", "0"}, {"catchup_days", "5"}}, "-", 0},
        {"stored before the flag: its days", {{"catchup_days", "3"}}, "3d", 3},
        {"m3u: catchup-days", {{"catchup_days", 2}}, "2d", 2},
        {"m3u: a catch-up rule without days", {{"catchup", "default"}}, "", 7},
        {"m3u: a source alone", {{"catchup_source", "?utc={utc}"}}, "", 7},
        {"m3u: empty attributes", {{"catchup", ""}, {"catchup_days", ""}}, "-", 0},
        {"nothing said", {}, "-", 0},
    };
    for (const auto& c : cases) {
        const auto archive = ChannelArchive::of(c.channel);
        EXPECT_EQ(archive ? archive->badge().toStdString() : std::string("-"), c.badge) << c.label;
        EXPECT_EQ(archive ? archive->daysOffered(7) : 0, c.days) << c.label;
    }
}

// The catch-up header names the longest archive among the channels, as far as the bar reaches.
TEST(ChannelArchive, LongestOfTheChannels) {
    const Record none{{"tv_archive", "0"}};
    const Record three{{"tv_archive", "1"}, {"tv_archive_duration", "3"}};
    const Record five{{"catchup_days", "5"}};
    const Record thirty{{"tv_archive", "1"}, {"tv_archive_duration", "30"}};
    const Record unsaid{{"catchup", "default"}};
    const struct {
        const char* label;
        RecordList channels;
        bool archived;
        std::optional<int> days;
    } cases[] = {
        {"no channels", {}, false, std::nullopt},
        {"none keeps one", {none, none}, false, std::nullopt},
        {"the longest wins", {three, none, five}, true, 5},
        {"past the bar: the bar", {three, thirty}, true, 7},
        {"length never said", {unsaid, none}, true, std::nullopt},
        {"a said length beside an unsaid one", {unsaid, three}, true, 3},
    };
    for (const auto& c : cases) {
        const auto longest = ChannelArchive::longestOf(c.channels, 7);
        EXPECT_EQ(longest.has_value(), c.archived) << c.label;
        EXPECT_EQ(longest ? longest->days() : std::nullopt, c.days) << c.label;
    }
}
