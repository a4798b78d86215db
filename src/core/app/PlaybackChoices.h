#pragma once

#include "core/player/PlayerSettings.h"
#include "core/services/LiteModeService.h"
#include "core/services/StreamBufferService.h"

class AppContainer;

// The user's playback choices of this run as one container holder: buffering, decoder and engine,
// and the lite-mode switch that rewrites them. The composition root loads them from the store at
// start-up; a test's container starts from the first-run values. Whoever makes a player hands it
// playerSettings(), so the player reads nothing itself.
class PlaybackChoices {
public:
    explicit PlaybackChoices(AppContainer& container);
    PlaybackChoices(const PlaybackChoices&) = delete;
    PlaybackChoices& operator=(const PlaybackChoices&) = delete;

    [[nodiscard]] StreamBufferService& buffering() { return m_buffering; }
    [[nodiscard]] const StreamBufferService& buffering() const { return m_buffering; }
    [[nodiscard]] LiteModeService& liteMode() { return m_liteMode; }
    [[nodiscard]] const LiteModeService& liteMode() const { return m_liteMode; }

    // The choices as they are now, with the subtitle preference read from the container's store
    // at each open.
    [[nodiscard]] PlayerSettings playerSettings() const;

private:
    AppContainer* m_container;
    StreamBufferService m_buffering;
    LiteModeService m_liteMode{m_buffering};
};
