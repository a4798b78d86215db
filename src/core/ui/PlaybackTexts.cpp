/*
 * Builds short English labels from plain values and keeps no state between calls. trackTitle()
 * asks isOffId() first, so a "no track" choice gets its fixed label whatever title or language it
 * carries.
 */
#include "core/ui/PlaybackTexts.h"

#include <algorithm>
#include <cstdlib>

namespace playbacktexts {

bool isOffId(const QString& id) {
    const QString lower = id.toLower();
    return lower == QLatin1String("no") || lower == QLatin1String("none") ||
           lower == QLatin1String("off");
}

// Each unit is what remains after the larger one: 3725000 ms is 3725 s and 62 min, so 1 h, 2 min
// and 5 s, shown as "01:02:05". Part seconds are cut off, not rounded.
QString duration(qint64 ms, bool forceHours) {
    const qint64 totalSeconds = std::max<qint64>(0, ms) / 1000;
    const qint64 totalMinutes = totalSeconds / 60;
    const qint64 hours = totalMinutes / 60;
    const qint64 minutes = totalMinutes - 60 * hours;
    const qint64 seconds = totalSeconds - 60 * totalMinutes;
    const auto two = [](qint64 n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    if (hours > 0 || forceHours) {
        return two(hours) + QLatin1Char(':') + two(minutes) + QLatin1Char(':') + two(seconds);
    }
    return two(minutes) + QLatin1Char(':') + two(seconds);
}

QString trackTitle(const AppTrack& track, int index, bool audio) {
    if (isOffId(track.id)) {
        return audio ? QStringLiteral("Off (Mute)") : QStringLiteral("Off (Subtitles Disabled)");
    }
    if (track.id.toLower() == QLatin1String("auto")) {
        return QStringLiteral("Auto");
    }
    const QString title = track.titleText().trimmed();
    const QString language = track.languageText().trimmed();
    if (!title.isEmpty()) {
        // The language is added only when the title lacks it, ignoring case: "English SDH" with
        // "english" stays as it is, while "Commentary" with "English" becomes "Commentary
        // (English)".
        if (language.isEmpty() || title.toLower().contains(language.toLower())) {
            return title;
        }
        return title + QStringLiteral(" (") + language + QLatin1Char(')');
    }
    if (!language.isEmpty()) {
        return language;
    }
    // `index` counts from zero, so index 0 reads "Audio Track 1".
    return (audio ? QStringLiteral("Audio Track ") : QStringLiteral("Subtitle Track ")) +
           QString::number(index + 1);
}

// Zero gives "+0s", and minutes never roll over into hours: 3600 gives "+60m".
QString seekOffset(int seconds) {
    const QString sign = seconds < 0 ? QStringLiteral("-") : QStringLiteral("+");
    const int s = std::abs(seconds);
    if (s < 60) {
        return sign + QString::number(s) + QLatin1Char('s');
    }
    if (s % 60 == 0) {
        return sign + QString::number(s / 60) + QLatin1Char('m');
    }
    return sign + QString::number(s / 60) + QStringLiteral("m ") + QString::number(s % 60) +
           QLatin1Char('s');
}

} // namespace playbacktexts
