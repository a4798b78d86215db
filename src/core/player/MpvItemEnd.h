#pragma once

#include <QString>

// What the end of one engine item means for the player: a pending open that failed, playback
// that stopped on an error, a file played to its end, or nothing to tell (a stop, or an item
// that a newer open replaced).
struct MpvItemEnd {
    enum class Failure { None, OpenFailed, PlaybackStopped };

    Failure failure = Failure::None;
    // For the log and the error signal; empty without a failure.
    QString message;
    // Why the open failed, as the log tells it.
    QString reason;
    bool completed = false;

    // `reason` and `error` as the engine's end-of-file event gives them; `loaded` whether the
    // item had loaded, `pendingOpen` whether an open waits for this very item.
    [[nodiscard]] static MpvItemEnd classify(bool loaded, bool pendingOpen, int reason, int error);
};
