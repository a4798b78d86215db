#pragma once

#include <QString>

// The column names of the catalogue's channels table: a catalogue row (a Record) carries its
// fields under these names from the reader that builds it to the screen that shows it.
namespace columns {

inline const QString kId = QStringLiteral("id");
inline const QString kPlaylistId = QStringLiteral("playlist_id");
inline const QString kName = QStringLiteral("name");
inline const QString kStreamUrl = QStringLiteral("stream_url");
inline const QString kLogoUrl = QStringLiteral("logo_url");
inline const QString kGroupTitle = QStringLiteral("group_title");
// "live", "movie" or "series".
inline const QString kStreamType = QStringLiteral("stream_type");

// What the user did with a row.
inline const QString kIsFavorite = QStringLiteral("is_favorite");
inline const QString kProgressPosition = QStringLiteral("progress_position");
inline const QString kProgressDuration = QStringLiteral("progress_duration");
inline const QString kLastWatchedAt = QStringLiteral("last_watched_at");

// What a playlist tells per channel beyond the row; all nullable, null meaning "not known".
inline const QString kTvgId = QStringLiteral("tvg_id");
inline const QString kHttpUserAgent = QStringLiteral("http_user_agent");
inline const QString kHttpReferrer = QStringLiteral("http_referrer");
inline const QString kHttpOrigin = QStringLiteral("http_origin");
inline const QString kTvgShift = QStringLiteral("tvg_shift");
inline const QString kCatchup = QStringLiteral("catchup");
inline const QString kCatchupDays = QStringLiteral("catchup_days");
inline const QString kCatchupSource = QStringLiteral("catchup_source");
inline const QString kTvArchive = QStringLiteral("tv_archive");
inline const QString kTvArchiveDuration = QStringLiteral("tv_archive_duration");

// Not a column: the groups beyond its own that a row is filed under (a QStringList, or null),
// written to channel_groups once the row has its id.
inline const QString kExtraGroups = QStringLiteral("extra_groups");

} // namespace columns
