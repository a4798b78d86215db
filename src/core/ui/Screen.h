#pragma once

#include "core/router/RoutePaths.h"
#include "core/ui/KeyPress.h"
#include "core/ui/Navigator.h"
#include "core/ui/OnScreenKeyboard.h"
#include "core/ui/ScreenContext.h"
#include "core/ui/TvDialogModel.h"
#include "core/utils/Clock.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <concepts>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>

class FocusListModel;

// The base of every screen: one C++ object per route, created by the router with the route's
// argument map and destroyed once its page has left.
//
// The pattern (features/example/ExampleScreen is a complete one to copy; docs/ARCHITECTURE.md
// tells how to add a screen):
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
//
// How to write a screen with the kit
// ----------------------------------
//  1. A class `FooScreen : public Screen` in features/<area>, with its view
//     FooScreenView.qml next to it (`required property FooScreen screen`), and one line in the
//     route table (src/main/AppRoutes.cpp).
//  2. Focus inside a list or grid: own a FocusListModel / FocusGridModel per area, set its count
//     when the data changes, and step a list from handleKey() with stepFocus(model, +1 / -1); a
//     grid's moveLeft()... start from setIndex(focusIndex()) and are mirrored with
//     setFocus(area, model.index()). A false return means "at the edge": move to the
//     neighbouring area or return Unhandled. Expose the model so the view can bind scrollIndex.
//  3. A text field: own a TextFieldModel. The view's TextInput shows its text and reports every
//     edit with setText(text, cursorPosition) and caret moves with setSelection(...); the screen
//     applies the key rules (backspace(), moveLeft() returning false at the start, ...) and
//     debounces on textChanged.
//  4. Every coroutine started without awaiting goes through run(task) or
//     run(task, onSuccess[, onError]): an exception reaches onError, or by default an "error"
//     message with the error's text. Never leave a Task<> on the floor.
//  5. Dialogs: build a TvDialogModel (title, icon, rows: addOptionRow, addOptionCard,
//     addSwitchRow, addClearActionTile, addButton) and hand it to openDialog(). It is drawn over
//     the screen by the page (shared/widgets/TvDialog.qml), takes every key while it is open
//     (Back closes it) and is deleted once closed. The screen's own handleKey() never sees them.
//     A dialog's text row opens the on-screen keyboard on OK by itself.
//  5a. Text fields and the remote: OK on a field opens the on-screen keyboard when
//     opensKeyboard(key) says so (a real keyboard's user keeps Enter's own meaning):
//         if (opensKeyboard(key)) {
//             openKeyboard(OnScreenKeyboard::typingInto(m_field, [this] { submit(); }));
//             return KeyResult::Handled;
//         }
//     The keyboard is drawn by the page (shared/widgets/TvKeyboard.qml) clear of the field and,
//     while open, takes every key before any dialog and the screen.
//  6. Clocks on screen: own a ClockTicker(clock()), start() it in start(), stop it on closed(),
//     and format now() for the view.
//  7. The global sidebar: the view draws `Sidebar { current: <section>; focusedEntry: ...;
//     factor: canvas.legibility }`, the key table calls handleSidebarKey(key, section) while
//     the focus is on it (entries in GlobalSidebar::Entry), and a tap calls
//     openSidebarEntry(entry, section) through a Q_INVOKABLE of the screen.
//  8. Views use the shared pieces (Label, Button, ControlButton, Spinner, Sidebar, Icon,
//     FocusableButton, TvMarqueeText) and theme tokens for every colour (AppTheme.accent,
//     AppTheme.outline, AppTheme.withAlpha(AppTheme.accent, 0.2)); never colour literals.
//  9. What a screen uses comes from container(): the store as get<StoreAccess>().db(), the
//     guide as get<GuideServiceAccess>().guide(), state holders as get<FooNotifier>() (made
//     with their FooNotifier(AppContainer&) constructor). The composition root (src/main)
//     provides the store and the guide; tests provide their own. Nothing below src/main calls
//     an instance() accessor.
// 10. A screen that changes the stored catalogue (import, refresh, switch, delete, hidden
//     categories) announces it with get<CatalogueEvents>().announce(...) and never touches
//     another feature's holders; each catalogue holder follows the announcements itself.
// 11. Views read rules, not records: list rows through RecordListModel's roles (logoAddress,
//     isFavorite next to the keys), single values through typed properties whose defaults the
//     screen fills in. Logging goes through the area's category (core/utils/LogCategories.h)
//     with the area's "[Tag]" first in the line.
//
// Scaling: one rule for every screen. A view puts its content in a ScreenCanvas
// (shared/widgets): a 1920 x 1080 design canvas scaled uniformly by
// min(width / 1920, height / 1080) and centred in the window. Everything inside is sized in
// design pixels and never scales itself; elements that must stay legible when the canvas shrinks
// grow by the canvas's `legibility` (1080 / height within 1.0 .. 2.5), as the sidebar does.
// Full-screen video and its overlays fill the window instead of the canvas and size their
// controls by the same ratio. AppTheme.rs()/rt() give the same ratio, clamped, to the few items
// that live outside any screen's canvas (the splash, the root's transitions).
class Screen : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString path READ path CONSTANT)
    Q_PROPERTY(QString focusArea READ focusArea WRITE setFocusArea NOTIFY focusAreaChanged)
    Q_PROPERTY(int focusIndex READ focusIndex WRITE setFocusIndex NOTIFY focusIndexChanged)
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)
    Q_PROPERTY(QString messageKind READ messageKind NOTIFY messageChanged)
    Q_PROPERTY(TvDialogModel* activeDialog READ activeDialog NOTIFY activeDialogChanged)
    Q_PROPERTY(OnScreenKeyboard* keyboard READ keyboard NOTIFY keyboardChanged)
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
    // Where every key arrives: the open keyboard takes it, else the top dialog, else
    // handleKey().
    KeyResult dispatchKey(const KeyPress& key);

    // The dialog on top, null when none is open.
    [[nodiscard]] TvDialogModel* activeDialog() const;
    // The on-screen keyboard while it is open, null otherwise.
    [[nodiscard]] OnScreenKeyboard* keyboard();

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

    // The back rule: pop when the router can, otherwise go to `fallback` (the area a screen
    // opened on its own belongs to). A second back while the first is being handled is ignored.
    // Returns false when it was ignored.
    Q_INVOKABLE bool navigateBack(const QString& fallback = routes::kHome);

signals:
    void focusAreaChanged();
    void focusIndexChanged();
    void messageChanged();
    void activeDialogChanged();
    void keyboardChanged();
    // Once, when the route leaves the stack: what the screen still runs (a clock) stops here.
    void closed();

protected:
    [[nodiscard]] AppContainer& container() const { return *m_context.container; }
    [[nodiscard]] Navigator& router() const { return *m_context.router; }
    [[nodiscard]] Clock& clock() const { return *m_context.clock; }
    [[nodiscard]] const Record& arguments() const { return m_context.arguments; }

    // A timer that dies with the screen and is cancelled when the route closes.
    Clock::TimerId startTimer(qint64 delayMs, std::function<void()> callback);
    void cancelTimer(Clock::TimerId& id);

    // Replaces whatever message is on screen; it disappears after `ms` (on clock()).
    void showMessage(const QString& text, const QString& kind, qint64 ms);
    void clearMessage();

    // What a failed task does when the caller gives nothing else: the error's text as an
    // "error" message (a StorageError's own message, which is written for users).
    using ErrorHandler = std::function<void(const std::exception&)>;
    static constexpr qint64 kErrorMessageMs = 4000;
    void showError(const std::exception& error);

    // The one way to start a coroutine from a screen without awaiting it. The task runs at once;
    // if it throws, `onError` gets the exception (showError() when none is given) as long as the
    // screen is still shown; nothing is dropped silently. The success form hands the task's value
    // to `onSuccess`, again only while the screen is shown.
    void run(QCoro::Task<> task, ErrorHandler onError = {});
    template <class OnSuccess>
    requires std::invocable<OnSuccess>
    void run(QCoro::Task<> task, OnSuccess onSuccess, ErrorHandler onError = {});
    template <class T, class OnSuccess>
    requires(!std::is_void_v<T> &&
             std::invocable<OnSuccess, T>) void run(QCoro::Task<T> task, OnSuccess onSuccess,
                                                    ErrorHandler onError = {});

    // The global sidebar's key table for a screen whose own section is `section` (a
    // GlobalSidebar::Entry), with focusIndex() as the focused entry: Up/Down move between
    // entries (kept at the ends), Left is kept, the select keys open the entry. Right is left
    // unhandled: where it leads is the screen's business.
    KeyResult handleSidebarKey(const KeyPress& key, int section);
    // Back: the back rule; the screen's own section: nothing; any other: go to its route.
    void openSidebarEntry(int entry, int section);

    // One step in a list-shaped focus area: `list`, the focused area's, moves by `delta` from
    // focusIndex() (a tap or the screen may have set it since) and focusIndex follows. False at
    // the list's edge with the focus unchanged: the key table moves on to a neighbouring area or
    // leaves the key unhandled.
    bool stepFocus(FocusListModel& list, int delta);

    // Shows `dialog` over the screen and gives it the keys until it closes; the screen owns it
    // and deletes it once closed. Returns it for further set-up.
    TvDialogModel& openDialog(std::unique_ptr<TvDialogModel> dialog);

    // Shows the on-screen keyboard typing into `target` until Done or Back closes it.
    OnScreenKeyboard& openKeyboard(OnScreenKeyboard::Target target);
    void closeKeyboard() { m_keyboard.close(); }
    // OK on a focused text field: true when it should open the keyboard. The select keys but
    // Space do, unless letters were typed on this screen: whoever has a real keyboard keeps
    // Enter's own meaning in a field (next field, search).
    [[nodiscard]] bool opensKeyboard(const KeyPress& key) const;

private:
    // The parental gate shows its prompt and notices on the screen that holds it.
    friend class ParentalGate;

    template <class T, class Then>
    void follow(QCoro::Task<T> task, Then then, ErrorHandler onError);
    void reportError(const std::exception& error, const ErrorHandler& onError);
    void cancelTimers();
    void dialogClosed(TvDialogModel* dialog);
    void openKeyboardForRow(TvDialogModel* dialog, int row);

    ScreenContext m_context;
    QString m_focusArea;
    int m_focusIndex = 0;
    bool m_closed = false;
    bool m_leaving = false;
    QList<Clock::TimerId> m_timers;
    QString m_message;
    QString m_messageKind;
    Clock::TimerId m_messageTimer = 0;
    QList<TvDialogModel*> m_dialogs;
    OnScreenKeyboard m_keyboard;
    // The dialog whose text row the keyboard types into, if any.
    QPointer<TvDialogModel> m_keyboardDialog;
    // Someone typed letters on this screen: a real keyboard is at hand.
    bool m_realKeyboard = false;
};

// The task is kept alive by the continuation that awaits it; the continuation (QCoro's own
// then()) lives until the task ends, whoever still holds the screen.
template <class T, class Then>
void Screen::follow(QCoro::Task<T> task, Then then, ErrorHandler onError) {
    auto held = std::make_shared<QCoro::Task<T>>(std::move(task));
    QPointer<Screen> self(this);
    auto fail = [self, onError](const std::exception& error) {
        if (self && self->isShown()) {
            self->reportError(error, onError);
        }
    };
    auto succeed = [self, then = std::move(then), fail](auto&&... value) mutable {
        if (!self || !self->isShown()) {
            return;
        }
        try {
            then(std::forward<decltype(value)>(value)...);
        } catch (const std::exception& error) {
            fail(error);
        }
    };
    if constexpr (std::is_void_v<T>) {
        held->then([held, succeed]() mutable { succeed(); }, fail);
    } else {
        held->then([held, succeed](T value) mutable { succeed(std::move(value)); }, fail);
    }
}

template <class OnSuccess>
requires std::invocable<OnSuccess>
void Screen::run(QCoro::Task<> task, OnSuccess onSuccess, ErrorHandler onError) {
    follow(std::move(task), std::move(onSuccess), std::move(onError));
}

template <class T, class OnSuccess>
requires(!std::is_void_v<T> &&
         std::invocable<OnSuccess, T>) void Screen::run(QCoro::Task<T> task, OnSuccess onSuccess,
                                                        ErrorHandler onError) {
    follow(std::move(task), std::move(onSuccess), std::move(onError));
}
