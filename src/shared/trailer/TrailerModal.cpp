/*
 * Runs the trailer dialog by joining a session, which finds the address and opens it, to a
 * playback controller, which supplies the player. start() sets the session loading; the session
 * asks back through ensurePlayer() once it has an address, and its signals then move the focus.
 * The buttons on show are worked out afresh from the session and failure state whenever they are
 * needed. m_closing is the shared latch: once close() sets it, keys are swallowed and no new
 * player is requested.
 */
#include "shared/trailer/TrailerModal.h"

#include "core/utils/LogCategories.h"
#include "shared/trailer/TrailerTexts.h"

#include <QDebug>

TrailerModal::TrailerModal(Clock& clock, TrailerPlayback& playback,
                           TrailerSession::Request request, QObject* parent)
    : QObject(parent),
      m_playback(clock,
                 TvPlaybackController::Options{playback.createPlayer,
                                               nullptr,
                                               TvPlaybackController::playerAspects(),
                                               [this] { return !m_closing; },
                                               {},
                                               true},
                 this) {
    m_session = new TrailerSession(
        playback, std::move(request), [this] { return ensurePlayer(); },
        trailertexts::kModalNotFoundPrefix, false, this);
    connect(&m_playback, &TvPlaybackController::playerChanged, this, &TrailerModal::playerChanged);
    connect(m_playback.failure(), &PlaybackFailurePanel::changed, this, [this] {
        // The panel's change signal can arrive without the failed state flipping; m_failed
        // remembers the last value so that failedChanged marks real flips and the focus is not
        // pulled back to Close again.
        if (m_failed == m_playback.failed()) {
            return;
        }
        m_failed = m_playback.failed();
        if (m_failed) {
            qCInfo(lcTrailer).noquote() << QStringLiteral("[Trailer] the trailer cannot be played");
            setFocusedButton(kClose);
        }
        emit failedChanged();
    });
    connect(m_session, &TrailerSession::started, this, [this] {
        // The session has already called open() on the player, so the controller is told here
        // which address and headers were used.
        m_playback.adoptOpened(m_session->playedUrl(), TrailerSession::playerHeaders());
        setFocusedButton(kPlayPause);
    });
    connect(m_session, &TrailerSession::notFound, this, [this] { setFocusedButton(kErrorClose); });
    connect(m_session, &TrailerSession::completed, this, [this] { setFocusedButton(kClose); });
}

TrailerModal::~TrailerModal() {
    // Whoever listens is going away with us.
    blockSignals(true);
    // Still needed with signals blocked: it stops the session and closes the playback if nobody
    // closed the dialog before.
    close();
}

QVariantMap TrailerModal::texts() {
    return trailertexts::forView();
}

void TrailerModal::start() {
    qCInfo(lcTrailer).noquote() << QStringLiteral("[Trailer] modal opened");
    m_session->load();
}

UnifiedPlayerController* TrailerModal::ensurePlayer() {
    // While closing, an existing player may be returned but none is created.
    return m_closing ? m_playback.player() : m_playback.ensurePlayer();
}

KeyResult TrailerModal::handleKey(const KeyPress& key) {
    // Repeats are reported as handled, so a held key neither acts again nor reaches the screen
    // below.
    if (m_closing || key.isRepeat) {
        return KeyResult::Handled;
    }
    if (key.isBack()) {
        close();
    } else if (key.is(Qt::Key_Space)) {
        togglePlayPause();
    } else if (key.isSelect()) {
        press(m_focus);
    } else if (key.is(Qt::Key_Up) || key.is(Qt::Key_Left)) {
        moveFocus(-1);
    } else if (key.is(Qt::Key_Down) || key.is(Qt::Key_Right)) {
        moveFocus(1);
    }
    return KeyResult::Handled;
}

void TrailerModal::press(const QString& button) {
    // A button that is not on show is ignored, for example "playPause" while the trailer is still
    // loading.
    if (!buttons().contains(button)) {
        return;
    }
    setFocusedButton(button);
    if (button == kPlayPause) {
        togglePlayPause();
    } else {
        close();
    }
}

void TrailerModal::togglePlayPause() {
    if (m_playback.player() && !m_closing && m_session->hasVideo() && !failed()) {
        m_playback.playOrPause();
    }
}

void TrailerModal::close() {
    if (m_closing) {
        return;
    }
    // Set before anything is torn down, so a nested call to close() returns at once. The session
    // stops listening before the playback closes, and closed() goes out last because the host then
    // schedules this object for deletion.
    m_closing = true;
    m_session->stop();
    // The view lets go of the picture before the player goes.
    m_playback.close();
    qCInfo(lcTrailer).noquote() << QStringLiteral("[Trailer] modal closed");
    emit closed();
}

QStringList TrailerModal::buttons() const {
    if (m_session->loading()) {
        return {kClose};
    }
    // Not found and failed to play are separate states: the first adds a second close button, the
    // second leaves just the header's.
    if (!m_session->errorMessage().isEmpty()) {
        return {kClose, kErrorClose};
    }
    if (failed()) {
        return {kClose};
    }
    return {kClose, kPlayPause};
}

void TrailerModal::moveFocus(int step) {
    const QStringList shown = buttons();
    // A focused button no longer on show gives -1, which counts as the first. Steps stop at the
    // ends: with two buttons, moving on from index 1 clamps 2 back to 1.
    const int at = std::max(0, static_cast<int>(shown.indexOf(m_focus)));
    setFocusedButton(shown.at(std::clamp(at + step, 0, static_cast<int>(shown.size()) - 1)));
}

void TrailerModal::setFocusedButton(const QString& button) {
    if (m_focus != button) {
        m_focus = button;
        emit focusedButtonChanged();
    }
}
