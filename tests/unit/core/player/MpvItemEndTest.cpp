#include "core/player/MpvItemEnd.h"

#include <mpv/client.h>

#include <gtest/gtest.h>

namespace {

using Failure = MpvItemEnd::Failure;

// How the end of an item reads, from whether it had loaded, whether an open waits for it, and the
// engine's reason and error.
TEST(MpvItemEnd, EachEndOfAnItemTellsItsOutcome) {
    const struct {
        const char* name;
        bool loaded, pendingOpen;
        int reason, error;
        Failure failure;
        const char* message;
        bool completed;
    } table[] = {
        {"played to the end", true, false, MPV_END_FILE_REASON_EOF, 0, Failure::None, "", true},
        {"no sound device at the end", true, false, MPV_END_FILE_REASON_ERROR,
         MPV_ERROR_AO_INIT_FAILED, Failure::None, "", true},
        {"error while playing", true, false, MPV_END_FILE_REASON_ERROR, MPV_ERROR_LOADING_FAILED,
         Failure::PlaybackStopped, "Playback stopped (loading failed).", false},
        {"stopped by the user", true, false, MPV_END_FILE_REASON_STOP, 0, Failure::None, "", false},
        {"the pending open's item failed", false, true, MPV_END_FILE_REASON_ERROR,
         MPV_ERROR_LOADING_FAILED, Failure::OpenFailed,
         "The stream could not be opened (loading failed).", false},
        {"the pending open's item ended unopened", false, true, MPV_END_FILE_REASON_EOF, 0,
         Failure::OpenFailed, "The stream could not be opened (the stream ended before it opened).",
         false},
        {"a replaced item that never loaded", false, false, MPV_END_FILE_REASON_ERROR,
         MPV_ERROR_LOADING_FAILED, Failure::None, "", false},
        {"no sound device before loading", false, false, MPV_END_FILE_REASON_ERROR,
         MPV_ERROR_AO_INIT_FAILED, Failure::None, "", false},
    };
    for (const auto& row : table) {
        const MpvItemEnd end =
            MpvItemEnd::classify(row.loaded, row.pendingOpen, row.reason, row.error);
        EXPECT_EQ(end.failure, row.failure) << row.name;
        EXPECT_EQ(end.message, QString::fromLatin1(row.message)) << row.name;
        EXPECT_EQ(end.completed, row.completed) << row.name;
    }
}

} // namespace
