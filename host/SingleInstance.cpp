#include "SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QWindow>

#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {
constexpr int kConnectMs = 500;
const QByteArray kKnock = QByteArrayLiteral("raise\n");

// Whether the process at the other end of a local socket runs as this user.
bool peerIsThisUser(qintptr descriptor) {
    ucred peer{};
    socklen_t length = sizeof(peer);
    return descriptor >= 0 &&
           getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 &&
           length == sizeof(peer) && peer.uid == geteuid();
}
} // namespace

SingleInstance::SingleInstance(const QString& key, QObject* parent) : QObject(parent) {
    // The socket lives in the user's own runtime folder (0700, which Qt checks and creates when
    // the session has none), where no other user can put one of theirs; the hash keeps the data
    // folder's path (which may name a person) out of its name.
    const QByteArray digest =
        QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    const QString name = QStringLiteral("lumora-%1").arg(QString::fromLatin1(digest));
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    m_name = runtime.isEmpty() ? QStringLiteral("%1-%2").arg(name).arg(getuid())
                               : QDir(runtime).filePath(name);
}

bool SingleInstance::handOverToRunning() {
    QLocalSocket probe;
    probe.connectToServer(m_name);
    if (probe.waitForConnected(kConnectMs)) {
        // Only a Lumora of this user is handed over to: anything else listening there is not us.
        if (!peerIsThisUser(probe.socketDescriptor())) {
            std::fprintf(stderr, "[Lumora] ignored a single-instance socket of another user\n");
            probe.abort();
        } else {
            probe.write(kKnock);
            probe.waitForBytesWritten(kConnectMs);
            probe.disconnectFromServer();
            return true;
        }
    }
    // Nobody (of ours) answered: a socket file left by a process that was killed is stale.
    QLocalServer::removeServer(m_name);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_name)) {
        std::fprintf(stderr, "[Lumora] single-instance guard unavailable: %s\n",
                     qPrintable(m_server->errorString()));
    }
    return false;
}

void SingleInstance::raiseOnKnock(QWindow* window) {
    if (!m_server) {
        return;
    }
    connect(m_server, &QLocalServer::newConnection, window, [this, window] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            if (!peerIsThisUser(socket->socketDescriptor())) {
                socket->abort();
                socket->deleteLater();
                continue;
            }
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, window, [socket, window] {
                if (!socket->readAll().startsWith(kKnock.trimmed())) {
                    return;
                }
                std::fprintf(stderr, "[Lumora] raised by a second launch\n");
                window->show();
                window->raise();
                window->requestActivate();
            });
        }
    });
}
