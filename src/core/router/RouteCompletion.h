#pragma once

#include <QObject>
#include <QVariant>

// Resolves one push: finished() is emitted once, when that route leaves the stack. `isDone()`
// covers a route that left before its caller started waiting.
class RouteCompletion : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    [[nodiscard]] bool isDone() const { return m_done; }
    [[nodiscard]] QVariant result() const { return m_result; }

    void finish(const QVariant& result) {
        if (m_done) {
            return;
        }
        m_done = true;
        m_result = result;
        emit finished(result);
    }

signals:
    void finished(const QVariant& result);

private:
    bool m_done = false;
    QVariant m_result;
};
