/*
 * Holds the fixed wording for home's notices and playlist labels as inline constants, so several
 * sources can include it and still share one definition of each.
 */
#pragma once

#include <QString>

// What the home screen says, in one place.
namespace hometexts {

inline const QString kPressBackAgain = QStringLiteral("Press BACK again to exit Lumora");
inline const QString kNoPlaylist =
    QStringLiteral("No playlist found. Please add a playlist first.");
inline const QString kRefreshed =
    QStringLiteral("Playlist refreshed successfully! All data updated.");
// Ends in a colon and a space, so text appended to it reads as the reason.
inline const QString kRefreshFailed = QStringLiteral("Failed to refresh playlist: ");
inline const QString kUnlimited = QStringLiteral("Unlimited");
inline const QString kExpired = QStringLiteral("Expired");
inline const QString kPlaylist = QStringLiteral("Playlist");
// Both values go into one arg() call, which fills the places in a single pass: a name that itself
// contains "%2" stays as it is.
[[nodiscard]] inline QString providerUnreachable(const QString& name, const QString& reason) {
    return QStringLiteral("The provider of \"%1\" could not be reached: %2. Channels and movies "
                          "will not play until it answers.")
        .arg(name, reason);
}
inline const QString kFastModeActive =
    QStringLiteral("\u26A1 FAST MODE Active\n"
                   "Tuned for TV boxes with little memory: fast player engine, 2-second buffer.");
inline const QString kQualityModeActive =
    QStringLiteral("\u2728 QUALITY MODE Active\n"
                   "High-fidelity audio and subtitles with the standard player engine.");

} // namespace hometexts
