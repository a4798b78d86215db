#pragma once

#include "core/player/AppTrack.h"

#include <QList>
#include <QString>

#include <optional>

// The player's subtitle rules: the track the viewer's preferred language picks when a stream's
// tracks arrive, and the sizes the viewer cycles through.
class PlayerSubtitles {
public:
    struct Size {
        double pixels = 0;
        QString label;
    };

    // The size after `current`: Small 32, Medium 42, Large 52, Extra Large 64, then Small again
    // (a size between two steps goes on to the next one up).
    [[nodiscard]] static Size nextSize(double current);

    // The track `preferred` (a language, or an "off" setting) picks among `subtitles`: with
    // "off" the stream's own "no subtitles" track where it has one. Nothing when none fits: the
    // engine's own choice stays.
    [[nodiscard]] static std::optional<AppTrack> choose(const QList<AppTrack>& subtitles,
                                                        const std::optional<QString>& preferred);
};
