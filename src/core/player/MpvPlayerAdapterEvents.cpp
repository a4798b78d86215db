// What the engine reports: its events and property changes, turned into the player's state
// and tracks.
#include "core/player/MpvPlayerAdapter.h"

#include "core/player/MpvEngineInfo.h"
#include "core/player/MpvItemEnd.h"
#include "core/player/MpvNode.h"
#include "core/player/MpvProperties.h"
#include "core/player/MpvValues.h"
#include "core/player/MpvVideoController.h"
#include "core/player/PlayerError.h"
#include "core/utils/LogCategories.h"

#include <QDebug>

// Empties the engine's queue on this object's thread, then reports at most one failure for the
// whole batch.
void MpvPlayerAdapter::drainEvents() {
    // Cleared before reading, not after: an event that arrives during the loop can then queue
    // another drain. Cleared at the end, an event landing just after the last empty read would
    // find the flag still set and wait for some later wake-up.
    m_drainQueued->store(false);
    // Tested on each turn because a slot run by handleEvent may dispose the player. The timeout of
    // 0 makes the read a poll, so this thread never blocks.
    while (handle()) {
        const mpv_event* event = mpv_wait_event(handle(), 0);
        if (!event || event->event_id == MPV_EVENT_NONE) {
            break;
        }
        // The event and its data stay valid only until the next mpv_wait_event, so whatever is
        // kept must be copied while handling it.
        handleEvent(*event);
    }
    if (m_failurePending) {
        m_failurePending = false;
        // With no recognised log line the failure is a default one. The reason is cleared after
        // use so that it cannot be blamed on a later item.
        const PlaybackFailure failure = m_failureSeen.value_or(PlaybackFailure{});
        m_failureSeen.reset();
        qCInfo(lcPlayer).noquote() << "[Player] the stream failed:" << failure.describe();
        emit failed(failure);
    }
}

void MpvPlayerAdapter::handleEvent(const mpv_event& event) {
    switch (event.event_id) {
    case MPV_EVENT_PROPERTY_CHANGE:
        handlePropertyChange(static_cast<MpvObserved>(event.reply_userdata),
                             *static_cast<const mpv_event_property*>(event.data));
        break;
    case MPV_EVENT_LOG_MESSAGE: {
        const auto* msg = static_cast<const mpv_event_log_message*>(event.data);
        const QString text = QString::fromUtf8(msg->text).trimmed();
        qCWarning(lcPlayer).noquote() << "[Player] engine" << QString::fromUtf8(msg->prefix) + ":"
                                      << playerlog::redactAddresses(text);
        // The reason is looked for in the full text; only the logged copy is redacted. A later
        // recognised line replaces an earlier one, and an unrecognised line leaves it alone.
        if (const auto failure = PlaybackFailure::fromEngineLog(text)) {
            m_failureSeen = failure;
        }
        break;
    }
    case MPV_EVENT_COMMAND_REPLY: {
        const auto* reply = static_cast<const mpv_event_command*>(event.data);
        handleReply(event.reply_userdata, event.error, mpvnode::toVariant(&reply->result));
        break;
    }
    case MPV_EVENT_SET_PROPERTY_REPLY:
        handleReply(event.reply_userdata, event.error, {});
        break;
    case MPV_EVENT_START_FILE: {
        const auto* start = static_cast<const mpv_event_start_file*>(event.data);
        m_subtitles.onNewItem();
        m_fileActive = true;
        m_fileLoaded = false;
        m_playbackStarted = false;
        // Which item a pending open waits for is known only from its own command's reply: a
        // replaced item can still start after a newer open was sent.
        m_startedEntry = start->playlist_entry_id;
        setCompleted(false);
        // Counts as buffering from here until the first playback restart or the end of the item.
        setBuffering(true);
        break;
    }
    case MPV_EVENT_FILE_LOADED:
        m_fileLoaded = true;
        // The entry id is known only if the command's reply came first. If it has not, the open
        // stays pending and handleReply finishes it.
        if (m_pendingOpen && m_pendingOpen->entryId && *m_pendingOpen->entryId == m_startedEntry) {
            finishOpen({});
        }
        setPlaying(!m_paused);
        break;
    case MPV_EVENT_PLAYBACK_RESTART:
        // Ends the start-up phase; from here on only a cache pause counts as buffering.
        m_playbackStarted = true;
        setBuffering(m_pausedForCache);
        emit playbackRestarted();
        break;
    case MPV_EVENT_END_FILE:
        handleEndFile(*static_cast<const mpv_event_end_file*>(event.data));
        break;
    default:
        break;
    }
}

void MpvPlayerAdapter::handleEndFile(const mpv_event_end_file& end) {
    // Without a known entry id the ended item is not taken for the pending one, so the end of a
    // replaced item does not fail the newer open.
    const bool pendingItem =
        m_pendingOpen && m_pendingOpen->entryId && *m_pendingOpen->entryId == end.playlist_entry_id;
    const MpvItemEnd outcome =
        MpvItemEnd::classify(m_fileLoaded, pendingItem, end.reason, end.error);
    switch (outcome.failure) {
    case MpvItemEnd::Failure::OpenFailed:
        // The host is read before finishOpen, which clears m_pendingOpen.
        qCWarning(lcPlayer).noquote()
            << "[Player] cannot open a stream from" << playerlog::hostOf(m_pendingOpen->url) + ":"
            << outcome.reason;
        finishOpen(outcome.message);
        // Only marks the failure; drainEvents emits it after the remaining events, among which the
        // log line with the reason may be.
        m_failurePending = true;
        emit errorOccurred(outcome.message);
        break;
    case MpvItemEnd::Failure::PlaybackStopped:
        qCWarning(lcPlayer).noquote() << "[Player]" << outcome.message;
        m_failurePending = true;
        emit errorOccurred(outcome.message);
        break;
    case MpvItemEnd::Failure::None:
        break;
    }
    // The flags are reset only now because classify needed m_fileLoaded as it was. Playing and
    // buffering drop before completion is announced, so a listener to completed sees a player at
    // rest.
    m_fileActive = false;
    m_fileLoaded = false;
    setPlaying(false);
    setBuffering(false);
    if (outcome.completed) {
        setCompleted(true);
    }
}

void MpvPlayerAdapter::handlePropertyChange(MpvObserved which, const mpv_event_property& property) {
    // A property with no value arrives without data. Position, duration and buffer then fall to 0,
    // while pause and volume keep their last value.
    const bool none = property.format == MPV_FORMAT_NONE || !property.data;
    const double number = (!none && property.format == MPV_FORMAT_DOUBLE)
                              ? *static_cast<double*>(property.data)
                              : 0.0;
    switch (which) {
    case MpvObserved::Position:
        // Compared in whole milliseconds, so reports of 12.3401 and 12.3404 seconds cause one
        // signal, not two.
        if (MpvValues::secondsToMs(number) != MpvValues::secondsToMs(m_position)) {
            m_position = number;
            emit positionChanged(MpvValues::secondsToMs(number));
        }
        break;
    case MpvObserved::Duration:
        if (MpvValues::secondsToMs(number) != MpvValues::secondsToMs(m_duration)) {
            m_duration = number;
            emit durationChanged(MpvValues::secondsToMs(number));
        }
        break;
    case MpvObserved::Buffer:
        if (MpvValues::secondsToMs(number) != MpvValues::secondsToMs(m_buffer)) {
            m_buffer = number;
            emit bufferChanged(MpvValues::secondsToMs(number));
        }
        break;
    case MpvObserved::Pause:
        if (!none) {
            m_paused = *static_cast<int*>(property.data) != 0;
            // A pause change before the file has loaded is only remembered; the file-loaded event
            // then uses it to decide whether playback begins.
            setPlaying(m_fileLoaded && !m_paused);
        }
        break;
    case MpvObserved::PausedForCache:
        m_pausedForCache = !none && *static_cast<int*>(property.data) != 0;
        // A report of "not paused for cache" before the first frame must not end the start-up
        // phase: with an active file and no playback yet, false || (true && true) keeps buffering
        // on.
        setBuffering(m_pausedForCache || (m_fileActive && !m_playbackStarted));
        break;
    case MpvObserved::Volume:
        if (!none && number != m_volume) {
            m_volume = number;
            emit volumeChanged(number);
        }
        break;
    case MpvObserved::TrackList:
        m_tracks.setEngineList(
            none ? QVariantList{}
                 : mpvnode::toVariant(static_cast<mpv_node*>(property.data)).toList());
        tellTracks();
        // The current track is checked as well, since a new list can change its title or language
        // while the selection stays the same.
        tellCurrentTrack();
        break;
    case MpvObserved::Aid:
    case MpvObserved::Sid:
        m_tracks.setSelection(which == MpvObserved::Aid ? mpvprop::kTrackAudio : mpvprop::kTrackSub,
                              none ? QStringLiteral("auto")
                                   : QString::fromUtf8(*static_cast<char**>(property.data)));
        tellCurrentTrack();
        break;
    case MpvObserved::SubText:
        m_videoController->setSubtitleText(
            none ? QString() : QString::fromUtf8(*static_cast<char**>(property.data)));
        break;
    case MpvObserved::VideoWidth:
    case MpvObserved::VideoHeight: {
        const int value = none ? 0 : static_cast<int>(*static_cast<int64_t*>(property.data));
        if (which == MpvObserved::VideoWidth) {
            // Width and height arrive as separate events, so each keeps the other's last value;
            // between the two the size may mix old and new.
            m_videoController->setVideoSize(value, m_videoController->videoHeight());
        } else {
            m_videoController->setVideoSize(m_videoController->videoWidth(), value);
        }
        break;
    }
    case MpvObserved::HwdecCurrent:
        // Reported once a video decoder is up; what the settings show as the decoder in use.
        if (!none) {
            MpvEngineInfo::noteDecoderInUse(QString::fromUtf8(*static_cast<char**>(property.data)));
        }
        break;
    }
}

// Sorts replies by id: the one for the pending load is dealt with here, the others go to m_calls.
void MpvPlayerAdapter::handleReply(quint64 id, int error, const QVariant& result) {
    if (m_pendingOpen && m_pendingOpen->loadReply == id) {
        if (error < 0) {
            finishOpen(QStringLiteral("The stream could not be opened (%1).")
                           .arg(QString::fromUtf8(mpv_error_string(error))));
        } else if (!m_pendingOpen->entryId) {
            // Success means only that the item was queued. Its playlist entry id is kept so that
            // the start, load and end events can be matched to this open.
            const QVariant entry = result.toMap().value(QStringLiteral("playlist_entry_id"));
            if (entry.isValid()) {
                m_pendingOpen->entryId = entry.toLongLong();
                // The item may already have loaded before the reply came back.
                if (m_fileLoaded && m_startedEntry == *m_pendingOpen->entryId) {
                    finishOpen({});
                }
            }
        }
        return;
    }
    m_calls.complete(id, error);
}

// An empty `error` completes the pending open; any other fails it with that text.
void MpvPlayerAdapter::finishOpen(const QString& error) {
    if (!m_pendingOpen) {
        return;
    }
    auto promise = m_pendingOpen->promise;
    // Cleared before the promise is finished, because code waiting on the future may run inside
    // finish() and call open again; clearing afterwards would wipe out that new request.
    m_pendingOpen.reset();
    if (!error.isEmpty()) {
        promise->setException(PlayerError(error));
    }
    promise->finish();
}

void MpvPlayerAdapter::setPlaying(bool playing) {
    if (playing != m_playing) {
        // Stored before the signal, so a slot that calls state() reads the new value.
        m_playing = playing;
        emit playingChanged(playing);
    }
}

void MpvPlayerAdapter::setBuffering(bool buffering) {
    if (buffering != m_buffering) {
        m_buffering = buffering;
        emit bufferingChanged(buffering);
    }
}

void MpvPlayerAdapter::setCompleted(bool completed) {
    if (completed != m_completed) {
        m_completed = completed;
        // The parameter hides the signal of the same name, hence the explicit this.
        emit this->completed(completed);
    }
}

void MpvPlayerAdapter::tellTracks() {
    emit tracksChanged(m_tracks.tracks());
    m_subtitles.onTracksChanged();
}

void MpvPlayerAdapter::tellCurrentTrack() {
    const AppCurrentTrack current = m_tracks.current();
    // Both list and selection changes lead here, often for the same track, so the signal goes out
    // only when something shown differs or nothing was shown before.
    if (!m_lastCurrentTrack || !MpvTrackList::sameAsShown(*m_lastCurrentTrack, current)) {
        m_lastCurrentTrack = current;
        emit currentTrackChanged(current);
    }
}
