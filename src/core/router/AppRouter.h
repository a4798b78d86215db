#pragma once

#include "core/router/RouteDefinition.h"
#include "core/ui/Navigator.h"
#include "core/utils/Record.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

class AppContainer;
class Clock;
class RouteCompletion;
class Screen;

// The one router of the app: a flat table of routes and a stack of shown routes. Screens reach
// each other only through it. The QML shell mirrors the stack from the page signals; everything
// else (which screen exists, what Back does, when a push resolves) is decided here.
class AppRouter : public QObject, public Navigator {
    Q_OBJECT
    Q_MOC_INCLUDE("core/ui/Screen.h")
    Q_PROPERTY(QString currentPath READ currentPath NOTIFY stackChanged)
    Q_PROPERTY(Screen* currentScreen READ currentScreen NOTIFY stackChanged)
    Q_PROPERTY(int depth READ depth NOTIFY stackChanged)
    QML_ELEMENT
    QML_UNCREATABLE("The router is created by the application")

public:
    AppRouter(QList<RouteDefinition> routes, AppContainer* container, Clock* clock,
              QObject* parent = nullptr);
    ~AppRouter() override;

    [[nodiscard]] QString currentPath() const override;
    [[nodiscard]] QString previousPath() const override;
    [[nodiscard]] Screen* currentScreen() const;
    [[nodiscard]] int depth() const { return static_cast<int>(m_stack.size()); }
    [[nodiscard]] QStringList stackPaths() const;
    [[nodiscard]] const RouteDefinition* find(const QString& path) const;

    // The navigation screens ask for (Navigator).
    Q_INVOKABLE void go(const QString& path) override;
    QCoro::Task<QVariant> push(QString path, Record arguments = {}) override;
    [[nodiscard]] Q_INVOKABLE bool canPop() const override { return m_stack.size() > 1; }
    // Popping the last route would leave a blank window, so it is refused.
    Q_INVOKABLE void pop(const QVariant& result = {}) override;

    // The QML shell calls this when a page has finished leaving, so its screen outlives the exit
    // animation. Without a shell (tests) screens are deleted as soon as their route leaves.
    Q_INVOKABLE void releaseScreen(Screen* screen);
    void setViewAttached(bool attached) { m_viewAttached = attached; }

signals:
    // For the shell: a page to show on top, the top page to remove, the whole stack replaced.
    void pagePushed(Screen* screen, const QUrl& view, bool fade, int transitionMs);
    void pagePopped(bool fade, int transitionMs);
    void stackReplaced(Screen* screen, const QUrl& view, bool fade, int transitionMs);
    void stackChanged();
    // Every navigation, for logs and tests: action is "go", "push" or "pop".
    void navigated(const QString& action, const QString& path);

private:
    struct Entry {
        QString path;
        QPointer<Screen> screen;
        RouteCompletion* completion = nullptr;
        bool fade = false;
        int transitionMs = 0;
    };

    Entry makeEntry(const QString& path, const Record& arguments);
    RouteCompletion* pushEntry(const QString& path, const Record& arguments);
    void retire(Entry& entry, const QVariant& result);

    QList<RouteDefinition> m_routes;
    AppContainer* m_container;
    Clock* m_clock;
    QList<Entry> m_stack;
    bool m_viewAttached = false;
};
