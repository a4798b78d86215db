#pragma once

#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// Collects every Qt warning (QML binding errors, type errors, missing properties) for its
// lifetime, so a test can fail on any of them. Only one catcher may live at a time.
class QmlWarningCatcher {
public:
    QmlWarningCatcher() {
        instance() = this;
        m_previous = qInstallMessageHandler(&QmlWarningCatcher::handle);
    }
    ~QmlWarningCatcher() {
        qInstallMessageHandler(m_previous);
        instance() = nullptr;
    }
    QmlWarningCatcher(const QmlWarningCatcher&) = delete;
    QmlWarningCatcher& operator=(const QmlWarningCatcher&) = delete;

    [[nodiscard]] QStringList warnings() const {
        QMutexLocker lock(&m_mutex);
        return m_warnings;
    }

private:
    static QmlWarningCatcher*& instance() {
        static QmlWarningCatcher* current = nullptr;
        return current;
    }

    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        QmlWarningCatcher* self = instance();
        if (self && type != QtDebugMsg && type != QtInfoMsg) {
            QMutexLocker lock(&self->m_mutex);
            self->m_warnings << message;
        }
        if (self && self->m_previous) {
            self->m_previous(type, context, message);
        }
    }

    mutable QMutex m_mutex;
    QStringList m_warnings;
    QtMessageHandler m_previous = nullptr;
};
