#include "core/ui/TvVideoControlsState.h"

#include "core/player/UnifiedPlayerController.h"
#include "core/utils/LogCategories.h"

#include <QDebug>

#include <algorithm>
#include <cmath>

namespace {

using std::chrono::milliseconds;

} // namespace

TvVideoControlsState::TvVideoControlsState(Clock& clock, QObject* parent)
    : QObject(parent), m_seek(clock, [this](qint64 ms) {
          if (m_player) {
              m_player->seek(milliseconds(ms));
          }
      }) {
    connect(&m_seek, &SmartSeek::seekingChanged, this, [this] {
        emit seekingChanged();
        emit spinnerChanged();
        emit timelineChanged();
    });
    connect(&m_seek, &SmartSeek::targetChanged, this, [this] {
        emit seekTargetChanged();
        emit timelineChanged();
    });
    connect(&m_seek, &SmartSeek::currentStepChanged, this,
            &TvVideoControlsState::currentStepChanged);
}

TvVideoControlsState::~TvVideoControlsState() = default;

void TvVideoControlsState::setPlayer(UnifiedPlayerController* player) {
    for (const auto& c : std::as_const(m_playerConnections)) {
        disconnect(c);
    }
    m_playerConnections.clear();
    m_player = player;
    if (!player) {
        return;
    }
    readPlayerState();
    m_playerConnections << connect(player, &UnifiedPlayerController::positionChanged, this,
                                   [this](milliseconds p) {
                                       m_positionMs = p.count();
                                       emit timelineChanged();
                                       emit spinnerChanged();
                                   })
                        << connect(player, &UnifiedPlayerController::durationChanged, this,
                                   [this](milliseconds d) {
                                       m_durationMs = d.count();
                                       emit timelineChanged();
                                   })
                        << connect(player, &UnifiedPlayerController::bufferChanged, this,
                                   [this](milliseconds b) {
                                       m_bufferMs = b.count();
                                       emit timelineChanged();
                                   })
                        << connect(player, &UnifiedPlayerController::playingChanged, this,
                                   [this](bool playing) {
                                       m_playing = playing;
                                       emit playingChanged();
                                       emit spinnerChanged();
                                   })
                        << connect(player, &UnifiedPlayerController::bufferingChanged, this,
                                   [this](bool buffering) {
                                       m_buffering = buffering;
                                       emit spinnerChanged();
                                   })
                        << connect(player, &UnifiedPlayerController::volumeChanged, this,
                                   [this](double volume) {
                                       m_volume = volume;
                                       emit volumeChanged();
                                   })
                        << connect(player, &UnifiedPlayerController::tracksChanged, this,
                                   [this](const AppTracks& tracks) { m_tracks = tracks; })
                        << connect(player, &UnifiedPlayerController::currentTrackChanged, this,
                                   [this](const AppCurrentTrack& track) {
                                       m_currentTrack = track;
                                       if (m_menu.follow(track)) {
                                           emit menuItemsChanged();
                                       }
                                   });
}

void TvVideoControlsState::readPlayerState() {
    if (!m_player) {
        return;
    }
    const UnifiedPlayerState s = m_player->state();
    m_positionMs = s.position.count();
    m_durationMs = s.duration.count();
    m_bufferMs = s.buffer.count();
    m_playing = s.playing;
    m_buffering = s.buffering;
    m_volume = s.volume;
    m_tracks = s.tracks;
    m_currentTrack = s.track;
    emit timelineChanged();
    emit playingChanged();
    emit spinnerChanged();
    emit volumeChanged();
}

void TvVideoControlsState::setTitle(const QString& title) {
    if (m_title != title) {
        m_title = title;
        emit titleChanged();
    }
}

QString TvVideoControlsState::title() const {
    return m_title.isEmpty() ? QStringLiteral("Movie Title") : m_title;
}

void TvVideoControlsState::setVisible(bool visible) {
    if (m_visible == visible) {
        return;
    }
    m_visible = visible;
    emit isVisibleChanged();
    if (visible) {
        focusInitialControl();
    } else {
        setVolumeEditing(false);
    }
}

void TvVideoControlsState::setHasNextEpisode(bool has) {
    if (m_hasNextEpisode == has) {
        return;
    }
    m_hasNextEpisode = has;
    emit hasNextEpisodeChanged();
    if (!has && m_focus == NextEpisode) {
        setFocus(PlayPause);
    }
}

// ---- reading the player ---------------------------------------------------------------------

qint64 TvVideoControlsState::durationMs() const {
    return m_player ? m_player->state().duration.count() : m_durationMs;
}

qint64 TvVideoControlsState::positionMs() const {
    return m_player ? m_player->state().position.count() : m_positionMs;
}

bool TvVideoControlsState::showSpinner() const {
    return m_buffering && !m_seek.seeking() && !(m_playing && m_positionMs > 300);
}

QString TvVideoControlsState::elapsedText() const {
    return playbacktexts::duration(m_seek.seeking() ? m_seek.targetMs() : m_positionMs);
}

QString TvVideoControlsState::totalText() const {
    return playbacktexts::duration(m_durationMs < 1 ? 0 : m_durationMs);
}

double TvVideoControlsState::playedFraction() const {
    if (m_durationMs <= 0) {
        return 0;
    }
    const qint64 at = m_seek.seeking() ? m_seek.targetMs() : m_positionMs;
    return std::clamp(double(at) / double(m_durationMs), 0.0, 1.0);
}

double TvVideoControlsState::bufferedFraction() const {
    if (m_durationMs <= 0) {
        return 0;
    }
    return std::clamp(double(m_positionMs + m_bufferMs) / double(m_durationMs), 0.0, 1.0);
}

QString TvVideoControlsState::hoverText() const {
    const qint64 at = std::llround(m_hoverFraction * double(m_durationMs));
    return playbacktexts::duration(at, m_durationMs >= 3'600'000);
}

QString TvVideoControlsState::seekHeadline() const {
    return m_seek.accumulatedSeconds() >= 0 ? QStringLiteral("SKIP FORWARD")
                                            : QStringLiteral("SKIP BACKWARD");
}

QString TvVideoControlsState::seekTimesText() const {
    return playbacktexts::duration(m_seek.targetMs(), true) + QStringLiteral("  /  ") +
           playbacktexts::duration(m_durationMs, true);
}

// ---- focus ---------------------------------------------------------------------------------

bool TvVideoControlsState::canTakeFocus(Control control) const {
    if (!m_visible) {
        return false;
    }
    switch (control) {
    case None:
        return true;
    case Back:
    case Fullscreen:
        return true;
    case MenuItem:
        return m_menu.isOpen() && !m_menu.isEmpty();
    case NextEpisode:
        return !m_menu.isOpen() && m_hasNextEpisode;
    default:
        return !m_menu.isOpen();
    }
}

void TvVideoControlsState::setFocus(Control control, int menuIndex) {
    if (control != MenuItem) {
        menuIndex = -1;
    }
    if (m_focus == control && m_menuIndex == menuIndex) {
        return;
    }
    // Leaving the volume control ends its editing.
    if (m_focus == Volume && control != Volume) {
        setVolumeEditing(false);
    }
    m_focus = control;
    m_menuIndex = menuIndex;
    emit focusChanged();
}

KeyResult TvVideoControlsState::moveFocus(Control to) {
    if (canTakeFocus(to)) {
        setFocus(to);
    }
    return KeyResult::Handled;
}

void TvVideoControlsState::focusTimelineControl() {
    if (canTakeFocus(Timeline)) {
        setFocus(Timeline);
    }
}

void TvVideoControlsState::focusInitialControl() {
    if (m_menu.isOpen() && !m_menu.isEmpty()) {
        setFocus(MenuItem, m_menu.currentRow());
    } else if (canTakeFocus(Timeline)) {
        setFocus(Timeline);
    } else {
        setFocus(PlayPause);
    }
}

void TvVideoControlsState::notifyUserInteraction() {
    if (m_callbacks.onUserInteraction) {
        m_callbacks.onUserInteraction();
    }
}

// ---- actions -------------------------------------------------------------------------------

void TvVideoControlsState::activate(int control) {
    switch (control) {
    case Back:
        if (m_callbacks.onBack) {
            m_callbacks.onBack();
        }
        break;
    case Timeline:
        if (m_seek.seeking()) {
            commitSeek();
        } else {
            playOrPause();
        }
        break;
    case PlayPause:
        playOrPause();
        break;
    case NextEpisode:
        if (m_hasNextEpisode && m_callbacks.onNextEpisode) {
            m_callbacks.onNextEpisode();
        }
        break;
    case Volume:
        toggleVolumeEditing();
        break;
    case Audio:
        openTrackMenu(TvTrackMenu::Audio);
        break;
    case Subtitles:
        openTrackMenu(TvTrackMenu::Subtitle);
        break;
    case SubtitleSize:
        if (m_callbacks.onToggleSubtitleSize) {
            m_callbacks.onToggleSubtitleSize();
        }
        break;
    case AspectRatio:
        if (m_callbacks.onToggleAspectRatio) {
            m_callbacks.onToggleAspectRatio();
        }
        break;
    default:
        // The full-screen button takes the focus but the window is full screen already.
        break;
    }
}

void TvVideoControlsState::playOrPause() {
    if (m_player) {
        m_player->playOrPause();
    }
}

void TvVideoControlsState::toggleVolumeEditing() {
    setVolumeEditing(!m_volumeEditing);
}

void TvVideoControlsState::setVolumeEditing(bool editing) {
    if (m_volumeEditing != editing) {
        m_volumeEditing = editing;
        emit volumeEditingChanged();
    }
}

// ---- track menus ---------------------------------------------------------------------------

void TvVideoControlsState::openTrackMenu(TvTrackMenu::Kind kind) {
    notifyUserInteraction();
    m_menu.open(kind, m_player ? m_player->state().tracks : m_tracks,
                m_player ? m_player->state().track : m_currentTrack);
    if (m_callbacks.onMenuStateChanged) {
        m_callbacks.onMenuStateChanged(true);
    }
    emit menuChanged();
    emit menuItemsChanged();
    qCInfo(lcPlayer).noquote() << "[Player] track menu:"
                               << (kind == TvTrackMenu::Audio ? "audio" : "subtitles")
                               << m_menu.count() << "tracks";
    if (m_menu.isEmpty()) {
        // Nothing to focus in the panel: keys go to the overlay, whose Back closes it.
        setFocus(None);
    } else {
        // The menu opens on the track that plays, not on the first row.
        setFocus(MenuItem, m_menu.currentRow());
    }
}

void TvVideoControlsState::closeMenu() {
    if (!m_menu.isOpen()) {
        return;
    }
    notifyUserInteraction();
    const bool wasAudio = m_menu.kind() == TvTrackMenu::Audio;
    m_menu.close();
    if (m_callbacks.onMenuStateChanged) {
        m_callbacks.onMenuStateChanged(false);
    }
    emit menuChanged();
    emit menuItemsChanged();
    setFocus(wasAudio ? Audio : Subtitles);
}

void TvVideoControlsState::chooseMenuItem(int row) {
    if (!m_menu.isOpen() || row < 0 || row >= m_menu.count()) {
        return;
    }
    const AppTrack track = m_menu.track(row);
    const bool audio = m_menu.kind() == TvTrackMenu::Audio;
    qCInfo(lcPlayer).noquote() << "[Player]" << (audio ? "audio" : "subtitle")
                               << "track chosen:" << track.id;
    if (m_player) {
        if (audio) {
            m_player->setAudioTrack(track);
        } else {
            m_player->setSubtitleTrack(track);
        }
    }
    closeMenu();
}

// ---- seeking -------------------------------------------------------------------------------

void TvVideoControlsState::handleSmartSeek(int direction) {
    notifyUserInteraction();
    const qint64 duration = durationMs();
    if (duration <= 0) {
        return;
    }
    if (canTakeFocus(Timeline) && m_focus != Timeline) {
        setFocus(Timeline);
    }
    m_seek.press(direction, positionMs(), duration);
}

void TvVideoControlsState::commitSeek() {
    m_seek.commit();
}

// ---- pointer on the timeline ---------------------------------------------------------------

void TvVideoControlsState::hoverTimeline(double fraction) {
    m_hovering = true;
    m_hoverFraction = std::clamp(fraction, 0.0, 1.0);
    emit hoverChanged();
}

void TvVideoControlsState::leaveTimeline() {
    if (m_hovering) {
        m_hovering = false;
        emit hoverChanged();
    }
}

void TvVideoControlsState::tapTimeline(double fraction) {
    notifyUserInteraction();
    const qint64 duration = durationMs();
    if (duration > 0 && m_player) {
        m_seek.tap(fraction, duration);
    }
}

void TvVideoControlsState::dragTimeline(double fraction) {
    notifyUserInteraction();
    const qint64 duration = durationMs();
    if (duration > 0) {
        m_seek.drag(fraction, duration);
    }
}

void TvVideoControlsState::releaseTimeline() {
    m_seek.release();
}

void TvVideoControlsState::scrollTimeline(int direction) {
    if (direction != 0) {
        handleSmartSeek(direction > 0 ? 1 : -1);
    }
}
