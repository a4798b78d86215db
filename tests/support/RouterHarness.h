#pragma once

#include "ManualClock.h"
#include "core/router/AppRouter.h"
#include "core/ui/Screen.h"
#include "core/app/AppContainer.h"
#include "core/app/CatalogueImport.h"
#include "core/app/GuideServiceAccess.h"
#include "core/app/StoreAccess.h"
#include "features/playlist/import/PlaylistImportNotifier.h"
#include "main/AppRoutes.h"

#include <QCoreApplication>
#include <QStringList>

#include <memory>

// A router with a manual clock and a fresh container, without any view: what screen tests
// drive. `navigations` records every "action path" in order.
struct RouterHarness {
    explicit RouterHarness(QList<RouteDefinition> routes = AppRoutes::table()) : container(clock) {
        // What the composition root provides; a test hands in its own store or guide after this.
        container.provide<StoreAccess>([](AppContainer&) {
            return std::make_unique<StoreAccess>(DatabaseHelper::instance());
        });
        container.provide<GuideServiceAccess>([](AppContainer&) {
            return std::make_unique<GuideServiceAccess>(CustomEpgService::instance());
        });
        container.provideAs<CatalogueImport, PlaylistImportNotifier>();
        setRoutes(std::move(routes));
    }

    // Pending pushes resume from the event loop: give them their turn before the router goes.
    ~RouterHarness() { settle(); }
    RouterHarness(const RouterHarness&) = delete;
    RouterHarness& operator=(const RouterHarness&) = delete;

    // A new router over `routes` on the same container and clock, recording into the same
    // `navigations`: for fixtures whose routes build screens from what the fixture set up first.
    void setRoutes(QList<RouteDefinition> routes) {
        router = std::make_unique<AppRouter>(std::move(routes), &container, &clock);
        container.setRouter(router.get());
        QObject::connect(router.get(), &AppRouter::navigated, router.get(),
                         [this](const QString& action, const QString& path) {
                             navigations << action + QLatin1Char(' ') + path;
                         });
    }

    // A route whose screen is a bare Screen: somewhere to go that the test only needs to exist.
    static RouteDefinition standIn(const QString& path, PageKind page = PageKind::Default,
                                   int transitionMs = 250) {
        return {path, page, transitionMs, QUrl(),
                [](const ScreenContext& c) -> Screen* { return new Screen(c); }};
    }

    // Lets queued work (coroutine continuations, deferred deletes) run.
    static void settle() {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    template <class S> S* top() const { return qobject_cast<S*>(router->currentScreen()); }

    ManualClock clock;
    AppContainer container;
    std::unique_ptr<AppRouter> router;
    QStringList navigations;
};

// Presses a key on a screen as the dispatcher would (an open dialog takes it first).
inline KeyResult press(Screen* screen, int key, bool repeat = false) {
    return screen->dispatchKey(KeyPress{key, Qt::NoModifier, {}, repeat});
}
