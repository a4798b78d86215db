#pragma once

#include "core/utils/Record.h"

#include <QString>

class AppContainer;
class Navigator;
class Clock;

// Everything a screen is created with: the composition root, the navigation that shows it, the
// clock its timers run on, its route path and the argument map captured when it was navigated to.
struct ScreenContext {
    AppContainer* container = nullptr;
    Navigator* router = nullptr;
    Clock* clock = nullptr;
    QString path;
    Record arguments;
};
