/*
 * Plays one trailer full screen by joining two helpers: the session finds the trailer and reports
 * its state, while the playback controller owns the player, the bars and their timer. start() sets
 * the session loading; it asks for a player through ensurePlayer(), and its started signal passes
 * the played address on to the controller. m_leaving is set once, by leave(), and from then on the
 * screen creates no player, toggles no playback and starts no hide timer.
 */
#include "features/trailer/TrailerPlayerScreen.h"

#include "core/player/MediaSession.h"
#include "core/app/AppContainer.h"
#include "shared/trailer/TrailerPlayback.h"
#include "shared/trailer/TrailerTexts.h"
#include "core/router/RoutePaths.h"

// Only wires things up. Loading waits for start(), so the session's signals are all connected
// before the first of them can matter.
TrailerPlayerScreen::TrailerPlayerScreen(const ScreenContext& context, QObject* parent)
    : Screen(context, parent), m_arguments(TrailerRouteArguments::from(context.arguments)),
      m_playback(*context.clock,
                 TvPlaybackController::Options{container().get<TrailerPlayback>().createPlayer,
                                               nullptr,
                                               TvPlaybackController::playerAspects(),
                                               [this] { return isShown() && !m_leaving; },
                                               {},
                                               true},
                 this) {
    m_playback.setMediaSession(&container().get<MediaSession>());
    m_playback.setNowPlaying(m_arguments.title, QString(), false);
    connect(&m_playback, &TvPlaybackController::playerChanged, this,
            &TrailerPlayerScreen::playerChanged);
    connect(&m_playback, &TvPlaybackController::overlayVisibleChanged, this,
            &TrailerPlayerScreen::controlsVisibleChanged);
    // The session gets a callback rather than a player, so the player is made when it is asked for
    // and the request passes the m_leaving check in ensurePlayer().
    m_session = new TrailerSession(
        container().get<TrailerPlayback>(),
        {m_arguments.youtubeTrailer, m_arguments.isSeries, m_arguments.streamUrl,
         m_arguments.title},
        [this] { return ensurePlayer(); }, trailertexts::kScreenNotFoundPrefix, true, this);
    m_playback.failure()->setSubject(PlaybackFailurePanel::Subject::Trailer);
    m_playback.failure()->setActions([this] { m_playback.retry(); }, QStringLiteral("Back"),
                                     [this] { leave(); });
    connect(m_session, &TrailerSession::started, this, [this] {
        m_playback.adoptOpened(m_session->playedUrl(), TrailerSession::playerHeaders());
        restartHideTimer();
    });
    // Only a change to playing restarts the countdown; a pause leaves the timer as it is.
    connect(m_session, &TrailerSession::playingChanged, this, [this] {
        if (m_session->playing()) {
            restartHideTimer();
        }
    });
    // The timer is cancelled first so that it cannot hide the bars behind the not-found card.
    // Focus goes to the card's button, which makes Select leave through press().
    connect(m_session, &TrailerSession::notFound, this, [this] {
        m_playback.cancelHideTimer();
        setControlsVisible(true);
        setFocus(kErrorBack, 0);
    });
    // With focus on the back arrow, Select after the end leaves the screen instead of toggling
    // playback.
    connect(m_session, &TrailerSession::completed, this, [this] {
        setControlsVisible(true);
        setFocus(kBack, 0);
    });
    setFocus(kPlayPause, 0);
}

// Runs after leave() too, so stop() and close() can both be called a second time here. The session
// is a child object and still exists at this point, as QObject deletes children later.
TrailerPlayerScreen::~TrailerPlayerScreen() {
    m_session->stop();
    m_playback.close();
}

QVariantMap TrailerPlayerScreen::texts() {
    return trailertexts::forView();
}

void TrailerPlayerScreen::start() {
    m_session->load();
}

// Once leaving, this hands out the present player, which may be null, so a late request from the
// session cannot create a new one after close().
UnifiedPlayerController* TrailerPlayerScreen::ensurePlayer() {
    return m_leaving ? m_playback.player() : m_playback.ensurePlayer();
}

// The order of the checks matters. Volume comes before the repeat test, so holding a volume key
// keeps working, while a held Select cannot toggle playback over and over. Back comes before the
// m_leaving test and relies on leave() ignoring a second call; other keys are swallowed while
// leaving.
KeyResult TrailerPlayerScreen::handleKey(const KeyPress& key) {
    if (m_playback.handleVolumeKey(key.key)) {
        return KeyResult::Handled;
    }
    if (key.isRepeat) {
        return KeyResult::Unhandled;
    }
    if (key.isBack()) {
        leave();
        return KeyResult::Handled;
    }
    if (m_leaving) {
        return KeyResult::Handled;
    }
    // A trailer that cannot play: Retry and Back on its panel.
    if (m_playback.failure()->handleKey(key) == KeyResult::Handled) {
        return KeyResult::Handled;
    }
    // The key that wakes the bars is used up here: Left, for example, shows them but does not also
    // move the focus.
    if (!controlsVisible()) {
        if (key.isSelect()) {
            togglePlayPause();
        }
        wakeControls();
        return KeyResult::Handled;
    }
    if (!m_session->errorMessage().isEmpty() || m_session->loading()) {
        // Only the error card's button (or, while loading, the back arrow) can take keys.
        if (key.isSelect() && !key.is(Qt::Key_Space)) {
            press(focusArea());
            return KeyResult::Handled;
        }
        return KeyResult::Unhandled;
    }
    restartHideTimer();
    switch (key.key) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        setFocus(kBack, 0);
        return KeyResult::Handled;
    case Qt::Key_Right:
    case Qt::Key_Down:
        setFocus(kPlayPause, 0);
        return KeyResult::Handled;
    default:
        break;
    }
    // Space is not a button's key while the bars are shown.
    if (key.isSelect() && !key.is(Qt::Key_Space)) {
        press(focusArea());
        return KeyResult::Handled;
    }
    return KeyResult::Unhandled;
}

// A tap on Play/Pause also moves the focus there, so keys continue from the tapped button. Names
// other than these three are ignored.
void TrailerPlayerScreen::press(const QString& button) {
    if (button == kPlayPause) {
        setFocus(kPlayPause, 0);
        togglePlayPause();
    } else if (button == kBack || button == kErrorBack) {
        leave();
    }
}

void TrailerPlayerScreen::togglePlayPause() {
    if (m_playback.player() && m_session->hasVideo() && !m_leaving) {
        m_playback.playOrPause();
    }
}

void TrailerPlayerScreen::wakeControls() {
    setControlsVisible(true);
    restartHideTimer();
}

// The flag is set before anything is stopped, so callbacks fired by stop() or close() already see
// it, and a second call cannot navigate twice.
void TrailerPlayerScreen::leave() {
    if (m_leaving) {
        return;
    }
    m_leaving = true;
    m_session->stop();
    m_playback.close();
    navigateBack(m_arguments.isSeries ? routes::kSeries : routes::kMovies);
}

void TrailerPlayerScreen::setControlsVisible(bool visible) {
    m_playback.setOverlayVisible(visible);
}

void TrailerPlayerScreen::restartHideTimer() {
    // Nothing hides the bars while there is no picture (loading, the not-found card) or once
    // leaving; the controller hides them only while the trailer plays.
    if (m_leaving || !m_session->hasVideo()) {
        m_playback.cancelHideTimer();
        return;
    }
    m_playback.startHideTimer();
}
