/*
 * Checks how the player and trailer arguments are read from loosely typed maps. Missing or
 * unusable entries give defaults instead of errors, while the series, episode and resume position
 * are derived from several entries together.
 */
#include "core/router/RouteArguments.h"

#include <gtest/gtest.h>

TEST(PlayerRouteArguments, EmptyMapTakesEveryDefaultAndStartsNoPlayback) {
    const auto a = PlayerRouteArguments::from({});
    EXPECT_FALSE(a.hasStream());
    EXPECT_EQ(a.name, "Unknown Movie");
    EXPECT_FALSE(a.id.has_value());
    EXPECT_FALSE(a.seriesId.has_value());
    EXPECT_FALSE(a.episodeId.has_value());
    EXPECT_EQ(a.seasonKey, "1");
    EXPECT_FALSE(a.logoUrl.has_value());
    EXPECT_EQ(a.resumePosition(), 0);
    EXPECT_TRUE(a.playlist.isEmpty());
    EXPECT_EQ(a.currentIndex, 0);
}

TEST(PlayerRouteArguments, ResumesUnlessNinetyPercentWasWatched) {
    // The limit itself counts as watched: 90,000 of 100,000 starts over at 0, while 89,999 resumes
    // there. With a duration of 0 no share can be worked out, so the position 5,000 is kept.
    const struct {
        qint64 position, duration, expected;
    } cases[] = {
        {95'000, 100'000, 0},      {89'000, 100'000, 89'000}, {90'000, 100'000, 0},
        {89'999, 100'000, 89'999}, {5'000, 0, 5'000},         {0, 100'000, 0},
    };
    for (const auto& c : cases) {
        const auto a = PlayerRouteArguments::from(
            {{"progress_position", c.position}, {"progress_duration", c.duration}});
        EXPECT_EQ(a.resumePosition(), c.expected) << c.position << "/" << c.duration;
    }
}

TEST(PlayerRouteArguments, IdsAcceptNumericTextAndDeriveSeriesAndEpisode) {
    const QVariantList playlist{QVariantMap{{"id", 501}}, QVariantMap{{"id", "502"}}};
    auto a = PlayerRouteArguments::from({{"id", "42"},
                                         {"stream_type", "series"},
                                         {"playlist", playlist},
                                         {"current_index", 1},
                                         {"season_key", 3}});
    // The text "42" becomes a number and, because the stream type is "series", also the series id.
    // Index 1 picks the second playlist entry, whose id gives the episode "502".
    EXPECT_EQ(a.id, 42);
    EXPECT_EQ(a.seriesId, 42);
    EXPECT_EQ(a.episodeId, "502");
    EXPECT_EQ(a.seasonKey, "3");

    // Text that is not a number gives no id, and index 7 lies beyond the two entries.
    a = PlayerRouteArguments::from(
        {{"id", "abc"}, {"stream_type", "movie"}, {"playlist", playlist}, {"current_index", 7}});
    EXPECT_FALSE(a.id.has_value());
    EXPECT_FALSE(a.seriesId.has_value());
    EXPECT_FALSE(a.episodeId.has_value()) << "an index outside the playlist gives no episode";
}

TEST(PlayerRouteArguments, WrongValueTypesFallBackInsteadOfFailing) {
    // The name is present but holds a null pointer value, which must count as missing. The other
    // entries have types that cannot be converted.
    const auto a = PlayerRouteArguments::from({{"playlist", "not a list"},
                                               {"current_index", QVariantMap{}},
                                               {"progress_position", "oops"},
                                               {"name", QVariant::fromValue(nullptr)}});
    EXPECT_TRUE(a.playlist.isEmpty());
    EXPECT_EQ(a.currentIndex, 0);
    EXPECT_EQ(a.resumePosition(), 0);
    EXPECT_EQ(a.name, "Unknown Movie");
}

TEST(TrailerRouteArguments, DefaultsAndTheStrictSeriesFlag) {
    // The text "true" is refused although QVariant would convert it to a true bool; the flag needs
    // a real bool.
    auto a = TrailerRouteArguments::from({{"trailer", "abc123"}, {"is_series", "true"}});
    EXPECT_EQ(a.title, "Trailer");
    EXPECT_EQ(a.youtubeTrailer, "abc123");
    EXPECT_FALSE(a.isSeries);

    // When both keys are present "youtube_trailer" wins; "trailer" is the fallback used above.
    a = TrailerRouteArguments::from(
        {{"title", "Dune"}, {"youtube_trailer", "yt"}, {"trailer", "other"}, {"is_series", true}});
    EXPECT_EQ(a.title, "Dune");
    EXPECT_EQ(a.youtubeTrailer, "yt");
    EXPECT_TRUE(a.isSeries);
}
