/*
 * Plays one trailer full screen, with control bars that hide while it runs. The session decides
 * what to play and asks for a player through ensurePlayer; the screen owns that player, the bars,
 * their timer and the key handling. Leaving goes through _handleBack, which marks the screen as
 * leaving, stops the session, releases the player and then navigates. The session is stopped
 * before the player goes in the destructor too.
 */
#include "features/vod/presentation/TrailerPlayerScreen.h"

#include "core/router/AppRouter.h"
#include "core/ui/AppContainer.h"
#include "features/vod/presentation/TrailerPlayback.h"
#include "features/vod/presentation/TrailerTexts.h"

TrailerPlayerScreen::TrailerPlayerScreen(const ScreenContext& context, QObject* parent)
    : Screen(context, parent), m_arguments(TrailerRouteArguments::from(context.arguments)) {
    // The session gets a callback instead of a player, so the player is created when it is first
    // asked for.
    m_session = new TrailerSession(
        container().get<TrailerPlayback>(),
        {m_arguments.youtubeTrailer, m_arguments.isSeries, m_arguments.streamUrl,
         m_arguments.title},
        [this] { return ensurePlayer(); }, trailertexts::kScreenNotFoundPrefix, true, this);
    connect(m_session, &TrailerSession::started, this, [this] { restartHideTimer(); });
    // Only the change to playing restarts the countdown. On a pause, a countdown already running
    // ends in onHideTimer, which leaves the bars up.
    connect(m_session, &TrailerSession::playingChanged, this, [this] {
        if (m_session->playing()) {
            restartHideTimer();
        }
    });
    // The timer is cancelled first, otherwise a countdown could still be pending behind the
    // error's back button.
    connect(m_session, &TrailerSession::notFound, this, [this] {
        cancelTimer(m_hideTimer);
        setControlsVisible(true);
        setFocus(kErrorBack, 0);
    });
    connect(m_session, &TrailerSession::completed, this, [this] {
        setControlsVisible(true);
        setFocus(kBack, 0);
    });
    setFocus(kPlayPause, 0);
}

TrailerPlayerScreen::~TrailerPlayerScreen() {
    m_session->stop();
    // Does nothing when _handleBack has already released the player.
    releasePlayer();
}

QVariantMap TrailerPlayerScreen::texts() {
    return trailertexts::forView();
}

void TrailerPlayerScreen::start() {
    m_session->load();
}

UnifiedPlayerController* TrailerPlayerScreen::ensurePlayer() {
    // Hands back the existing player on later calls. The m_leaving check stops a late request from
    // creating a new player after the release; the result is then null, as it is when no
    // createPlayer function is set.
    if (!m_player && !m_leaving) {
        auto& playback = container().get<TrailerPlayback>();
        if (playback.createPlayer) {
            m_player = playback.createPlayer();
            emit playerChanged();
        }
    }
    return m_player.get();
}

void TrailerPlayerScreen::releasePlayer() {
    if (!m_player) {
        return;
    }
    m_player->pause();
    m_player->dispose();
    // The view lets go of the picture before the player goes.
    auto player = std::move(m_player);
    // m_player is already empty here, so a view that reads it again on this signal finds no
    // player, while the old object lives on until the event loop deletes it.
    emit playerChanged();
    player.release()->deleteLater();
}

KeyResult TrailerPlayerScreen::handleKey(const KeyPress& key) {
    if (key.isRepeat) {
        return KeyResult::Unhandled;
    }
    if (key.isBack()) {
        _handleBack();
        return KeyResult::Handled;
    }
    if (m_leaving) {
        return KeyResult::Handled;
    }
    // With the bars hidden, a key brings them back instead of moving the focus; a select key
    // toggles playback as well.
    if (!m_controlsVisible) {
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

void TrailerPlayerScreen::press(const QString& button) {
    if (button == kPlayPause) {
        setFocus(kPlayPause, 0);
        togglePlayPause();
    } else if (button == kBack || button == kErrorBack) {
        _handleBack();
    }
}

void TrailerPlayerScreen::togglePlayPause() {
    if (m_player && m_session->hasVideo() && !m_leaving) {
        m_player->playOrPause();
    }
}

void TrailerPlayerScreen::wakeControls() {
    setControlsVisible(true);
    restartHideTimer();
}

void TrailerPlayerScreen::_handleBack() {
    if (m_leaving) {
        return;
    }
    // Set before anything is torn down, so that signals arriving during the stop can neither
    // restart the hide timer nor obtain a player.
    m_leaving = true;
    cancelTimer(m_hideTimer);
    m_session->stop();
    releasePlayer();
    navigateBack(m_arguments.isSeries ? QStringLiteral("/series") : QStringLiteral("/movies"));
}

void TrailerPlayerScreen::setControlsVisible(bool visible) {
    if (m_controlsVisible != visible) {
        m_controlsVisible = visible;
        emit controlsVisibleChanged();
    }
}

void TrailerPlayerScreen::restartHideTimer() {
    cancelTimer(m_hideTimer);
    if (m_leaving || !m_session->hasVideo()) {
        return;
    }
    m_hideTimer = startTimer(kHideControlsMs, [this] {
        // The timer has fired, so its number is dropped before a later cancelTimer could use it.
        m_hideTimer = 0;
        onHideTimer();
    });
}

void TrailerPlayerScreen::onHideTimer() {
    if (m_session->playing()) {
        setControlsVisible(false);
    }
}
