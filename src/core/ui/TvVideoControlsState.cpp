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
                                       if (m_openMenu != MenuNone) {
                                           m_currentTrackId = m_openMenu == MenuAudio
                                                                  ? track.audio.id
                                                                  : track.subtitle.id;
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
    return _formatDuration(m_seek.seeking() ? m_seek.targetMs() : m_positionMs);
}

QString TvVideoControlsState::totalText() const {
    return _formatDuration(m_durationMs < 1 ? 0 : m_durationMs);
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
    return _formatDuration(at, m_durationMs >= 3'600'000);
}

QString TvVideoControlsState::seekHeadline() const {
    return m_seek.accumulatedSeconds() >= 0 ? QStringLiteral("SKIP FORWARD")
                                            : QStringLiteral("SKIP BACKWARD");
}

QString TvVideoControlsState::seekTimesText() const {
    return _formatDuration(m_seek.targetMs(), true) + QStringLiteral("  /  ") +
           _formatDuration(m_durationMs, true);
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
        return m_openMenu != MenuNone && !m_menuTracks.isEmpty();
    case NextEpisode:
        return m_openMenu == MenuNone && m_hasNextEpisode;
    default:
        return m_openMenu == MenuNone;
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

int TvVideoControlsState::currentMenuRow() const {
    for (int i = 0; i < m_menuTracks.size(); ++i) {
        if (m_menuTracks.at(i).id == m_currentTrackId) {
            return i;
        }
    }
    return 0;
}

void TvVideoControlsState::focusInitialControl() {
    if (m_openMenu != MenuNone && !m_menuTracks.isEmpty()) {
        setFocus(MenuItem, currentMenuRow());
    } else if (canTakeFocus(Timeline)) {
        setFocus(Timeline);
    } else {
        setFocus(PlayPause);
    }
}

void TvVideoControlsState::_notifyUserInteraction() {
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
        _openMenu(MenuAudio);
        break;
    case Subtitles:
        _openMenu(MenuSubtitle);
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

QList<AppTrack> TvVideoControlsState::menuTracks() const {
    const AppTracks tracks = m_player ? m_player->state().tracks : m_tracks;
    return m_openMenu == MenuAudio ? tracks.audio : tracks.subtitle;
}

void TvVideoControlsState::_openMenu(TrackMenuType kind) {
    _notifyUserInteraction();
    m_openMenu = kind;
    if (m_callbacks.onMenuStateChanged) {
        m_callbacks.onMenuStateChanged(true);
    }
    m_menuTracks = menuTracks();
    const AppCurrentTrack current = m_player ? m_player->state().track : m_currentTrack;
    m_currentTrackId = kind == MenuAudio ? current.audio.id : current.subtitle.id;
    emit menuChanged();
    emit menuItemsChanged();
    qCInfo(lcPlayer).noquote() << "[Player] track menu:"
                               << (kind == MenuAudio ? "audio" : "subtitles") << m_menuTracks.size()
                               << "tracks";
    if (m_menuTracks.isEmpty()) {
        // Nothing to focus in the panel: keys go to the overlay, whose Back closes it.
        setFocus(None);
    } else {
        // The menu opens on the track that plays, not on the first row.
        setFocus(MenuItem, currentMenuRow());
    }
}

void TvVideoControlsState::_closeMenu() {
    if (m_openMenu == MenuNone) {
        return;
    }
    _notifyUserInteraction();
    const bool wasAudio = m_openMenu == MenuAudio;
    m_openMenu = MenuNone;
    m_menuTracks.clear();
    if (m_callbacks.onMenuStateChanged) {
        m_callbacks.onMenuStateChanged(false);
    }
    emit menuChanged();
    emit menuItemsChanged();
    setFocus(wasAudio ? Audio : Subtitles);
}

void TvVideoControlsState::chooseMenuItem(int row) {
    if (m_openMenu == MenuNone || row < 0 || row >= m_menuTracks.size()) {
        return;
    }
    const AppTrack track = m_menuTracks.at(row);
    qCInfo(lcPlayer).noquote() << "[Player]" << (m_openMenu == MenuAudio ? "audio" : "subtitle")
                               << "track chosen:" << track.id;
    if (m_player) {
        if (m_openMenu == MenuAudio) {
            m_player->setAudioTrack(track);
        } else {
            m_player->setSubtitleTrack(track);
        }
    }
    _closeMenu();
}

QVariantList TvVideoControlsState::menuItems() const {
    QVariantList out;
    const bool audio = m_openMenu == MenuAudio;
    for (int i = 0; i < m_menuTracks.size(); ++i) {
        const AppTrack& t = m_menuTracks.at(i);
        out.append(QVariantMap{{QStringLiteral("title"), _formatTrackTitle(t, i, audio)},
                               {QStringLiteral("current"), t.id == m_currentTrackId}});
    }
    return out;
}

QString TvVideoControlsState::menuTitle() const {
    return m_openMenu == MenuAudio ? QStringLiteral("Audio Tracks") : QStringLiteral("Subtitles");
}

QString TvVideoControlsState::menuEmptyText() const {
    return m_openMenu == MenuAudio ? QStringLiteral("No alternative audio tracks")
                                   : QStringLiteral("No subtitles available");
}

// ---- seeking -------------------------------------------------------------------------------

void TvVideoControlsState::handleSmartSeek(int direction) {
    _notifyUserInteraction();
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
    _notifyUserInteraction();
    const qint64 duration = durationMs();
    if (duration > 0 && m_player) {
        m_seek.tap(fraction, duration);
    }
}

void TvVideoControlsState::dragTimeline(double fraction) {
    _notifyUserInteraction();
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
