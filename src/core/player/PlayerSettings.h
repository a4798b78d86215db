#pragma once

#include "core/player/BufferProfile.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

// Everything a new player is set up with, handed in by whoever makes it: the player itself reads
// no settings and no app-wide state.
struct PlayerSettings {
    // Asks for the user's preferred subtitle language ("Off", "German (Deutsch)", ...); nothing
    // stored means the default. Asked again at each open, so a change applies to the next stream.
    using SubtitlePreference = std::function<QCoro::Task<std::optional<QString>>()>;

    BufferProfile profile = BufferProfile::fastStart;
    // Smaller buffers and fewer decoding threads.
    bool liteMode = true;
    // The decoding choice as the user named it: "software" decodes on the processor, "safe" or
    // "compat" copies frames back from the hardware decoder, anything else (or nothing) lets the
    // engine use the hardware where it is safe.
    QString decoder{};
    // None: the default language.
    SubtitlePreference subtitlePreference{};
};
