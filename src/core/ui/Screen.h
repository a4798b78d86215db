#pragma once

#include "core/ui/KeyPress.h"
#include "core/ui/ScreenContext.h"
#include "core/utils/Clock.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The base of every screen: one C++ object per route, created by the router with the route's
// argument map and destroyed once its page has left.
//
// The pattern (ExampleScreen in this folder is a complete one to copy):
//   * Focus is data. `focusArea` names the focused part ("sidebar", "grid", "search") and
//     `focusIndex` the element inside it. The QML view binds to them
//     (`focused: screen.focusArea === "grid" && screen.focusIndex === index`) and only draws.
//   * handleKey() is the screen's key table: a switch over the focus area that moves focus,
//     calls actions and returns KeyResult::Handled, or Unhandled to let the key go on (to a
//     focused text field, or nowhere). Key-up never arrives; auto-repeat does (isRepeat).
//   * Actions are Q_INVOKABLE so a tap in the view can call the same code a key does.
//   * Data comes from notifiers in container() and from coroutines. After every co_await check
//     that the screen is still shown before touching it:
//         const auto alive = aliveGuard();
//         const auto rows = co_await db.getPlaylists();
//         if (!alive) co_return;
//   * Time comes from clock(): clock().nowMs() and clock().start(ms, this, ...), never QTimer
//     directly, so key-table tests run on a manual clock without sleeping.
//   * Leaving by Back goes through navigateBack(), which applies the back rule once.
//   * Short notices ("Saved", "Press BACK again ...") go through showMessage(): one message at a
//     time with a kind ("error", "success", "info") the view colours, gone after its time.
class Screen : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString path READ path CONSTANT)
    Q_PROPERTY(QString focusArea READ focusArea WRITE setFocusArea NOTIFY focusAreaChanged)
    Q_PROPERTY(int focusIndex READ focusIndex WRITE setFocusIndex NOTIFY focusIndexChanged)
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)
    Q_PROPERTY(QString messageKind READ messageKind NOTIFY messageChanged)
    QML_ELEMENT
    QML_UNCREATABLE("Screens are created by the router")

public:
    explicit Screen(const ScreenContext& context, QObject* parent = nullptr);
    ~Screen() override;

    [[nodiscard]] QString path() const { return m_context.path; }
    [[nodiscard]] QString focusArea() const { return m_focusArea; }
    [[nodiscard]] int focusIndex() const { return m_focusIndex; }
    // The floating message on screen, empty when there is none.
    [[nodiscard]] QString message() const { return m_message; }
    [[nodiscard]] QString messageKind() const { return m_messageKind; }
    void setFocusArea(const QString& area);
    void setFocusIndex(int index);
    // Both at once, so a view never sees the new area with the old index.
    void setFocus(const QString& area, int index);

    // The key table. The default handles nothing except the back keys (by the back rule).
    virtual KeyResult handleKey(const KeyPress& key);

    // Called once by the router right after the screen's page is on top. Screens start loading
    // here rather than in the constructor, so they may already navigate.
    virtual void start() {}

    // False once the route has been popped or replaced; the object may still exist while its
    // page animates out.
    [[nodiscard]] bool isShown() const { return !m_closed; }
    // Called by the router when the route leaves the stack. Cancels the screen's timers.
    void close();

    // True while the screen is alive and shown: the check after every co_await.
    class AliveGuard {
    public:
        explicit AliveGuard(Screen* s) : m_screen(s) {}
        explicit operator bool() const { return m_screen && m_screen->isShown(); }

    private:
        QPointer<Screen> m_screen;
    };
    [[nodiscard]] AliveGuard aliveGuard() { return AliveGuard(this); }

    // The back rule: pop when the router can, otherwise go to "/". A second back while the first
    // is being handled is ignored. Returns false when it was ignored.
    Q_INVOKABLE bool navigateBack();

signals:
    void focusAreaChanged();
    void focusIndexChanged();
    void messageChanged();

protected:
    [[nodiscard]] AppContainer& container() const { return *m_context.container; }
    [[nodiscard]] AppRouter& router() const { return *m_context.router; }
    [[nodiscard]] Clock& clock() const { return *m_context.clock; }
    [[nodiscard]] const Record& arguments() const { return m_context.arguments; }

    // A timer that dies with the screen and is cancelled when the route closes.
    Clock::TimerId startTimer(qint64 delayMs, std::function<void()> callback);
    void cancelTimer(Clock::TimerId& id);

    // Replaces whatever message is on screen; it disappears after `ms` (on clock()).
    void showMessage(const QString& text, const QString& kind, qint64 ms);
    void clearMessage();

private:
    ScreenContext m_context;
    QString m_focusArea;
    int m_focusIndex = 0;
    bool m_closed = false;
    bool m_leaving = false;
    QList<Clock::TimerId> m_timers;
    QString m_message;
    QString m_messageKind;
    Clock::TimerId m_messageTimer = 0;
};
