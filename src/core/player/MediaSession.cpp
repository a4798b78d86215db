/*
 * Follows one player at a time and caches its playing flag, position and length for media
 * controls. attach subscribes to the player's signals, the handlers update the cached fields, and
 * the getters answer from those fields without calling the player. setItem names what plays,
 * independently of the player, and detach drops both.
 */
#include "core/player/MediaSession.h"

#include "core/player/UnifiedPlayerController.h"

MediaSession::MediaSession(QObject* parent) : QObject(parent) {}

void MediaSession::attach(UnifiedPlayerController* player) {
    if (m_player == player) {
        return;
    }
    if (m_player) {
        // The connections made below all have `this` as receiver, so one call removes them,
        // lambdas included. Otherwise the old player would keep writing into the cache.
        disconnect(m_player, nullptr, this, nullptr);
    }
    m_player = player;
    m_position = std::chrono::milliseconds(0);
    m_duration = std::chrono::milliseconds(0);
    // Remembered so that replacing one playing player with another emits no playingChanged: true
    // before and true after is no change.
    const bool wasPlaying = m_playing;
    m_playing = player && player->state().playing;
    if (player) {
        connect(player, &UnifiedPlayerController::playingChanged, this, [this](bool playing) {
            if (playing != m_playing) {
                m_playing = playing;
                emit playingChanged();
            }
        });
        connect(player, &UnifiedPlayerController::positionChanged, this,
                [this](std::chrono::milliseconds position) { m_position = position; });
        connect(player, &UnifiedPlayerController::durationChanged, this,
                [this](std::chrono::milliseconds duration) {
                    m_duration = duration;
                    emit itemChanged();
                });
        // A player deleted without being detached leaves nothing behind.
        connect(player, &QObject::destroyed, this, [this] {
            // The QPointer already reads null when destroyed is emitted, so listeners of
            // activeChanged see active() as false.
            m_item = {};
            m_playing = false;
            emit activeChanged();
            emit playingChanged();
        });
    }
    emit activeChanged();
    if (wasPlaying != m_playing) {
        emit playingChanged();
    }
}

void MediaSession::detach(UnifiedPlayerController* player) {
    // With player B attached, a late detach(A) ends here and leaves B's session alone.
    if (!player || m_player != player) {
        return;
    }
    disconnect(player, nullptr, this, nullptr);
    m_player = nullptr;
    m_item = {};
    m_playing = false;
    emit activeChanged();
    emit playingChanged();
    emit itemChanged();
}

void MediaSession::setItem(Item item) {
    m_item = std::move(item);
    emit itemChanged();
}

std::chrono::milliseconds MediaSession::duration() const {
    return m_item.live ? std::chrono::milliseconds(0) : m_duration;
}
