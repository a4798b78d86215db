/*
 * Shows the requested path and turns Select into a trip home, which replaces the whole route
 * stack; other keys fall through to the base screen.
 */
#include "core/router/ErrorScreen.h"

#include "core/router/RoutePaths.h"

ErrorScreen::ErrorScreen(const ScreenContext& context, QObject* parent) : Screen(context, parent) {
    setFocus(QStringLiteral("home"), 0);
}

QString ErrorScreen::message() const {
    return QStringLiteral("No page at %1").arg(path());
}

KeyResult ErrorScreen::handleKey(const KeyPress& key) {
    if (key.isSelect()) {
        goHome();
        return KeyResult::Handled;
    }
    return Screen::handleKey(key);
}

void ErrorScreen::goHome() {
    if (isShown()) {
        router().go(routes::kHome);
    }
}
