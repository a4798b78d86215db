#pragma once

#include "core/utils/Record.h"
#include "features/vod/presentation/QualityBadgeInfo.h"

#include <QString>

#include <optional>

// The rating and quality labels of movie and series tiles. Every record gets both, also when
// the provider sends neither: a substitute is derived from the title so that a tile always
// looks the same, on every call and on every run.
class MovieMetaHelper {
public:
    MovieMetaHelper() = delete;

    // One decimal, e.g. "7.8".
    [[nodiscard]] static QString getRating(const Record& record);
    [[nodiscard]] static QualityBadgeInfo getQuality(const Record& record);

    // Only what the record itself says, without the substitute: its rating or vote average, or
    // a rating written into its title ("Heat (8.3)"); the quality its title names.
    [[nodiscard]] static std::optional<QString> statedRating(const Record& record);
    [[nodiscard]] static std::optional<QualityBadgeInfo> statedQuality(const Record& record);

    // A deterministic, non-negative hash of the text (32-bit FNV-1a over UTF-16 units); unlike
    // qHash it is not seeded per process.
    [[nodiscard]] static quint32 nameHash(const QString& text);
    // The record's "name", else its "title", else "".
    [[nodiscard]] static QString titleOf(const Record& record);
};
