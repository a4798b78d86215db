#pragma once

#include "core/player/AppTrack.h"

#include <chrono>

// What the engine reports at the moment of reading; built anew at every read.
struct UnifiedPlayerState {
    std::chrono::milliseconds position{0};
    std::chrono::milliseconds duration{0};
    std::chrono::milliseconds buffer{0};
    bool playing = false;
    bool buffering = false;
    double volume = 100.0;
    AppTracks tracks;
    AppCurrentTrack track;
};
