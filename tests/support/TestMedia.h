#pragma once

#include <QString>

// Small media files made with ffmpeg the first time a test asks for them and kept for the rest of
// the test run. Nothing binary is stored in the repository.
class TestMedia {
public:
    enum class Clip {
        // 3 s of test pattern, audio tracks "eng" (titled "English Stereo") and "fre", one "eng"
        // text subtitle reading "Lumora subtitle line" for the whole clip.
        Standard,
        // The same picture for 12 s, for views that must show moving video for a while.
        Long,
        // 3 s of picture only: no audio, no subtitles.
        VideoOnly,
    };

    // The file's path, or an empty text when ffmpeg is missing or fails (the reason is logged).
    [[nodiscard]] static QString path(Clip clip);

    static inline const QString kSubtitleText = QStringLiteral("Lumora subtitle line");
};
