/*
 * Supplies the wording shown while a playlist is added or refreshed: progress lines, failure
 * messages and the closing success line. The importers pass progress lines to publish and throw
 * failure messages inside a PlaylistImportError. Fixed texts are inline constants, so all source
 * files share one object for each; they are built during static initialisation and shouldn't be
 * read from another file's static initialiser. Texts that include a status or a count are
 * functions. The failure texts named for a refresh promise that existing data is preserved, so
 * they must be thrown before the old rows are replaced.
 */
#pragma once

#include "core/utils/CountedNoun.h"

#include <QString>

// What importing and refreshing a playlist tell the user, kept together.
namespace playlistimport {
namespace text {
inline const QString kM3uDownloading = QStringLiteral("Downloading M3U Playlist...");
inline const QString kParsing = QStringLiteral("Parsing Channels...");
// Used when the body of a first M3U import turns out to be a refusal page, even though the HTTP
// status passed. The 403 is fixed wording, also shown if the page named a 401.
inline const QString kForbiddenLink =
    QStringLiteral("Access rejected by provider (403 Forbidden). Link is inactive.");
// Thrown by the shared account check, so both an import and a refresh can show it; it therefore
// says nothing about existing data.
inline const QString kForbiddenAccount =
    QStringLiteral("Access rejected by provider (403 Forbidden). Account may be expired.");
// Thrown before the playlist row is inserted, whereas kNothingOnAccount comes after the Xtream row
// has been made.
inline const QString kNoChannels =
    QStringLiteral("No channels found! The playlist might be empty or in an unsupported format.");
inline const QString kM3uNotFound = QStringLiteral("M3U playlist link not found (HTTP 404).");
inline const QString kRequired =
    QStringLiteral("Server URL, Username, and Password are all required.");
inline const QString kAuthenticating = QStringLiteral("Authenticating with server...");
inline const QString kXtreamNotFound =
    QStringLiteral("Server URL not found. Please verify the server address (HTTP 404).");
inline const QString kXtream884 =
    QStringLiteral("Max connections reached or provider IP blocked (Error 884).");
inline const QString kM3u884 =
    QStringLiteral("Max connections reached or provider IP blocked (884).");
// The import's wording for the live categories; a refresh uses kRefreshLiveCategories for the same
// step.
inline const QString kLiveCategories = QStringLiteral("Downloading Categories...");
inline const QString kLive = QStringLiteral("Downloading Live Channels...");
inline const QString kMovieCategories = QStringLiteral("Downloading Movie Categories...");
inline const QString kMovies = QStringLiteral("Downloading Movies...");
inline const QString kSeriesCategories = QStringLiteral("Downloading Series Categories...");
inline const QString kSeries = QStringLiteral("Downloading Series...");
inline const QString kAccountUnreadable =
    QStringLiteral("The server's account answer could not be read (it sent a web page or an "
                   "incomplete answer). Please check the server address.");
inline const QString kRefreshAccountUnreadable =
    QStringLiteral("The server's account answer could not be read (it sent a web page or an "
                   "incomplete answer). Existing data preserved.");
inline const QString kNothingOnAccount =
    QStringLiteral("Connected, but no channels or media were found on this account.");
inline const QString kConnecting = QStringLiteral("Connecting to server...");
inline const QString kRefreshLiveCategories = QStringLiteral("Downloading Live Categories...");
inline const QString kRefreshNotFound =
    QStringLiteral("Server URL not found (HTTP 404). Existing data preserved.");
inline const QString kRefresh884 = QStringLiteral(
    "Max connections reached or provider IP blocked (884). Existing data preserved.");
// Shown only if the live, movie and series lists are all empty, not when a single one is.
inline const QString kRefreshEmpty =
    QStringLiteral("Failed to fetch data from server (0 items returned). Existing data preserved.");
inline const QString kRefreshM3uNotFound =
    QStringLiteral("M3U playlist link not found (HTTP 404). Existing data preserved.");
inline const QString kRefreshNoChannels =
    QStringLiteral("No channels found in M3U playlist. Existing data preserved.");
inline const QString kSavingFresh = QStringLiteral("Saving fresh playlist data...");
inline const QString kRefreshed = QStringLiteral("Playlist refreshed successfully!");
inline const QString kProcessing = QStringLiteral("Processing...");
inline const QString kReady = QStringLiteral("Ready");
inline const QString kCustomMode = QStringLiteral("Custom XMLTV URL");

inline QString m3uBlocked(int status) {
    return QStringLiteral("M3U playlist link expired or blocked (HTTP %1).").arg(status);
}
// Handed to checkAccount as a function, like refreshAccountBlocked, and called there with the
// status. The two need to keep the same signature to stay interchangeable.
inline QString accountBlocked(int status) {
    return QStringLiteral("Account expired or access blocked by provider (HTTP %1).").arg(status);
}
inline QString refreshAccountBlocked(int status) {
    return QStringLiteral("Account expired or blocked by provider (HTTP %1). Existing data "
                          "preserved.")
        .arg(status);
}
inline QString refreshM3uBlocked(int status) {
    return QStringLiteral("M3U playlist link expired or blocked (HTTP %1). Existing data "
                          "preserved.")
        .arg(status);
}
// `list` is placed in the middle of the sentence, so it should be a bare word: "movie" gives "the
// movie list could not be read".
inline QString refreshUnreadableList(const QString& list) {
    return QStringLiteral("Failed to fetch data from server (the %1 list could not be read). "
                          "Existing data preserved.")
        .arg(list);
}
// `what` and `whats` are the noun counted, one and many: "channel", "channels".
inline QString saving(qint64 count, const QString& what, const QString& whats) {
    // Both forms are passed in because some nouns don't change: the Xtream import gives "series"
    // for one and for many.
    return QStringLiteral("Saving %1...").arg(countedNoun(count, what, whats));
}
inline QString m3uImported(qint64 total) {
    return QStringLiteral("Playlist imported successfully (%1)!")
        .arg(countedNoun(total, QStringLiteral("channel")));
}
// Says "item" because the total adds up live channels, movies and series: 100, 50 and 30 are
// reported as 180 items.
inline QString xtreamImported(qint64 total) {
    return QStringLiteral("Playlist imported successfully (%1)!")
        .arg(countedNoun(total, QStringLiteral("item")));
}
} // namespace text
} // namespace playlistimport
