#pragma once

#include "core/player/AppTrack.h"

#include <QString>

// The texts the player's controls show for times, seek offsets and tracks.
namespace playbacktexts {

// "MM:SS", or "HH:MM:SS" from an hour on or when `forceHours`; negative times read as zero.
[[nodiscard]] QString duration(qint64 ms, bool forceHours = false);
// A track menu row: "Off (…)" and "Auto" for those choices, else the title with its language,
// the language alone, or "Audio Track N" / "Subtitle Track N"; a language code reads as its name
// ("eng" as English), followed by what the engine knows of the track: "English · 5.1 · AC3".
[[nodiscard]] QString trackTitle(const AppTrack& track, int index, bool audio);
// "+10s", "-2m", "+1m 30s".
[[nodiscard]] QString seekOffset(int seconds);
// The ids a player uses for "no track".
[[nodiscard]] bool isOffId(const QString& id);

} // namespace playbacktexts
