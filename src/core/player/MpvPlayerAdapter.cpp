#include "core/player/MpvPlayerAdapter.h"

#include "core/database/DatabaseHelper.h"
#include "core/player/MpvNode.h"
#include "core/player/MpvProperties.h"
#include "core/player/MpvVideoController.h"
#include "core/player/PlayerEngine.h"
#include "core/player/PlayerError.h"
#include "core/services/LiteModeService.h"
#include "core/services/StreamBufferService.h"
#include "core/utils/SubtitleLanguageHelper.h"

#include <QDebug>
#include <QUrl>

#include <cmath>
#include <utility>

using namespace std::chrono;

namespace {

const QString kDisposedText = QStringLiteral("The player has been disposed.");
const QString kDefaultSubtitle = QStringLiteral("English");
constexpr int kRenderWaitMs = 2000;

bool isNoTrackId(const QString& id) {
    const QString lower = id.toLower();
    return lower == QLatin1String("no") || lower == QLatin1String("none") ||
           lower == QLatin1String("off");
}

QString trackIdText(const QVariant& id) {
    return id.toString();
}

milliseconds secondsToMs(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0) {
        return milliseconds(0);
    }
    return milliseconds(static_cast<qint64>(std::llround(seconds * 1000.0)));
}

// A header name or value that could end the header line or the request early.
bool breaksHeaderLine(const QString& text) {
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')) ||
           text.contains(QChar(0));
}

std::optional<QString> textField(const QVariantMap& track, const char* key) {
    const QVariant v = track.value(QLatin1String(key));
    if (!v.isValid() || v.isNull()) {
        return std::nullopt;
    }
    return v.toString();
}

} // namespace

MpvPlayerAdapter::MpvPlayerAdapter(BufferProfile profile, QObject* parent)
    : UnifiedPlayerController(parent), m_profile(profile),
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
        qInfo().noquote() << "[Player] no video view is drawing; opening without a picture";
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
        qWarning().noquote() << "[Player] the engine could not be created";
        return;
    }
    const PlayerEngineConfig& config = PlayerEngine::config();
    auto option = [handle](const char* name, const QString& value) {
        const int rc = mpv_set_option_string(handle, name, value.toUtf8().constData());
        if (rc < 0) {
            qWarning().noquote() << "[Player] engine option" << name
                                 << "refused:" << mpv_error_string(rc);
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
           QString::number(bufferProfiles::recordOf(m_profile).bufferSize));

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
            qWarning().noquote() << "[Player] engine option" << name
                                 << "refused:" << mpv_error_string(rc);
        }
    }
    mpv_request_log_messages(handle, mpvprop::kLogLevel);

    const int rc = mpv_initialize(handle);
    if (rc < 0) {
        qWarning().noquote() << "[Player] the engine did not start:" << mpv_error_string(rc);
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

void MpvPlayerAdapter::_applyMpvDemuxerSettings() {
    if (!m_handle) {
        return;
    }
    try {
        const bool lite = LiteModeService::isLiteMode();
        const BufferProfileRecord& p = bufferProfiles::recordOf(m_profile);
        const QString ua = QString::fromLatin1(playertext::kUserAgent);
        const QString maxBytes =
            lite ? (m_profile == BufferProfile::fastStart ? QStringLiteral("16777216")
                                                          : QStringLiteral("25165824"))
                 : p.demuxerMaxBytes;
        const std::pair<const char*, QString> table[] = {
            {mpvprop::kUserAgent, ua},
            {mpvprop::kHttpHeaderFields,
             QStringLiteral("User-Agent: %1, Connection: keep-alive").arg(ua)},
            {mpvprop::kTlsVerify, QStringLiteral("yes")},
            {mpvprop::kCache, QStringLiteral("yes")},
            {mpvprop::kDemuxerMaxBytes, maxBytes},
            {mpvprop::kDemuxerMaxBackBytes,
             lite ? QStringLiteral("4194304") : p.demuxerMaxBackBytes},
            {mpvprop::kDemuxerLavfProbesize, QStringLiteral("1000000")},
            {mpvprop::kDemuxerLavfAnalyzeDuration, QStringLiteral("0.5")},
            {mpvprop::kDemuxerReadaheadSecs, lite ? QStringLiteral("5") : p.readaheadSecs},
            {mpvprop::kCachePause, QStringLiteral("no")},
            {mpvprop::kCachePauseWait, QStringLiteral("0")},
            {mpvprop::kCachePauseInitial, QStringLiteral("no")},
            {mpvprop::kNetworkTimeout, QStringLiteral("10")},
            {mpvprop::kVdLavcFast, QStringLiteral("yes")},
            {mpvprop::kVdLavcThreads, lite ? QStringLiteral("2") : QStringLiteral("4")},
            {mpvprop::kFramedrop, QStringLiteral("vo")},
            {mpvprop::kAutosync, QStringLiteral("30")},
            {mpvprop::kVideoSync, QStringLiteral("audio")},
            {mpvprop::kForceSeekable, QStringLiteral("yes")},
            {mpvprop::kHrSeek, QStringLiteral("yes")},
            {mpvprop::kAudioPitchCorrection, QStringLiteral("no")},
            {mpvprop::kScale, QStringLiteral("bilinear")},
            {mpvprop::kCscale, QStringLiteral("bilinear")},
            {mpvprop::kDscale, QStringLiteral("bilinear")},
            {mpvprop::kCorrectPts, QStringLiteral("yes")},
            {mpvprop::kSubAuto, QStringLiteral("all")},
            {mpvprop::kAudioFileAuto, QStringLiteral("all")},
            {mpvprop::kSubBorderSize, QStringLiteral("2.5")},
            {mpvprop::kSubBorderColor, QStringLiteral("0.0/0.0/0.0/0.9")},
            {mpvprop::kSubShadowOffset, QStringLiteral("1.5")},
            {mpvprop::kSubShadowColor, QStringLiteral("0.0/0.0/0.0/0.7")},
            {mpvprop::kSubAssOverride, QStringLiteral("force")},
            {mpvprop::kSubFontProvider, QStringLiteral("auto")},
        };
        for (const auto& [name, value] : table) {
            _setProperty(name, value);
        }
        _applyDefaultSubtitle();
        _applyHardwareDecoding();
    } catch (...) {
        // Playback goes on with whatever was applied.
    }
}

void MpvPlayerAdapter::_applyDefaultSubtitle() {
    _applyDefaultSubtitleAsync();
}

QCoro::Task<void> MpvPlayerAdapter::_applyDefaultSubtitleAsync() {
    QPointer<MpvPlayerAdapter> self(this);
    std::optional<QString> stored;
    try {
        stored = co_await DatabaseHelper::instance().getSetting(QStringLiteral("default_subtitle"));
    } catch (...) {
        co_return;
    }
    if (!self || self->isDisposed()) {
        co_return;
    }
    const QString value = stored.value_or(kDefaultSubtitle);
    if (SubtitleLanguageHelper::isOff(value)) {
        self->_setProperty(mpvprop::kSubsFallback, QStringLiteral("no"));
        self->_setProperty(mpvprop::kSid, QStringLiteral("no"));
        co_return;
    }
    const QString slang = SubtitleLanguageHelper::getSlangValue(value);
    if (!slang.isEmpty()) {
        self->_setProperty(mpvprop::kSlang, slang);
    }
}

void MpvPlayerAdapter::_applyHardwareDecoding() {
    const QString decoder = StreamBufferService::currentDecoder().toLower();
    if (decoder.contains(QLatin1String("software"))) {
        _setProperty(mpvprop::kHwdec, QStringLiteral("no"));
        _setProperty(mpvprop::kVf, QStringLiteral("format=yuv420p"));
    } else if (decoder.contains(QLatin1String("safe")) ||
               decoder.contains(QLatin1String("compat"))) {
        _setProperty(mpvprop::kHwdec, QStringLiteral("mediacodec-copy,no"));
    } else {
        _setProperty(mpvprop::kHwdec, QStringLiteral("auto-safe"));
    }
}

void MpvPlayerAdapter::_setupTrackStreamForwarding() {
    m_listeners.append(connect(this, &MpvPlayerAdapter::_engineTrackListChanged, this, [this] {
        if (!m_tracksClosed) {
            emit tracksChanged(_mapTracks());
        }
        // The engine republishes its list whenever a selection changes; the preference is applied
        // only when the tracks themselves change, so a track the user picked stays picked.
        QStringList signature;
        for (const auto& t : _engineTracks(mpvprop::kTrackSub)) {
            signature << trackIdText(t.value("id")) + QLatin1Char('|') +
                             t.value("lang").toString() + QLatin1Char('|') +
                             t.value("title").toString();
        }
        if (!signature.isEmpty() && signature != m_preferredAppliedFor) {
            m_preferredAppliedFor = signature;
            _applyPreferredSubtitleLanguage();
        }
    }));
    m_listeners.append(connect(this, &MpvPlayerAdapter::_engineCurrentTrackChanged, this, [this] {
        if (m_currentTrackClosed) {
            return;
        }
        const AppCurrentTrack current = _mapCurrentTrack();
        // Ids alone would hide a track whose title or language the engine learned later.
        const bool same = m_lastCurrentTrack && *m_lastCurrentTrack == current &&
                          m_lastCurrentTrack->audio.title == current.audio.title &&
                          m_lastCurrentTrack->subtitle.title == current.subtitle.title &&
                          m_lastCurrentTrack->audio.language == current.audio.language &&
                          m_lastCurrentTrack->subtitle.language == current.subtitle.language;
        if (!same) {
            m_lastCurrentTrack = current;
            emit currentTrackChanged(current);
        }
    }));
}

QCoro::Task<void> MpvPlayerAdapter::_applyPreferredSubtitleLanguage() {
    QPointer<MpvPlayerAdapter> self(this);
    // A subtitle the user picks while the preference is being read wins over the preference.
    const quint64 choice = m_subtitleChoices;
    std::optional<QString> stored;
    try {
        stored = co_await DatabaseHelper::instance().getSetting(QStringLiteral("default_subtitle"));
    } catch (...) {
        co_return;
    }
    if (!self || self->isDisposed() || self->m_subtitleChoices != choice) {
        co_return;
    }
    try {
        const QString value = stored.value_or(kDefaultSubtitle);
        const QList<QVariantMap> subs = self->_engineTracks(mpvprop::kTrackSub);
        const auto idOf = [](const QVariantMap& t) { return trackIdText(t.value("id")); };
        if (SubtitleLanguageHelper::isOff(value)) {
            QString id = QStringLiteral("no");
            for (const auto& t : subs) {
                if (isNoTrackId(idOf(t))) {
                    id = idOf(t);
                    break;
                }
            }
            if (self->m_sid != id) {
                self->_setPropertyAsync(mpvprop::kSid, id);
            }
            co_return;
        }
        const auto match = SubtitleLanguageHelper::findMatchingTrack(
            subs, value, idOf, [](const QVariantMap& t) { return textField(t, "lang"); },
            [](const QVariantMap& t) { return textField(t, "title"); });
        if (match && idOf(*match) != self->_currentTrackOf(mpvprop::kTrackSub, self->m_sid).id) {
            self->_setPropertyAsync(mpvprop::kSid, idOf(*match));
        }
    } catch (...) {
        // A preference that cannot be applied leaves the engine's own choice.
    }
}

void MpvPlayerAdapter::_setProperty(const char* name, const QString& value) {
    if (!m_handle) {
        return;
    }
    const int rc = mpv_set_property_string(m_handle, name, value.toUtf8().constData());
    if (rc < 0) {
        qWarning().noquote() << "[Player] engine refused" << name << "=" << value << ":"
                             << mpv_error_string(rc);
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
        qWarning().noquote() << "[Player] open called after dispose; ignored";
        return _failed(kDisposedText);
    }
    if (!isAllowedAddress(url)) {
        const QString message = QStringLiteral("This kind of address cannot be played.");
        qWarning().noquote() << "[Player] refused to open a" << QUrl(url).scheme()
                             << "address: not an allowed protocol";
        emit errorOccurred(message);
        return _failed(message);
    }
    const Headers headers = httpHeaders.value_or(
        Headers{{QStringLiteral("User-Agent"), QString::fromLatin1(playertext::kUserAgent)}});
    QList<QByteArray> fields;
    for (auto it = headers.cbegin(); it != headers.cend(); ++it) {
        const QString name = it.key().trimmed();
        if (name.isEmpty() || name.contains(QLatin1Char(':')) || breaksHeaderLine(name) ||
            breaksHeaderLine(it.value())) {
            qWarning().noquote()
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
        qWarning().noquote() << "[Player] request headers refused:" << mpv_error_string(rc);
    }

    // The engine keeps its pause state from one item to the next; a new item always plays.
    _setProperty(mpvprop::kPause, QStringLiteral("no"));
    if (m_pendingOpen) {
        _failOpen(QStringLiteral("Opening was replaced by another stream."));
    }
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    m_pendingOpen = PendingOpen{promise, url.trimmed(), std::nullopt, 0};
    qInfo().noquote() << "[Player] opening a stream from" << playerlog::hostOf(url);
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
            if (trackIdText(t.value("id")) == id) {
                return true;
            }
        }
        return false;
    };
    if (track.nativeTrack &&
        track.nativeTrack->value(QStringLiteral("type")).toString() == QLatin1String(kind)) {
        const QString id = trackIdText(track.nativeTrack->value(QStringLiteral("id")));
        // An engine record of a track that has since gone falls through to the id rules.
        if (id == QLatin1String("auto") || id == QLatin1String("no") || isListed(id)) {
            return _setPropertyAsync(property, id);
        }
    }
    const QString lower = track.id.toLower();
    if (isNoTrackId(lower)) {
        return _setPropertyAsync(property, QStringLiteral("no"));
    }
    if (lower == QLatin1String("auto")) {
        return _setPropertyAsync(property, QStringLiteral("auto"));
    }
    for (const auto& t : listed) {
        const QString id = trackIdText(t.value("id"));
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
    s.position = secondsToMs(m_position);
    s.duration = secondsToMs(m_duration);
    s.buffer = secondsToMs(m_buffer);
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
    qInfo().noquote() << "[Player] disposed";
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

void MpvPlayerAdapter::_drainEvents() {
    m_drainQueued->store(false);
    while (m_handle) {
        const mpv_event* event = mpv_wait_event(m_handle, 0);
        if (!event || event->event_id == MPV_EVENT_NONE) {
            break;
        }
        _handleEvent(*event);
    }
}

void MpvPlayerAdapter::_handleEvent(const mpv_event& event) {
    switch (event.event_id) {
    case MPV_EVENT_PROPERTY_CHANGE:
        _handlePropertyChange(static_cast<Observed>(event.reply_userdata),
                              *static_cast<const mpv_event_property*>(event.data));
        break;
    case MPV_EVENT_LOG_MESSAGE: {
        const auto* msg = static_cast<const mpv_event_log_message*>(event.data);
        qWarning().noquote() << "[Player] engine" << QString::fromUtf8(msg->prefix) + ":"
                             << playerlog::redactAddresses(QString::fromUtf8(msg->text).trimmed());
        break;
    }
    case MPV_EVENT_COMMAND_REPLY: {
        const auto* reply = static_cast<const mpv_event_command*>(event.data);
        _handleReply(event.reply_userdata, event.error, mpvnode::toVariant(&reply->result));
        break;
    }
    case MPV_EVENT_SET_PROPERTY_REPLY:
        _handleReply(event.reply_userdata, event.error, {});
        break;
    case MPV_EVENT_START_FILE: {
        const auto* start = static_cast<const mpv_event_start_file*>(event.data);
        m_preferredAppliedFor.clear();
        m_fileActive = true;
        m_fileLoaded = false;
        m_playbackStarted = false;
        // Which item a pending open waits for is known only from its own command's reply: a
        // replaced item can still start after a newer open was sent.
        m_startedEntry = start->playlist_entry_id;
        _setCompleted(false);
        _setBuffering(true);
        break;
    }
    case MPV_EVENT_FILE_LOADED:
        m_fileLoaded = true;
        if (m_pendingOpen && m_pendingOpen->entryId && *m_pendingOpen->entryId == m_startedEntry) {
            _finishOpen({});
        }
        _setPlaying(!m_paused);
        break;
    case MPV_EVENT_PLAYBACK_RESTART:
        m_playbackStarted = true;
        _setBuffering(m_pausedForCache);
        emit playbackRestarted();
        break;
    case MPV_EVENT_END_FILE: {
        const auto* end = static_cast<const mpv_event_end_file*>(event.data);
        const bool pendingItem = m_pendingOpen && m_pendingOpen->entryId &&
                                 *m_pendingOpen->entryId == end->playlist_entry_id;
        if (pendingItem) {
            const QString reason = end->reason == MPV_END_FILE_REASON_ERROR
                                       ? QString::fromUtf8(mpv_error_string(end->error))
                                       : QStringLiteral("the stream ended before it opened");
            const QString message =
                QStringLiteral("The stream could not be opened (%1).").arg(reason);
            qWarning().noquote() << "[Player] cannot open a stream from"
                                 << playerlog::hostOf(m_pendingOpen->url) + ":" << reason;
            _failOpen(message);
            emit errorOccurred(message);
        } else if (m_fileLoaded && end->reason == MPV_END_FILE_REASON_ERROR) {
            const QString message = QStringLiteral("Playback stopped (%1).")
                                        .arg(QString::fromUtf8(mpv_error_string(end->error)));
            qWarning().noquote() << "[Player]" << message;
            emit errorOccurred(message);
        }
        const bool wasLoaded = m_fileLoaded;
        m_fileActive = false;
        m_fileLoaded = false;
        _setPlaying(false);
        _setBuffering(false);
        if (wasLoaded && end->reason == MPV_END_FILE_REASON_EOF) {
            _setCompleted(true);
        }
        break;
    }
    default:
        break;
    }
}

void MpvPlayerAdapter::_handlePropertyChange(Observed which, const mpv_event_property& property) {
    const bool none = property.format == MPV_FORMAT_NONE || !property.data;
    const double number = (!none && property.format == MPV_FORMAT_DOUBLE)
                              ? *static_cast<double*>(property.data)
                              : 0.0;
    switch (which) {
    case Observed::Position:
        if (secondsToMs(number) != secondsToMs(m_position)) {
            m_position = number;
            emit positionChanged(secondsToMs(number));
        }
        break;
    case Observed::Duration:
        if (secondsToMs(number) != secondsToMs(m_duration)) {
            m_duration = number;
            emit durationChanged(secondsToMs(number));
        }
        break;
    case Observed::Buffer:
        if (secondsToMs(number) != secondsToMs(m_buffer)) {
            m_buffer = number;
            emit bufferChanged(secondsToMs(number));
        }
        break;
    case Observed::Pause:
        if (!none) {
            m_paused = *static_cast<int*>(property.data) != 0;
            _setPlaying(m_fileLoaded && !m_paused);
        }
        break;
    case Observed::PausedForCache:
        m_pausedForCache = !none && *static_cast<int*>(property.data) != 0;
        _setBuffering(m_pausedForCache || (m_fileActive && !m_playbackStarted));
        break;
    case Observed::Volume:
        if (!none && number != m_volume) {
            m_volume = number;
            emit volumeChanged(number);
        }
        break;
    case Observed::TrackList:
        m_trackList = none ? QVariantList{}
                           : mpvnode::toVariant(static_cast<mpv_node*>(property.data)).toList();
        emit _engineTrackListChanged();
        emit _engineCurrentTrackChanged();
        break;
    case Observed::Aid:
    case Observed::Sid: {
        const QString value =
            none ? QStringLiteral("auto") : QString::fromUtf8(*static_cast<char**>(property.data));
        (which == Observed::Aid ? m_aid : m_sid) = value;
        emit _engineCurrentTrackChanged();
        break;
    }
    case Observed::SubText:
        m_videoController->setSubtitleText(
            none ? QString() : QString::fromUtf8(*static_cast<char**>(property.data)));
        break;
    case Observed::VideoWidth:
    case Observed::VideoHeight: {
        const int value = none ? 0 : static_cast<int>(*static_cast<int64_t*>(property.data));
        if (which == Observed::VideoWidth) {
            m_videoController->setVideoSize(value, m_videoController->videoHeight());
        } else {
            m_videoController->setVideoSize(m_videoController->videoWidth(), value);
        }
        break;
    }
    }
}

void MpvPlayerAdapter::_handleReply(quint64 id, int error, const QVariant& result) {
    if (m_pendingOpen && m_pendingOpen->loadReply == id) {
        if (error < 0) {
            _failOpen(QStringLiteral("The stream could not be opened (%1).")
                          .arg(QString::fromUtf8(mpv_error_string(error))));
        } else if (!m_pendingOpen->entryId) {
            const QVariant entry = result.toMap().value(QStringLiteral("playlist_entry_id"));
            if (entry.isValid()) {
                m_pendingOpen->entryId = entry.toLongLong();
                // The item may already have loaded before the reply came back.
                if (m_fileLoaded && m_startedEntry == *m_pendingOpen->entryId) {
                    _finishOpen({});
                }
            }
        }
        return;
    }
    const auto promise = m_replies.take(id);
    if (!promise) {
        return;
    }
    if (error < 0) {
        promise->setException(PlayerError(QString::fromUtf8(mpv_error_string(error))));
    }
    promise->finish();
}

void MpvPlayerAdapter::_finishOpen(const QString& error) {
    if (!m_pendingOpen) {
        return;
    }
    auto promise = m_pendingOpen->promise;
    m_pendingOpen.reset();
    if (!error.isEmpty()) {
        promise->setException(PlayerError(error));
    }
    promise->finish();
}

void MpvPlayerAdapter::_failOpen(const QString& message) {
    _finishOpen(message);
}

void MpvPlayerAdapter::_setPlaying(bool playing) {
    if (playing != m_playing) {
        m_playing = playing;
        emit playingChanged(playing);
    }
}

void MpvPlayerAdapter::_setBuffering(bool buffering) {
    if (buffering != m_buffering) {
        m_buffering = buffering;
        emit bufferingChanged(buffering);
    }
}

void MpvPlayerAdapter::_setCompleted(bool completed) {
    if (completed != m_completed) {
        m_completed = completed;
        emit this->completed(completed);
    }
}

QList<QVariantMap> MpvPlayerAdapter::_engineTracks(const char* kind) const {
    QList<QVariantMap> out;
    for (const QVariant& entry : m_trackList) {
        const QVariantMap track = entry.toMap();
        if (track.value(QStringLiteral("type")).toString() == QLatin1String(kind)) {
            out.append(track);
        }
    }
    return out;
}

AppTrack MpvPlayerAdapter::_mapTrack(const QVariantMap& engineTrack) {
    AppTrack t;
    t.id = trackIdText(engineTrack.value(QStringLiteral("id")));
    t.title = textField(engineTrack, "title");
    t.language = textField(engineTrack, "lang");
    t.nativeTrack = engineTrack;
    return t;
}

AppTrack MpvPlayerAdapter::_pseudoTrack(const char* kind, const char* id) {
    AppTrack t;
    t.id = QString::fromLatin1(id);
    t.nativeTrack = QVariantMap{{QStringLiteral("type"), QString::fromLatin1(kind)},
                                {QStringLiteral("id"), t.id}};
    return t;
}

AppTracks MpvPlayerAdapter::_mapTracks() const {
    AppTracks tracks;
    for (const char* kind : {mpvprop::kTrackAudio, mpvprop::kTrackSub}) {
        QList<AppTrack>& list = kind == mpvprop::kTrackAudio ? tracks.audio : tracks.subtitle;
        list.append(_pseudoTrack(kind, "auto"));
        list.append(_pseudoTrack(kind, "no"));
        for (const auto& t : _engineTracks(kind)) {
            list.append(_mapTrack(t));
        }
    }
    return tracks;
}

AppTrack MpvPlayerAdapter::_currentTrackOf(const char* kind, const QString& selection) const {
    for (const auto& t : _engineTracks(kind)) {
        if (t.value(QStringLiteral("selected")).toBool()) {
            return _mapTrack(t);
        }
    }
    return _pseudoTrack(kind, selection == QLatin1String("no") ? "no" : "auto");
}

AppCurrentTrack MpvPlayerAdapter::_mapCurrentTrack() const {
    return {_currentTrackOf(mpvprop::kTrackAudio, m_aid),
            _currentTrackOf(mpvprop::kTrackSub, m_sid)};
}

QFuture<void> MpvPlayerAdapter::_failed(const QString& message) {
    QPromise<void> promise;
    promise.start();
    promise.setException(PlayerError(message));
    promise.finish();
    return promise.future();
}

QFuture<void> MpvPlayerAdapter::_done() {
    QPromise<void> promise;
    promise.start();
    promise.finish();
    return promise.future();
}
