#include "core/player/MpvPlayerAdapter.h"

#include "core/player/MpvNode.h"
#include "core/player/MpvProperties.h"
#include "core/player/MpvValues.h"
#include "core/player/MpvVideoController.h"
#include "core/player/PlayerEngine.h"
#include "core/player/PlayerError.h"
#include "core/utils/LogCategories.h"

#include <QDebug>
#include <QUrl>

#include <cmath>
#include <utility>

using namespace std::chrono;

namespace {

const QString kDisposedText = QStringLiteral("The player has been disposed.");
constexpr int kRenderWaitMs = 2000;

// A header name or value that could end the header line or the request early.
bool breaksHeaderLine(const QString& text) {
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')) ||
           text.contains(QChar(0));
}

} // namespace

MpvPlayerAdapter::MpvPlayerAdapter(BufferProfile profile, QObject* parent)
    : MpvPlayerAdapter(PlayerSettings{.profile = profile}, parent) {}

MpvPlayerAdapter::MpvPlayerAdapter(PlayerSettings settings, QObject* parent)
    : UnifiedPlayerController(parent), m_settings(std::move(settings)),
      m_drainQueued(std::make_shared<std::atomic_bool>(false)) {
    PlayerEngine::ensureInitialized();
    _createEngine();
    m_videoController = new MpvVideoController(m_core, this);
    m_tracksClosed = false;
    m_currentTrackClosed = false;
    _applyMpvDemuxerSettings();
    _setupTrackStreamForwarding();
    _observeEngine();

    m_renderWait.setSingleShot(true);
    m_renderWait.setInterval(kRenderWaitMs);
    connect(&m_renderWait, &QTimer::timeout, this, [this] {
        qCInfo(lcPlayer).noquote()
            << "[Player] no video view is drawing; opening without a picture";
        _startLoad();
    });
    connect(m_videoController, &MpvVideoController::renderContextLost, this, [this] {
        // The engine drops the picture with its surface; it comes back with the next view.
        if (m_fileActive && PlayerEngine::config().videoOutput == QLatin1String("libmpv")) {
            m_videoHeldBack = true;
            _setProperty(mpvprop::kVid, QStringLiteral("no"));
        }
    });
    connect(m_videoController, &MpvVideoController::renderContextReady, this, [this] {
        if (m_renderWait.isActive()) {
            _startLoad();
        } else if (m_videoHeldBack) {
            // The media opened before any view could draw it; its picture starts now.
            m_videoHeldBack = false;
            _setProperty(mpvprop::kVid, QStringLiteral("auto"));
        }
    });
}

MpvPlayerAdapter::~MpvPlayerAdapter() {
    if (m_core) {
        dispose();
    }
}

void MpvPlayerAdapter::_createEngine() {
    mpv_handle* handle = mpv_create();
    if (!handle) {
        qCWarning(lcPlayer).noquote() << "[Player] the engine could not be created";
        return;
    }
    const PlayerEngineConfig& config = PlayerEngine::config();
    auto option = [handle](const char* name, const QString& value) {
        const int rc = mpv_set_option_string(handle, name, value.toUtf8().constData());
        if (rc < 0) {
            qCWarning(lcPlayer).noquote()
                << "[Player] engine option" << name << "refused:" << mpv_error_string(rc);
        }
    };
    option(mpvprop::kVideoOutput, config.videoOutput);
    if (!config.audioOutput.isEmpty()) {
        option(mpvprop::kAudioOutput, config.audioOutput);
    }
    // The engine would otherwise hand an address it cannot open (credentials included) to an
    // outside downloader that may fetch from anywhere.
    option(mpvprop::kYtdl, QStringLiteral("no"));
    option(mpvprop::kStreamBufferSize,
           QString::number(bufferProfiles::recordOf(m_settings.profile).bufferSize));

    // The allow-list applies to every address the engine opens itself and to every address a
    // playlist or container makes it open on its behalf.
    QByteArray key(mpvprop::kProtocolWhitelist);
    QByteArray protocols(playertext::kProtocols);
    char* keys[] = {key.data()};
    mpv_node values[1];
    values[0].format = MPV_FORMAT_STRING;
    values[0].u.string = protocols.data();
    mpv_node_list list{1, values, keys};
    mpv_node map;
    map.format = MPV_FORMAT_NODE_MAP;
    map.u.list = &list;
    for (const char* name : {mpvprop::kStreamLavfOptions, mpvprop::kDemuxerLavfOptions}) {
        const int rc = mpv_set_option(handle, name, MPV_FORMAT_NODE, &map);
        if (rc < 0) {
            qCWarning(lcPlayer).noquote()
                << "[Player] engine option" << name << "refused:" << mpv_error_string(rc);
        }
    }
    mpv_request_log_messages(handle, mpvprop::kLogLevel);

    const int rc = mpv_initialize(handle);
    if (rc < 0) {
        qCWarning(lcPlayer).noquote()
            << "[Player] the engine did not start:" << mpv_error_string(rc);
        mpv_terminate_destroy(handle);
        return;
    }
    m_core = std::make_shared<MpvCore>(handle);
    m_handle = handle;
}

void MpvPlayerAdapter::_observeEngine() {
    if (!m_handle) {
        return;
    }
    const std::pair<Observed, std::pair<const char*, mpv_format>> observed[] = {
        {Observed::Position, {mpvprop::kTimePos, MPV_FORMAT_DOUBLE}},
        {Observed::Duration, {mpvprop::kDuration, MPV_FORMAT_DOUBLE}},
        {Observed::Buffer, {mpvprop::kDemuxerCacheTime, MPV_FORMAT_DOUBLE}},
        {Observed::Pause, {mpvprop::kPause, MPV_FORMAT_FLAG}},
        {Observed::PausedForCache, {mpvprop::kPausedForCache, MPV_FORMAT_FLAG}},
        {Observed::Volume, {mpvprop::kVolume, MPV_FORMAT_DOUBLE}},
        {Observed::TrackList, {mpvprop::kTrackList, MPV_FORMAT_NODE}},
        {Observed::Aid, {mpvprop::kAid, MPV_FORMAT_STRING}},
        {Observed::Sid, {mpvprop::kSid, MPV_FORMAT_STRING}},
        {Observed::SubText, {mpvprop::kSubText, MPV_FORMAT_STRING}},
        {Observed::VideoWidth, {mpvprop::kVideoWidth, MPV_FORMAT_INT64}},
        {Observed::VideoHeight, {mpvprop::kVideoHeight, MPV_FORMAT_INT64}},
        {Observed::HwdecCurrent, {mpvprop::kHwdecCurrent, MPV_FORMAT_STRING}},
    };
    for (const auto& [id, what] : observed) {
        mpv_observe_property(m_handle, static_cast<quint64>(id), what.first, what.second);
    }
    // The engine calls this from its own threads; one queued drain covers any burst of events.
    mpv_set_wakeup_callback(
        m_handle,
        [](void* ctx) {
            auto* self = static_cast<MpvPlayerAdapter*>(ctx);
            if (!self->m_drainQueued->exchange(true)) {
                QMetaObject::invokeMethod(self, &MpvPlayerAdapter::_drainEvents,
                                          Qt::QueuedConnection);
            }
        },
        this);
    _scheduleDrain();
}

void MpvPlayerAdapter::_scheduleDrain() {
    if (!m_drainQueued->exchange(true)) {
        QMetaObject::invokeMethod(this, &MpvPlayerAdapter::_drainEvents, Qt::QueuedConnection);
    }
}

void MpvPlayerAdapter::_setProperty(const char* name, const QString& value) {
    if (!m_handle) {
        return;
    }
    const int rc = mpv_set_property_string(m_handle, name, value.toUtf8().constData());
    if (rc < 0) {
        qCWarning(lcPlayer).noquote()
            << "[Player] engine refused" << name << "=" << value << ":" << mpv_error_string(rc);
    }
}

QFuture<void> MpvPlayerAdapter::_setPropertyAsync(const char* name, const QString& value) {
    if (!m_handle) {
        return _failed(kDisposedText);
    }
    const quint64 id = m_nextReply++;
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    const QByteArray text = value.toUtf8();
    const char* data = text.constData();
    const int rc = mpv_set_property_async(m_handle, id, name, MPV_FORMAT_STRING, &data);
    if (rc < 0) {
        return _failed(QString::fromUtf8(mpv_error_string(rc)));
    }
    m_replies.insert(id, promise);
    return promise->future();
}

QFuture<void> MpvPlayerAdapter::_commandAsync(const QList<QByteArray>& args) {
    if (!m_handle) {
        return _failed(kDisposedText);
    }
    std::vector<const char*> argv;
    for (const auto& a : args) {
        argv.push_back(a.constData());
    }
    argv.push_back(nullptr);
    const quint64 id = m_nextReply++;
    const int rc = mpv_command_async(m_handle, id, argv.data());
    if (rc < 0) {
        return _failed(QString::fromUtf8(mpv_error_string(rc)));
    }
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    m_replies.insert(id, promise);
    return promise->future();
}

bool MpvPlayerAdapter::isAllowedAddress(const QString& url) {
    const QString trimmed = url.trimmed();
    if (trimmed.isEmpty()) {
        return false;
    }
    const QUrl parsed(trimmed);
    const QString scheme = parsed.scheme().toLower();
    if (scheme.isEmpty()) {
        return true; // a local path
    }
    static const QStringList allowed =
        QString::fromLatin1(playertext::kProtocols).split(QLatin1Char(','));
    return allowed.contains(scheme);
}

QFuture<void> MpvPlayerAdapter::open(const QString& url, std::optional<Headers> httpHeaders,
                                     bool /*play*/) {
    if (!m_handle) {
        qCWarning(lcPlayer).noquote() << "[Player] open called after dispose; ignored";
        return _failed(kDisposedText);
    }
    if (!isAllowedAddress(url)) {
        const QString message = QStringLiteral("This kind of address cannot be played.");
        qCWarning(lcPlayer).noquote() << "[Player] refused to open a" << QUrl(url).scheme()
                                      << "address: not an allowed protocol";
        emit errorOccurred(message);
        emit failed(PlaybackFailure{});
        return _failed(message);
    }
    // A new item: what the log said of the last one is no longer its reason.
    m_failureSeen.reset();
    const Headers headers = httpHeaders.value_or(
        Headers{{QStringLiteral("User-Agent"), QString::fromLatin1(playertext::kUserAgent)}});
    QList<QByteArray> fields;
    for (auto it = headers.cbegin(); it != headers.cend(); ++it) {
        const QString name = it.key().trimmed();
        if (name.isEmpty() || name.contains(QLatin1Char(':')) || breaksHeaderLine(name) ||
            breaksHeaderLine(it.value())) {
            qCWarning(lcPlayer).noquote()
                << "[Player] dropped a request header that would break the request";
            continue;
        }
        fields.append((name + QStringLiteral(": ") + it.value()).toUtf8());
    }
    std::vector<mpv_node> items(static_cast<size_t>(fields.size()));
    for (qsizetype i = 0; i < fields.size(); ++i) {
        items[static_cast<size_t>(i)].format = MPV_FORMAT_STRING;
        items[static_cast<size_t>(i)].u.string = fields[i].data();
    }
    mpv_node_list list{static_cast<int>(items.size()), items.data(), nullptr};
    mpv_node array;
    array.format = MPV_FORMAT_NODE_ARRAY;
    array.u.list = &list;
    const int rc = mpv_set_property(m_handle, mpvprop::kHttpHeaderFields, MPV_FORMAT_NODE, &array);
    if (rc < 0) {
        qCWarning(lcPlayer).noquote()
            << "[Player] request headers refused:" << mpv_error_string(rc);
    }

    // The engine keeps its pause state from one item to the next; a new item always plays.
    _setProperty(mpvprop::kPause, QStringLiteral("no"));
    if (m_pendingOpen) {
        _failOpen(QStringLiteral("Opening was replaced by another stream."));
    }
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    m_pendingOpen = PendingOpen{promise, url.trimmed(), std::nullopt, 0};
    qCInfo(lcPlayer).noquote() << "[Player] opening a stream from" << playerlog::hostOf(url);
    if (PlayerEngine::config().videoOutput == QLatin1String("libmpv") &&
        !m_videoController->hasRenderContext()) {
        // The engine binds its picture output when the media opens, so wait briefly for a view.
        m_renderWait.start();
    } else {
        _startLoad();
    }
    return promise->future();
}

void MpvPlayerAdapter::_startLoad() {
    m_renderWait.stop();
    if (!m_pendingOpen || !m_handle || m_pendingOpen->loadReply != 0) {
        return;
    }
    // Without a surface the engine would end the item on its failed picture output, so the
    // picture is held back until a view draws.
    const bool surface = PlayerEngine::config().videoOutput != QLatin1String("libmpv") ||
                         m_videoController->hasRenderContext();
    if (surface == m_videoHeldBack) {
        m_videoHeldBack = !surface;
        _setProperty(mpvprop::kVid, surface ? QStringLiteral("auto") : QStringLiteral("no"));
    }
    const QByteArray url = m_pendingOpen->url.toUtf8();
    const char* argv[] = {mpvprop::kLoadFile, url.constData(), "replace", nullptr};
    const quint64 id = m_nextReply++;
    m_pendingOpen->loadReply = id;
    const int rc = mpv_command_async(m_handle, id, argv);
    if (rc < 0) {
        _failOpen(QStringLiteral("The stream could not be opened (%1).")
                      .arg(QString::fromUtf8(mpv_error_string(rc))));
    }
}

QFuture<void> MpvPlayerAdapter::playOrPause() {
    return _commandAsync({"cycle", mpvprop::kPause});
}

QFuture<void> MpvPlayerAdapter::pause() {
    return _setPropertyAsync(mpvprop::kPause, QStringLiteral("yes"));
}

QFuture<void> MpvPlayerAdapter::seek(milliseconds position) {
    const double seconds = static_cast<double>(std::max<qint64>(0, position.count())) / 1000.0;
    return _commandAsync({mpvprop::kSeek, QByteArray::number(seconds, 'f', 3), "absolute"});
}

QFuture<void> MpvPlayerAdapter::setVolume(double volume) {
    if (!std::isfinite(volume)) {
        return _failed(QStringLiteral("The volume must be a number."));
    }
    return _setPropertyAsync(mpvprop::kVolume, QString::number(std::clamp(volume, 0.0, 100.0)));
}

QFuture<void> MpvPlayerAdapter::setAudioTrack(const AppTrack& track) {
    return _selectTrack(mpvprop::kTrackAudio, mpvprop::kAid, track);
}

QFuture<void> MpvPlayerAdapter::setSubtitleTrack(const AppTrack& track) {
    ++m_subtitleChoices;
    return _selectTrack(mpvprop::kTrackSub, mpvprop::kSid, track);
}

QFuture<void> MpvPlayerAdapter::_selectTrack(const char* kind, const char* property,
                                             const AppTrack& track) {
    if (!m_handle) {
        return _failed(kDisposedText);
    }
    const QList<QVariantMap> listed = _engineTracks(kind);
    auto isListed = [&listed](const QString& id) {
        for (const auto& t : listed) {
            if (MpvValues::trackIdText(t.value("id")) == id) {
                return true;
            }
        }
        return false;
    };
    if (track.nativeTrack &&
        track.nativeTrack->value(QStringLiteral("type")).toString() == QLatin1String(kind)) {
        const QString id = MpvValues::trackIdText(track.nativeTrack->value(QStringLiteral("id")));
        // An engine record of a track that has since gone falls through to the id rules.
        if (id == QLatin1String("auto") || id == QLatin1String("no") || isListed(id)) {
            return _setPropertyAsync(property, id);
        }
    }
    const QString lower = track.id.toLower();
    if (MpvValues::isNoTrackId(lower)) {
        return _setPropertyAsync(property, QStringLiteral("no"));
    }
    if (lower == QLatin1String("auto")) {
        return _setPropertyAsync(property, QStringLiteral("auto"));
    }
    for (const auto& t : listed) {
        const QString id = MpvValues::trackIdText(t.value("id"));
        if (id == track.id || id.toLower() == lower) {
            return _setPropertyAsync(property, id);
        }
    }
    return _setPropertyAsync(property, QStringLiteral("auto"));
}

QFuture<void> MpvPlayerAdapter::setSubtitleSize(double size) {
    if (m_handle && std::isfinite(size)) {
        const int rc = mpv_set_property_string(
            m_handle, mpvprop::kSubFontSize,
            QByteArray::number(static_cast<qint64>(std::trunc(size))).constData());
        Q_UNUSED(rc) // a size the engine refuses leaves the previous one
    }
    return _done();
}

UnifiedPlayerState MpvPlayerAdapter::state() const {
    UnifiedPlayerState s;
    if (!m_handle) {
        return s;
    }
    s.position = MpvValues::secondsToMs(m_position);
    s.duration = MpvValues::secondsToMs(m_duration);
    s.buffer = MpvValues::secondsToMs(m_buffer);
    s.playing = m_playing;
    s.buffering = m_buffering;
    s.volume = m_volume;
    s.tracks = _mapTracks();
    s.track = _mapCurrentTrack();
    return s;
}

QFuture<void> MpvPlayerAdapter::dispose() {
    if (!m_core) {
        return _done();
    }
    for (const auto& listener : std::as_const(m_listeners)) {
        disconnect(listener);
    }
    m_listeners.clear();
    m_tracksClosed = true;
    m_currentTrackClosed = true;

    m_renderWait.stop();
    mpv_set_wakeup_callback(m_handle, nullptr, nullptr);
    const char* stop[] = {mpvprop::kStop, nullptr};
    mpv_command(m_handle, stop);
    if (m_pendingOpen) {
        _failOpen(QStringLiteral("The player was closed before the stream opened."));
    }
    const auto replies = std::exchange(m_replies, {});
    for (const auto& promise : replies) {
        promise->setException(PlayerError(kDisposedText));
        promise->finish();
    }
    m_handle = nullptr;
    // Views free their render context first; the last holder destroys the engine.
    m_videoController->release();
    m_core.reset();
    qCInfo(lcPlayer).noquote() << "[Player] disposed";
    return _done();
}

MpvVideoController* MpvPlayerAdapter::videoController() const {
    return m_core ? m_videoController : nullptr;
}

std::optional<QString> MpvPlayerAdapter::engineProperty(const char* name) const {
    if (!m_handle) {
        return std::nullopt;
    }
    char* value = mpv_get_property_string(m_handle, name);
    if (!value) {
        return std::nullopt;
    }
    QString text = QString::fromUtf8(value);
    mpv_free(value);
    return text;
}
