/*
 * Sends property changes and commands to the engine and turns its later replies into futures. An
 * asynchronous call takes the next reply id, hands it to the engine and parks a promise under it
 * in m_replies; whoever reads the engine's events passes the id to complete, which settles that
 * promise. After close the handle is null, and further asynchronous calls get a future that has
 * already failed.
 */
#include "core/player/MpvEngineCalls.h"

#include "core/player/PlayerError.h"
#include "core/utils/LogCategories.h"

#include <QDebug>

#include <utility>
#include <vector>

void MpvEngineCalls::set(const char* name, const QString& value) const {
    if (!m_handle) {
        return;
    }
    const int rc = mpv_set_property_string(m_handle, name, value.toUtf8().constData());
    if (rc < 0) {
        qCWarning(lcPlayer).noquote()
            << "[Player] engine refused" << name << "=" << value << ":" << mpv_error_string(rc);
    }
}

QFuture<void> MpvEngineCalls::setAsync(const char* name, const QString& value) {
    if (!m_handle) {
        return failed(disposedText());
    }
    const quint64 id = m_nextReply++;
    const QByteArray text = value.toUtf8();
    // MPV_FORMAT_STRING expects the address of a char pointer, hence &data below. The engine
    // copies the text during the call, so it need not outlive it.
    const char* data = text.constData();
    const int rc = mpv_set_property_async(m_handle, id, name, MPV_FORMAT_STRING, &data);
    if (rc < 0) {
        return failed(QString::fromUtf8(mpv_error_string(rc)));
    }
    return waitFor(id);
}

QFuture<void> MpvEngineCalls::commandAsync(const QList<QByteArray>& args) {
    if (!m_handle) {
        return failed(disposedText());
    }
    std::vector<const char*> argv;
    for (const auto& a : args) {
        argv.push_back(a.constData());
    }
    // The engine has no count to go by; this null marks the end of the arguments.
    argv.push_back(nullptr);
    const quint64 id = m_nextReply++;
    const int rc = mpv_command_async(m_handle, id, argv.data());
    if (rc < 0) {
        return failed(QString::fromUtf8(mpv_error_string(rc)));
    }
    return waitFor(id);
}

QFuture<void> MpvEngineCalls::waitFor(quint64 id) {
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    // complete must not run for this id before the insert, or it would find no promise and the
    // future would never settle.
    m_replies.insert(id, promise);
    return promise->future();
}

bool MpvEngineCalls::complete(quint64 id, int error) {
    // take removes the entry, so a promise is settled once. Ids from reserveReply have no entry
    // and give false, which tells the caller to read that answer itself.
    const auto promise = m_replies.take(id);
    if (!promise) {
        return false;
    }
    if (error < 0) {
        promise->setException(PlayerError(QString::fromUtf8(mpv_error_string(error))));
    }
    promise->finish();
    return true;
}

void MpvEngineCalls::close(const QString& message) {
    m_handle = nullptr;
    // The table is emptied before any promise finishes: a continuation that runs at once and calls
    // back in finds a null handle and cannot disturb this loop.
    const auto replies = std::exchange(m_replies, {});
    for (const auto& promise : replies) {
        promise->setException(PlayerError(message));
        promise->finish();
    }
}

QFuture<void> MpvEngineCalls::failed(const QString& message) {
    QPromise<void> promise;
    promise.start();
    promise.setException(PlayerError(message));
    // A promise destroyed unfinished would cancel its future, so it is finished before it goes out
    // of scope.
    promise.finish();
    return promise.future();
}

QFuture<void> MpvEngineCalls::done() {
    QPromise<void> promise;
    promise.start();
    promise.finish();
    return promise.future();
}

QString MpvEngineCalls::disposedText() {
    return QStringLiteral("The player has been disposed.");
}
