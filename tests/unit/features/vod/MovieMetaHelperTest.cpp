/*
 * Pins down how a film's displayed rating and quality badge are chosen: from the record's own
 * fields or title when they hold something usable, otherwise from a hash of the name. The hash
 * makes the substitute look varied yet stay the same for the same film, so the tests compute the
 * expected substitute from nameHash itself.
 */
#include "features/vod/presentation/MovieMetaHelper.h"

#include <gtest/gtest.h>

namespace {

TEST(MovieMetaHelper, RatingRules) {
    // Sources are tried in turn: rating, then vote_average, then a bracketed number in the name or
    // title. Zero, empty text and "N/A" count as no rating, and of two bracketed numbers the first
    // wins. 10.5 and -1 are out of range, so the last case has no source left.
    const std::pair<Record, const char*> cases[] = {
        {{{"rating", 7}}, "7.0"},
        {{{"rating", "7.84"}}, "7.8"},
        {{{"rating", 0}, {"vote_average", 6.66}}, "6.7"},
        {{{"rating", ""}, {"vote_average", "8"}}, "8.0"},
        {{{"rating", "N/A"}, {"name", "Film (8.3)"}}, "8.3"},
        {{{"title", "Film [6.1] and (8.3)"}}, "6.1"},
        {{{"name", "Film (10.5)"}, {"vote_average", -1}}, nullptr},
    };
    for (const auto& [record, expected] : cases) {
        const QString rating = MovieMetaHelper::getRating(record);
        if (expected) {
            EXPECT_EQ(rating, QString(expected)) << rating.toStdString();
        } else {
            // The substitute is 7.2 plus 0 to 23 tenths, hence at most 9.5.
            const double v = rating.toDouble();
            EXPECT_GE(v, 7.2);
            EXPECT_LE(v, 9.5);
        }
    }
}

TEST(MovieMetaHelper, SubstitutesAreStableAcrossRuns) {
    // Fixed values: a seeded hash would change them from run to run.
    EXPECT_EQ(MovieMetaHelper::nameHash(""), 2166136261U);
    EXPECT_EQ(MovieMetaHelper::nameHash("a"), 3826002220U);
    const Record r{{"name", "Some Untitled Film"}};
    EXPECT_EQ(MovieMetaHelper::getRating(r), MovieMetaHelper::getRating(r));
    EXPECT_EQ(MovieMetaHelper::getRating(r),
              QString::number(7.2 + (MovieMetaHelper::nameHash("Some Untitled Film") % 24) / 10.0,
                              'f', 1));
}

TEST(MovieMetaHelper, QualityRules) {
    const std::pair<const char*, const char*> cases[] = {
        {"Film 2160p", "4K"},  {"film uhd", "4K"},  {"Film REMUX", "4K"}, {"Film 4k", "4K"},
        {"Film 1080p", "FHD"}, {"Film fhd", "FHD"}, {"Film hdr", "HD"},   {"Film 720p", "HD"},
    };
    for (const auto& [title, label] : cases) {
        EXPECT_EQ(MovieMetaHelper::getQuality({{"name", title}}).label, QString(label)) << title;
    }
    // Without a marker the hash decides: 0-3 4K, 4-7 FHD, 8-9 HD.
    for (const char* title : {"Alpha", "Bravo", "Charlie", "Delta", "Echo", "Foxtrot"}) {
        // The title is upper-cased before hashing, so the expected bucket must be too.
        const quint32 bucket = MovieMetaHelper::nameHash(QString(title).toUpper()) % 10;
        const QString expected = bucket <= 3 ? "4K" : bucket <= 7 ? "FHD" : "HD";
        EXPECT_EQ(MovieMetaHelper::getQuality({{"title", title}}).label, expected) << title;
    }
    const QualityBadgeInfo badge = MovieMetaHelper::getQuality({});
    // The expected alpha also goes through QColor, which stores it as an integer, so both sides
    // are rounded alike.
    EXPECT_EQ(badge.textColor.alphaF(), QColor::fromRgbF(1, 1, 1, 0.70F).alphaF());
}

} // namespace
