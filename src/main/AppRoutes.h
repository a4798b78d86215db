#pragma once

#include "core/router/RouteDefinition.h"
#include "core/router/RoutePaths.h"

#include <QList>

// The route table of the app: every path a screen can reach, in declaration order.
class AppRoutes {
public:
    [[nodiscard]] static QList<RouteDefinition> table();
    // LUMORA_START_ROUTE opens another screen first; end-to-end checks use it to reach a screen
    // whose way in is not built yet.
    [[nodiscard]] static QString initialLocation() {
        return qEnvironmentVariable("LUMORA_START_ROUTE", routes::kSplash);
    }
};
