#pragma once

#include <mpv/client.h>

#include <QByteArray>
#include <QFuture>
#include <QHash>
#include <QList>
#include <QPromise>
#include <QString>

#include <memory>

// The calls a player makes into its engine, and the futures of the ones the engine answers
// later. Each asynchronous call gets its own reply id; `complete` settles the future of a reply
// as it comes back, `close` fails the ones still waiting and refuses every later call.
class MpvEngineCalls {
public:
    MpvEngineCalls() = default;
    MpvEngineCalls(const MpvEngineCalls&) = delete;
    MpvEngineCalls& operator=(const MpvEngineCalls&) = delete;

    // Calls go to `handle` until `close`; null refuses them at once.
    void attach(mpv_handle* handle) { m_handle = handle; }
    [[nodiscard]] mpv_handle* handle() const { return m_handle; }
    [[nodiscard]] bool isOpen() const { return m_handle != nullptr; }

    // Sets a property now; a value the engine refuses is logged and leaves the previous one.
    void set(const char* name, const QString& value) const;
    QFuture<void> setAsync(const char* name, const QString& value);
    QFuture<void> commandAsync(const QList<QByteArray>& args);
    // A reply id for a call whose answer the caller reads itself.
    [[nodiscard]] quint64 reserveReply() { return m_nextReply++; }

    // Settles the future of reply `id`; false when no future waits for it.
    bool complete(quint64 id, int error);
    // Fails every future still waiting with `message` and detaches from the engine.
    void close(const QString& message);

    [[nodiscard]] static QFuture<void> failed(const QString& message);
    [[nodiscard]] static QFuture<void> done();
    // What the player says of a call after dispose.
    [[nodiscard]] static QString disposedText();

private:
    QFuture<void> waitFor(quint64 id);

    mpv_handle* m_handle = nullptr;
    QHash<quint64, std::shared_ptr<QPromise<void>>> m_replies;
    quint64 m_nextReply = 1;
};
