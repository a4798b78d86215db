/*
 * Keeps one picture playing: it creates a player on first use, opens an address on it and turns
 * the player's signals into reconnect attempts, a failure panel and property changes for the view.
 * open() stores the address and headers, which the reconnect timer and retry() use again. Errors
 * and finished streams go to onStreamLost(), long buffering to the stall timer, and both paths can
 * end in showFailure(). The hide, reconnect and stall timers share one clock; an id of 0 means
 * "not running", so each callback clears its id before doing anything else.
 */
#include "core/ui/TvPlaybackController.h"

#include "core/database/SettingKeys.h"
#include "core/player/MediaSession.h"
#include "core/utils/LogCategories.h"

#include "core/database/DatabaseHelper.h"
#include "core/player/MpvPlayerAdapter.h"

#include <QDebug>
#include <QFileInfo>
#include <QPointer>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// These texts are also what gets saved. Both schemes use the same setting key, so a mode picked
// under one may be read by the other, and each fromSetting has to understand the other's names.
const QString kFit = QStringLiteral("Fit");
const QString kFill = QStringLiteral("Fill");
const QString kZoom = QStringLiteral("Zoom");
const QString kCover = QStringLiteral("Cover");
const QString k169 = QStringLiteral("16:9");
const QString k43 = QStringLiteral("4:3");

// A preference write nobody waits for: a failure is logged and the mode in use stays.
QCoro::Task<> saveSetting(DatabaseHelper* store, QString key, QString value) {
    // cycleAspectRatio() drops the returned task, so an exception that left this coroutine would
    // reach nobody. Key and value are taken by value because they must outlive the caller's
    // statement while the write is suspended.
    try {
        auto write = store->setSetting(std::move(key), std::move(value));
        co_await std::move(write);
    } catch (const std::exception& e) {
        qCWarning(lcPlayer).noquote() << "[Player] the picture mode was not saved:" << e.what();
    }
}

} // namespace

// Stored text is trimmed, then compared exactly, case included. The ratio is 0.0 for every mode,
// so no box is forced and 16:9 and 4:3 both come out as "contain".
TvPlaybackController::AspectScheme TvPlaybackController::liveAspects() {
    return {
        {k169, k43, kFill, kCover},
        [](const QString& stored) {
            const QString mode = stored.trimmed();
            if (mode == kFill || mode == QLatin1String("Stretch to Screen")) {
                return kFill;
            }
            // "Zoom" is not in this cycle; the player's scheme saves it, and Cover gives the same
            // "cover" fit.
            if (mode == kCover || mode == kZoom) {
                return kCover;
            }
            // Whatever is not recognised, "Fit" included, becomes 16:9, so the result is in the
            // cycle.
            return mode == k43 ? k43 : k169;
        },
        [](const QString& mode) {
            if (mode == kFill) {
                return QStringLiteral("fill");
            }
            return mode == kCover ? QStringLiteral("cover") : QStringLiteral("contain");
        },
        [](const QString&) { return 0.0; },
    };
}

// Unlike the live scheme, this one looks for fragments in lower-cased text, so the order of the
// tests decides: a stored "16:9 Fill" reads as 16:9 because the ratios are tried first.
TvPlaybackController::AspectScheme TvPlaybackController::playerAspects() {
    return {
        {kFit, kFill, kZoom, k169, k43},
        [](const QString& stored) {
            const QString t = stored.toLower();
            if (t.contains(k169)) {
                return k169;
            }
            if (t.contains(k43)) {
                return k43;
            }
            if (t.contains(QLatin1String("fill")) || t.contains(QLatin1String("stretch"))) {
                return kFill;
            }
            // Live TV's saved "Cover" arrives here and becomes Zoom, the mode of this cycle with
            // the same fit.
            if (t.contains(QLatin1String("zoom")) || t.contains(QLatin1String("cover"))) {
                return kZoom;
            }
            return kFit;
        },
        [](const QString& mode) {
            if (mode == kFill) {
                return QStringLiteral("fill");
            }
            return mode == kZoom ? QStringLiteral("cover") : QStringLiteral("contain");
        },
        [](const QString& mode) {
            if (mode == k169) {
                return 16.0 / 9.0;
            }
            // 0.0 means no box, so Fit, Fill and Zoom use the whole area, while 4:3 gives about
            // 1.333.
            return mode == k43 ? 4.0 / 3.0 : 0.0;
        },
    };
}

// The starting mode is read from m_options because `options` has already been moved from; this
// relies on m_options being declared before m_aspectMode. An empty cycle gives an empty mode.
TvPlaybackController::TvPlaybackController(Clock& clock, Options options, QObject* parent)
    : QObject(parent), m_clock(clock), m_options(std::move(options)),
      m_aspectMode(m_options.aspects.cycle.value(0)) {}

// The timers go first, then the player's signals are cut before dispose(), so nothing it emits
// while shutting down reaches a controller that is being destroyed. The reconnect timer is
// cancelled directly, since cancelReconnect() could emit reconnectingChanged from here.
TvPlaybackController::~TvPlaybackController() {
    cancelHideTimer();
    cancelStallTimer();
    if (m_reconnectTimer != 0) {
        m_clock.cancel(m_reconnectTimer);
    }
    if (m_player) {
        disconnect(m_player.get(), nullptr, this, nullptr);
        if (m_session) {
            m_session->detach(m_player.get());
        }
        m_player->dispose();
    }
}

// ---- player --------------------------------------------------------------------------------

void TvPlaybackController::setMediaSession(MediaSession* session) {
    // The old session must let go of the player before the pointer changes. With no player yet,
    // ensurePlayer() does the attaching later.
    if (m_session && m_player) {
        m_session->detach(m_player.get());
    }
    m_session = session;
    if (m_session && m_player) {
        m_session->attach(m_player.get());
    }
}

void TvPlaybackController::setNowPlaying(const QString& title, const QString& artUrl, bool live) {
    // Nothing is remembered without a session, so setMediaSession() has to come before this call
    // for the title to show.
    if (m_session) {
        m_session->setItem({title, artUrl, live});
    }
}

// Repeated calls return the same player. A new one is fully wired before it is returned, so open()
// cannot miss its first signals.
UnifiedPlayerController* TvPlaybackController::ensurePlayer() {
    if (m_player || !m_options.createPlayer) {
        return m_player.get();
    }
    m_player = m_options.createPlayer();
    if (!m_player) {
        return nullptr;
    }
    connect(m_player.get(), &UnifiedPlayerController::playingChanged, this, [this](bool playing) {
        if (m_playing != playing) {
            m_playing = playing;
            emit playingChanged();
        }
        // Only real playback resets the attempt count. A reopened stream that fails again before
        // playing moves on to the next, longer wait.
        if (playing && m_reconnecting) {
            qCInfo(lcPlayer).noquote() << "[Player] reconnected";
            m_reconnectAttempt = 0;
            setReconnecting(false);
        }
        // A player can report playing while it still buffers; the panel then stays until
        // onBufferingChanged(false) hides it.
        if (playing && !m_player->state().buffering) {
            m_failure.hide();
        }
        if (playing && !m_pictureAnnounced) {
            m_pictureAnnounced = true;
            qCInfo(lcPlayer).noquote() << "[Player] the stream plays";
        }
    });
    connect(m_player.get(), &UnifiedPlayerController::errorOccurred, this,
            [this](const QString&) { onPlaybackError(); });
    connect(m_player.get(), &UnifiedPlayerController::failed, this,
            [this](const PlaybackFailure& failure) {
                // Only the reason is kept here. Showing it is left to onPlaybackError(),
                // onStreamLost() or the stall timer, possibly several attempts later.
                m_lastFailure = failure;
                m_failure.setFailure(failure);
            });
    connect(m_player.get(), &UnifiedPlayerController::bufferingChanged, this,
            &TvPlaybackController::onBufferingChanged);
    // The controls' own volume slider moves the player too: the keys step from where it is.
    connect(m_player.get(), &UnifiedPlayerController::volumeChanged, this, [this](double level) {
        const int rounded = static_cast<int>(std::lround(level));
        // Comparing rounded levels ignores the echo of our own setVolume(). Muted at 70, a report
        // of 0 is the mute itself, but a slider moved to 30 sets the level to 30 and ends the
        // mute.
        if (rounded != m_volume && !(muted() && rounded == 0)) {
            m_volume = rounded;
            m_volumeBeforeMute = -1;
            emit volumeChanged();
        }
    });
    // The level outlives the player: close() keeps it, and volume keys may have changed it before
    // any player existed.
    if (m_player && m_volume != 100) {
        m_player->setVolume(m_volume);
    }
    if (m_session) {
        m_session->attach(m_player.get());
    }
    connect(m_player.get(), &UnifiedPlayerController::completed, this, [this](bool done) {
        // With reconnecting off, onStreamLost() returns at once, so a film that reaches its end
        // simply stops.
        if (done) {
            onStreamLost();
        }
    });
    emit playerChanged();
    return m_player.get();
}

bool TvPlaybackController::isPlayableAddress(const QString& url) {
    const QString trimmed = url.trimmed();
    if (!MpvPlayerAdapter::isAllowedAddress(trimmed)) {
        return false;
    }
    const QUrl parsed(trimmed);
    // Text without a scheme is taken as a local path, such as /videos/a.mkv, and has to exist on
    // disk.
    if (parsed.scheme().isEmpty()) {
        return QFileInfo::exists(trimmed);
    }
    return parsed.isValid();
}

bool TvPlaybackController::open(const QString& url,
                                std::optional<UnifiedPlayerController::Headers> headers) {
    if (url.trimmed().isEmpty()) {
        return false;
    }
    // Both address checks come before any reset, so a refused address leaves the current stream,
    // its timers and the retry address untouched.
    if (!isPlayableAddress(url)) {
        qCInfo(lcPlayer).noquote() << "[Player] not a stream address; nothing plays";
        return false;
    }
    cancelReconnect();
    cancelStallTimer();
    m_failure.hide();
    m_lastFailure = {};
    m_pictureAnnounced = false;
    m_url = url.trimmed();
    // Copied rather than moved, because the player receives the original below and a reconnect or
    // retry needs the headers again.
    m_headers = headers;
    UnifiedPlayerController* p = ensurePlayer();
    if (!p) {
        return false;
    }
    p->open(m_url, std::move(headers));
    return true;
}

// Only records the address and clears the old failure; the player is not touched.
void TvPlaybackController::adoptOpened(const QString& url,
                                       std::optional<UnifiedPlayerController::Headers> headers) {
    cancelStallTimer();
    m_failure.hide();
    m_lastFailure = {};
    m_url = url.trimmed();
    m_headers = std::move(headers);
}

// ---- reconnecting --------------------------------------------------------------------------

void TvPlaybackController::setReconnectEnabled(bool enabled) {
    m_reconnectEnabled = enabled;
    // Switching off also drops an attempt already waiting. Switching on starts nothing until the
    // next loss.
    if (!enabled) {
        cancelReconnect();
    }
}

void TvPlaybackController::setReconnecting(bool reconnecting) {
    if (m_reconnecting != reconnecting) {
        m_reconnecting = reconnecting;
        emit reconnectingChanged();
    }
}

// Clears the count as well as the timer, so the next loss starts again at the shortest wait.
void TvPlaybackController::cancelReconnect() {
    if (m_reconnectTimer != 0) {
        m_clock.cancel(m_reconnectTimer);
        m_reconnectTimer = 0;
    }
    m_reconnectAttempt = 0;
    setReconnecting(false);
}

void TvPlaybackController::onPlaybackError() {
    if (m_reconnectEnabled) {
        onStreamLost();
    } else if (!m_url.isEmpty() && isShown()) {
        // A film or trailer that fails is not tried again unasked.
        showFailure(m_lastFailure);
    }
}

void TvPlaybackController::onStreamLost() {
    // One drop may be reported both as an error and as completed; the running timer makes the
    // second report a no-op, so it costs one attempt. A panel already shown also blocks further
    // attempts until it is hidden.
    if (!m_reconnectEnabled || m_url.isEmpty() || !m_player || m_reconnectTimer != 0 ||
        !isShown() || m_failure.shown()) {
        return;
    }
    // The count reaches 4 after the fourth attempt, so the fifth loss without playback in between
    // gives up.
    if (m_reconnectAttempt >= kReconnectAttempts) {
        qCWarning(lcPlayer).noquote() << "[Player] the stream did not come back; giving up";
        m_reconnectAttempt = 0;
        setReconnecting(false);
        showFailure(m_lastFailure);
        emit reconnectFailed();
        return;
    }
    // The shift doubles the wait: 1000 << 0 is 1000 ms, then 2000, 4000 and 1000 << 3 = 8000 ms.
    const qint64 wait = kFirstReconnectMs << m_reconnectAttempt;
    ++m_reconnectAttempt;
    qCInfo(lcPlayer).noquote() << "[Player] stream lost; reconnecting in" << wait << "ms (attempt"
                               << m_reconnectAttempt << "of" << kReconnectAttempts << ")";
    setReconnecting(true);
    m_reconnectTimer = m_clock.start(wait, this, [this] {
        m_reconnectTimer = 0;
        if (m_player && isShown()) {
            // Goes straight to the player: this class's own open() would reset the attempt count,
            // and a dead stream would be retried forever.
            m_player->open(m_url, m_headers);
        }
    });
}

void TvPlaybackController::onBufferingChanged(bool buffering) {
    if (!buffering) {
        cancelStallTimer();
        if (m_player && m_player->state().playing) {
            m_failure.hide();
        }
        return;
    }
    // A running timer is not restarted, so the limit counts from the first buffering report.
    if (m_stallTimer != 0 || m_url.isEmpty() || m_failure.shown()) {
        return;
    }
    m_stallTimer = m_clock.start(kStallTimeoutMs, this, [this] {
        m_stallTimer = 0;
        // Buffering may have ended, the screen closed or another failure appeared in the meantime,
        // so everything is checked again.
        if (!m_player || !m_player->state().buffering || !isShown() || m_failure.shown()) {
            return;
        }
        qCWarning(lcPlayer).noquote()
            << "[Player] no picture after" << kStallTimeoutMs << "ms of buffering";
        // A reconnect still waiting would otherwise reopen the stream behind the panel.
        cancelReconnect();
        m_lastFailure = PlaybackFailure{PlaybackFailure::Kind::TimedOut};
        showFailure(m_lastFailure);
    });
}

void TvPlaybackController::cancelStallTimer() {
    if (m_stallTimer != 0) {
        m_clock.cancel(m_stallTimer);
        m_stallTimer = 0;
    }
}

// Stopping the stall timer keeps a later timeout from replacing this reason, and clearing the flag
// avoids showing "reconnecting" next to a failure.
void TvPlaybackController::showFailure(const PlaybackFailure& failure) {
    cancelStallTimer();
    setReconnecting(false);
    qCInfo(lcPlayer).noquote() << "[Player] cannot play:" << failure.describe();
    m_failure.show(failure);
}

void TvPlaybackController::retry() {
    if (m_url.isEmpty()) {
        return;
    }
    qCInfo(lcPlayer).noquote() << "[Player] retrying";
    // open() takes its address by reference and assigns m_url, so it is given a separate copy.
    const QString url = m_url;
    open(url, m_headers);
}

void TvPlaybackController::playOrPause() {
    if (m_player) {
        m_player->playOrPause();
    }
}

// Address, headers and volume survive, so a later open() or retry() builds a new player at the
// same level.
void TvPlaybackController::close() {
    cancelHideTimer();
    cancelReconnect();
    cancelStallTimer();
    if (m_player) {
        // Stops playback now; the engine goes with the object, once the view has let go of the
        // picture (it hears playerChanged first).
        disconnect(m_player.get(), nullptr, this, nullptr);
        if (m_session) {
            m_session->detach(m_player.get());
        }
        m_player->pause();
        m_player->dispose();
        // Emptying m_player before the signal makes player() return null to listeners.
        // deleteLater() then keeps the object alive until control returns to the event loop.
        auto player = std::move(m_player);
        emit playerChanged();
        player.release()->deleteLater();
    }
}

// ---- overlay -------------------------------------------------------------------------------

void TvPlaybackController::setOverlayVisible(bool visible) {
    if (m_overlayVisible != visible) {
        m_overlayVisible = visible;
        emit overlayVisibleChanged();
    }
}

void TvPlaybackController::cancelHideTimer() {
    if (m_hideTimer != 0) {
        m_clock.cancel(m_hideTimer);
        m_hideTimer = 0;
    }
}

void TvPlaybackController::startHideTimer() {
    cancelHideTimer();
    // A busy screen (a menu, a pending seek) is asked again when the timer fires: it keeps
    // trying until the screen is quiet.
    if (m_drawerOpen) {
        return;
    }
    m_hideTimer = m_clock.start(kOverlayHideMs, this, [this] {
        m_hideTimer = 0;
        onHideTimer();
    });
}

void TvPlaybackController::onHideTimer() {
    if (!isShown() || !m_active || m_drawerOpen) {
        return;
    }
    if (busy()) {
        // Starts a full new wait, so the overlay stays up to 4 seconds after the screen turns
        // quiet.
        startHideTimer();
        return;
    }
    // The timer is not started again here; after a pause, someone has to call startHideTimer().
    // Having no player counts as paused.
    if (m_options.keepOverlayWhilePaused && !(m_player && m_player->state().playing)) {
        return;
    }
    if (m_overlayVisible) {
        setOverlayVisible(false);
        emit overlayHiddenByTimer();
    }
}

// ---- drawer --------------------------------------------------------------------------------

void TvPlaybackController::setDrawerOpen(bool open) {
    if (m_drawerOpen != open) {
        m_drawerOpen = open;
        emit drawerOpenChanged();
    }
    if (open) {
        // The drawer keeps the overlay for as long as it is open.
        cancelHideTimer();
    }
}

// ---- zapping -------------------------------------------------------------------------------

int TvPlaybackController::zapTarget(const RecordList& list, const QString& playingId, int delta) {
    if (list.isEmpty()) {
        return -1;
    }
    const int n = int(list.size());
    int index = -1;
    if (!playingId.isEmpty()) {
        for (int i = 0; i < n; ++i) {
            // The first match wins if an id occurs twice.
            if (record::textOf(list.at(i), QStringLiteral("id")) == playingId) {
                index = i;
                break;
            }
        }
    }
    // An empty or unknown id lands on the first row whatever `delta` is.
    if (index < 0) {
        return 0;
    }
    // In C++ the remainder keeps the sign of the left side, hence the added n. With 5 rows, index
    // 0 and delta -1: -1 % 5 is -1, plus 5 is 4, the last row.
    return ((index + delta) % n + n) % n;
}

// ---- picture mode --------------------------------------------------------------------------

QString TvPlaybackController::fit() const {
    return m_options.aspects.fitOf ? m_options.aspects.fitOf(m_aspectMode)
                                   : QStringLiteral("contain");
}

double TvPlaybackController::forcedRatio() const {
    return m_options.aspects.ratioOf ? m_options.aspects.ratioOf(m_aspectMode) : 0.0;
}

void TvPlaybackController::setAspectMode(const QString& mode) {
    // The mode is not checked against the cycle; an unknown one makes the next cycleAspectRatio()
    // start from the first entry.
    if (m_aspectMode != mode) {
        m_aspectMode = mode;
        emit aspectModeChanged();
    }
}

void TvPlaybackController::cycleAspectRatio() {
    const QStringList& cycle = m_options.aspects.cycle;
    if (cycle.isEmpty()) {
        return;
    }
    const int at = int(cycle.indexOf(m_aspectMode));
    // The last entry wraps to the first: in the live cycle Cover is at 3, and (3 + 1) % 4 is 0,
    // which is 16:9.
    setAspectMode(at < 0 ? cycle.first() : cycle.at((at + 1) % cycle.size()));
    if (m_options.store) {
        saveSetting(m_options.store, settingkeys::kAspectRatio, m_aspectMode);
    }
}

QCoro::Task<> TvPlaybackController::loadSavedAspectRatio() {
    if (!m_options.store) {
        co_return;
    }
    // The controller may be destroyed while the read is suspended, so `self` must be tested before
    // any member is touched; the condition below does that first.
    QPointer<TvPlaybackController> self(this);
    std::optional<QString> stored;
    try {
        auto read = m_options.store->getSetting(settingkeys::kAspectRatio);
        stored = co_await std::move(read);
    } catch (const std::exception&) {
        co_return;
    }
    if (!self || !isShown() || !stored || stored->trimmed().isEmpty()) {
        co_return;
    }
    // Goes through setAspectMode(), which does not save, so loading never writes the setting back.
    setAspectMode(m_options.aspects.fromSetting ? m_options.aspects.fromSetting(*stored)
                                                : stored->trimmed());
}

bool TvPlaybackController::handleVolumeKey(int key) {
    if (key != Qt::Key_VolumeUp && key != Qt::Key_VolumeDown && key != Qt::Key_VolumeMute) {
        return false;
    }
    if (key == Qt::Key_VolumeMute) {
        // At 60, mute stores 60 and sets 0; the next press restores 60 and puts -1 back, which is
        // what muted() tests.
        if (muted()) {
            m_volume = std::exchange(m_volumeBeforeMute, -1);
        } else {
            m_volumeBeforeMute = m_volume;
            m_volume = 0;
        }
    } else {
        // Stepping while muted starts from the level the mute kept.
        const int from = muted() ? std::exchange(m_volumeBeforeMute, -1) : m_volume;
        const int step = key == Qt::Key_VolumeUp ? kVolumeStep : -kVolumeStep;
        // Muted from 60, volume up gives 70 and ends the mute; from 95 it stops at 100.
        m_volume = std::clamp(from + step, 0, 100);
    }
    if (m_player) {
        m_player->setVolume(m_volume);
    }
    qCInfo(lcPlayer).noquote() << "[Player] volume" << m_volume << (muted() ? "muted" : "");
    // Sent even when the level is already at its limit, so the view can still react to the key.
    emit volumeChanged();
    return true;
}
