#include "SingleInstance.h"

#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>
#include <QWindow>

#include <cstdio>
#include <unistd.h>

namespace {
constexpr int kConnectMs = 500;
const QByteArray kKnock = QByteArrayLiteral("raise\n");
} // namespace

SingleInstance::SingleInstance(const QString& key, QObject* parent) : QObject(parent) {
    // Socket names live in one shared folder: the user id keeps two users apart, the hash keeps
    // the data folder's path (which may name a person) out of it.
    const QByteArray digest =
        QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    m_name = QStringLiteral("lumora-%1-%2").arg(getuid()).arg(QString::fromLatin1(digest));
}

bool SingleInstance::handOverToRunning() {
    QLocalSocket probe;
    probe.connectToServer(m_name);
    if (probe.waitForConnected(kConnectMs)) {
        probe.write(kKnock);
        probe.waitForBytesWritten(kConnectMs);
        probe.disconnectFromServer();
        return true;
    }
    // Nobody answered: a socket file left by a process that was killed is stale.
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
