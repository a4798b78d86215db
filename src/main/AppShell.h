#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <memory>

class AppContainer;
class AppRouter;
class KeyDispatcher;
class MprisService;
class PluginRegistry;
class QQmlEngine;
class QQuickItem;
class QQuickWindow;
class StartupSequence;

// Everything the app is while it runs, in the host's window: the start-up sequence, then the
// composition root, the router, the key dispatcher and the QML root. Destroyed before the window.
class AppShell : public QObject {
    Q_OBJECT

public:
    struct Options {
        bool fullScreen = true;
    };

    AppShell(QQuickWindow* window, PluginRegistry* plugins, Options options,
             QObject* parent = nullptr);
    ~AppShell() override;

    // Runs the start-up steps, then mounts the root. Emits failed() when a step stops start-up.
    QCoro::Task<> start();

    [[nodiscard]] StartupSequence& sequence() { return *m_sequence; }
    [[nodiscard]] QStringList requestedOrientations() const { return m_orientations; }

signals:
    void mounted();
    void failed();

private:
    void buildContainer();
    void buildSequence();
    void enableKeepAwake();
    void present();
    void initializeEngine();
    bool mountRoot();

    QPointer<QQuickWindow> m_window;
    PluginRegistry* m_plugins;
    Options m_options;
    std::unique_ptr<StartupSequence> m_sequence;
    std::unique_ptr<AppContainer> m_container;
    std::unique_ptr<AppRouter> m_router;
    std::unique_ptr<KeyDispatcher> m_keys;
    // After the keys: it sends them, and goes first.
    std::unique_ptr<MprisService> m_mpris;
    std::unique_ptr<QQmlEngine> m_engine;
    QPointer<QQuickItem> m_root;
    QStringList m_orientations;
};
