/*
 * Filters the window's key presses, translates remote keys and offers them to the top screen,
 * which is looked up afresh for each press.
 */
#include "core/ui/KeyDispatcher.h"

#include "core/ui/RemoteKeyMap.h"
#include "core/ui/Screen.h"

#include <QKeyEvent>
#include <QWindow>

KeyDispatcher::KeyDispatcher(ScreenSource topScreen, QObject* parent)
    : QObject(parent), m_topScreen(std::move(topScreen)) {}

void KeyDispatcher::install(QWindow* window) {
    // Leaving the old window first keeps the filter on one window at a time.
    if (m_window) {
        m_window->removeEventFilter(this);
    }
    m_window = window;
    if (window) {
        window->installEventFilter(this);
    }
}

bool KeyDispatcher::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_window || event->type() != QEvent::KeyPress) {
        return QObject::eventFilter(watched, event);
    }
    Screen* screen = m_topScreen ? m_topScreen() : nullptr;
    if (!screen || !screen->isShown()) {
        return false;
    }
    const auto* keyEvent = static_cast<QKeyEvent*>(event);
    KeyPress key = KeyPress::from(*keyEvent);
    key.key = RemoteKeyMap::translate(key.key);
    // True ends the event here; an unhandled key continues to the window's normal delivery.
    return screen->dispatchKey(key) == KeyResult::Handled;
}
