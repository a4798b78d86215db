// The player's controls, picture mode and subtitle size, the pointer, and the key table.
#include "features/player/VideoPlayerScreen.h"

#include "core/database/DatabaseHelper.h"
#include "core/utils/LogCategories.h"
#include "features/player/PlayerSubtitles.h"

#include <QDebug>

#include <cmath>

// ---- picture mode and subtitle size --------------------------------------------------------

void VideoPlayerScreen::toggleAspectRatio() {
    m_playback.cycleAspectRatio();
    showToast(m_aspectToast, m_aspectToastTimer,
              QStringLiteral("Aspect Ratio: ") + m_playback.aspectMode());
}

void VideoPlayerScreen::toggleSubtitleSize() {
    const PlayerSubtitles::Size next = PlayerSubtitles::nextSize(m_subtitleSize);
    setSubtitleSize(next.pixels);
    showToast(m_subtitleToast, m_subtitleToastTimer,
              QStringLiteral("Subtitle Size: %1 (%2px)").arg(next.label).arg(int(next.pixels)));
    saveSetting(kSubtitleSetting, QString::number(next.pixels, 'f', 1));
}

// The signal goes out on a real change only, but the player is given the size on every call, so
// one that has not received the current size yet still gets it.
void VideoPlayerScreen::setSubtitleSize(double size) {
    if (m_subtitleSize != size) {
        m_subtitleSize = size;
        emit subtitleSizeChanged();
    }
    if (UnifiedPlayerController* player = m_playback.player()) {
        player->setSubtitleSize(size);
    }
}

// Without a store, a stored value or a usable number, the size stays as it is and
// m_subtitleSizeLoaded stays false.
QCoro::Task<> VideoPlayerScreen::loadSubtitleSize() {
    if (!m_services.store) {
        co_return;
    }
    // Taken before the wait: the screen may be destroyed while the store reads, so no member may
    // be touched afterwards until the guard has been checked.
    const auto alive = aliveGuard();
    auto read = m_services.store->getSetting(kSubtitleSetting);
    const std::optional<QString> stored = co_await std::move(read);
    if (!alive || !stored) {
        co_return;
    }
    bool ok = false;
    const double size = stored->trimmed().toDouble(&ok);
    // A size nobody could read on a television is not a size.
    if (ok && std::isfinite(size) && size > 0) {
        m_subtitleSizeLoaded = true;
        setSubtitleSize(size);
    }
}

// The subtitle message wins while both are up. With a subtitle toast at 0 ms and an aspect toast
// at 1000 ms, the subtitle text shows until 1800 ms and the aspect text from then until 2800 ms.
QString VideoPlayerScreen::toastText() const {
    return m_subtitleToast.isEmpty() ? m_aspectToast : m_subtitleToast;
}

QString VideoPlayerScreen::toastIcon() const {
    if (!m_subtitleToast.isEmpty()) {
        return QStringLiteral("format_size");
    }
    return m_aspectToast.isEmpty() ? QString() : QStringLiteral("aspect_ratio");
}

// The timer callback keeps references to text and timer, so callers must pass members of this
// screen, never locals. Cancelling the earlier timer gives a repeated press its full 1800 ms.
void VideoPlayerScreen::showToast(QString& text, Clock::TimerId& timer, const QString& value) {
    text = value;
    emit toastChanged();
    cancelTimer(timer);
    timer = startTimer(kToastMs, [this, &text, &timer] {
        timer = 0;
        text.clear();
        emit toastChanged();
    });
}

void VideoPlayerScreen::saveSetting(const QString& key, const QString& value) {
    if (m_services.store) {
        runDetached(m_services.store->setSetting(key, value), "saving a setting");
    }
}

// The failure handler keeps the bare pointer in what until the task ends, so pass a string
// literal.
void VideoPlayerScreen::runDetached(QCoro::Task<> task, const char* what) {
    // Fire-and-forget work of the player (progress, preferences) is logged when it fails rather
    // than interrupting the picture with a message.
    run(std::move(task), [what](const std::exception& e) {
        qCWarning(lcPlayer).noquote() << "[Player]" << what << "failed:" << e.what();
    });
}

// ---- controls and pointer ------------------------------------------------------------------

void VideoPlayerScreen::setControlsVisible(bool visible) {
    if (visible != m_playback.overlayVisible()) {
        qCInfo(lcPlayer).noquote() << "[Player] controls:" << (visible ? "shown" : "hidden");
    }
    // The playback overlay flag, the controls' own state and the focus area have to change
    // together: handleKey picks its branch by the overlay flag, while focus says where the keys
    // appear to go.
    m_playback.setOverlayVisible(visible);
    m_controls.setVisible(visible);
    setFocus(visible ? kControlsArea : kScreenArea, 0);
}

void VideoPlayerScreen::setPointerHidden(bool hidden) {
    if (m_pointerHidden != hidden) {
        m_pointerHidden = hidden;
        emit pointerHiddenChanged();
    }
}

// Each movement starts the three-second countdown again. While paused or busy none is started, so
// the pointer stays visible.
void VideoPlayerScreen::onPointerActivity() {
    setPointerHidden(false);
    cancelTimer(m_pointerTimer);
    if (isPlaying() && !busy()) {
        m_pointerTimer = startTimer(kPointerHideMs, [this] {
            m_pointerTimer = 0;
            // Checked again because playback may have stopped, or the screen become busy, during
            // the three seconds.
            if (isPlaying() && !busy()) {
                setPointerHidden(true);
            }
        });
    }
}

void VideoPlayerScreen::wakeUpUi() {
    setControlsVisible(true);
    setPointerHidden(false);
    m_playback.startHideTimer();
    onPointerActivity();
    // Comes after setControlsVisible, which puts the screen's focus in the controls area that this
    // control belongs to.
    m_controls.focusTimelineControl();
}

void VideoPlayerScreen::onHide() {
    setControlsVisible(false);
    if (isPlaying()) {
        setPointerHidden(true);
    }
}

// An open menu keeps the pointer on screen by stopping its countdown; closing it starts both
// countdowns afresh. The flag also stops handleKey from using the arrow and select keys for a
// seek.
void VideoPlayerScreen::onMenuStateChanged(bool open) {
    m_menuOpen = open;
    if (open) {
        setPointerHidden(false);
        cancelTimer(m_pointerTimer);
    } else {
        m_playback.startHideTimer();
        onPointerActivity();
    }
}

void VideoPlayerScreen::onUserInteraction() {
    m_playback.startHideTimer();
    onPointerActivity();
}

// ---- keys and leaving ----------------------------------------------------------------------

KeyResult VideoPlayerScreen::handleKey(const KeyPress& key) {
    // The order of the checks decides who gets a key: volume works whatever is on screen, then
    // come the failure panel, the end panel and the visible controls, and only then the screen's
    // own keys.
    if (m_playback.handleVolumeKey(key.key)) {
        return KeyResult::Handled;
    }
    // A stream that cannot play: Retry and Back on its panel take the keys first.
    if (m_playback.failure()->handleKey(key) == KeyResult::Handled) {
        return KeyResult::Handled;
    }
    // Everything left goes to the end panel, Back included, so nothing below runs while it is
    // shown.
    if (m_endPanel.shown()) {
        return m_endPanel.handleKey(key);
    }
    const bool visible = m_playback.overlayVisible();
    if (visible && m_controls.handleKey(key) == KeyResult::Handled) {
        return KeyResult::Handled;
    }
    if (TvKeys::isBack(key.key)) {
        // A held key repeats; the repeats are swallowed here and for play/pause below, so holding
        // that key does not toggle playback back and forth.
        if (!key.isRepeat) {
            leave();
        }
        return KeyResult::Handled;
    }
    if (key.is(Qt::Key_Space) || TvKeys::isPlayPause(key.key)) {
        if (!key.isRepeat) {
            m_playback.playOrPause();
            wakeUpUi();
        }
        return KeyResult::Handled;
    }
    const int direction = TvKeys::seekDirectionOf(key.key);
    if (visible) {
        // A seek already under way takes the direction and select keys: a direction moves the
        // target further, select commits it.
        if (m_controls.seeking() && !m_menuOpen) {
            if (direction != 0) {
                m_controls.handleSmartSeek(direction);
                return KeyResult::Handled;
            }
            if (TvKeys::isSelect(key.key, false)) {
                m_controls.commitSeek();
                return KeyResult::Handled;
            }
        }
        // The key still counts as activity and restarts both countdowns, though it is reported as
        // unhandled.
        m_playback.startHideTimer();
        onPointerActivity();
        return KeyResult::Unhandled;
    }
    // The controls were hidden, so the key is used up by showing them; a seek key also starts
    // seeking with the same press.
    wakeUpUi();
    if (direction != 0) {
        m_controls.handleSmartSeek(direction);
    }
    return KeyResult::Handled;
}

void VideoPlayerScreen::leave() {
    if (m_leaving || !isShown()) {
        return;
    }
    // Set before anything else so that a second call returns early. Progress is saved before
    // navigateBack, while the screen is still the one shown.
    m_leaving = true;
    m_playback.cancelReconnect();
    saveProgress();
    m_savedOnLeave = true;
    navigateBack();
}
