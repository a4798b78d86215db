/*
 * Drives one visit to the video player: it opens the address, resumes, saves progress, moves
 * through the playlist and shows the end panel. start() leads to startPlayback(), which hands the
 * address to m_playback; connectPlayer() then ties the engine's signals to the screen. A finished
 * stream goes through onCompleted() to markWatched() and showEndPanel(), whose choices come back
 * as callbacks to playNextEpisode(), startPlayback() or leave(). Database work runs in coroutines,
 * so code after a wait has to check that the screen still exists. m_currentTitle, m_episodeId and
 * m_seasonKey decide where storeProgress() writes.
 */
#include "features/player/VideoPlayerScreen.h"

#include "core/database/SettingKeys.h"
#include "core/app/AppContainer.h"
#include "core/app/StoreAccess.h"
#include "core/database/DatabaseHelper.h"
#include "core/player/MediaSession.h"
#include "core/player/PlayerFactory.h"
#include "core/app/PlaybackChoices.h"
#include "core/utils/LogCategories.h"
#include "features/player/PlayerSubtitles.h"

#include <QDebug>

namespace {

using std::chrono::milliseconds;


} // namespace

VideoPlayerScreen::VideoPlayerScreen(const ScreenContext& context, QObject* parent)
    : VideoPlayerScreen(context,
                        Services{&context.container->get<StoreAccess>().db(),
                                 [choices = &context.container->get<PlaybackChoices>()] {
                                     // The settings are read when a player is created, not when
                                     // the screen is built. The captured pointer must stay valid
                                     // until then.
                                     return PlayerFactory::createVodPlayer(
                                         choices->playerSettings());
                                 }},
                        parent) {}

// The options for m_playback read m_services, because the parameter has been moved from by then.
// This needs m_services to be declared before m_playback in the class, since members are
// initialised in declaration order.
VideoPlayerScreen::VideoPlayerScreen(const ScreenContext& context, Services services,
                                     QObject* parent)
    : Screen(context, parent), m_services(std::move(services)),
      m_args(PlayerRouteArguments::from(context.arguments)),
      m_playback(*context.clock,
                 TvPlaybackController::Options{m_services.createPlayer, m_services.store,
                                               TvPlaybackController::playerAspects(),
                                               [this] { return isShown(); },
                                               [this] { return busy(); }, true},
                 this),
      m_controls(*context.clock, this), m_endPanel(*context.clock, this) {
    // This constructor also accepts a context without a container; playback then simply gets no
    // media session.
    if (context.container) {
        m_playback.setMediaSession(&context.container->get<MediaSession>());
    }
    setFocus(kControlsArea, 0);
    m_playlist = m_args.playlist;
    m_currentIndex = m_args.currentIndex;
    m_currentTitle = m_args.name;
    m_episodeId = m_args.episodeId;
    m_seasonKey = m_args.seasonKey;
    m_logoUrl = m_args.logoUrl;

    connect(&m_playback, &TvPlaybackController::overlayVisibleChanged, this,
            &VideoPlayerScreen::controlsVisibleChanged);
    // The engine is created with the first address it can play; the controls and the screen's
    // reactions attach to it then.
    connect(&m_playback, &TvPlaybackController::playerChanged, this,
            &VideoPlayerScreen::connectPlayer);
    // m_playback hides only its own overlay on the timer; the controls, the pointer and the key
    // focus have to follow here, or keys would still go to controls that are no longer visible.
    connect(&m_playback, &TvPlaybackController::overlayHiddenByTimer, this, [this] {
        qCInfo(lcPlayer).noquote() << "[Player] controls: hidden";
        m_controls.setVisible(false);
        setPointerHidden(true);
        setFocus(kScreenArea, 0);
    });
    m_controls.setTitle(m_currentTitle);
    m_controls.setHasNextEpisode(hasNextEpisode());
    // The callbacks are matched by position, so their order must follow the members of the struct
    // they fill.
    m_controls.setCallbacks({
        [this] { leave(); },
        [this] { onHide(); },
        [this] { runDetached(playNextEpisode(), "playing the next episode"); },
        [this] { toggleAspectRatio(); },
        [this] { toggleSubtitleSize(); },
        [this](bool open) { onMenuStateChanged(open); },
        [this] { onUserInteraction(); },
    });
    // Closing the screen also ends the count, so the next episode cannot start after the viewer
    // has left.
    connect(this, &Screen::closed, &m_endPanel, &PlayerEndPanel::hide);
    m_endPanel.setCallbacks({
        [this] { runDetached(playNextEpisode(), "playing the next episode"); },
        [this] {
            qCInfo(lcPlayer).noquote() << "[Player] watching again";
            setControlsVisible(true);
            // A start of 0 skips the resume logic, and startPlayback() clears m_finished so that
            // progress is saved again.
            startPlayback(m_currentUrl, 0);
        },
        [this] { leave(); },
    });
}

VideoPlayerScreen::~VideoPlayerScreen() {
    // The close step: the progress of a visit that did not leave by Back is saved here.
    if (!m_savedOnLeave) {
        saveProgress();
    }
    disconnect(m_durationListener);
    const auto cancel = [this](Clock::TimerId& id) { cancelTimer(id); };
    cancel(m_progressTimer);
    cancel(m_pointerTimer);
    cancel(m_aspectToastTimer);
    cancel(m_subtitleToastTimer);
    // saveProgress() above reads the position from the player, so it runs before the controls let
    // go of it and playback is closed.
    m_controls.setPlayer(nullptr);
    m_playback.close();
}

void VideoPlayerScreen::start() {
    // Only live streams reconnect; for the other types the end of the stream is a real end and
    // leads to the end panel.
    m_playback.setReconnectEnabled(m_args.streamType == QLatin1String("live"));
    using Subject = PlaybackFailurePanel::Subject;
    // A type that is none of the three named ones is treated as a film.
    const QString type = m_args.streamType;
    m_playback.failure()->setSubject(type == QLatin1String("live")      ? Subject::Channel
                                     : type == QLatin1String("series")  ? Subject::Episode
                                     : type == QLatin1String("catchup") ? Subject::Programme
                                                                        : Subject::Film);
    m_playback.failure()->setActions([this] { m_playback.retry(); }, QStringLiteral("Back"),
                                     [this] { leave(); });
    runDetached(loadSubtitleSize(), "reading the subtitle size");
    runDetached(m_playback.loadSavedAspectRatio(), "reading the picture mode");
    const qint64 start = m_args.resumePosition();
    if (!m_args.streamUrl.trimmed().isEmpty()) {
        startPlayback(m_args.streamUrl, start);
    } else {
        // Nothing to open: say so rather than leave a black picture.
        qCWarning(lcPlayer).noquote() << "[Player] no address to play";
        m_playback.failure()->show(PlaybackFailure{});
    }
    startProgressTracking();
    m_controls.focusInitialControl();
}

// Runs on each playerChanged but attaches only once. A second round of connections would handle
// every signal twice, for example running onCompleted() two times for one ending.
void VideoPlayerScreen::connectPlayer() {
    UnifiedPlayerController* player = m_playback.player();
    if (!player || m_playerConnected) {
        return;
    }
    m_playerConnected = true;
    m_controls.setPlayer(player);
    // The stored size is read in a detached task that may finish before the engine exists; in that
    // case it is applied here.
    if (m_subtitleSizeLoaded) {
        player->setSubtitleSize(m_subtitleSize);
    }
    connect(player, &UnifiedPlayerController::tracksChanged, this, [this](const AppTracks& t) {
        if (!t.subtitle.isEmpty() && isShown()) {
            runDetached(applyDefaultSubtitle(t), "choosing the subtitle");
        }
    });
    connect(player, &UnifiedPlayerController::durationChanged, this, [this](milliseconds d) {
        // Zero durations are ignored, so markWatched() can fall back on the last real length.
        if (d.count() > 0) {
            m_lastDurationMs = d.count();
        }
    });
    connect(player, &UnifiedPlayerController::playingChanged, this, [this](bool playing) {
        if (playing) {
            // While the picture runs the controls may time out; when it pauses they stay up. With
            // the end panel showing, a stop must not bring them back over it.
            m_playback.startHideTimer();
        } else if (!m_endPanel.shown()) {
            m_playback.cancelHideTimer();
            setControlsVisible(true);
            setPointerHidden(false);
        }
    });
    connect(player, &UnifiedPlayerController::bufferingChanged, this, [this](bool buffering) {
        if (!buffering && isPlaying()) {
            m_playback.startHideTimer();
        }
    });
    connect(player, &UnifiedPlayerController::completed, this, [this](bool done) {
        // A live stream that ends is the reconnect's business.
        if (done && isShown() && m_args.streamType != QLatin1String("live")) {
            runDetached(onCompleted(), "finishing the stream");
        }
    });
}

// ---- playback ------------------------------------------------------------------------------

void VideoPlayerScreen::startPlayback(const QString& url, qint64 startMs) {
    // A resume still waiting from the previous title would otherwise seek the new one to the old
    // position.
    disconnect(m_durationListener);
    m_endPanel.hide();
    m_currentUrl = url;
    // Both values belong to the previous title. A stale length could mark the new one watched at
    // the wrong duration, and a stale m_finished would block its progress saves.
    m_lastDurationMs = 0;
    m_finished = false;
    // The title's own User-Agent or Referer, where its playlist entry names one, over ours.
    UnifiedPlayerController::Headers headers{{QStringLiteral("User-Agent"), kUserAgent}};
    if (m_args.httpHeaders) {
        headers.insert(*m_args.httpHeaders);
    }
    m_playback.setNowPlaying(m_currentTitle, m_logoUrl.value_or(QString()),
                             m_args.streamType == QLatin1String("live"));
    if (!m_playback.open(url, headers)) {
        // An address the engine cannot open at all: the panel says so instead of a black picture.
        m_playback.failure()->show(PlaybackFailure{});
        return;
    }
    // Catch-up and live streams start without a seek, and so does a saved point of one second or
    // less: 1000 is dropped, 1001 is kept.
    const bool noResume = m_args.streamType == QLatin1String("catchup") ||
                          m_args.streamType == QLatin1String("live") || startMs < 1001;
    m_resumeDone = noResume;
    qCInfo(lcPlayer).noquote() << "[Player] playing"
                               << (noResume ? "from the start" : "with a resume point");
    UnifiedPlayerController* player = m_playback.player();
    if (!noResume && player) {
        // The position is only known to be inside the stream once it reports a duration past it;
        // a duration of 0 while the stream opens is skipped.
        m_durationListener = connect(player, &UnifiedPlayerController::durationChanged, this,
                                     [this, startMs](milliseconds duration) {
                                         const qint64 d = duration.count();
                                         // Waits through reports that are too short. With startMs
                                         // at 600000, a duration of 0 is passed over and 3600000
                                         // is accepted.
                                         if (m_resumeDone || startMs >= d) {
                                             return;
                                         }
                                         m_resumeDone = true;
                                         disconnect(m_durationListener);
                                         // Resumes only before 90 percent of the length, in whole
                                         // numbers. For 3600000 ms the limit is 3240000: a start
                                         // of 600000 seeks, while 3300000 does not and the title
                                         // plays from the beginning.
                                         if (startMs * 10 < d * 9) {
                                             qCInfo(lcPlayer).noquote()
                                                 << "[Player] resuming at" << startMs << "ms";
                                             m_playback.player()->seek(milliseconds(startMs));
                                         }
                                     });
    }
    m_playback.startHideTimer();
}

// Each timer fires once and then arms the next. Cancelling first keeps a repeated call from
// running two chains side by side.
void VideoPlayerScreen::startProgressTracking() {
    cancelTimer(m_progressTimer);
    m_progressTimer = startTimer(kProgressSaveMs, [this] {
        m_progressTimer = 0;
        saveProgress();
        startProgressTracking();
    });
}

void VideoPlayerScreen::saveProgress() {
    if (m_args.streamType == QLatin1String("catchup") ||
        m_args.streamType == QLatin1String("live")) {
        return;
    }
    UnifiedPlayerController* player = m_playback.player();
    // After markWatched() the stored full length must stand; a later save from the timer or the
    // destructor would overwrite it with a plain position.
    if (!player || !m_services.store || m_finished) {
        return;
    }
    const UnifiedPlayerState state = player->state();
    const qint64 position = state.position.count();
    const qint64 duration = state.duration.count();
    // A stream that has not opened yet reports zeros, and storing them would wipe the earlier
    // resume point.
    if (position <= 0 || duration <= 0) {
        return;
    }
    qCInfo(lcPlayer).noquote() << "[Player] progress saved:" << position << "of" << duration
                               << "ms";
    storeProgress(position, duration);
}

void VideoPlayerScreen::storeProgress(qint64 positionMs, qint64 durationMs) {
    DatabaseHelper* store = m_services.store;
    // An episode needs both the series and the episode id; otherwise the title's own id is used,
    // and with neither nothing is stored. An empty season key is saved as season "1".
    if (m_args.seriesId && m_episodeId) {
        runDetached(store->updateEpisodeProgress(
                        *m_args.seriesId, m_seasonKey.isEmpty() ? QStringLiteral("1") : m_seasonKey,
                        *m_episodeId, m_currentTitle, positionMs, durationMs),
                    "saving the episode progress");
    } else if (m_args.id) {
        runDetached(store->updateWatchProgress(*m_args.id, positionMs, durationMs),
                    "saving the progress");
    }
}

bool VideoPlayerScreen::hasNextEpisode() const {
    // With three entries, index 1 has a next episode and index 2 does not.
    return !m_playlist.isEmpty() && m_currentIndex < m_playlist.size() - 1;
}

QCoro::Task<> VideoPlayerScreen::playNextEpisode() {
    if (!hasNextEpisode()) {
        co_return;
    }
    const auto alive = aliveGuard();
    // Saves the episode being left while the title and ids still name it. If it was played to the
    // end, m_finished makes this do nothing.
    saveProgress();
    ++m_currentIndex;
    m_controls.setHasNextEpisode(hasNextEpisode());
    const Record item = m_playlist.at(m_currentIndex).toMap();
    const QString url = record::textOf(item, QStringLiteral("stream_url")).trimmed();
    const QVariant idValue = item.value(QStringLiteral("id"));
    const std::optional<QString> itemId =
        record::isNull(idValue) ? std::nullopt : std::optional<QString>(idValue.toString());
    if (url.isEmpty()) {
        co_return;
    }
    qint64 start = 0;
    if (m_args.seriesId && itemId && m_services.store) {
        auto read = m_services.store->getEpisodeProgress(*m_args.seriesId, *itemId);
        const std::optional<Record> row = co_await std::move(read);
        if (row) {
            start = record::intOf(*row, QStringLiteral("progress_position"));
            const qint64 duration = record::intOf(*row, QStringLiteral("progress_duration"));
            // Starts over when the saved point is within the first second or in the last tenth:
            // for 2400000 ms, 2160000 and later become 0. An unknown duration of 0 keeps the saved
            // point.
            if (start <= 1000 || (duration != 0 && start * 10 >= duration * 9)) {
                start = 0;
            }
        }
    }
    // The screen may have been closed during the database read, so no member is touched before
    // this check.
    if (!alive) {
        co_return;
    }
    // From here to startPlayback() nothing waits, so the progress timer cannot fire while only
    // some of these fields name the new episode.
    m_currentTitle =
        record::nonBlankTextOf(item, QStringLiteral("name"), QStringLiteral("Next Episode"));
    m_controls.setTitle(m_currentTitle);
    m_episodeId = itemId;
    // An entry without a season or logo keeps the values of the episode before it.
    if (const QVariant season = item.value(QStringLiteral("season_key")); !record::isNull(season)) {
        m_seasonKey = season.toString();
    }
    if (const QVariant logo = item.value(QStringLiteral("logo_url")); !record::isNull(logo)) {
        m_logoUrl = logo.toString();
    }
    setControlsVisible(true);
    startPlayback(url, start);
}

QCoro::Task<> VideoPlayerScreen::onCompleted() {
    const auto alive = aliveGuard();
    // Comes before the wait, so the title is marked even if the screen closes while the setting is
    // being read.
    markWatched();
    bool autoPlay = true;
    // The setting matters only when something follows; without a store the count is on by default.
    if (hasNextEpisode() && m_services.store) {
        auto read = m_services.store->getBoolSetting(settingkeys::kAutoPlayNext, true);
        autoPlay = co_await std::move(read);
    }
    if (alive) {
        showEndPanel(autoPlay);
    }
}

void VideoPlayerScreen::markWatched() {
    if (m_args.streamType == QLatin1String("catchup") || !m_services.store) {
        return;
    }
    UnifiedPlayerController* player = m_playback.player();
    const qint64 reported = player ? player->state().duration.count() : 0;
    // The engine may no longer report a length at the end, so the last known one stands in. With
    // neither, the title is not marked.
    const qint64 duration = reported > 0 ? reported : m_lastDurationMs;
    if (duration <= 0) {
        return;
    }
    m_finished = true;
    // Played to the end: stored as the whole length, which every screen reads as watched.
    qCInfo(lcPlayer).noquote() << "[Player] played to the end: marked watched";
    storeProgress(duration, duration);
}

void VideoPlayerScreen::showEndPanel(bool countdown) {
    // A hide timer still pending would move the focus to kScreenArea and hide the pointer while
    // the panel is up.
    m_playback.cancelHideTimer();
    m_controls.setVisible(false);
    m_playback.setOverlayVisible(false);
    setPointerHidden(false);
    PlayerEndPanel::Content content;
    content.title = m_currentTitle;
    if (hasNextEpisode()) {
        // The index still points at the finished episode; playNextEpisode() advances it only once
        // the next one is chosen or the count runs out.
        const Record next = m_playlist.at(m_currentIndex + 1).toMap();
        content.nextTitle =
            record::nonBlankTextOf(next, QStringLiteral("name"), QStringLiteral("Next Episode"));
        content.countdown = countdown;
    }
    const QString below = router().previousPath();
    // The label promises details only when one of the two details pages lies below this screen.
    if (below != routes::kMovieDetails && below != routes::kSeriesDetails) {
        content.backLabel = QStringLiteral("Back");
    }
    m_endPanel.show(content);
    setFocus(kEndArea, 0);
}

// The tracks are taken by value because the task may outlive the signal that delivered them; a
// reference could dangle after the wait.
QCoro::Task<> VideoPlayerScreen::applyDefaultSubtitle(AppTracks tracks) {
    const auto alive = aliveGuard();
    std::optional<QString> preferred = QStringLiteral("English");
    if (m_services.store) {
        auto read =
            m_services.store->getSetting(settingkeys::kDefaultSubtitle, QStringLiteral("English"));
        preferred = co_await std::move(read);
    }
    UnifiedPlayerController* player = m_playback.player();
    if (!alive || !player) {
        co_return;
    }
    // No match means no call, so the track the engine selected stays.
    if (const std::optional<AppTrack> track = PlayerSubtitles::choose(tracks.subtitle, preferred)) {
        player->setSubtitleTrack(*track);
    }
}

bool VideoPlayerScreen::isPlaying() const {
    return m_playback.player() && m_playback.player()->state().playing;
}

// True during an open menu or a seek. m_playback asks this through the options set in the
// constructor.
bool VideoPlayerScreen::busy() const {
    return m_menuOpen || m_controls.seeking();
}
