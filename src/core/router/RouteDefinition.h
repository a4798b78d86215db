#pragma once

#include "core/ui/ScreenContext.h"

#include <QString>
#include <QUrl>

#include <functional>

class Screen;

// How a route's page enters and leaves: the toolkit's default page, or an opaque page whose
// content fades in and out over `transitionMs`.
enum class PageKind { Default, Fade };

// One row of the route table: the path, its page, the QML view that draws its screen, and the
// factory that creates the screen from the navigation's context.
struct RouteDefinition {
    QString path;
    PageKind page = PageKind::Default;
    int transitionMs = 250;
    QUrl view;
    std::function<Screen*(const ScreenContext&)> create;
};
