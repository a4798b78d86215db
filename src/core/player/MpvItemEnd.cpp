#include "core/player/MpvItemEnd.h"

#include <mpv/client.h>

MpvItemEnd MpvItemEnd::classify(bool loaded, bool pendingOpen, int reason, int error) {
    MpvItemEnd end;
    const bool errored = reason == MPV_END_FILE_REASON_ERROR;
    // Without a sound device the engine plays on in silence, then reports the end of the file as
    // that audio error: it is the end of the file all the same.
    const bool endedSilently = loaded && errored && error == MPV_ERROR_AO_INIT_FAILED;
    if (pendingOpen) {
        end.failure = Failure::OpenFailed;
        end.reason = errored ? QString::fromUtf8(mpv_error_string(error))
                             : QStringLiteral("the stream ended before it opened");
        end.message = QStringLiteral("The stream could not be opened (%1).").arg(end.reason);
    } else if (loaded && errored && !endedSilently) {
        end.failure = Failure::PlaybackStopped;
        end.message = QStringLiteral("Playback stopped (%1).")
                          .arg(QString::fromUtf8(mpv_error_string(error)));
    }
    end.completed = loaded && (reason == MPV_END_FILE_REASON_EOF || endedSilently);
    return end;
}
