#pragma once

#include <QString>

// A 720p clip with sound (H.264, a key frame every two seconds, AAC) made once with ffmpeg and
// kept with the other workloads, as the players' benchmarks play it.
namespace benchclip {

// The clip `name` of `seconds` length in the workload folder; empty when ffmpeg fails.
[[nodiscard]] QString make(const QString& name, int seconds);

} // namespace benchclip
