/*
 * Turns player times, seek steps and track data into the short texts of the controls. The
 * functions keep no state besides constant lookup tables, so they can be called in any order.
 * trackTitle() does the most: it settles the off and auto choices first, then builds a name from
 * title, language or position, and finally adds channel layout, codec and a forced mark from the
 * engine's map. The helpers return an empty string for what is not known, and trackTitle() drops
 * those parts.
 */
#include "core/ui/PlaybackTexts.h"

#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QStringList>
#include <QVariantMap>

#include <algorithm>
#include <cstdlib>

namespace playbacktexts {

bool isOffId(const QString& id) {
    // Lowered first, so "No", "NONE" and "Off" match as well.
    const QString lower = id.toLower();
    return lower == QLatin1String("no") || lower == QLatin1String("none") ||
           lower == QLatin1String("off");
}

QString duration(qint64 ms, bool forceHours) {
    // Part seconds are cut, not rounded: 59999 ms reads as 00:59.
    const qint64 totalSeconds = std::max<qint64>(0, ms) / 1000;
    const qint64 totalMinutes = totalSeconds / 60;
    const qint64 hours = totalMinutes / 60;
    // For 3725000 ms there are 3725 s and 62 min, so hours is 1, minutes 62 - 60 = 2 and seconds
    // 3725 - 3720 = 5: "01:02:05".
    const qint64 minutes = totalMinutes - 60 * hours;
    const qint64 seconds = totalSeconds - 60 * totalMinutes;
    // Two is the least width, not the most: 100 hours keeps its three digits.
    const auto two = [](qint64 n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    if (hours > 0 || forceHours) {
        return two(hours) + QLatin1Char(':') + two(minutes) + QLatin1Char(':') + two(seconds);
    }
    return two(minutes) + QLatin1Char(':') + two(seconds);
}

namespace {

// "eng", "fre", "de" as the language's English name; a code nobody knows (or "und") as sent.
QString languageName(const QString& code) {
    const QString trimmed = code.trimmed();
    // Only texts of up to three letters are looked up as codes; a longer one such as "pt-BR" or
    // "English" is returned trimmed but otherwise unchanged.
    if (trimmed.isEmpty() || trimmed.size() > 3) {
        return trimmed;
    }
    const QLocale::Language language = QLocale::codeToLanguage(trimmed.toLower());
    if (language == QLocale::AnyLanguage || language == QLocale::C) {
        return trimmed;
    }
    return QLocale::languageToString(language);
}

QString channelsOf(const QVariantMap& engine) {
    // "5.1(side)", "stereo" as the demuxer names the layout; else the count.
    const QString layout = engine.value(QStringLiteral("demux-channels")).toString();
    static const QRegularExpression surround(QStringLiteral(R"(^(\d\.\d))"));
    // "5.1(side)" gives "5.1"; "stereo" has no leading digits and goes on to the channel count.
    if (const auto m = surround.match(layout); m.hasMatch()) {
        return m.captured(1);
    }
    bool ok = false;
    int count = engine.value(QStringLiteral("demux-channel-count")).toInt(&ok);
    // A missing key converts to 0 with ok false, so the second key is tried when the first is
    // absent, not a number or not positive.
    if (!ok || count <= 0) {
        count = engine.value(QStringLiteral("audio-channels")).toInt(&ok);
    }
    if (!ok || count <= 0) {
        return {};
    }
    switch (count) {
    case 1:
        return QStringLiteral("Mono");
    case 2:
        return QStringLiteral("Stereo");
    case 6:
        return QStringLiteral("5.1");
    case 8:
        return QStringLiteral("7.1");
    // Counts without a usual name are shown as a number, such as "3 ch".
    default:
        return QStringLiteral("%1 ch").arg(count);
    }
}

QString codecOf(const QVariantMap& engine) {
    const QString codec = engine.value(QStringLiteral("codec")).toString().trimmed().toLower();
    if (codec.isEmpty()) {
        return {};
    }
    static const QHash<QString, QString> names{
        {QStringLiteral("eac3"), QStringLiteral("E-AC3")},
        {QStringLiteral("truehd"), QStringLiteral("TrueHD")},
        {QStringLiteral("opus"), QStringLiteral("Opus")},
        {QStringLiteral("vorbis"), QStringLiteral("Vorbis")},
        {QStringLiteral("subrip"), QStringLiteral("SRT")},
        {QStringLiteral("hdmv_pgs_subtitle"), QStringLiteral("PGS")},
        {QStringLiteral("dvd_subtitle"), QStringLiteral("VobSub")},
        {QStringLiteral("webvtt"), QStringLiteral("WebVTT")},
        {QStringLiteral("mov_text"), QStringLiteral("Text")},
    };
    // Codecs not in the table are shown in capitals, so "ac3" becomes "AC3".
    return names.value(codec, codec.toUpper());
}

} // namespace

QString trackTitle(const AppTrack& track, int index, bool audio) {
    // The off and auto entries are choices, not streams, so they return before any title, language
    // or engine data is looked at.
    if (isOffId(track.id)) {
        return audio ? QStringLiteral("Off (Mute)") : QStringLiteral("Off (Subtitles Disabled)");
    }
    if (track.id.toLower() == QLatin1String("auto")) {
        return QStringLiteral("Auto");
    }
    const QString title = track.titleText().trimmed();
    const QString code = track.languageText().trimmed();
    const QString language = languageName(code);
    QString name;
    if (!title.isEmpty()) {
        const QString lower = title.toLower();
        // The language is added only if the title names neither it nor its code: "Commentary" with
        // "eng" becomes "Commentary (English)", while "English SDH" stays as it is.
        name = language.isEmpty() || lower.contains(language.toLower()) ||
                       (!code.isEmpty() && lower.contains(code.toLower()))
                   ? title
                   : title + QStringLiteral(" (") + language + QLatin1Char(')');
    } else if (!language.isEmpty()) {
        name = language;
    } else {
        // The index counts from 0, so the first unnamed audio track is "Audio Track 1".
        name = (audio ? QStringLiteral("Audio Track ") : QStringLiteral("Subtitle Track ")) +
               QString::number(index + 1);
    }
    QStringList parts{name};
    if (track.nativeTrack) {
        const QVariantMap& engine = *track.nativeTrack;
        if (audio) {
            parts << channelsOf(engine);
        }
        parts << codecOf(engine);
        if (engine.value(QStringLiteral("forced")).toBool()) {
            parts << QStringLiteral("Forced");
        }
    }
    // Unknown parts are empty strings; removing them before the join avoids doubled dots, so a
    // track without a known layout reads "English · AC3".
    parts.removeAll(QString());
    return parts.join(QStringLiteral(" \u00b7 "));
}

QString seekOffset(int seconds) {
    const QString sign = seconds < 0 ? QStringLiteral("-") : QStringLiteral("+");
    // The sign is kept apart so the divisions work on a positive number: -90 gives 90 / 60 = 1 and
    // 90 % 60 = 30, hence "-1m 30s". Zero reads "+0s".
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
