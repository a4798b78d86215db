/*
 * Runs the full-screen view: whether it is on, its control bar (the overlay), the channel drawer
 * and the keys for each. Overlay and drawer visibility live in the playback controller and only
 * the on/off flag is kept here; setState() writes all three together and emits changed(). Keys
 * pass from volume to the failure panel, then to the focused drawer or bar, and last to the main
 * rule. User activity restarts the timer that hides the bars. Channel changes, Back and delayed
 * focus moves go through the host.
 */
#include "features/live_tv/LiveTvFullscreen.h"

#include "core/ui/FocusAreas.h"
#include "core/ui/FocusListModel.h"
#include "core/ui/Screen.h"
#include "core/ui/TvPlaybackController.h"
#include "core/utils/LogCategories.h"
#include "features/live_tv/LiveTvFullscreenHost.h"
#include "features/live_tv/LiveTvPlaying.h"

#include <QDebug>

namespace {
const QString kControls = QStringLiteral("controls");
using focusarea::kDrawer;
} // namespace

LiveTvFullscreen::LiveTvFullscreen(Parts parts, QObject* parent)
    : QObject(parent), m_focus(parts.focus), m_host(parts.host), m_playback(parts.playback),
      m_playing(parts.playing), m_rows(parts.rows) {
    m_playback.setActive(false);
    // The timer hides the overlay inside the controller, past setState(), so the log line and
    // changed() have to come from here.
    connect(&m_playback, &TvPlaybackController::overlayHiddenByTimer, this, [this] {
        logState();
        emit changed();
    });
}

bool LiveTvFullscreen::showOverlay() const {
    return m_playback.overlayVisible();
}

bool LiveTvFullscreen::isDrawerOpen() const {
    return m_playback.drawerOpen();
}

void LiveTvFullscreen::logState() const {
    qCInfo(lcLiveTv).noquote() << "[LiveTv] full screen:" << (m_isFullscreen ? "on" : "off")
                               << "overlay:" << (showOverlay() ? "shown" : "hidden")
                               << "drawer:" << (isDrawerOpen() ? "open" : "closed");
}

void LiveTvFullscreen::setState(bool fullscreen, bool overlay, bool drawer) {
    // Overlay and drawer are compared with the controller's current values, so a call that changes
    // nothing writes no log and emits no signal.
    if (m_isFullscreen == fullscreen && showOverlay() == overlay && isDrawerOpen() == drawer) {
        return;
    }
    m_isFullscreen = fullscreen;
    m_playback.setActive(fullscreen);
    m_playback.setOverlayVisible(overlay);
    m_playback.setDrawerOpen(drawer);
    logState();
    // Emitted once all three values are set, so a listener to changed() reads a complete state.
    emit changed();
}

// ---- entering and leaving ------------------------------------------------------------------

void LiveTvFullscreen::enterForChannel(const Record& channel) {
    // The preview's picture goes on full screen: opening it again would freeze and re-buffer it.
    if (!m_playing.isOpen(channel)) {
        m_host.playChannel(channel);
    }
    show();
}

void LiveTvFullscreen::toggle() {
    if (m_isFullscreen) {
        leave();
    } else {
        show();
    }
}

void LiveTvFullscreen::show() {
    setState(true, true, false);
    startOverlayHideTimer();
    // The focus moves after a delay, and the user may have left full screen by then. Without the
    // check it would land on a control that is no longer shown.
    m_host.focusLater(kFocusDelayMs, [this] {
        if (m_isFullscreen) {
            m_focus.setFocus(kControls, FsPlayPause);
        }
    });
}

void LiveTvFullscreen::leave() {
    m_playback.cancelReconnect();
    setState(false, false, false);
    // The bars are gone, so a countdown still running has nothing left to hide.
    m_playback.cancelHideTimer();
    m_host.focusLater(kFocusDelayMs, [this] { m_host.focusBrowsing(); });
}

// Back undoes one layer at a time: an open drawer first, and full screen only on the next call.
void LiveTvFullscreen::back() {
    if (isDrawerOpen()) {
        closeDrawer();
    } else {
        leave();
    }
}

// ---- overlay -------------------------------------------------------------------------------

void LiveTvFullscreen::tapVideo() {
    // closeDrawer() leaves the bars shown, so the same tap must stop here and not go on to toggle
    // them off.
    if (isDrawerOpen()) {
        closeDrawer();
        return;
    }
    setState(m_isFullscreen, !showOverlay(), false);
    // Read again after the toggle: only bars that were just shown need the countdown.
    if (showOverlay()) {
        startOverlayHideTimer();
    }
}

void LiveTvFullscreen::triggerOverlayActivity() {
    // The focus goes to Play/Pause only when the bars come back from hidden. With the bars already
    // up it stays where it is, so moving along them is not interrupted; the timer restarts in both
    // cases.
    if (!showOverlay()) {
        setState(m_isFullscreen, true, isDrawerOpen());
        m_focus.setFocus(kControls, FsPlayPause);
    }
    startOverlayHideTimer();
}

void LiveTvFullscreen::startOverlayHideTimer() {
    m_playback.startHideTimer();
}

void LiveTvFullscreen::playingChanged(bool playing) {
    // Only playback starting in full screen restarts the countdown; a pause leaves the timer as it
    // is.
    if (playing && m_isFullscreen) {
        startOverlayHideTimer();
    }
}

// ---- controls ------------------------------------------------------------------------------

void LiveTvFullscreen::runControl(int control) {
    switch (control) {
    case FsExit:
        // Uses the host's Back rule instead of calling leave() directly, so the exit button and
        // the Back key behave alike.
        m_host.goBack();
        break;
    case FsPrev:
        switchChannelRelative(-1);
        break;
    case FsPlayPause:
        m_playback.playOrPause();
        triggerOverlayActivity();
        break;
    case FsNext:
        switchChannelRelative(+1);
        break;
    case FsDrawer:
        openDrawer();
        break;
    case FsAspect:
        cycleAspectRatio();
        break;
    case FsFav:
        m_host.toggleFavorite();
        triggerOverlayActivity();
        break;
    default:
        break;
    }
}

void LiveTvFullscreen::cycleAspectRatio() {
    m_playback.cycleAspectRatio();
    triggerOverlayActivity();
}

void LiveTvFullscreen::switchChannelRelative(int delta) {
    const RecordList& list = m_host.shownChannels();
    const int target = TvPlaybackController::zapTarget(list, m_playing.id(), delta);
    // A negative target means there is no channel to switch to: playback and overlay stay as they
    // are.
    if (target < 0) {
        return;
    }
    const Record channel = list.at(target);
    m_host.playChannel(channel);
    triggerOverlayActivity();
}

// ---- drawer --------------------------------------------------------------------------------

void LiveTvFullscreen::openDrawer() {
    setState(true, true, true);
    // The row is worked out now but focused after the delay, when the drawer may be closed or its
    // rows may have changed. Row 40 with only 10 rows left becomes row 9.
    const int row = std::max(0, m_playing.indexIn(m_host.shownChannels()));
    m_host.focusLater(kDrawerFocusDelayMs, [this, row] {
        if (isDrawerOpen()) {
            const int last = std::max(0, m_rows.count() - 1);
            m_host.focusRow(kDrawer, std::min(row, last));
        }
    });
}

void LiveTvFullscreen::closeDrawer() {
    // A focus move still waiting would arrive after the one below and take the focus off the
    // drawer button.
    m_host.cancelFocusLater();
    setState(m_isFullscreen, true, false);
    startOverlayHideTimer();
    m_focus.setFocus(kControls, FsDrawer);
}

void LiveTvFullscreen::selectDrawerRow(int row) {
    if (row < 0 || row >= m_rows.count()) {
        return;
    }
    // value() gives an empty record when the host's list is shorter than the row model, and the
    // choice is then ignored.
    const Record channel = m_host.shownChannels().value(row);
    if (!channel.isEmpty()) {
        m_focus.setFocus(kDrawer, row);
        m_host.playChannel(channel);
    }
}

// ---- keys ----------------------------------------------------------------------------------

KeyResult LiveTvFullscreen::handleKey(const KeyPress& key) {
    // Volume comes first, so it works with the drawer open or a failure panel shown, and it
    // returns before the code that would bring up the bars.
    if (m_playback.handleVolumeKey(key.key)) {
        return KeyResult::Handled;
    }
    // A channel that cannot play: its panel's buttons come first (Back and zapping go on).
    if (!isDrawerOpen() && m_playback.failure()->handleKey(key) == KeyResult::Handled) {
        triggerOverlayActivity();
        return KeyResult::Handled;
    }
    // While the bars are hidden their buttons must not act unseen: keys go to the main rule.
    const bool controlsShown = showOverlay() && !isDrawerOpen();
    KeyResult result = KeyResult::Unhandled;
    if (m_focus.focusArea() == kDrawer && isDrawerOpen()) {
        result = handleDrawerKey(key);
    } else if (m_focus.focusArea() == kControls && controlsShown) {
        result = handleControlKey(key);
        if (result == KeyResult::Handled && !key.isBack()) {
            // Moving along the bar is activity too: the bar stays while the user works it.
            startOverlayHideTimer();
        }
    }
    // A key the drawer or the bar used ends here. The rest, such as Left on FsPrev, go on to the
    // main rule.
    if (result == KeyResult::Handled) {
        return result;
    }
    return handleMainKey(key);
}

KeyResult LiveTvFullscreen::handleControlKey(const KeyPress& key) {
    const int control = m_focus.focusIndex();
    if (TvKeys::isBack(key.key, true)) {
        m_host.goBack();
        return KeyResult::Handled;
    }
    if (key.isSelect()) {
        runControl(control);
        return KeyResult::Handled;
    }
    switch (key.key) {
    case Qt::Key_Left:
        // Left stops at FsPrev, so the arrows do not step from the row onto the exit button.
        if (control > FsPrev) {
            m_focus.setFocusIndex(control - 1);
            return KeyResult::Handled;
        }
        return KeyResult::Unhandled;
    case Qt::Key_Right:
        if (control >= FsPrev && control < FsFav) {
            m_focus.setFocusIndex(control + 1);
            return KeyResult::Handled;
        }
        return KeyResult::Unhandled;
    case Qt::Key_Down:
        // Up and Down leave the row where it is (Back does what the exit button does); only a
        // pointer's focus on the exit button comes back down to the row.
        if (control == FsExit) {
            m_focus.setFocusIndex(FsPlayPause);
            return KeyResult::Handled;
        }
        return KeyResult::Unhandled;
    default:
        return KeyResult::Unhandled;
    }
}

KeyResult LiveTvFullscreen::handleDrawerKey(const KeyPress& key) {
    const int row = m_focus.focusIndex();
    if (TvKeys::isBack(key.key, true)) {
        m_host.goBack();
        return KeyResult::Handled;
    }
    if (key.isSelect()) {
        selectDrawerRow(row);
        return KeyResult::Handled;
    }
    switch (key.key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        // The drawer keeps the keys at its ends: nothing behind it to move to.
        m_host.stepRow(m_rows, kDrawer, key.is(Qt::Key_Up) ? -1 : +1);
        return KeyResult::Handled;
    case Qt::Key_Right:
        closeDrawer();
        return KeyResult::Handled;
    default:
        return KeyResult::Unhandled;
    }
}

KeyResult LiveTvFullscreen::handleMainKey(const KeyPress& key) {
    if (TvKeys::isBack(key.key, true)) {
        m_host.goBack();
        return KeyResult::Handled;
    }
    // Both are read before triggerOverlayActivity(), which shows the bars. Read after it, the
    // overlay would count as visible each time and none of the shortcuts below would run.
    const bool wasVisible = showOverlay();
    const bool drawerOpen = isDrawerOpen();
    triggerOverlayActivity();
    // With the bars or the drawer up, a key only renews the countdown here. The shortcuts below
    // belong to the bare picture, so Up and Down do not change the channel while the bars are
    // shown.
    if (wasVisible || drawerOpen) {
        return KeyResult::Unhandled;
    }
    if (key.is(Qt::Key_Up) || TvKeys::isChannelUp(key.key)) {
        switchChannelRelative(-1);
        return KeyResult::Handled;
    }
    if (key.is(Qt::Key_Down) || TvKeys::isChannelDown(key.key)) {
        switchChannelRelative(+1);
        return KeyResult::Handled;
    }
    if (key.isSelect() && !key.is(Qt::Key_Space)) {
        // The overlay is back with Play/Pause focused, and OK did what that button does (Space
        // toggles by the screen's own rule).
        m_playback.playOrPause();
        return KeyResult::Handled;
    }
    // triggerOverlayActivity() has just focused Play/Pause; the drawer's delayed focus move then
    // takes over from it.
    if (key.is(Qt::Key_Left)) {
        openDrawer();
        return KeyResult::Handled;
    }
    return KeyResult::Unhandled;
}
