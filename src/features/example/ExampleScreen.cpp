#include "features/example/ExampleScreen.h"

#include "core/app/AppContainer.h"
#include "core/app/StoreAccess.h"
#include "core/router/AppRouter.h"
#include "core/router/RoutePaths.h"
#include "core/ui/FocusAreas.h"

namespace {
using focusarea::kSearch;
const QString kList = QStringLiteral("list");
const QString kButton = QStringLiteral("button");
constexpr qint64 kSearchDebounceMs = 150;
constexpr int kExampleRowLimit = 60;
const QString kMovieType = QStringLiteral("movie");

// A free coroutine, not a capturing lambda: the task may outlive the std::function that started
// it (the screen leaves while the store works), and a lambda's captures die with the lambda.
QCoro::Task<RecordList> exampleMovieRows(DatabaseHelper* store, QString search) {
    if (search.trimmed().isEmpty()) {
        auto recent = store->getRecentlyAddedChannels(kMovieType, kExampleRowLimit);
        co_return co_await std::move(recent);
    }
    auto found = store->searchVod(kMovieType, search, kExampleRowLimit);
    co_return co_await std::move(found);
}
} // namespace

ExampleScreen::Services ExampleScreen::fromContainer(AppContainer& container) {
    DatabaseHelper* store = &container.get<StoreAccess>().db();
    return {[store](QString search) { return exampleMovieRows(store, std::move(search)); }};
}

ExampleScreen::ExampleScreen(const ScreenContext& context, QObject* parent)
    : ExampleScreen(context, fromContainer(*context.container), parent) {}

ExampleScreen::ExampleScreen(const ScreenContext& context, Services services, QObject* parent)
    : Screen(context, parent), m_services(std::move(services)) {
    setFocus(kList, 0);
    connect(&m_items, &RecordListModel::countChanged, this,
            [this] { m_listFocus.setCount(m_items.count()); });
    // The list's focus model is the truth inside the list; the screen's focusIndex mirrors it.
    connect(&m_listFocus, &FocusListModel::indexChanged, this, [this] {
        if (focusArea() == kList) {
            setFocusIndex(m_listFocus.index());
        }
    });
    connect(&m_search, &TextFieldModel::textChanged, this, [this] {
        emit searchTextChanged();
        // Typing restarts the wait; the list reloads once typing pauses.
        cancelTimer(m_debounce);
        m_debounce = startTimer(kSearchDebounceMs, [this] {
            m_debounce = 0;
            reload();
        });
    });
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
    if (key.is(Qt::Key_Down) && m_items.count() > 0) {
        focusList(0);
        return KeyResult::Handled;
    }
    // A remote types on the on-screen keyboard.
    if (opensKeyboard(key)) {
        openKeyboard(OnScreenKeyboard::typingInto(m_search));
        return KeyResult::Handled;
    }
    // Everything else is typing: the field gets it.
    return KeyResult::Unhandled;
}

KeyResult ExampleScreen::handleListKey(const KeyPress& key) {
    switch (key.key) {
    case Qt::Key_Up:
        if (!m_listFocus.move(-1)) {
            setFocus(kSearch, 0);
        }
        return KeyResult::Handled;
    case Qt::Key_Down:
        // At the last row the key is left alone: ten-foot lists do not wrap.
        return m_listFocus.move(+1) ? KeyResult::Handled : KeyResult::Unhandled;
    case Qt::Key_Right:
        setFocus(kButton, 0);
        return KeyResult::Handled;
    default:
        break;
    }
    if (key.isSelect()) {
        openRow(m_listFocus.index());
        return KeyResult::Handled;
    }
    return KeyResult::Unhandled;
}

KeyResult ExampleScreen::handleButtonKey(const KeyPress& key) {
    if (key.is(Qt::Key_Left)) {
        // The button sits beside the list's top: Left lands on the first row.
        focusList(0);
        return KeyResult::Handled;
    }
    if (key.isSelect()) {
        runAction();
        return KeyResult::Handled;
    }
    return KeyResult::Unhandled;
}

void ExampleScreen::focusList(int row) {
    m_listFocus.setIndex(row);
    setFocus(kList, m_listFocus.index());
}

void ExampleScreen::setSearchText(const QString& text) {
    m_search.setText(text);
}

void ExampleScreen::openRow(int row) {
    const Record record = m_items.get(row);
    if (record.isEmpty()) {
        return;
    }
    focusList(row);
    run(openAndReload(record));
}

// Opening waits for the route to come back, then refreshes what it may have changed.
QCoro::Task<> ExampleScreen::openAndReload(Record record) {
    const auto alive = aliveGuard();
    auto push = router().push(routes::kMovieDetails, record);
    co_await std::move(push);
    if (!alive) {
        co_return;
    }
    auto load = loadRows();
    co_await std::move(load);
}

void ExampleScreen::runAction() {
    setStatus(QStringLiteral("Done"));
}

void ExampleScreen::reload() {
    run(loadRows());
}

QCoro::Task<> ExampleScreen::loadRows() {
    if (!m_services.rows) {
        co_return;
    }
    const auto alive = aliveGuard();
    auto load = m_services.rows(m_search.text());
    RecordList rows = co_await std::move(load);
    if (!alive) {
        co_return;
    }
    m_items.setRows(std::move(rows));
    if (focusArea() == kList) {
        setFocusIndex(m_listFocus.index());
    }
}

void ExampleScreen::setStatus(const QString& status) {
    if (m_status != status) {
        m_status = status;
        emit statusChanged();
    }
}
