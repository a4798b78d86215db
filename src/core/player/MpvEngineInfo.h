#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

// What the media engine of this machine is and how it decodes, as the engine itself reports it:
// shown in the settings instead of any name taken on trust.
class MpvEngineInfo {
public:
    MpvEngineInfo() = delete;

    struct Versions {
        QString engine; // "mpv 0.35.1"; empty when the engine could not be asked
        QString ffmpeg; // "5.1.9-0+deb12u1"
    };

    // Asked once per process (an engine is started off the UI thread for it), then remembered.
    static QCoro::Task<Versions> versions();

    // The decoder the last video played with: the engine's hardware decoding interface
    // ("vaapi", "vdpau", ...) or "software"; empty until a video has been decoded.
    [[nodiscard]] static QString decoderInUse();
    // What a player reports as its "hwdec-current" ("no" and "" mean software decoding).
    static void noteDecoderInUse(const QString& hwdecCurrent);
};
