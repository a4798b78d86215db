/*
 * Picks the next subtitle size in a four-step cycle, and the subtitle track that fits a stored
 * preference.
 */
#include "features/player/PlayerSubtitles.h"

#include "core/ui/PlaybackTexts.h"
#include "core/utils/SubtitleLanguageHelper.h"

#include <algorithm>

PlayerSubtitles::Size PlayerSubtitles::nextSize(double current) {
    // Each test is an upper bound, so odd sizes count as the step above them: 20 gives 42, 40
    // gives 52, and anything over 52 returns to 32.
    if (current <= 32) {
        return {42, QStringLiteral("Medium")};
    }
    if (current <= 42) {
        return {52, QStringLiteral("Large")};
    }
    if (current <= 52) {
        return {64, QStringLiteral("Extra Large")};
    }
    return {32, QStringLiteral("Small")};
}

std::optional<AppTrack> PlayerSubtitles::choose(const QList<AppTrack>& subtitles,
                                                const std::optional<QString>& preferred) {
    if (SubtitleLanguageHelper::isOff(preferred)) {
        const auto off = std::find_if(subtitles.cbegin(), subtitles.cend(), [](const AppTrack& t) {
            return playbacktexts::isOffId(t.id);
        });
        // Without an off track the result is empty, and the caller then sets no track.
        return off != subtitles.cend() ? std::optional<AppTrack>(*off) : std::nullopt;
    }
    return SubtitleLanguageHelper::findMatchingTrack(
        subtitles, preferred, [](const AppTrack& t) { return t.id; },
        [](const AppTrack& t) { return t.languageText(); },
        [](const AppTrack& t) { return t.titleText(); });
}
