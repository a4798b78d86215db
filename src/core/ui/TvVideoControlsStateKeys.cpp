// The controls' key tables: the focused control's own, then the overlay's rule for what it
// leaves.
#include "core/ui/TvVideoControlsState.h"

#include "core/player/UnifiedPlayerController.h"

#include <algorithm>

namespace {

// Select, Enter and OK activate a control; Space is the overlay's play/pause key.
bool activates(const KeyPress& key) {
    return TvKeys::isSelect(key.key, false);
}

} // namespace

KeyResult TvVideoControlsState::handleKey(const KeyPress& key) {
    // Hidden controls leave every key to the screen, without counting it as interaction.
    if (!m_visible) {
        return KeyResult::Unhandled;
    }
    KeyResult result = KeyResult::Unhandled;
    switch (m_focus) {
    case Timeline:
        result = handleTimelineKey(key);
        break;
    case Volume:
        result = handleVolumeKey(key);
        break;
    case MenuItem:
        result = handleMenuKey(key);
        break;
    // No control has a table to ask, as with an open but empty menu, so the key goes straight to
    // the overlay rule.
    case None:
        break;
    default:
        result = handleControlKey(key);
        break;
    }
    if (result == KeyResult::Handled) {
        return result;
    }
    // The control tables and the overlay rule each report user interaction, so onUserInteraction
    // can run more than once for a single key and has to tolerate that.
    return handleOverlayKey(key);
}

KeyResult TvVideoControlsState::handleControlKey(const KeyPress& key) {
    notifyUserInteraction();
    if (activates(key)) {
        activate(m_focus);
        return KeyResult::Handled;
    }
    // Relies on the order of the Control enum: whatever stands between PlayPause and AspectRatio
    // counts as bottom bar and gets Up to the timeline.
    const bool bottomBar = m_focus >= PlayPause && m_focus <= AspectRatio;
    if (key.is(Qt::Key_Up) && bottomBar) {
        return moveFocus(Timeline);
    }
    switch (m_focus) {
    case Back:
        if (key.is(Qt::Key_Right)) {
            return moveFocus(Fullscreen);
        }
        if (key.is(Qt::Key_Down)) {
            return moveFocus(Timeline);
        }
        // The remaining arrows are consumed here because handleOverlayKey() would otherwise take
        // Left or Right as a seek.
        return TvKeys::isArrow(key.key) ? KeyResult::Handled : KeyResult::Unhandled;
    case Fullscreen:
        if (key.is(Qt::Key_Left)) {
            return moveFocus(Back);
        }
        if (key.is(Qt::Key_Down)) {
            return moveFocus(Timeline);
        }
        return TvKeys::isArrow(key.key) ? KeyResult::Handled : KeyResult::Unhandled;
    case PlayPause:
        if (key.is(Qt::Key_Right)) {
            // Skips the next-episode button while there is none; moveFocus() would refuse it and
            // the focus would be stuck on PlayPause.
            return moveFocus(m_hasNextEpisode ? NextEpisode : Volume);
        }
        return TvKeys::isArrow(key.key) ? KeyResult::Handled : KeyResult::Unhandled;
    case NextEpisode:
        if (key.is(Qt::Key_Left)) {
            return moveFocus(PlayPause);
        }
        if (key.is(Qt::Key_Right)) {
            return moveFocus(Volume);
        }
        return KeyResult::Unhandled;
    case Audio:
        if (key.is(Qt::Key_Left)) {
            return moveFocus(Volume);
        }
        if (key.is(Qt::Key_Right)) {
            return moveFocus(Subtitles);
        }
        return TvKeys::isArrow(key.key) ? KeyResult::Handled : KeyResult::Unhandled;
    case Subtitles:
        if (key.is(Qt::Key_Left)) {
            return moveFocus(Audio);
        }
        if (key.is(Qt::Key_Right)) {
            return moveFocus(SubtitleSize);
        }
        return TvKeys::isArrow(key.key) ? KeyResult::Handled : KeyResult::Unhandled;
    case SubtitleSize:
        if (key.is(Qt::Key_Left)) {
            return moveFocus(Subtitles);
        }
        if (key.is(Qt::Key_Right)) {
            return moveFocus(AspectRatio);
        }
        return TvKeys::isArrow(key.key) ? KeyResult::Handled : KeyResult::Unhandled;
    case AspectRatio:
        if (key.is(Qt::Key_Left)) {
            return moveFocus(SubtitleSize);
        }
        return TvKeys::isArrow(key.key) ? KeyResult::Handled : KeyResult::Unhandled;
    default:
        return KeyResult::Unhandled;
    }
}

KeyResult TvVideoControlsState::handleTimelineKey(const KeyPress& key) {
    notifyUserInteraction();
    // Repeats are let through on purpose of the seek: each one is another press for SmartSeek, so
    // holding the key keeps the jump growing.
    if (const int direction = TvKeys::seekDirectionOf(key.key); direction != 0) {
        handleSmartSeek(direction);
        return KeyResult::Handled;
    }
    if (TvKeys::isSelect(key.key, true)) {
        // A held select acts once. Its repeats are consumed without effect, or the one after a
        // commit could go on to toggle playback.
        if (!key.isRepeat) {
            if (m_seek.seeking()) {
                commitSeek();
            } else {
                playOrPause();
            }
        }
        return KeyResult::Handled;
    }
    if (key.is(Qt::Key_Up)) {
        // Leaving the timeline carries out a pending jump at once instead of waiting for the
        // pause, because select will act on another control from here on.
        commitSeek();
        return moveFocus(Back);
    }
    if (key.is(Qt::Key_Down)) {
        commitSeek();
        return moveFocus(PlayPause);
    }
    return KeyResult::Unhandled;
}

KeyResult TvVideoControlsState::handleVolumeKey(const KeyPress& key) {
    notifyUserInteraction();
    if (m_volumeEditing) {
        if (key.is(Qt::Key_Left) || key.is(Qt::Key_Right)) {
            const int delta = key.is(Qt::Key_Left) ? -kVolumeStep : kVolumeStep;
            // The step is cut off at the ends: 95 plus 10 gives 100, and 5 minus 10 gives 0.
            m_readings.setVolume(std::clamp(m_readings.volume() + delta, 0.0, 100.0));
            return KeyResult::Handled;
        }
        // These keys only end the editing and the focus stays on the volume. Back is consumed, so
        // it does not hide the controls as well.
        if (key.is(Qt::Key_Up) || key.is(Qt::Key_Down) || activates(key) ||
            key.is(Qt::Key_Escape) || key.is(Qt::Key_Back)) {
            setVolumeEditing(false);
            return KeyResult::Handled;
        }
        return KeyResult::Unhandled;
    }
    // Until select starts the editing, Left and Right move the focus instead of changing the
    // level.
    if (activates(key)) {
        setVolumeEditing(true);
        return KeyResult::Handled;
    }
    switch (key.key) {
    case Qt::Key_Left:
        return moveFocus(PlayPause);
    case Qt::Key_Right:
        return moveFocus(Audio);
    case Qt::Key_Up:
        return moveFocus(Timeline);
    default:
        return KeyResult::Unhandled;
    }
}

KeyResult TvVideoControlsState::handleMenuKey(const KeyPress& key) {
    notifyUserInteraction();
    const int rows = m_menu.count();
    if (key.is(Qt::Key_Up)) {
        // The list does not wrap: Up on row 0 is consumed and stays there, as does Down on row 2
        // of 3.
        if (m_menuIndex > 0) {
            setFocus(MenuItem, m_menuIndex - 1);
        }
        return KeyResult::Handled;
    }
    if (key.is(Qt::Key_Down)) {
        if (m_menuIndex + 1 < rows) {
            setFocus(MenuItem, m_menuIndex + 1);
        }
        return KeyResult::Handled;
    }
    if (activates(key)) {
        // The select that opened the menu may still be held down, and its repeats arrive here once
        // a row has the focus. Without this check they would choose that row and close the menu at
        // once.
        if (!key.isRepeat) {
            chooseMenuItem(m_menuIndex);
        }
        return KeyResult::Handled;
    }
    // closeMenu() gives the focus back to the button of the menu's kind, so Left and Right do not
    // move along the bar in the same press.
    if (key.is(Qt::Key_Left) || key.is(Qt::Key_Right) || TvKeys::isBack(key.key)) {
        closeMenu();
        return KeyResult::Handled;
    }
    return KeyResult::Unhandled;
}

KeyResult TvVideoControlsState::handleOverlayKey(const KeyPress& key) {
    notifyUserInteraction();
    if (TvKeys::isBack(key.key)) {
        // The menu goes first: one Back closes it, and the next one hides the controls.
        if (m_menu.isOpen()) {
            closeMenu();
        } else if (m_callbacks.onHide) {
            m_callbacks.onHide();
        }
        return KeyResult::Handled;
    }
    if (key.is(Qt::Key_Space) || TvKeys::isPlayPause(key.key)) {
        // A held key toggles playback once instead of flickering between play and pause.
        if (!key.isRepeat) {
            playOrPause();
        }
        return KeyResult::Handled;
    }
    if (const int direction = TvKeys::seekDirectionOf(key.key); direction != 0) {
        // With a menu open the seek keys do nothing, but they are still consumed so that the
        // screen does not act on them.
        if (!m_menu.isOpen()) {
            handleSmartSeek(direction);
        }
        return KeyResult::Handled;
    }
    return KeyResult::Unhandled;
}
