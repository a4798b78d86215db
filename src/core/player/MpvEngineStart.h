#pragma once

#include "core/player/BufferProfile.h"
#include "core/player/MpvCore.h"

// Creates and starts one engine with the options that only take effect before it starts: the
// process-wide outputs, the stream buffer of `profile`, the protocols it may open and the log
// level it reports. Null when the engine could not be created or did not start (logged).
class MpvEngineStart {
public:
    MpvEngineStart() = delete;

    [[nodiscard]] static MpvCorePtr start(BufferProfile profile);
};
