#pragma once

#include <QCoreApplication>

#include <functional>

// How a screen closes the application; tests replace it to watch the request instead.
class AppExit {
public:
    AppExit() : quit([] { QCoreApplication::quit(); }) {}
    std::function<void()> quit;
};
