#pragma once

#include "core/utils/Record.h"
#include "features/vod/QualityBadgeInfo.h"

#include <QString>

#include <optional>

// The rating and quality labels of movie and series tiles: only what the record or its title
// states. A tile of a title that states neither shows neither.
class MovieMetaHelper {
public:
    MovieMetaHelper() = delete;

    // What the record itself says, with one decimal ("7.8"): its rating or vote average, or a
    // rating written into its title ("Heat (8.3)"); the quality its title names.
    [[nodiscard]] static std::optional<QString> statedRating(const Record& record);
    [[nodiscard]] static std::optional<QualityBadgeInfo> statedQuality(const Record& record);

    // The stated rating as a label, "" when there is none.
    [[nodiscard]] static QString ratingLabel(const Record& record);
    // The stated quality's label ("4K", "FHD", "HD"), "" when there is none.
    [[nodiscard]] static QString qualityLabel(const Record& record);
    // The record's "name", else its "title", else "".
    [[nodiscard]] static QString titleOf(const Record& record);
};
