#pragma once

#include <QObject>
#include <QString>

class QLocalServer;
class QWindow;

// One Lumora per store: a second launch on the same data folder asks the running one to come to
// the front and leaves, instead of opening a second process on the same database.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    // `key` names what must not be opened twice (the data folder).
    explicit SingleInstance(const QString& key, QObject* parent = nullptr);

    // True when another instance answered and was asked to raise its window; this process should
    // then exit. False when this process is now the one instance (or could not tell: a broken
    // socket never stops the app from starting).
    bool handOverToRunning();

    // Raises `window` whenever a later launch knocks.
    void raiseOnKnock(QWindow* window);

    [[nodiscard]] QString serverName() const { return m_name; }

private:
    QString m_name;
    QLocalServer* m_server = nullptr;
};
