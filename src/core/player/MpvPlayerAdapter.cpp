/*
 * Carries the player from engine start to disposal and turns its operations into engine commands
 * and property writes. The constructor attaches the engine handle, applies settings, then observes
 * properties; the engine's wake-ups are posted to this object's thread as queued drains. An open
 * is kept in m_pendingOpen, may wait for a view to draw, and is sent by startLoad; its future ends
 * later, through finishOpen. Once dispose has closed the calls and dropped the engine, the
 * operations find no handle and answer without one.
 */
#include "core/player/MpvPlayerAdapter.h"

#include "core/player/MpvEngineOptions.h"
#include "core/player/MpvEngineStart.h"
#include "core/player/MpvNode.h"
#include "core/player/MpvProperties.h"
#include "core/player/MpvRequestHeaders.h"
#include "core/player/MpvValues.h"
#include "core/player/MpvVideoController.h"
#include "core/player/PlayerEngine.h"
#include "core/utils/LogCategories.h"

#include <QDebug>
#include <QUrl>

#include <cmath>
#include <utility>

using namespace std::chrono;

namespace {

// How long an open waits for a view, in milliseconds: after two seconds it loads with the picture
// held back.
constexpr int kRenderWaitMs = 2000;

// True when the picture goes through a render context that a view must supply. With another output
// there is nothing to wait for, and the picture is not held back.
bool drawsIntoOurScene() {
    return PlayerEngine::config().videoOutput == QLatin1String("libmpv");
}

} // namespace

MpvPlayerAdapter::MpvPlayerAdapter(BufferProfile profile, QObject* parent)
    : MpvPlayerAdapter(PlayerSettings{.profile = profile}, parent) {}

// m_subtitles is handed m_calls and m_tracks, so both must stay declared before it in the class.
// The handle is attached before the three setup calls because handle() reads it from m_calls; if
// the engine did not start, the handle is null and applySettings and observeEngine return at once.
MpvPlayerAdapter::MpvPlayerAdapter(PlayerSettings settings, QObject* parent)
    : UnifiedPlayerController(parent), m_settings(std::move(settings)),
      m_subtitles(m_settings.subtitlePreference, m_calls, m_tracks),
      m_drainQueued(std::make_shared<std::atomic_bool>(false)) {
    PlayerEngine::ensureInitialized();
    m_core = MpvEngineStart::start(m_settings.profile);
    m_calls.attach(m_core ? m_core->handle() : nullptr);
    m_videoController = new MpvVideoController(m_core, this);
    applySettings();
    observeEngine();
    followRenderContext();
}

MpvPlayerAdapter::~MpvPlayerAdapter() {
    // An explicit dispose has already reset m_core, so the teardown does not run twice.
    if (m_core) {
        dispose();
    }
}

void MpvPlayerAdapter::applySettings() {
    if (!handle()) {
        return;
    }
    try {
        for (const auto& [name, value] : MpvEngineOptions::propertiesFor(m_settings)) {
            m_calls.set(name, value);
        }
        m_subtitles.applyDefaults();
    } catch (...) {
        // Playback goes on with whatever was applied.
    }
}

void MpvPlayerAdapter::observeEngine() {
    if (!handle()) {
        return;
    }
    for (const auto& observed : kMpvObservedProperties) {
        // The id travels as the engine's reply_userdata and comes back with each change, which is
        // how handlePropertyChange knows the property without comparing names.
        mpv_observe_property(handle(), static_cast<quint64>(observed.id), observed.name,
                             observed.format);
    }
    // The engine calls this from its own threads; one queued drain covers any burst of events.
    mpv_set_wakeup_callback(
        handle(),
        [](void* ctx) {
            // Runs on an engine thread, so it touches only the atomic flag and posts a call; the
            // events themselves are read in drainEvents. exchange returns the old value, so of ten
            // wake-ups before the drain runs, only the first posts.
            auto* self = static_cast<MpvPlayerAdapter*>(ctx);
            if (!self->m_drainQueued->exchange(true)) {
                QMetaObject::invokeMethod(self, &MpvPlayerAdapter::drainEvents,
                                          Qt::QueuedConnection);
            }
        },
        this);
    // Picks up events that were queued before the callback was in place.
    scheduleDrain();
}

void MpvPlayerAdapter::followRenderContext() {
    m_renderWait.setSingleShot(true);
    m_renderWait.setInterval(kRenderWaitMs);
    connect(&m_renderWait, &QTimer::timeout, this, [this] {
        qCInfo(lcPlayer).noquote()
            << "[Player] no video view is drawing; opening without a picture";
        startLoad();
    });
    // Only an active item has a picture to lose here; without one, startLoad decides about the
    // picture when the next open is sent.
    connect(m_videoController, &MpvVideoController::renderContextLost, this, [this] {
        // The engine drops the picture with its surface; it comes back with the next view.
        if (m_fileActive && drawsIntoOurScene()) {
            m_videoHeldBack = true;
            m_calls.set(mpvprop::kVid, QStringLiteral("no"));
        }
    });
    connect(m_videoController, &MpvVideoController::renderContextReady, this, [this] {
        // A running timer means an open is still waiting for this view, so it is sent now and
        // startLoad settles the picture itself.
        if (m_renderWait.isActive()) {
            startLoad();
        } else if (m_videoHeldBack) {
            // The media opened before any view could draw it; its picture starts now.
            m_videoHeldBack = false;
            m_calls.set(mpvprop::kVid, QStringLiteral("auto"));
        }
    });
}

void MpvPlayerAdapter::scheduleDrain() {
    if (!m_drainQueued->exchange(true)) {
        QMetaObject::invokeMethod(this, &MpvPlayerAdapter::drainEvents, Qt::QueuedConnection);
    }
}

bool MpvPlayerAdapter::isAllowedAddress(const QString& url) {
    const QString trimmed = url.trimmed();
    if (trimmed.isEmpty()) {
        return false;
    }
    const QUrl parsed(trimmed);
    const QString scheme = parsed.scheme().toLower();
    // Text with no scheme passes; otherwise the lower-cased scheme must be in the comma-separated
    // protocol list, so "HTTPS" is compared as "https".
    if (scheme.isEmpty()) {
        return true; // a local path
    }
    static const QStringList allowed =
        QString::fromLatin1(playertext::kProtocols).split(QLatin1Char(','));
    return allowed.contains(scheme);
}

// The returned future finishes when the engine has loaded this very item, not when the command is
// accepted. It fails on a refused address, a load error, a newer open or disposal.
QFuture<void> MpvPlayerAdapter::open(const QString& url, std::optional<Headers> httpHeaders,
                                     bool /*play*/) {
    if (!handle()) {
        qCWarning(lcPlayer).noquote() << "[Player] open called after dispose; ignored";
        return MpvEngineCalls::failed(MpvEngineCalls::disposedText());
    }
    if (!isAllowedAddress(url)) {
        const QString message = QStringLiteral("This kind of address cannot be played.");
        qCWarning(lcPlayer).noquote() << "[Player] refused to open a" << QUrl(url).scheme()
                                      << "address: not an allowed protocol";
        emit errorOccurred(message);
        emit failed(PlaybackFailure{});
        return MpvEngineCalls::failed(message);
    }
    // A new item: what the log said of the last one is no longer its reason.
    m_failureSeen.reset();
    MpvRequestHeaders::apply(handle(), MpvRequestHeaders::linesFor(httpHeaders));

    // The engine keeps its pause state from one item to the next; a new item always plays.
    m_calls.set(mpvprop::kPause, QStringLiteral("no"));
    // The older future must be ended here, since the assignment below overwrites the only record
    // of it.
    if (m_pendingOpen) {
        finishOpen(QStringLiteral("Opening was replaced by another stream."));
    }
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    // The empty entry id and reply id 0 mean that nothing has been sent yet; startLoad relies on
    // the 0.
    m_pendingOpen = PendingOpen{promise, url.trimmed(), std::nullopt, 0};
    qCInfo(lcPlayer).noquote() << "[Player] opening a stream from" << playerlog::hostOf(url);
    if (drawsIntoOurScene() && !m_videoController->hasRenderContext()) {
        // The engine binds its picture output when the media opens, so wait briefly for a view.
        m_renderWait.start();
    } else {
        startLoad();
    }
    // Taken from the local promise because startLoad may already have failed the open and cleared
    // m_pendingOpen.
    return promise->future();
}

void MpvPlayerAdapter::startLoad() {
    m_renderWait.stop();
    // Reached from open, from the wait timer and from a view becoming ready. A non-zero loadReply
    // shows the command was already sent, so a second call cannot load the item twice.
    if (!m_pendingOpen || !handle() || m_pendingOpen->loadReply != 0) {
        return;
    }
    // Without a surface the engine would end the item on its failed picture output, so the
    // picture is held back until a view draws.
    const bool surface = !drawsIntoOurScene() || m_videoController->hasRenderContext();
    // Equal values mean the picture setting is out of step: a surface with the picture held back
    // (true, true) turns it on, no surface with it not held back (false, false) turns it off.
    // Mixed values need no change.
    if (surface == m_videoHeldBack) {
        m_videoHeldBack = !surface;
        m_calls.set(mpvprop::kVid, surface ? QStringLiteral("auto") : QStringLiteral("no"));
    }
    const QByteArray url = m_pendingOpen->url.toUtf8();
    const char* argv[] = {mpvprop::kLoadFile, url.constData(), "replace", nullptr};
    const quint64 id = m_calls.reserveReply();
    m_pendingOpen->loadReply = id;
    // rc tells only whether the command was queued. A negative value brings no reply, so the open
    // is failed here; otherwise the outcome comes through handleReply and the file events.
    const int rc = mpv_command_async(handle(), id, argv);
    if (rc < 0) {
        finishOpen(QStringLiteral("The stream could not be opened (%1).")
                       .arg(QString::fromUtf8(mpv_error_string(rc))));
    }
}

QFuture<void> MpvPlayerAdapter::playOrPause() {
    // The engine flips its own pause state, so the result does not depend on m_playing, which may
    // lag behind it.
    return m_calls.commandAsync({"cycle", mpvprop::kPause});
}

QFuture<void> MpvPlayerAdapter::pause() {
    return m_calls.setAsync(mpvprop::kPause, QStringLiteral("yes"));
}

QFuture<void> MpvPlayerAdapter::seek(milliseconds position) {
    // Negative positions become 0, and milliseconds are sent as seconds with three decimals: 1500
    // becomes "1.500".
    const double seconds = static_cast<double>(std::max<qint64>(0, position.count())) / 1000.0;
    return m_calls.commandAsync({mpvprop::kSeek, QByteArray::number(seconds, 'f', 3), "absolute"});
}

QFuture<void> MpvPlayerAdapter::setVolume(double volume) {
    // NaN and infinity are refused before the clamp, which cannot bring NaN into range. Finite
    // values are limited, so 130 is sent as 100.
    if (!std::isfinite(volume)) {
        return MpvEngineCalls::failed(QStringLiteral("The volume must be a number."));
    }
    return m_calls.setAsync(mpvprop::kVolume, QString::number(std::clamp(volume, 0.0, 100.0)));
}

QFuture<void> MpvPlayerAdapter::setAudioTrack(const AppTrack& track) {
    return selectTrack(mpvprop::kTrackAudio, mpvprop::kAid, track);
}

QFuture<void> MpvPlayerAdapter::setSubtitleTrack(const AppTrack& track) {
    // Recorded before the selection is sent, so m_subtitles knows of the choice first.
    m_subtitles.onUserChoice();
    return selectTrack(mpvprop::kTrackSub, mpvprop::kSid, track);
}

QFuture<void> MpvPlayerAdapter::selectTrack(const char* kind, const char* property,
                                            const AppTrack& track) {
    if (!handle()) {
        return MpvEngineCalls::failed(MpvEngineCalls::disposedText());
    }
    return m_calls.setAsync(property, m_tracks.selectionFor(kind, track));
}

QFuture<void> MpvPlayerAdapter::setSubtitleSize(double size) {
    if (handle() && std::isfinite(size)) {
        const int rc = mpv_set_property_string(
            handle(), mpvprop::kSubFontSize,
            QByteArray::number(static_cast<qint64>(std::trunc(size))).constData());
        Q_UNUSED(rc) // a size the engine refuses leaves the previous one
    }
    return MpvEngineCalls::done();
}

UnifiedPlayerState MpvPlayerAdapter::state() const {
    UnifiedPlayerState s;
    if (!handle()) {
        return s;
    }
    s.position = MpvValues::secondsToMs(m_position);
    s.duration = MpvValues::secondsToMs(m_duration);
    s.buffer = MpvValues::secondsToMs(m_buffer);
    s.playing = m_playing;
    s.buffering = m_buffering;
    s.volume = m_volume;
    s.tracks = m_tracks.tracks();
    s.track = m_tracks.current();
    return s;
}

QFuture<void> MpvPlayerAdapter::dispose() {
    if (!m_core) {
        return MpvEngineCalls::done();
    }
    m_renderWait.stop();
    // Taken off first so that the engine stops calling back with a pointer to this object.
    mpv_set_wakeup_callback(handle(), nullptr, nullptr);
    const char* stop[] = {mpvprop::kStop, nullptr};
    mpv_command(handle(), stop);
    if (m_pendingOpen) {
        finishOpen(QStringLiteral("The player was closed before the stream opened."));
    }
    m_calls.close(MpvEngineCalls::disposedText());
    // Views free their render context first; the last holder destroys the engine.
    m_videoController->release();
    m_core.reset();
    qCInfo(lcPlayer).noquote() << "[Player] disposed";
    return MpvEngineCalls::done();
}

MpvVideoController* MpvPlayerAdapter::videoController() const {
    return m_core ? m_videoController : nullptr;
}

std::optional<QString> MpvPlayerAdapter::engineProperty(const char* name) const {
    if (!handle()) {
        return std::nullopt;
    }
    char* value = mpv_get_property_string(handle(), name);
    if (!value) {
        return std::nullopt;
    }
    QString text = QString::fromUtf8(value);
    // The engine allocated this string and the caller must free it; the QString above holds its
    // own copy.
    mpv_free(value);
    return text;
}
