#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

// A one-purpose HTTP/1.1 server on 127.0.0.1 for tests that need real requests on the wire:
// it answers GETs from a table of path -> body (404 otherwise) and keeps each request's header
// block. Runs on the test's event loop.
class TinyHttpServer : public QObject {
public:
    TinyHttpServer() {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { serve(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    [[nodiscard]] QString url(const QString& path) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }
    void setBody(const QByteArray& path, const QByteArray& body) { m_bodies[path] = body; }
    // Every request's header block, in arrival order.
    [[nodiscard]] const QList<QByteArray>& requests() const { return m_requests; }

private:
    void serve(QTcpSocket* socket) {
        QByteArray& pending = m_pending[socket];
        pending += socket->readAll();
        const qsizetype end = pending.indexOf("\r\n\r\n");
        if (end < 0) {
            return;
        }
        const QByteArray head = pending.left(end);
        m_pending.remove(socket);
        m_requests << head;
        const QByteArray path = head.split(' ').value(1);
        const auto it = m_bodies.constFind(path);
        const QByteArray body = it == m_bodies.constEnd() ? QByteArray("not found") : *it;
        const QByteArray status = it == m_bodies.constEnd() ? "404 Not Found" : "200 OK";
        socket->write("HTTP/1.1 " + status + "\r\nContent-Type: application/octet-stream\r\n" +
                      "Content-Length: " + QByteArray::number(body.size()) +
                      "\r\nConnection: close\r\n\r\n" + body);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QByteArray, QByteArray> m_bodies;
    QHash<QTcpSocket*, QByteArray> m_pending;
    QList<QByteArray> m_requests;
};
