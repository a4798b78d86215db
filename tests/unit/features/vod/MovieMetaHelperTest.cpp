/*
 * Checks the rating and quality labels worked out from a movie record's fields and title, with
 * tables of records and the exact text expected, where empty text means that nothing was stated.
 */
#include "features/vod/MovieMetaHelper.h"

#include <gtest/gtest.h>

namespace {

TEST(MovieMetaHelper, RatingRules) {
    // The rating field goes first, then vote_average, then a bracketed figure in the title. A
    // rating of 0, "" or "N/A" counts as not given, so 0 with a vote_average of 6.66 gives "6.7".
    const std::pair<Record, const char*> cases[] = {
        {{{"rating", 7}}, "7.0"},
        {{{"rating", "7.84"}}, "7.8"},
        {{{"rating", 0}, {"vote_average", 6.66}}, "6.7"},
        {{{"rating", ""}, {"vote_average", "8"}}, "8.0"},
        {{{"rating", "N/A"}, {"name", "Film (8.3)"}}, "8.3"},
        {{{"title", "Film [6.1] and (8.3)"}}, "6.1"},
        // Nothing stated: no figure at all, never one made up from the title.
        {{{"name", "Film (10.5)"}, {"vote_average", -1}}, ""},
        {{{"name", "Some Untitled Film"}}, ""},
        {{}, ""},
    };
    for (const auto& [record, expected] : cases) {
        EXPECT_EQ(MovieMetaHelper::ratingLabel(record), QString(expected))
            << MovieMetaHelper::titleOf(record).toStdString();
        EXPECT_EQ(MovieMetaHelper::statedRating(record).has_value(), *expected != '\0');
    }
}

TEST(MovieMetaHelper, QualityRules) {
    const std::pair<const char*, const char*> cases[] = {
        {"Film 2160p", "4K"},  {"film uhd", "4K"},  {"Film REMUX", "4K"}, {"Film 4k", "4K"},
        {"Film 1080p", "FHD"}, {"Film fhd", "FHD"}, {"Film hdr", "HD"},   {"Film 720p", "HD"},
        {"Alpha", ""},         {"Bravo", ""},       {"", ""},
    };
    for (const auto& [title, label] : cases) {
        EXPECT_EQ(MovieMetaHelper::qualityLabel({{"name", title}}), QString(label)) << title;
    }
    EXPECT_EQ(MovieMetaHelper::qualityLabel({}), "");
    // Both sides go through QColor, which stores alpha in 16 bits, so they carry the same
    // rounding; a plain 0.70 might not compare equal.
    EXPECT_EQ(MovieMetaHelper::statedQuality({{"name", "Film 4K"}})->textColor.alphaF(),
              QColor::fromRgbF(1, 1, 1, 0.70F).alphaF());
}

} // namespace
