#pragma once

#include "shared/trailer/TrailerTexts.h"

#include <QString>

#include <algorithm>

// How the trailer presentations show a time and fill their progress bar.
namespace trailertime {

// "mm:ss" within the hour; with `withHours`, "h:mm:ss" from one hour on. Nothing known yet (under
// 1 ms) reads "--:--".
[[nodiscard]] inline QString format(qint64 ms, bool withHours) {
    if (ms < 1) {
        return trailertexts::kNoTime;
    }
    const qint64 seconds = ms / 1000;
    const qint64 hours = seconds / 3600;
    const QString mmss = QStringLiteral("%1:%2")
                             .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
                             .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    return withHours && hours > 0 ? QString::number(hours) + QLatin1Char(':') + mmss : mmss;
}

// Position over duration, kept within 0–1; 0 until the duration is known.
[[nodiscard]] inline double progress(qint64 positionMs, qint64 durationMs) {
    if (durationMs < 1) {
        return 0.0;
    }
    return std::clamp(static_cast<double>(positionMs) / static_cast<double>(durationMs), 0.0, 1.0);
}

} // namespace trailertime
