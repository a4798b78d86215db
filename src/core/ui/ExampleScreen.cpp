/*
 * Runs a screen with a search field, a list of records and one button. Each key goes to the
 * handler of the focused area, and what that leaves unhandled falls through to the base screen.
 * The rows come from the injected loader, which reload() calls at the start, after a pause in
 * typing and on return from an opened record. Work that continues after a wait first checks that
 * the screen still exists.
 */
#include "core/ui/ExampleScreen.h"

#include "core/router/AppRouter.h"

namespace {
const QString kSearch = QStringLiteral("search");
const QString kList = QStringLiteral("list");
const QString kButton = QStringLiteral("button");
constexpr qint64 kSearchDebounceMs = 150;
} // namespace

ExampleScreen::ExampleScreen(const ScreenContext& context, Loader loader, QObject* parent)
    : Screen(context, parent), m_loader(std::move(loader)) {
    setFocus(kList, 0);
}

void ExampleScreen::start() {
    reload();
}

KeyResult ExampleScreen::handleKey(const KeyPress& key) {
    const QString area = focusArea();
    KeyResult result = KeyResult::Unhandled;
    if (area == kSearch) {
        result = handleSearchKey(key);
    } else if (area == kList) {
        result = handleListKey(key);
    } else if (area == kButton) {
        result = handleButtonKey(key);
    }
    if (result == KeyResult::Unhandled) {
        // What no area took: Back leaves (except Backspace in the field, which edits).
        const bool editing = area == kSearch && key.is(Qt::Key_Backspace);
        if (!editing) {
            return Screen::handleKey(key);
        }
    }
    return result;
}

KeyResult ExampleScreen::handleSearchKey(const KeyPress& key) {
    // With no rows there is nothing to focus, so Down stays unhandled and goes on to the base
    // screen.
    if (key.is(Qt::Key_Down) && m_items.count() > 0) {
        setFocus(kList, 0);
        return KeyResult::Handled;
    }
    // Everything else is typing: the field gets it.
    return KeyResult::Unhandled;
}

KeyResult ExampleScreen::handleListKey(const KeyPress& key) {
    const int row = focusIndex();
    switch (key.key) {
    case Qt::Key_Up:
        // From row 3 this goes to row 2; from row 0 it leaves the list for the search field, with
        // the index held at 0.
        setFocus(row > 0 ? kList : kSearch, std::max(0, row - 1));
        return KeyResult::Handled;
    case Qt::Key_Down:
        // At the last row the key is left alone: ten-foot lists do not wrap.
        if (row + 1 >= m_items.count()) {
            return KeyResult::Unhandled;
        }
        setFocusIndex(row + 1);
        return KeyResult::Handled;
    case Qt::Key_Right:
        setFocus(kButton, 0);
        return KeyResult::Handled;
    default:
        break;
    }
    if (key.isSelect()) {
        openRow(row);
        return KeyResult::Handled;
    }
    return KeyResult::Unhandled;
}

KeyResult ExampleScreen::handleButtonKey(const KeyPress& key) {
    if (key.is(Qt::Key_Left)) {
        // The inner max keeps the index at 0 for an empty list, where count - 1 would be -1.
        setFocus(kList, std::min(focusIndex(), std::max(0, m_items.count() - 1)));
        return KeyResult::Handled;
    }
    if (key.isSelect()) {
        runAction();
        return KeyResult::Handled;
    }
    return KeyResult::Unhandled;
}

void ExampleScreen::setSearchText(const QString& text) {
    // Setting the same text again neither restarts a running wait nor triggers a reload.
    if (m_searchText == text) {
        return;
    }
    m_searchText = text;
    emit searchTextChanged();
    // Typing restarts the wait; the list reloads once typing pauses.
    cancelTimer(m_debounce);
    m_debounce = startTimer(kSearchDebounceMs, [this] {
        // The timer has fired, so its id is cleared before reloading; the next keystroke then has
        // no stale id to cancel.
        m_debounce = 0;
        reload();
    });
}

void ExampleScreen::openRow(int row) {
    const Record record = m_items.get(row);
    if (record.isEmpty()) {
        return;
    }
    setFocus(kList, row);
    // Opening waits for the route to come back, then refreshes what it may have changed.
    [](ExampleScreen* self, Record r) -> QCoro::Task<> {
        // The screen and the record come in as parameters, which the coroutine frame copies.
        // Captures would live in the temporary lambda, which is gone by the time the route
        // returns.
        const auto alive = self->aliveGuard();
        co_await self->router().push(QStringLiteral("/movie-details"), r);
        if (!alive) {
            co_return;
        }
        co_await self->reload();
    }(this, record);
}

void ExampleScreen::runAction() {
    setStatus(QStringLiteral("Done"));
}

QCoro::Task<> ExampleScreen::reload() {
    if (!m_loader) {
        co_return;
    }
    const auto alive = aliveGuard();
    // The text is copied before the wait, so typing meanwhile does not change what this load was
    // asked for.
    const QString search = m_searchText;
    RecordList rows = co_await m_loader(search);
    if (!alive) {
        co_return;
    }
    m_items.setRows(std::move(rows));
    // A shorter result may leave the focus past the end: with row 9 focused and 4 rows loaded it
    // moves to row 3, and with none to 0. This has to follow setRows(), since it needs the new
    // count.
    if (focusArea() == kList && focusIndex() >= m_items.count()) {
        setFocusIndex(std::max(0, m_items.count() - 1));
    }
}

void ExampleScreen::setStatus(const QString& status) {
    if (m_status != status) {
        m_status = status;
        emit statusChanged();
    }
}
