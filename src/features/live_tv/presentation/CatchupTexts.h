/*
 * Defines the wording of the catch-up screen as constants alone, with the archive length written
 * into the text. It shares its namespace and many names, such as kTitle, with
 * features/live_tv/catchup/CatchupTexts.h. The include guard works per file, so one source file
 * can include either header but not both without redefinition errors.
 */
#pragma once

#include <QString>

// What the catch-up screen says, in one place.
namespace catchuptexts {

inline const QString kTitle = QStringLiteral("Catch-up TV");
// The 7 days are fixed here and again in the subtitle, so a change to one needs the same change in
// the other.
inline const QString kBadge = QStringLiteral("7D ARCHIVE");
inline const QString kSubtitle =
    QStringLiteral("Browse and replay any missed broadcast from the past 7 days");
inline const QString kSearchHint = QStringLiteral("Search channel name...");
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
// The leading space lets a number be put directly in front.
inline const QString kProgramsRecorded = QStringLiteral(" Programs Recorded");
inline const QString kOnAirNow = QStringLiteral("ON AIR NOW");
inline const QString kReplay = QStringLiteral("Replay");
inline const QString kDefaultGenre = QStringLiteral("Show");
inline const QString kNoArchiveDay = QStringLiteral("No archive for this day");
inline const QString kNoChannelArchive = QStringLiteral("This channel keeps no archive");
inline const QString kUpcoming = QStringLiteral("Upcoming");
inline const QString kNotStarted =
    QStringLiteral("This programme has not started yet: it can be replayed once it is on air.");
inline const QString kLiveChannel = QStringLiteral("Live Channel");
inline const QString kArchivedBroadcast = QStringLiteral("Archived Broadcast");

} // namespace catchuptexts
