#include "core/router/AppRouter.h"

#include "core/router/ErrorScreen.h"
#include "core/router/RouteCompletion.h"
#include "core/ui/QmlView.h"
#include "core/ui/Screen.h"
#include "core/utils/LogCategories.h"

#include <QDebug>

namespace {

void logNavigation(const char* action, const QString& path) {
    // Only the path: argument maps carry stream addresses with credentials.
    qCInfo(lcRouter).noquote() << "[Router]" << action << path;
}

} // namespace

AppRouter::AppRouter(QList<RouteDefinition> routes, AppContainer* container, Clock* clock,
                     QObject* parent)
    : QObject(parent), m_routes(std::move(routes)), m_container(container), m_clock(clock) {}

AppRouter::~AppRouter() {
    // Every screen goes before the completions: a push still waiting resumes as its completion
    // is deleted, and the screen that awaited it finds itself gone (its aliveGuard) and stops.
    for (auto it = m_stack.rbegin(); it != m_stack.rend(); ++it) {
        delete it->screen.data();
    }
    for (Entry& e : m_stack) {
        delete e.completion;
    }
}

QString AppRouter::currentPath() const {
    return m_stack.isEmpty() ? QString() : m_stack.last().path;
}

QString AppRouter::previousPath() const {
    return m_stack.size() < 2 ? QString() : m_stack.at(m_stack.size() - 2).path;
}

Screen* AppRouter::currentScreen() const {
    return m_stack.isEmpty() ? nullptr : m_stack.last().screen.data();
}

QStringList AppRouter::stackPaths() const {
    QStringList paths;
    for (const Entry& e : m_stack) {
        paths << e.path;
    }
    return paths;
}

const RouteDefinition* AppRouter::find(const QString& path) const {
    for (const RouteDefinition& r : m_routes) {
        if (r.path == path) {
            return &r;
        }
    }
    return nullptr;
}

AppRouter::Entry AppRouter::makeEntry(const QString& path, const Record& arguments) {
    Entry entry;
    entry.path = path;
    ScreenContext context{m_container, this, m_clock, path, arguments};
    const RouteDefinition* route = find(path);
    Screen* screen = route && route->create ? route->create(context) : nullptr;
    if (!screen) {
        // No route matches (or its screen could not be built): the error page, whose one button
        // leads home.
        screen = new ErrorScreen(context);
    }
    entry.screen = screen;
    entry.fade = route && route->page == PageKind::Fade;
    entry.transitionMs = route ? route->transitionMs : 250;
    entry.completion = new RouteCompletion(this);
    return entry;
}

static QUrl viewOf(const RouteDefinition* route) {
    return route && route->view.isValid()
               ? route->view
               : qmlView(QStringLiteral("core/router/ErrorScreenView.qml"));
}

void AppRouter::go(const QString& path) {
    logNavigation("go", path);
    QList<Entry> old;
    old.swap(m_stack);
    Entry entry = makeEntry(path, {});
    QPointer<Screen> screen = entry.screen;
    m_stack.append(entry);
    const RouteDefinition* route = find(path);
    const QUrl view = route && route->create ? viewOf(route) : viewOf(nullptr);
    emit stackReplaced(screen, view, entry.fade, entry.transitionMs);
    // Old routes leave after the new page exists, so the shell can animate between them.
    for (Entry& e : old) {
        retire(e, {});
    }
    emit stackChanged();
    emit navigated(QStringLiteral("go"), path);
    if (screen) {
        screen->start();
    }
}

RouteCompletion* AppRouter::pushEntry(const QString& path, const Record& arguments) {
    logNavigation("push", path);
    Entry entry = makeEntry(path, arguments);
    QPointer<Screen> screen = entry.screen;
    RouteCompletion* completion = entry.completion;
    m_stack.append(entry);
    const RouteDefinition* route = find(path);
    const QUrl view = route && route->create ? viewOf(route) : viewOf(nullptr);
    emit pagePushed(screen, view, entry.fade, entry.transitionMs);
    emit stackChanged();
    emit navigated(QStringLiteral("push"), path);
    if (screen) {
        screen->start();
    }
    return completion;
}

QCoro::Task<QVariant> AppRouter::push(QString path, Record arguments) {
    // The route may already have left (its screen navigated away while starting); the
    // completion then answers at once.
    RouteCompletion* completion = pushEntry(path, arguments);
    co_return co_await *completion;
}

void AppRouter::pop(const QVariant& result) {
    if (!canPop()) {
        qCInfo(lcRouter).noquote() << "[Router] pop refused: no route below" << currentPath();
        return;
    }
    Entry top = m_stack.takeLast();
    logNavigation("pop", top.path);
    emit pagePopped(top.fade, top.transitionMs);
    retire(top, result);
    emit stackChanged();
    emit navigated(QStringLiteral("pop"), top.path);
}

void AppRouter::retire(Entry& entry, const QVariant& result) {
    if (entry.screen) {
        entry.screen->close();
        if (!m_viewAttached) {
            entry.screen->deleteLater();
        }
    }
    RouteCompletion* completion = entry.completion;
    entry.completion = nullptr;
    completion->finish(result);
    completion->deleteLater();
}

void AppRouter::releaseScreen(Screen* screen) {
    if (!screen) {
        return;
    }
    for (const Entry& e : std::as_const(m_stack)) {
        if (e.screen == screen) {
            return; // still shown (e.g. the same page object re-used); never delete a live route
        }
    }
    screen->deleteLater();
}
