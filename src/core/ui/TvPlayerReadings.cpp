/*
 * Keeps a copy of a player's position, duration, buffer, volume and tracks, and offers it as
 * numbers, fractions and texts. setPlayer() drops the old player's connections, reads the whole
 * state once and then follows the new player's signals. The live getters ask the player directly
 * and fall back on the copy when there is none, while fractions and texts work from the copied
 * milliseconds.
 */
#include "core/ui/TvPlayerReadings.h"

#include "core/player/UnifiedPlayerController.h"
#include "core/ui/PlaybackTexts.h"

#include <algorithm>
#include <cmath>

using std::chrono::milliseconds;

TvPlayerReadings::TvPlayerReadings(QObject* parent) : QObject(parent) {}

TvPlayerReadings::~TvPlayerReadings() = default;

void TvPlayerReadings::setPlayer(UnifiedPlayerController* player) {
    // Without this, the previous player would go on overwriting the readings of the new one.
    for (const auto& c : std::as_const(m_connections)) {
        disconnect(c);
    }
    m_connections.clear();
    m_player = player;
    // The last readings stay in place with no player, and the live getters then return them.
    if (!player) {
        return;
    }
    // Signals only report later changes, so the current state has to be fetched first.
    readAll();
    using P = UnifiedPlayerController;
    m_connections << connect(player, &P::positionChanged, this,
                             [this](milliseconds p) {
                                 m_positionMs = p.count();
                                 emit positionChanged();
                             })
                  << connect(player, &P::durationChanged, this,
                             [this](milliseconds d) {
                                 m_durationMs = d.count();
                                 emit timelineChanged();
                             })
                  << connect(player, &P::bufferChanged, this,
                             [this](milliseconds b) {
                                 m_bufferMs = b.count();
                                 emit timelineChanged();
                             })
                  << connect(player, &P::playingChanged, this,
                             [this](bool playing) {
                                 m_playing = playing;
                                 emit playingChanged();
                             })
                  << connect(player, &P::bufferingChanged, this,
                             [this](bool buffering) {
                                 m_buffering = buffering;
                                 emit bufferingChanged();
                             })
                  << connect(player, &P::volumeChanged, this,
                             [this](double volume) {
                                 m_volume = volume;
                                 emit volumeChanged();
                             })
                  << connect(player, &P::tracksChanged, this,
                             [this](const AppTracks& tracks) { m_tracks = tracks; })
                  << connect(player, &P::currentTrackChanged, this,
                             [this](const AppCurrentTrack& track) {
                                 m_currentTrack = track;
                                 emit currentTrackChanged(track);
                             });
}

// Needs a player: m_player is used unchecked, and setPlayer() calls this only after its null test.
void TvPlayerReadings::readAll() {
    const UnifiedPlayerState s = m_player->state();
    m_positionMs = s.position.count();
    m_durationMs = s.duration.count();
    m_bufferMs = s.buffer.count();
    m_playing = s.playing;
    m_buffering = s.buffering;
    m_volume = s.volume;
    m_tracks = s.tracks;
    m_currentTrack = s.track;
    // Signals follow once all fields are set, so a slot that reads several of them sees one
    // consistent state.
    emit timelineChanged();
    emit playingChanged();
    emit bufferingChanged();
    emit volumeChanged();
}

void TvPlayerReadings::setVolume(double volume) {
    // The copy changes and is announced before the player is told, so a slider follows at once,
    // even without a player.
    m_volume = volume;
    emit volumeChanged();
    if (m_player) {
        m_player->setVolume(m_volume);
    }
}

// Reads the player's state at the moment of the call instead of the value from its last signal.
qint64 TvPlayerReadings::livePositionMs() const {
    return m_player ? m_player->state().position.count() : m_positionMs;
}

qint64 TvPlayerReadings::liveDurationMs() const {
    return m_player ? m_player->state().duration.count() : m_durationMs;
}

AppTracks TvPlayerReadings::liveTracks() const {
    return m_player ? m_player->state().tracks : m_tracks;
}

AppCurrentTrack TvPlayerReadings::liveCurrentTrack() const {
    return m_player ? m_player->state().track : m_currentTrack;
}

double TvPlayerReadings::fractionAt(qint64 atMs) const {
    // Guards the division while the duration is zero, as before a length is reported. Otherwise
    // the result stays within 0 to 1: 90 s of a 60 s film gives 1.
    if (m_durationMs <= 0) {
        return 0;
    }
    return std::clamp(double(atMs) / double(m_durationMs), 0.0, 1.0);
}

double TvPlayerReadings::bufferedFraction() const {
    // The buffer counts as time ahead of the position: 30 s played plus 15 s buffered of 60 s
    // gives 0.75.
    return fractionAt(m_positionMs + m_bufferMs);
}

QString TvPlayerReadings::totalText() const {
    return playbacktexts::duration(m_durationMs < 1 ? 0 : m_durationMs);
}

QString TvPlayerReadings::timeAt(double fraction) const {
    // The fraction is not clamped here. 0.25 of 7,200,000 ms gives 1,800,000 ms.
    const qint64 at = std::llround(fraction * double(m_durationMs));
    // The flag depends on the total, not on this point, so all times along one bar share a form
    // once the total reaches an hour.
    return playbacktexts::duration(at, m_durationMs >= 3'600'000);
}

QString TvPlayerReadings::timesText(qint64 targetMs) const {
    // Both halves pass the same flag, so target and total are formatted alike.
    return playbacktexts::duration(targetMs, true) + QStringLiteral("  /  ") +
           playbacktexts::duration(m_durationMs, true);
}
