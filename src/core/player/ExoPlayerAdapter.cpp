/*
 * Plays nothing itself: each call goes to the MpvPlayerAdapter held in m_inner, and that player's
 * signals come back out as this object's own. The futures returned are the inner player's, so it
 * alone decides when a call succeeds or fails. The only state here is the m_inner pointer, set at
 * construction, so there is no second copy of position, volume or tracks to keep in step.
 */
#include "core/player/ExoPlayerAdapter.h"

// The inner player is made a QObject child of this adapter, so it is deleted along with it and
// needs no destructor here.
ExoPlayerAdapter::ExoPlayerAdapter(BufferProfile profile, QObject* parent)
    : UnifiedPlayerController(parent), m_inner(new MpvPlayerAdapter(profile, nullptr, this)) {
    // Signal-to-signal connections pass the arguments on as they are. A signal added to
    // UnifiedPlayerController needs its own line here, or listeners of this adapter never hear it.
    connect(m_inner, &UnifiedPlayerController::positionChanged, this,
            &UnifiedPlayerController::positionChanged);
    connect(m_inner, &UnifiedPlayerController::durationChanged, this,
            &UnifiedPlayerController::durationChanged);
    connect(m_inner, &UnifiedPlayerController::bufferChanged, this,
            &UnifiedPlayerController::bufferChanged);
    connect(m_inner, &UnifiedPlayerController::playingChanged, this,
            &UnifiedPlayerController::playingChanged);
    connect(m_inner, &UnifiedPlayerController::bufferingChanged, this,
            &UnifiedPlayerController::bufferingChanged);
    connect(m_inner, &UnifiedPlayerController::completed, this,
            &UnifiedPlayerController::completed);
    connect(m_inner, &UnifiedPlayerController::volumeChanged, this,
            &UnifiedPlayerController::volumeChanged);
    connect(m_inner, &UnifiedPlayerController::tracksChanged, this,
            &UnifiedPlayerController::tracksChanged);
    connect(m_inner, &UnifiedPlayerController::currentTrackChanged, this,
            &UnifiedPlayerController::currentTrackChanged);
    connect(m_inner, &UnifiedPlayerController::errorOccurred, this,
            &UnifiedPlayerController::errorOccurred);
    connect(m_inner, &UnifiedPlayerController::failed, this, &UnifiedPlayerController::failed);
}

QFuture<void> ExoPlayerAdapter::open(const QString& url, std::optional<Headers> httpHeaders,
                                     bool /*play*/) {
    return m_inner->open(url, std::move(httpHeaders), true);
}

QFuture<void> ExoPlayerAdapter::playOrPause() {
    return m_inner->playOrPause();
}

QFuture<void> ExoPlayerAdapter::pause() {
    return m_inner->pause();
}

QFuture<void> ExoPlayerAdapter::seek(std::chrono::milliseconds position) {
    return m_inner->seek(position);
}

QFuture<void> ExoPlayerAdapter::setVolume(double volume) {
    return m_inner->setVolume(volume);
}

QFuture<void> ExoPlayerAdapter::setAudioTrack(const AppTrack& track) {
    return m_inner->setAudioTrack(track);
}

QFuture<void> ExoPlayerAdapter::setSubtitleTrack(const AppTrack& track) {
    return m_inner->setSubtitleTrack(track);
}

QFuture<void> ExoPlayerAdapter::setSubtitleSize(double size) {
    return m_inner->setSubtitleSize(size);
}

UnifiedPlayerState ExoPlayerAdapter::state() const {
    return m_inner->state();
}

// Nothing here clears or deletes m_inner, because state() and the other calls still go through it
// after a dispose.
QFuture<void> ExoPlayerAdapter::dispose() {
    return m_inner->dispose();
}

MpvVideoController* ExoPlayerAdapter::videoController() const {
    return m_inner->videoController();
}
