/*
 * Ties the bus presence to the media session. The object is exported once at construction, while
 * the service name comes and goes with the session's active state. Session signals lead to
 * announce, which reads fresh values from the player adaptor and broadcasts them, but only while
 * the name is held. Two flags record what was obtained on the bus, and the destructor gives back
 * just that.
 */
#include "core/platform/MprisService.h"

#include "core/platform/MprisPlayerAdaptor.h"
#include "core/platform/MprisRootAdaptor.h"
#include "core/player/MediaSession.h"
#include "core/utils/LogCategories.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDebug>
#include <QMetaProperty>

namespace {

// Must equal the D-Bus interface named in MprisPlayerAdaptor's class info, or clients would not
// link the changes to the player.
const QString kPlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");

} // namespace

MprisService::MprisService(MediaSession& session, KeySender sendKey, std::function<void()> raise,
                           QObject* parent)
    : QObject(parent), m_session(session) {
    new MprisRootAdaptor(&m_exported, std::move(raise));
    // The adaptor is a child of m_exported, which deletes it; m_player only borrows it.
    m_player = new MprisPlayerAdaptor(&m_exported, session, std::move(sendKey));
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Leaving early connects no signals and keeps both flags false, so nothing is announced later
    // and the destructor has nothing to undo.
    if (!bus.isConnected()) {
        qCInfo(lcMpris).noquote() << "[Mpris] no session bus; media controls are off";
        return;
    }
    m_registered = bus.registerObject(QString::fromLatin1(kObjectPath), &m_exported,
                                      QDBusConnection::ExportAdaptors);
    if (!m_registered) {
        qCInfo(lcMpris).noquote() << "[Mpris] could not export the player:"
                                  << bus.lastError().message();
        return;
    }
    connect(&session, &MediaSession::activeChanged, this, &MprisService::onActiveChanged);
    connect(&session, &MediaSession::playingChanged, this, [this] {
        announce({QStringLiteral("PlaybackStatus")});
        qCInfo(lcMpris).noquote() << "[Mpris] status:" << m_player->playbackStatus();
    });
    connect(&session, &MediaSession::itemChanged, this,
            [this] { announce({QStringLiteral("Metadata")}); });
    // The session may already be active, in which case no activeChanged would come to publish it.
    onActiveChanged();
}

MprisService::~MprisService() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The name goes before the object, so that clients do not find a player name with nothing
    // behind it.
    if (m_published) {
        bus.unregisterService(QString::fromLatin1(kServiceName));
    }
    if (m_registered) {
        bus.unregisterObject(QString::fromLatin1(kObjectPath));
    }
}

void MprisService::onActiveChanged() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    const QString name = QString::fromLatin1(kServiceName);
    // The flag keeps a repeated signal from registering twice. If the name is taken it stays
    // false, and the next activeChanged with an active session tries again.
    if (m_session.active() && !m_published) {
        m_published = bus.registerService(name);
        qCInfo(lcMpris).noquote() << (m_published ? QStringLiteral("[Mpris] published")
                                                  : QStringLiteral("[Mpris] name taken: ") + name);
    } else if (!m_session.active() && m_published) {
        bus.unregisterService(name);
        m_published = false;
        qCInfo(lcMpris).noquote() << "[Mpris] withdrawn";
    }
    // Comes after the name is settled: a newly published player sends its full state, while after
    // a withdrawal announce returns at once.
    announce({QStringLiteral("PlaybackStatus"), QStringLiteral("Metadata"),
              QStringLiteral("CanControl")});
}

void MprisService::announce(const QStringList& properties) {
    if (!m_published) {
        return;
    }
    QVariantMap changed;
    const QMetaObject* meta = m_player->metaObject();
    for (const QString& name : properties) {
        // Names must match the adaptor's Q_PROPERTY names exactly, case included; an unknown one
        // gives -1 and is skipped.
        const int index = meta->indexOfProperty(name.toLatin1().constData());
        if (index >= 0) {
            changed.insert(name, meta->property(index).read(m_player));
        }
    }
    QDBusMessage signal = QDBusMessage::createSignal(
        QString::fromLatin1(kObjectPath), QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("PropertiesChanged"));
    // The signal's three arguments are the interface, the changed values and the names of
    // invalidated properties. The last is empty because the new values travel along.
    signal << kPlayerInterface << changed << QStringList();
    QDBusConnection::sessionBus().send(signal);
}
