#pragma once

#include "core/player/MpvPlayerAdapter.h"

// A player that hands every operation unchanged to the embedded engine's player; kept for callers
// that ask for the other engine by name.
class ExoPlayerAdapter final : public UnifiedPlayerController {
    Q_OBJECT

public:
    explicit ExoPlayerAdapter(BufferProfile profile, QObject* parent = nullptr);

    QFuture<void> open(const QString& url, std::optional<Headers> httpHeaders = {},
                       bool play = true) override;
    QFuture<void> playOrPause() override;
    QFuture<void> pause() override;
    QFuture<void> seek(std::chrono::milliseconds position) override;
    QFuture<void> setVolume(double volume) override;
    QFuture<void> setAudioTrack(const AppTrack& track) override;
    QFuture<void> setSubtitleTrack(const AppTrack& track) override;
    QFuture<void> setSubtitleSize(double size) override;
    [[nodiscard]] UnifiedPlayerState state() const override;
    QFuture<void> dispose() override;
    [[nodiscard]] MpvVideoController* videoController() const override;

    [[nodiscard]] MpvPlayerAdapter* inner() const { return m_inner; }

private:
    MpvPlayerAdapter* m_inner;
};
