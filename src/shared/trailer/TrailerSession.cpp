/*
 * Finds a trailer, opens it on a player borrowed from the presentation, and mirrors that player's
 * state for the view. load() is a coroutine that waits for the lookup, then ends in either
 * notFound() or started(), unless the session was stopped or destroyed meanwhile. After a
 * successful lookup the player's signals feed the position, duration and playing state. stop()
 * cuts those connections and makes a pending load() end silently.
 */
#include "shared/trailer/TrailerSession.h"

#include "core/utils/LogCategories.h"
#include "shared/trailer/TrailerTexts.h"
#include "shared/trailer/TrailerTime.h"

#include <QDebug>

namespace {

// Trailers come from video sites and CDNs that expect a media player, not a browser.
const UnifiedPlayerController::Headers kPlayerHeaders{
    {QStringLiteral("User-Agent"), QStringLiteral("VLC/3.0.9 LibVLC/3.0.9")}};

} // namespace

TrailerSession::TrailerSession(TrailerPlayback& playback, Request request, PlayerSource player,
                               QString notFoundPrefix, bool hoursShown, QObject* parent)
    : QObject(parent), m_playback(playback), m_request(std::move(request)),
      m_player(std::move(player)), m_notFoundPrefix(std::move(notFoundPrefix)),
      m_hoursShown(hoursShown) {}

UnifiedPlayerController::Headers TrailerSession::playerHeaders() {
    return kPlayerHeaders;
}

QString TrailerSession::positionText() const {
    return trailertime::format(m_positionMs, m_hoursShown);
}

QString TrailerSession::durationText() const {
    return trailertime::format(m_durationMs, m_hoursShown);
}

double TrailerSession::progress() const {
    return trailertime::progress(m_positionMs, m_durationMs);
}

QCoro::Task<> TrailerSession::load() {
    setLoading(true, {});
    // The session can be deleted while the lookup is pending, so a guarded pointer is kept in the
    // coroutine rather than relying on this.
    const QPointer<TrailerSession> self(this);
    std::optional<TrailerResult> result;
    if (m_playback.resolve) {
        auto resolving = m_playback.resolve(m_request.reference, m_request.isSeries,
                                            m_request.streamUrl, m_request.title);
        result = co_await std::move(resolving);
    }
    // The pointer is tested first, because m_stopped is a member and cannot be read once the
    // session is gone.
    if (!self || m_stopped) {
        co_return;
    }
    // The player is requested only when there is an address to play, so a failed lookup creates
    // none. A missing result, an empty address and a null player all end as not found.
    UnifiedPlayerController* player =
        result && !result->url.isEmpty() && m_player ? m_player() : nullptr;
    if (!player) {
        // The message is set before notFound() is emitted, so listeners already see the error
        // state.
        setLoading(false, trailertexts::notFound(m_notFoundPrefix, m_request.title));
        qCInfo(lcTrailer).noquote() << QStringLiteral("[Trailer] nothing to play");
        emit notFound();
        co_return;
    }
    // Listening starts before open(), so signals sent during opening are not missed. The loading
    // state and m_playedUrl are also settled before started(), whose handler in the modal reads
    // the address.
    listenTo(player);
    setLoading(false, {});
    // The engine reports its own failures through its signals; the future only says it took
    // the command.
    m_playedUrl = result->url;
    player->open(result->url, kPlayerHeaders, true);
    qCInfo(lcTrailer).noquote() << QStringLiteral("[Trailer] playing");
    emit started();
}

void TrailerSession::stop() {
    // Nothing here resets this flag, so a stopped session stays stopped.
    m_stopped = true;
    for (const auto& c : std::as_const(m_connections)) {
        disconnect(c);
    }
    m_connections.clear();
}

void TrailerSession::listenTo(UnifiedPlayerController* player) {
    // The connections are kept so that stop() can cut exactly these and leave other listeners on
    // the player alone.
    m_connections << connect(player, &UnifiedPlayerController::positionChanged, this,
                             [this](std::chrono::milliseconds p) {
                                 if (m_positionMs != p.count()) {
                                     m_positionMs = p.count();
                                     emit progressChanged();
                                 }
                             });
    m_connections << connect(player, &UnifiedPlayerController::durationChanged, this,
                             [this](std::chrono::milliseconds d) {
                                 if (m_durationMs != d.count()) {
                                     m_durationMs = d.count();
                                     emit progressChanged();
                                 }
                             });
    m_connections << connect(player, &UnifiedPlayerController::playingChanged, this,
                             &TrailerSession::setPlaying);
    m_connections << connect(player, &UnifiedPlayerController::completed, this, [this](bool done) {
        // The signal carries a flag, and false does not count as reaching the end.
        if (done) {
            emit completed();
        }
    });
}

void TrailerSession::setLoading(bool loading, const QString& error) {
    // Loading starts out true with no message, so the first load() emits nothing here. Both values
    // change before the single signal, so a listener does not see one without the other.
    if (m_loading == loading && m_errorMessage == error) {
        return;
    }
    m_loading = loading;
    m_errorMessage = error;
    emit stateChanged();
}

void TrailerSession::setPlaying(bool playing) {
    if (m_playing != playing) {
        m_playing = playing;
        emit playingChanged();
    }
}
