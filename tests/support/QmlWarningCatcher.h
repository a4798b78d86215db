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

    // Warnings containing `text` are expected (e.g. an image that is meant to fail to load).
    void expect(const QString& text) {
        QMutexLocker lock(&m_mutex);
        m_expected << text;
    }

    [[nodiscard]] QStringList warnings() const {
        QMutexLocker lock(&m_mutex);
        QStringList out;
        for (const QString& w : m_warnings) {
            bool expected = false;
            for (const QString& e : m_expected) {
                expected = expected || w.contains(e);
            }
            if (!expected) {
                out << w;
            }
        }
        return out;
    }

private:
    static QmlWarningCatcher*& instance() {
        static QmlWarningCatcher* current = nullptr;
        return current;
    }

    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        QmlWarningCatcher* self = instance();
        // The font engine's notices depend on the fonts the machine has installed, not on the
        // view being checked.
        const bool fontEngine = message.contains(QLatin1String("OpenType support missing for"));
        if (self && type != QtDebugMsg && type != QtInfoMsg && !fontEngine) {
            QMutexLocker lock(&self->m_mutex);
            self->m_warnings << message;
        }
        if (self && self->m_previous) {
            self->m_previous(type, context, message);
        }
    }

    mutable QMutex m_mutex;
    QStringList m_warnings;
    QStringList m_expected;
    QtMessageHandler m_previous = nullptr;
};
