/*
 * Checks the display fields a tile gets from a film record and the share of the film that was
 * watched. Missing values turn into fixed fallbacks, with -1 standing for no progress to show.
 */
#include "features/vod/VodTile.h"

#include <gtest/gtest.h>

namespace {

TEST(VodTile, ARecordWithoutNameLogoOrRatingStillDrawsATile) {
    // Name and logo are present but hold null, while the rating is absent altogether; both forms
    // must be handled.
    const Record bare{{"id", 7}, {"name", QVariant()}, {"logo_url", QVariant()}};
    const Record tile = VodTile::tile(bare);
    EXPECT_EQ(tile.value("tileTitle"), "Unknown Movie");
    EXPECT_EQ(tile.value("tilePoster"), "");
    // A title that states no rating or quality gets no badge, not an invented one.
    EXPECT_EQ(tile.value("tileRating"), "");
    EXPECT_EQ(tile.value("tileQuality"), "");
    const Record stated = VodTile::tile({{"name", "Heat 1080p (8.3)"}});
    EXPECT_EQ(stated.value("tileRating"), "8.3");
    EXPECT_EQ(stated.value("tileQuality"), "FHD");
    EXPECT_EQ(tile.value("tileProgress").toDouble(), -1.0);
    // The record itself travels on unchanged under its own keys.
    EXPECT_EQ(tile.value("id"), 7);
}

TEST(VodTile, WatchedShareNeedsAStartedPositionAndADuration) {
    // A position of 0 gives -1 and not 0.0, a zero duration never becomes a divisor, and 1500 of
    // 1000 is capped at 1.0. Numbers sent as text count, but "x" does not.
    const struct {
        QVariant position;
        QVariant duration;
        double share;
    } cases[] = {
        {500, 1000, 0.5},         {"250", "1000", 0.25}, {0, 1000, -1.0},     {500, 0, -1.0},
        {QVariant(), 1000, -1.0}, {1500, 1000, 1.0},     {"x", "1000", -1.0},
    };
    for (const auto& c : cases) {
        const Record r{
            {"name", "Film"}, {"progress_position", c.position}, {"progress_duration", c.duration}};
        EXPECT_DOUBLE_EQ(VodTile::watchedShare(r), c.share)
            << c.position.toString().toStdString() << "/" << c.duration.toString().toStdString();
    }
}

} // namespace
