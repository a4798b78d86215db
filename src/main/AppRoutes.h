#pragma once

#include "core/router/RouteDefinition.h"
#include "core/router/RoutePaths.h"
#include "core/ui/QmlView.h"

#include <QList>

// The route table of the app: every path a screen can reach, in declaration order.
class AppRoutes {
public:
    [[nodiscard]] static QList<RouteDefinition> table();

    // One row of the table: a screen class with its view next to it (features/<area>/<Name>.h
    // and <Name>View.qml, the view named by its path under src/). The screen is built with
    // S(const ScreenContext&): a screen that takes services fills them from the container there.
    // Tests build their own tables with it, so what they open is made as the app makes it.
    template <class S>
    [[nodiscard]] static RouteDefinition route(const QString& path, const QString& view,
                                               PageKind page = PageKind::Default,
                                               int transitionMs = 250) {
        return {path, page, transitionMs, qmlView(view),
                [](const ScreenContext& c) -> Screen* { return new S(c); }};
    }

    // LUMORA_START_ROUTE opens another screen first; end-to-end checks use it to reach a screen
    // whose way in is not built yet.
    [[nodiscard]] static QString initialLocation() {
        return qEnvironmentVariable("LUMORA_START_ROUTE", routes::kSplash);
    }
};
