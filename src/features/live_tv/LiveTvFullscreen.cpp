#include "features/live_tv/LiveTvFullscreen.h"

#include "core/ui/FocusAreas.h"
#include "core/ui/TvPlaybackController.h"
#include "core/utils/LogCategories.h"
#include "features/live_tv/LiveTvScreen.h"

#include <QDebug>

namespace {
const QString kControls = QStringLiteral("controls");
using focusarea::kDrawer;
} // namespace

LiveTvFullscreen::LiveTvFullscreen(LiveTvScreen& screen, TvPlaybackController& playback)
    : QObject(&screen), m_screen(screen), m_playback(playback) {
    m_playback.setActive(false);
    connect(&m_playback, &TvPlaybackController::overlayHiddenByTimer, this, [this] {
        logState();
        emit m_screen.fullscreenChanged();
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
    if (m_isFullscreen == fullscreen && showOverlay() == overlay && isDrawerOpen() == drawer) {
        return;
    }
    m_isFullscreen = fullscreen;
    m_playback.setActive(fullscreen);
    m_playback.setOverlayVisible(overlay);
    m_playback.setDrawerOpen(drawer);
    logState();
    emit m_screen.fullscreenChanged();
}

QString LiveTvFullscreen::overlayCategory() const {
    QString category = record::textOf(m_screen.playingChannel(), QStringLiteral("group_title"));
    if (category.isEmpty()) {
        category = m_screen.selectedCategory();
    }
    if (category.isEmpty()) {
        category = QStringLiteral("Live TV");
    }
    return QStringLiteral("• ") + category.toUpper();
}

// ---- entering and leaving ------------------------------------------------------------------

void LiveTvFullscreen::enterForChannel(const Record& channel) {
    // The preview's picture goes on full screen: opening it again would freeze and re-buffer it.
    if (!m_screen.isOpenInPlayer(channel)) {
        m_screen._playChannel(channel);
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
    m_screen.focusLater(kFocusDelayMs, [this] {
        if (m_isFullscreen) {
            m_screen.setFocus(kControls, LiveTvScreen::FsPlayPause);
        }
    });
}

void LiveTvFullscreen::leave() {
    m_playback.cancelReconnect();
    setState(false, false, false);
    m_playback.cancelHideTimer();
    m_screen.focusLater(kFocusDelayMs, [this] { m_screen.focusChannelsOrCategory(); });
}

void LiveTvFullscreen::back() {
    if (isDrawerOpen()) {
        closeDrawer();
    } else {
        leave();
    }
}

// ---- overlay -------------------------------------------------------------------------------

void LiveTvFullscreen::tapVideo() {
    if (isDrawerOpen()) {
        closeDrawer();
        return;
    }
    setState(m_isFullscreen, !showOverlay(), false);
    if (showOverlay()) {
        startOverlayHideTimer();
    }
}

void LiveTvFullscreen::triggerOverlayActivity() {
    if (!showOverlay()) {
        setState(m_isFullscreen, true, isDrawerOpen());
        m_screen.setFocus(kControls, LiveTvScreen::FsPlayPause);
    }
    startOverlayHideTimer();
}

void LiveTvFullscreen::startOverlayHideTimer() {
    m_playback.startHideTimer();
}

void LiveTvFullscreen::playingChanged(bool playing) {
    if (playing && m_isFullscreen) {
        startOverlayHideTimer();
    }
}

// ---- controls ------------------------------------------------------------------------------

void LiveTvFullscreen::runControl(int control) {
    switch (control) {
    case LiveTvScreen::FsExit:
        m_screen._navigateBack();
        break;
    case LiveTvScreen::FsPrev:
        switchChannelRelative(-1);
        break;
    case LiveTvScreen::FsPlayPause:
        m_playback.playOrPause();
        triggerOverlayActivity();
        break;
    case LiveTvScreen::FsNext:
        switchChannelRelative(+1);
        break;
    case LiveTvScreen::FsDrawer:
        openDrawer();
        break;
    case LiveTvScreen::FsAspect:
        cycleAspectRatio();
        break;
    case LiveTvScreen::FsFav:
        m_screen.toggleFavorite();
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
    const RecordList& list = m_screen.visibleList();
    const QString playing = m_screen.hasPlayingChannel() ? m_screen.playingId() : QString();
    const int target = TvPlaybackController::zapTarget(list, playing, delta);
    if (target < 0) {
        return;
    }
    const Record channel = list.at(target);
    m_screen._playChannel(channel);
    triggerOverlayActivity();
}

// ---- drawer --------------------------------------------------------------------------------

void LiveTvFullscreen::openDrawer() {
    setState(true, true, true);
    const int row = m_screen.rememberedChannelRow();
    m_screen.focusLater(kDrawerFocusDelayMs, [this, row] {
        if (isDrawerOpen()) {
            const int last = std::max(0, m_screen.channels()->count() - 1);
            m_screen.focusRow(kDrawer, std::min(row, last));
        }
    });
}

void LiveTvFullscreen::closeDrawer() {
    m_screen.cancelFocusLater();
    setState(m_isFullscreen, true, false);
    startOverlayHideTimer();
    m_screen.setFocus(kControls, LiveTvScreen::FsDrawer);
}

void LiveTvFullscreen::selectDrawerRow(int row) {
    const Record channel = m_screen.channels()->get(row);
    if (!channel.isEmpty()) {
        m_screen.setFocus(kDrawer, row);
        m_screen._playChannel(channel);
    }
}

// ---- keys ----------------------------------------------------------------------------------

KeyResult LiveTvFullscreen::handleKey(const KeyPress& key) {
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
    if (m_screen.focusArea() == kDrawer && isDrawerOpen()) {
        result = handleDrawerKey(key);
    } else if (m_screen.focusArea() == kControls && controlsShown) {
        result = handleControlKey(key);
        if (result == KeyResult::Handled && !key.isBack()) {
            // Moving along the bar is activity too: the bar stays while the user works it.
            startOverlayHideTimer();
        }
    }
    if (result == KeyResult::Handled) {
        return result;
    }
    return handleMainKey(key);
}

KeyResult LiveTvFullscreen::handleControlKey(const KeyPress& key) {
    const int control = m_screen.focusIndex();
    if (TvKeys::isBack(key.key, true)) {
        m_screen._navigateBack();
        return KeyResult::Handled;
    }
    if (key.isSelect()) {
        runControl(control);
        return KeyResult::Handled;
    }
    switch (key.key) {
    case Qt::Key_Left:
        if (control > LiveTvScreen::FsPrev) {
            m_screen.setFocusIndex(control - 1);
            return KeyResult::Handled;
        }
        return KeyResult::Unhandled;
    case Qt::Key_Right:
        if (control >= LiveTvScreen::FsPrev && control < LiveTvScreen::FsFav) {
            m_screen.setFocusIndex(control + 1);
            return KeyResult::Handled;
        }
        return KeyResult::Unhandled;
    case Qt::Key_Down:
        // Up and Down leave the row where it is (Back does what the exit button does); only a
        // pointer's focus on the exit button comes back down to the row.
        if (control == LiveTvScreen::FsExit) {
            m_screen.setFocusIndex(LiveTvScreen::FsPlayPause);
            return KeyResult::Handled;
        }
        return KeyResult::Unhandled;
    default:
        return KeyResult::Unhandled;
    }
}

KeyResult LiveTvFullscreen::handleDrawerKey(const KeyPress& key) {
    const int row = m_screen.focusIndex();
    if (TvKeys::isBack(key.key, true)) {
        m_screen._navigateBack();
        return KeyResult::Handled;
    }
    if (key.isSelect()) {
        selectDrawerRow(row);
        return KeyResult::Handled;
    }
    switch (key.key) {
    case Qt::Key_Up:
        if (row > 0) {
            m_screen.focusRow(kDrawer, row - 1);
        }
        return KeyResult::Handled;
    case Qt::Key_Down:
        if (row + 1 < m_screen.channels()->count()) {
            m_screen.focusRow(kDrawer, row + 1);
        }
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
        m_screen._navigateBack();
        return KeyResult::Handled;
    }
    const bool wasVisible = showOverlay();
    const bool drawerOpen = isDrawerOpen();
    triggerOverlayActivity();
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
        m_screen.togglePlayback();
        return KeyResult::Handled;
    }
    if (key.is(Qt::Key_Left)) {
        openDrawer();
        return KeyResult::Handled;
    }
    return KeyResult::Unhandled;
}
