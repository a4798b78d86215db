// What the engine reports: its events and property changes, turned into the player's state
// and tracks.
#include "core/player/MpvPlayerAdapter.h"

#include "core/player/MpvEngineInfo.h"
#include "core/player/MpvNode.h"
#include "core/player/MpvProperties.h"
#include "core/player/MpvValues.h"
#include "core/player/MpvVideoController.h"
#include "core/player/PlayerError.h"
#include "core/utils/LogCategories.h"

#include <QDebug>

#include <cmath>

using namespace std::chrono;

void MpvPlayerAdapter::_drainEvents() {
    m_drainQueued->store(false);
    while (m_handle) {
        const mpv_event* event = mpv_wait_event(m_handle, 0);
        if (!event || event->event_id == MPV_EVENT_NONE) {
            break;
        }
        _handleEvent(*event);
    }
    if (m_failurePending) {
        m_failurePending = false;
        const PlaybackFailure failure = m_failureSeen.value_or(PlaybackFailure{});
        m_failureSeen.reset();
        qCInfo(lcPlayer).noquote() << "[Player] the stream failed:" << failure.describe();
        emit failed(failure);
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
        const QString text = QString::fromUtf8(msg->text).trimmed();
        qCWarning(lcPlayer).noquote() << "[Player] engine" << QString::fromUtf8(msg->prefix) + ":"
                                      << playerlog::redactAddresses(text);
        if (const auto failure = PlaybackFailure::fromEngineLog(text)) {
            m_failureSeen = failure;
        }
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
        // Without a sound device the engine plays on in silence, then reports the end of the
        // file as that audio error: it is the end of the file all the same.
        const bool endedSilently = m_fileLoaded && end->reason == MPV_END_FILE_REASON_ERROR &&
                                   end->error == MPV_ERROR_AO_INIT_FAILED;
        const bool pendingItem = m_pendingOpen && m_pendingOpen->entryId &&
                                 *m_pendingOpen->entryId == end->playlist_entry_id;
        if (pendingItem) {
            const QString reason = end->reason == MPV_END_FILE_REASON_ERROR
                                       ? QString::fromUtf8(mpv_error_string(end->error))
                                       : QStringLiteral("the stream ended before it opened");
            const QString message =
                QStringLiteral("The stream could not be opened (%1).").arg(reason);
            qCWarning(lcPlayer).noquote() << "[Player] cannot open a stream from"
                                          << playerlog::hostOf(m_pendingOpen->url) + ":" << reason;
            _failOpen(message);
            m_failurePending = true;
            emit errorOccurred(message);
        } else if (m_fileLoaded && end->reason == MPV_END_FILE_REASON_ERROR && !endedSilently) {
            const QString message = QStringLiteral("Playback stopped (%1).")
                                        .arg(QString::fromUtf8(mpv_error_string(end->error)));
            qCWarning(lcPlayer).noquote() << "[Player]" << message;
            m_failurePending = true;
            emit errorOccurred(message);
        }
        const bool wasLoaded = m_fileLoaded;
        m_fileActive = false;
        m_fileLoaded = false;
        _setPlaying(false);
        _setBuffering(false);
        if (wasLoaded && (end->reason == MPV_END_FILE_REASON_EOF || endedSilently)) {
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
        if (MpvValues::secondsToMs(number) != MpvValues::secondsToMs(m_position)) {
            m_position = number;
            emit positionChanged(MpvValues::secondsToMs(number));
        }
        break;
    case Observed::Duration:
        if (MpvValues::secondsToMs(number) != MpvValues::secondsToMs(m_duration)) {
            m_duration = number;
            emit durationChanged(MpvValues::secondsToMs(number));
        }
        break;
    case Observed::Buffer:
        if (MpvValues::secondsToMs(number) != MpvValues::secondsToMs(m_buffer)) {
            m_buffer = number;
            emit bufferChanged(MpvValues::secondsToMs(number));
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
    case Observed::HwdecCurrent:
        // Reported once a video decoder is up; what the settings show as the decoder in use.
        if (!none) {
            MpvEngineInfo::noteDecoderInUse(QString::fromUtf8(*static_cast<char**>(property.data)));
        }
        break;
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
    t.id = MpvValues::trackIdText(engineTrack.value(QStringLiteral("id")));
    t.title = MpvValues::textField(engineTrack, "title");
    t.language = MpvValues::textField(engineTrack, "lang");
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
