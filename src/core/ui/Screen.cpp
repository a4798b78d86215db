/*
 * Implements what screens have in common: focus state, key routing, dialogs, the on-screen
 * keyboard, timers, messages and leaving. A key goes to the first taker among a shown reminder
 * notice, the open keyboard, the top dialog and the screen's own key table. Dialogs form a stack
 * whose last element is active, and the timers started here are listed so that closing can cancel
 * them. Once m_closed is set it stays set: new timers are refused and Back does nothing.
 */
#include "core/ui/Screen.h"

#include "core/app/AppContainer.h"
#include "core/database/StorageError.h"
#include "core/ui/FocusListModel.h"
#include "core/ui/GlobalSidebar.h"
#include "core/ui/ReminderNotice.h"

Screen::Screen(const ScreenContext& context, QObject* parent)
    : QObject(parent), m_context(context) {
    Q_ASSERT(m_context.router && m_context.clock);
    // However the keyboard is closed, this one handler forgets the dialog it typed into and tells
    // the view, so callers of close() need not do either.
    connect(&m_keyboard, &OnScreenKeyboard::closed, this, [this] {
        m_keyboardDialog = nullptr;
        emit keyboardChanged();
    });
}

Screen::~Screen() {
    // No closed() from here: whoever listens may be a part of the derived screen, already gone.
    if (!m_closed) {
        m_closed = true;
        cancelTimers();
    }
}

void Screen::setFocusArea(const QString& area) {
    if (m_focusArea == area) {
        return;
    }
    m_focusArea = area;
    emit focusAreaChanged();
}

void Screen::setFocusIndex(int index) {
    if (m_focusIndex == index) {
        return;
    }
    m_focusIndex = index;
    emit focusIndexChanged();
}

void Screen::setFocus(const QString& area, int index) {
    // Both comparisons come before the assignments, and both fields are stored before either
    // signal. Going from "grid", 5 to "grid", 2 emits focusIndexChanged alone.
    const bool areaChanged = m_focusArea != area;
    const bool indexChanged = m_focusIndex != index;
    m_focusArea = area;
    m_focusIndex = index;
    if (areaChanged) {
        emit focusAreaChanged();
    }
    if (indexChanged) {
        emit focusIndexChanged();
    }
}

KeyResult Screen::handleKey(const KeyPress& key) {
    // A held Back leaves once: its repeats fall through as Unhandled.
    if (key.isBack() && !key.isRepeat) {
        navigateBack();
        return KeyResult::Handled;
    }
    return KeyResult::Unhandled;
}

KeyResult Screen::dispatchKey(const KeyPress& key) {
    // A due reminder's notice sits over every screen and asks first.
    if (m_context.container && m_context.container->has<ReminderNotice>()) {
        if (ReminderNotice& notice = m_context.container->get<ReminderNotice>();
            notice.isShown()) {
            return notice.handleKey(key);
        }
    }
    if (m_keyboard.isOpen()) {
        return m_keyboard.handleKey(key);
    }
    if (TvDialogModel* top = activeDialog()) {
        return top->handleKey(key);
    }
    // Letters and symbols come from a real keyboard: a remote sends digits at most.
    if (key.isTyping() && std::any_of(key.text.cbegin(), key.text.cend(),
                                      [](QChar c) { return !c.isDigit() && !c.isSpace(); })) {
        // Reached only when no notice, keyboard or dialog took the key. "a" sets the flag and "7"
        // does not; it is set before handleKey() so that this same key already counts, and it
        // stays set for the screen's life.
        m_realKeyboard = true;
    }
    return handleKey(key);
}

OnScreenKeyboard* Screen::keyboard() {
    return m_keyboard.isOpen() ? &m_keyboard : nullptr;
}

OnScreenKeyboard& Screen::openKeyboard(OnScreenKeyboard::Target target) {
    const bool wasOpen = m_keyboard.isOpen();
    m_keyboard.open(std::move(target));
    if (!wasOpen) {
        emit keyboardChanged();
    }
    return m_keyboard;
}

bool Screen::opensKeyboard(const KeyPress& key) const {
    return TvKeys::isSelect(key.key, false) && !key.isRepeat && !m_realKeyboard;
}

void Screen::openKeyboardForRow(TvDialogModel* dialog, int row) {
    // The keyboard's callbacks may outlive the dialog, so they hold a guarded pointer: typing then
    // does nothing and erasing returns false.
    QPointer<TvDialogModel> d(dialog);
    openKeyboard({[d, row](const QString& text) {
                      if (d) {
                          d->typeText(row, text);
                      }
                  },
                  [d, row] { return d && d->eraseText(row); },
                  {}});
    // Assigned after opening because the closed() handler clears this field.
    m_keyboardDialog = dialog;
}

TvDialogModel* Screen::activeDialog() const {
    return m_dialogs.isEmpty() ? nullptr : m_dialogs.last();
}

TvDialogModel& Screen::openDialog(std::unique_ptr<TvDialogModel> dialog) {
    // Ownership passes from the unique_ptr to the QObject parent, so a dialog still open when the
    // screen is destroyed goes with it.
    TvDialogModel* d = dialog.release();
    d->setParent(this);
    connect(d, &TvDialogModel::closed, this, [this, d] { dialogClosed(d); });
    connect(d, &TvDialogModel::keyboardRequested, this,
            [this, d](int row) { openKeyboardForRow(d, row); });
    m_dialogs.append(d);
    emit activeDialogChanged();
    return *d;
}

void Screen::dialogClosed(TvDialogModel* dialog) {
    // Taking the dialog off the stack first makes a second closed() harmless, as it is no longer
    // found, and means that activeDialog() already gives the one beneath when the signal goes out.
    if (!m_dialogs.removeOne(dialog)) {
        return;
    }
    // Only a keyboard typing into this dialog closes with it; one opened for another target stays.
    if (m_keyboardDialog == dialog) {
        m_keyboard.close();
    }
    emit activeDialogChanged();
    // Later: the close may come from inside the dialog's own key handling.
    dialog->deleteLater();
}

KeyResult Screen::handleSidebarKey(const KeyPress& key, int section) {
    const int entry = focusIndex();
    if (key.isSelect()) {
        if (!key.isRepeat) {
            openSidebarEntry(entry, section);
        }
        return KeyResult::Handled;
    }
    switch (key.key) {
    case Qt::Key_Up:
        if (entry > GlobalSidebar::Back) {
            setFocusIndex(entry - 1);
        }
        return KeyResult::Handled;
    case Qt::Key_Down:
        if (entry < GlobalSidebar::kEntryCount - 1) {
            setFocusIndex(entry + 1);
        }
        return KeyResult::Handled;
    case Qt::Key_Left:
        return KeyResult::Handled;
    default:
        return KeyResult::Unhandled;
    }
}

bool Screen::stepFocus(FocusListModel& list, int delta) {
    if (!list.moveFrom(focusIndex(), delta)) {
        return false;
    }
    setFocusIndex(list.index());
    return true;
}

void Screen::openSidebarEntry(int entry, int section) {
    if (entry == GlobalSidebar::Back) {
        navigateBack();
        return;
    }
    const QString path = GlobalSidebar::pathOf(entry);
    if (entry != section && !path.isEmpty()) {
        router().go(path);
    }
}

void Screen::run(QCoro::Task<> task, ErrorHandler onError) {
    // The empty success step lets a task without a result share the error handling and the shown
    // check in follow().
    follow(
        std::move(task), [] {}, std::move(onError));
}

void Screen::showError(const std::exception& error) {
    // Any other exception falls back to what(), read as UTF-8.
    const auto* storage = dynamic_cast<const StorageError*>(&error);
    const QString text = storage ? storage->message() : QString::fromUtf8(error.what());
    showMessage(text, QStringLiteral("error"), kErrorMessageMs);
}

void Screen::reportError(const std::exception& error, const ErrorHandler& onError) {
    if (onError) {
        onError(error);
    } else {
        showError(error);
    }
}

void Screen::close() {
    if (m_closed) {
        return;
    }
    // Set before anything else, so that code reacting to the keyboard closing or to closed() sees
    // isShown() as false and cannot start a timer that would escape the cancelling below.
    m_closed = true;
    cancelTimers();
    m_keyboard.close();
    emit closed();
}

void Screen::cancelTimers() {
    // as_const keeps the loop from detaching the shared list.
    for (const Clock::TimerId id : std::as_const(m_timers)) {
        m_context.clock->cancel(id);
    }
    m_timers.clear();
}

bool Screen::navigateBack(const QString& fallback) {
    if (m_leaving || m_closed) {
        return false;
    }
    // Set before the router is called, so a Back that arrives during the pop is already refused.
    // Nothing here resets it: a screen leaves this way at most once.
    m_leaving = true;
    Navigator& r = router();
    if (r.canPop()) {
        r.pop();
    } else {
        r.go(fallback);
    }
    return true;
}

Clock::TimerId Screen::startTimer(qint64 delayMs, std::function<void()> callback) {
    // 0 stands for "no timer", and cancelTimer() ignores it, so callers can store the result
    // unchecked.
    if (m_closed) {
        return 0;
    }
    // The id is looked up when the timer fires so a fired timer leaves the list.
    auto id = std::make_shared<Clock::TimerId>(0);
    *id = clock().start(delayMs, this, [this, id, cb = std::move(callback)] {
        // The id comes off the list before the callback runs, so the callback may start or cancel
        // other timers, and nothing of the screen is touched after it returns.
        m_timers.removeOne(*id);
        cb();
    });
    m_timers.append(*id);
    return *id;
}

void Screen::cancelTimer(Clock::TimerId& id) {
    if (id != 0) {
        clock().cancel(id);
        m_timers.removeOne(id);
        id = 0;
    }
}

void Screen::showMessage(const QString& text, const QString& kind, qint64 ms) {
    // The previous message's timer has to go first; otherwise it would fire during the new message
    // and clear it early. With 4000 ms messages at 0 and 3000, the second stays until 7000.
    cancelTimer(m_messageTimer);
    m_message = text;
    m_messageKind = kind;
    emit messageChanged();
    m_messageTimer = startTimer(ms, [this] {
        // This timer has already fired, so its id is zeroed to make the cancelTimer() inside
        // clearMessage() do nothing.
        m_messageTimer = 0;
        clearMessage();
    });
}

void Screen::clearMessage() {
    cancelTimer(m_messageTimer);
    // With nothing on screen, the view is not notified.
    if (m_message.isEmpty() && m_messageKind.isEmpty()) {
        return;
    }
    m_message.clear();
    m_messageKind.clear();
    emit messageChanged();
}
