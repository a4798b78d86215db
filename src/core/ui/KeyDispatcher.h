#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QWindow;
class Screen;

// The one way keys reach screens: an event filter on the window hands every key-down and
// auto-repeat to the top screen (Screen::dispatchKey: its open dialog first, else its
// handleKey()). A handled key stops there; an unhandled one goes on to whatever QML item has
// keyboard focus (a text field while the screen's focus is on it).
// Key-up events are never handed to screens.
class KeyDispatcher : public QObject {
    Q_OBJECT

public:
    using ScreenSource = std::function<Screen*()>;

    explicit KeyDispatcher(ScreenSource topScreen, QObject* parent = nullptr);

    void install(QWindow* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ScreenSource m_topScreen;
    QPointer<QWindow> m_window;
};
