#pragma once

#include "core/router/RouteDefinition.h"

#include <QList>

// The route table of the app: every path a screen can reach, in declaration order.
class AppRoutes {
public:
    [[nodiscard]] static QList<RouteDefinition> table();
    [[nodiscard]] static QString initialLocation() { return QStringLiteral("/splash"); }
};
