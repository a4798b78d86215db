#pragma once

#include <QObject>
#include <QVariant>

#include <coroutine>
#include <utility>

// Resolves one push: finished() is emitted once, when that route leaves the stack, and a
// coroutine waiting with `co_await completion` resumes with the result on the next turn of the
// event loop, never inside the change of the stack that finished it. `isDone()` covers a route
// that left before its caller started waiting.
//
// A completion deleted while a coroutine still waits on it (the router going away with the route
// still shown) resumes that coroutine at once with what it has (no result unless finished), so
// the waiting frames end and are freed instead of waiting forever.
class RouteCompletion : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    ~RouteCompletion() override { resumeWaiter(); }

    [[nodiscard]] bool isDone() const { return m_done; }
    [[nodiscard]] QVariant result() const { return m_result; }

    void finish(const QVariant& result) {
        if (m_done) {
            return;
        }
        m_done = true;
        m_result = result;
        emit finished(result);
        if (m_waiter) {
            QMetaObject::invokeMethod(this, &RouteCompletion::resumeWaiter, Qt::QueuedConnection);
        }
    }

    // One coroutine at a time may wait.
    class Awaiter {
    public:
        explicit Awaiter(RouteCompletion& completion) : m_completion(completion) {}
        [[nodiscard]] bool await_ready() const { return m_completion.isDone(); }
        void await_suspend(std::coroutine_handle<> waiter) { m_completion.m_waiter = waiter; }
        QVariant await_resume() const { return m_completion.m_result; }

    private:
        RouteCompletion& m_completion;
    };
    Awaiter operator co_await() { return Awaiter(*this); }

signals:
    void finished(const QVariant& result);

private:
    void resumeWaiter() {
        if (auto waiter = std::exchange(m_waiter, {})) {
            waiter.resume();
        }
    }

    bool m_done = false;
    QVariant m_result;
    std::coroutine_handle<> m_waiter;
};
