/*
 * Joins the player's readings, the accelerated seek and the track menu into one state for the
 * view, and passes the user's actions on to the player or to the screen's callbacks. Reports come
 * up as signals: the constructor re-emits those of m_readings and m_seek as the ones the view's
 * properties listen to. Actions go down through activate(), the menu calls and the timeline calls,
 * which also work without a player. Focus changes go through setFocus(), which does not itself ask
 * canTakeFocus() whether the control is within reach.
 */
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
          // The player is looked up when the seek is carried out, not captured here, so a jump
          // that was waiting while the player changed goes to the new one, or nowhere if there is
          // none.
          if (auto* player = m_readings.player()) {
              player->seek(milliseconds(ms));
          }
      }) {
    // showSpinner() is worked out from buffering, seeking, playing and the position, so a change
    // in any of these has to announce spinnerChanged as well, or the view would keep an outdated
    // spinner.
    connect(&m_readings, &TvPlayerReadings::positionChanged, this, [this] {
        emit timelineChanged();
        emit spinnerChanged();
    });
    connect(&m_readings, &TvPlayerReadings::timelineChanged, this,
            &TvVideoControlsState::timelineChanged);
    connect(&m_readings, &TvPlayerReadings::playingChanged, this, [this] {
        emit playingChanged();
        emit spinnerChanged();
    });
    connect(&m_readings, &TvPlayerReadings::bufferingChanged, this,
            &TvVideoControlsState::spinnerChanged);
    connect(&m_readings, &TvPlayerReadings::volumeChanged, this,
            &TvVideoControlsState::volumeChanged);
    connect(&m_readings, &TvPlayerReadings::currentTrackChanged, this,
            [this](const AppCurrentTrack& track) {
                // Only an open menu has rows to redraw. The mark moves to the new track, but the
                // focus stays on the row the user had reached.
                if (m_menu.follow(track)) {
                    emit menuItemsChanged();
                }
            });
    // Starting or ending a seek switches shownAtMs() between the target and the position, so the
    // timeline has to be redrawn even if the player reported nothing new.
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
    m_readings.setPlayer(player);
}

void TvVideoControlsState::setTitle(const QString& title) {
    if (m_title != title) {
        m_title = title;
        emit titleChanged();
    }
}

QString TvVideoControlsState::title() const {
    // The placeholder is only shown, never stored: m_title stays empty, and setTitle() compares
    // with the stored text.
    return m_title.isEmpty() ? QStringLiteral("Movie Title") : m_title;
}

void TvVideoControlsState::setVisible(bool visible) {
    if (m_visible == visible) {
        return;
    }
    // Must be set before focusInitialControl(), because canTakeFocus() refuses every control while
    // m_visible is false.
    m_visible = visible;
    emit isVisibleChanged();
    if (visible) {
        focusInitialControl();
    } else {
        // Otherwise the controls could come back with Left and Right still tied to the volume.
        setVolumeEditing(false);
    }
}

void TvVideoControlsState::setHasNextEpisode(bool has) {
    if (m_hasNextEpisode == has) {
        return;
    }
    m_hasNextEpisode = has;
    emit hasNextEpisodeChanged();
    // The focus must not stay on a button that no longer exists, so it falls back to the neighbour
    // on its left.
    if (!has && m_focus == NextEpisode) {
        setFocus(PlayPause);
    }
}

// ---- reading the player ---------------------------------------------------------------------

bool TvVideoControlsState::showSpinner() const {
    // Buffering alone is not enough: once playback runs past 300 ms the spinner stays away.
    // Playing at 300 ms while buffering still shows it, at 301 ms it does not; paused and
    // buffering at 5000 ms shows it. During a seek it is hidden in any case.
    return m_readings.buffering() && !m_seek.seeking() &&
           !(m_readings.playing() && m_readings.positionMs() > 300);
}

QString TvVideoControlsState::seekHeadline() const {
    return m_seek.accumulatedSeconds() >= 0 ? QStringLiteral("SKIP FORWARD")
                                            : QStringLiteral("SKIP BACKWARD");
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
        // An open menu without tracks has no row that could hold the focus.
        return m_menu.isOpen() && !m_menu.isEmpty();
    case NextEpisode:
        return !m_menu.isOpen() && m_hasNextEpisode;
    // The timeline and the bottom bar. An open menu bars them, while the top bar above stays
    // reachable.
    default:
        return !m_menu.isOpen();
    }
}

void TvVideoControlsState::setFocus(Control control, int menuIndex) {
    // A row only has meaning for MenuItem. Forcing -1 for the rest keeps the comparison below from
    // seeing a change where there is none.
    if (control != MenuItem) {
        menuIndex = -1;
    }
    // Both values count: going from row 2 to row 3 keeps the control at MenuItem, yet the view has
    // to hear of it.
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
    // Checked first because an open menu bars the timeline; the focus returns to the playing
    // track's row.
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
        // With a jump pending, select means "go there now"; only without one does it play or
        // pause.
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
        // The flag is checked too, since the callback may be set while there is no next episode.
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
    if (auto* player = m_readings.player()) {
        player->playOrPause();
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
    // The menu is filled before the callback and the signals below, so whoever reacts to them
    // already reads the new kind and rows.
    m_menu.open(kind, m_readings.liveTracks(), m_readings.liveCurrentTrack());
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
    // Read before close(), which resets the kind to None; it decides which button gets the focus
    // back at the end.
    const bool wasAudio = m_menu.kind() == TvTrackMenu::Audio;
    m_menu.close();
    if (m_callbacks.onMenuStateChanged) {
        m_callbacks.onMenuStateChanged(false);
    }
    emit menuChanged();
    emit menuItemsChanged();
    // Comes after close(), when the bottom bar can be reached again.
    setFocus(wasAudio ? Audio : Subtitles);
}

void TvVideoControlsState::chooseMenuItem(int row) {
    // The row may come straight from the view, and track() needs a valid index.
    if (!m_menu.isOpen() || row < 0 || row >= m_menu.count()) {
        return;
    }
    // A copy, because track() returns a reference into the list that closeMenu() empties.
    const AppTrack track = m_menu.track(row);
    const bool audio = m_menu.kind() == TvTrackMenu::Audio;
    qCInfo(lcPlayer).noquote() << "[Player]" << (audio ? "audio" : "subtitle")
                               << "track chosen:" << track.id;
    if (auto* player = m_readings.player()) {
        if (audio) {
            player->setAudioTrack(track);
        } else {
            player->setSubtitleTrack(track);
        }
    }
    // Closes with or without a player. The choice is not marked here: the mark follows what the
    // player reports.
    closeMenu();
}

// ---- seeking -------------------------------------------------------------------------------

void TvVideoControlsState::handleSmartSeek(int direction) {
    notifyUserInteraction();
    const qint64 duration = m_readings.liveDurationMs();
    // Without a known duration there is no range to seek in, though the key has already counted as
    // user interaction.
    if (duration <= 0) {
        return;
    }
    // Brings the focus to the timeline so that the next select commits the jump. If the timeline
    // cannot take it, the seek still goes ahead.
    if (canTakeFocus(Timeline) && m_focus != Timeline) {
        setFocus(Timeline);
    }
    m_seek.press(direction, m_readings.livePositionMs(), duration);
}

void TvVideoControlsState::commitSeek() {
    m_seek.commit();
}

// ---- pointer on the timeline ---------------------------------------------------------------

void TvVideoControlsState::hoverTimeline(double fraction) {
    m_hovering = true;
    // A pointer beyond the edge counts as the edge, so 1.2 becomes 1.0 and hoverText() stays
    // within the duration.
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
    const qint64 duration = m_readings.liveDurationMs();
    // A positive duration does not prove there is a player, since the live read falls back to the
    // last report without one.
    if (duration > 0 && m_readings.player()) {
        m_seek.tap(fraction, duration);
    }
}

void TvVideoControlsState::dragTimeline(double fraction) {
    notifyUserInteraction();
    const qint64 duration = m_readings.liveDurationMs();
    if (duration > 0) {
        m_seek.drag(fraction, duration);
    }
}

void TvVideoControlsState::releaseTimeline() {
    m_seek.release();
}

void TvVideoControlsState::scrollTimeline(int direction) {
    // Only the sign matters: 120 and 3 both give one press forward, -120 one press back, and 0
    // does nothing.
    if (direction != 0) {
        handleSmartSeek(direction > 0 ? 1 : -1);
    }
}
