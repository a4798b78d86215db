/*
 * Holds the wording of the catch-up screen: plain constants, and small functions where the text
 * depends on numbers. The badge and the subtitle take the same pair of arguments and test them in
 * the same order, so they agree when given the same values. The map at the end passes part of the
 * constants to the view under string keys. A key renamed there must be renamed in the view too, as
 * the compiler cannot check it.
 */
#pragma once

#include "core/utils/CountedNoun.h"

#include <QString>
#include <QVariantMap>

#include <optional>

// What the catch-up screen says, in one place.
namespace catchuptexts {

inline const QString kTitle = QStringLiteral("Catch-up TV");
// The header names the longest archive the channels keep: `days` as far as known, nothing when
// no channel keeps one (`archived` false).
inline QString badge(bool archived, std::optional<int> days) {
    // Tested first, so `days` is ignored when nothing is archived.
    if (!archived) {
        return QStringLiteral("NO ARCHIVE");
    }
    // Tests whether a number is present, not its value: 7 gives "7D ARCHIVE", an empty optional
    // gives "ARCHIVE", and 0 would count as known.
    return days ? QStringLiteral("%1D ARCHIVE").arg(*days) : QStringLiteral("ARCHIVE");
}
inline QString subtitle(bool archived, std::optional<int> days) {
    if (!archived) {
        return QStringLiteral("None of these channels keeps an archive of past broadcasts");
    }
    // Must come before the dereference below, which needs a value.
    if (!days) {
        return QStringLiteral("Browse and replay missed broadcasts");
    }
    // One day drops the number and reads "the past day"; other counts get theirs from countedNoun.
    return *days == 1 ? QStringLiteral("Browse and replay any missed broadcast from the past day")
                      : QStringLiteral("Browse and replay any missed broadcast from the past %1")
                            .arg(countedNoun(*days, QStringLiteral("day")));
}
inline const QString kSearchHint = QStringLiteral("Search channel name...");
// The button's label; focusarea::kBack is the name of a focus area, so keep the two namespaces
// apart where both are used.
inline const QString kBack = QStringLiteral("Back");
inline const QString kAll = QStringLiteral("All");
inline const QString kFavorites = QStringLiteral("Favorites");
inline const QString kToday = QStringLiteral("Today");
inline const QString kYesterday = QStringLiteral("Yesterday");
inline const QString kNoChannels = QStringLiteral("No channels found");
inline const QString kSelectChannel = QStringLiteral("Select a channel to view archive");
inline const QString kUnknownChannel = QStringLiteral("Unknown Channel");
inline const QString kDefaultGroup = QStringLiteral("Live TV");
inline const QString kHeaderChannel = QStringLiteral("Channel");
inline const QString kArchiveFor = QStringLiteral("Archive for ");
// What a day of the archive holds: the programmes that have aired, and those still to come.
inline QString programmeCount(qsizetype aired, qsizetype upcoming) {
    // The recorded part is written even for 0 aired programmes, while the upcoming part appears
    // only above 0: 3 still to come adds ", 3 upcoming".
    QString text = countedNoun(aired, QStringLiteral("program")) + QStringLiteral(" recorded");
    if (upcoming > 0) {
        text += QStringLiteral(", %1 upcoming").arg(upcoming);
    }
    return text;
}
inline const QString kOnAirNow = QStringLiteral("ON AIR NOW");
inline const QString kReplay = QStringLiteral("Replay");
inline const QString kDefaultGenre = QStringLiteral("Show");
inline const QString kNoArchiveDay = QStringLiteral("No archive for this day");
inline const QString kNoChannelArchive = QStringLiteral("This channel keeps no archive");
inline const QString kUpcoming = QStringLiteral("Upcoming");
inline const QString kNotStarted =
    QStringLiteral("This programme has not started yet: it can be replayed once it is on air.");

// The fixed texts the view draws, by the names the view reads them under.
inline QVariantMap viewTexts() {
    // Only the constants listed here reach the view through this map. Others, such as kNotStarted,
    // and the texts built from numbers need another way there.
    return {{QStringLiteral("title"), kTitle},
            {QStringLiteral("searchHint"), kSearchHint},
            {QStringLiteral("back"), kBack},
            {QStringLiteral("noChannels"), kNoChannels},
            {QStringLiteral("selectChannel"), kSelectChannel},
            {QStringLiteral("onAirNow"), kOnAirNow},
            {QStringLiteral("replay"), kReplay},
            {QStringLiteral("defaultGenre"), kDefaultGenre},
            {QStringLiteral("noArchiveDay"), kNoArchiveDay},
            {QStringLiteral("noChannelArchive"), kNoChannelArchive},
            {QStringLiteral("upcoming"), kUpcoming}};
}

} // namespace catchuptexts
