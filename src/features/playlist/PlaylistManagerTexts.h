/*
 * Supplies the fixed strings and small formatting functions that the saved list and its question
 * dialogs show, log or store. Being inline, each constant is one object shared by the sources that
 * include the header. The functions insert a playlist's name as given, so a blank name gives empty
 * quotes unless the caller supplies a fallback first.
 */
#pragma once

#include <QString>

// What the playlist manager and its form say, in one place.
namespace playlisttexts {

inline const QString kRequired = QStringLiteral("Required");
inline const QString kImportFailed =
    QStringLiteral("Failed to import playlist. Please check your credentials or URL.");
inline const QString kSynced = QStringLiteral("Playlists synced from web!");
inline const QString kUpToDate = QStringLiteral("Playlists are already up to date.");
inline const QString kSyncFailed = QStringLiteral("Failed to sync. Please try again.");
// Stands in for a blank name in the list; the notice after a switch falls back to kPlaylist
// instead.
inline const QString kDefaultName = QStringLiteral("My Playlist");
inline const QString kDefaultType = QStringLiteral("M3U Link");
inline const QString kPlaylist = QStringLiteral("Playlist");
// SavedPlaylists::check() writes this or one of the next two into a playlist's exp_date, so they
// are stored data as well as wording: rows saved earlier keep the old text after a change here.
inline const QString kExpiredBlocked = QStringLiteral("EXPIRED / BLOCKED");
inline const QString kNotFound = QStringLiteral("NOT FOUND (404)");
inline const QString kInactive = QStringLiteral("INACTIVE");
inline const QString kWarningTitle = QStringLiteral("Account Status Warning");
inline const QString kDeleteTitle = QStringLiteral("Delete Playlist");
inline const QString kDeleteButton = QStringLiteral("Delete");
inline const QString kCancel = QStringLiteral("Cancel");
inline const QString kEditAccount = QStringLiteral("Edit Account");
inline const QString kSwitchAnyway = QStringLiteral("Switch Anyway");
inline const QString kRemoteDeleteTimedOut =
    QStringLiteral("[Lumora] Remote playlist delete timed out (server offline/slow)");

[[nodiscard]] inline QString switchedTo(const QString& name) {
    return QStringLiteral("Switched to \"%1\"").arg(name);
}
[[nodiscard]] inline QString editingNotice(const QString& name) {
    return QStringLiteral("Editing \"%1\": saving updates it").arg(name);
}
[[nodiscard]] inline QString updated(const QString& name) {
    return QStringLiteral("\"%1\" updated").arg(name);
}
[[nodiscard]] inline QString deleteQuestion(const QString& name) {
    return QStringLiteral("Are you sure you want to delete \"%1\"?").arg(name);
}
// One arg() call fills %1 and %2 in a single pass; with chained calls, a name containing "%2"
// would get the warning inserted into it too.
[[nodiscard]] inline QString warningText(const QString& name, const QString& warning) {
    return QStringLiteral("The provider server reported that \"%1\" may be inactive:\n\n%2\n\n"
                          "Channels and movies might not play.")
        .arg(name, warning);
}

} // namespace playlisttexts
