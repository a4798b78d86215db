/*
 * Answers property reads from the media session and turns commands into key codes for the
 * callback. Nothing is cached and no command changes the session directly: its state changes only
 * once the key has been acted on, and later reads show the result.
 */
#include "core/platform/MprisPlayerAdaptor.h"

#include "core/player/MediaSession.h"

#include <QDBusObjectPath>

MprisPlayerAdaptor::MprisPlayerAdaptor(QObject* exported, MediaSession& session, KeySender sendKey)
    : QDBusAbstractAdaptor(exported), m_session(session), m_sendKey(std::move(sendKey)) {}

QString MprisPlayerAdaptor::playbackStatus() const {
    if (!m_session.active()) {
        return QStringLiteral("Stopped");
    }
    return m_session.playing() ? QStringLiteral("Playing") : QStringLiteral("Paused");
}

QVariantMap MprisPlayerAdaptor::metadata() const {
    if (!m_session.active()) {
        return {};
    }
    const MediaSession::Item& item = m_session.item();
    // The track id is the same for every item, so clients have to tell items apart by the other
    // fields.
    QVariantMap out{
        {QStringLiteral("mpris:trackid"),
         QVariant::fromValue(QDBusObjectPath(QStringLiteral("/tv/lumora/Lumora/track")))},
        {QStringLiteral("xesam:title"), item.title},
    };
    if (!item.artUrl.isEmpty()) {
        out.insert(QStringLiteral("mpris:artUrl"), item.artUrl);
    }
    // An unknown or zero length is left out rather than sent as 0. Counts are multiplied by 1000
    // for microseconds: 1500 becomes 1500000.
    if (const auto length = m_session.duration(); length.count() > 0) {
        out.insert(QStringLiteral("mpris:length"), qlonglong(length.count()) * 1000);
    }
    return out;
}

qlonglong MprisPlayerAdaptor::position() const {
    return m_session.item().live ? 0 : qlonglong(m_session.position().count()) * 1000;
}

bool MprisPlayerAdaptor::canControl() const {
    return m_session.active();
}

void MprisPlayerAdaptor::Next() {
    if (canControl()) {
        m_sendKey(Qt::Key_MediaNext);
    }
}

void MprisPlayerAdaptor::Previous() {
    if (canControl()) {
        m_sendKey(Qt::Key_MediaPrevious);
    }
}

// The key is a toggle, so it is sent only while playing; otherwise a second Pause would resume
// playback. Play has the opposite guard.
void MprisPlayerAdaptor::Pause() {
    if (m_session.playing()) {
        m_sendKey(Qt::Key_MediaTogglePlayPause);
    }
}

void MprisPlayerAdaptor::Play() {
    if (m_session.active() && !m_session.playing()) {
        m_sendKey(Qt::Key_MediaTogglePlayPause);
    }
}

void MprisPlayerAdaptor::PlayPause() {
    if (canControl()) {
        m_sendKey(Qt::Key_MediaTogglePlayPause);
    }
}

void MprisPlayerAdaptor::Stop() {
    if (canControl()) {
        m_sendKey(Qt::Key_MediaStop);
    }
}
