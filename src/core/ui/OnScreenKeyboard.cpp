/*
 * Turns remote keys, pointer taps and real typing into calls on the Target given to open(). A
 * select key and a tap share press(), which types, deletes, switches page or shift, or finishes.
 * The pages are constant tables, and m_row and m_key index into the current one, so whatever
 * changes the page also has to place the focus again. The view reads the keys through rows() and
 * follows layoutChanged and focusChanged separately.
 */
#include "core/ui/OnScreenKeyboard.h"

#include "core/ui/TextFieldModel.h"
#include "core/utils/LogCategories.h"

#include <QVariantMap>

#include <algorithm>

namespace {

using Key = OnScreenKeyboard::Key;
using Row = OnScreenKeyboard::Row;
using Action = OnScreenKeyboard::Action;

// One character key per column.
Row characters(const QString& chars) {
    Row row;
    for (int i = 0; i < chars.size(); ++i) {
        // The character's position doubles as its column, so ten characters fill a row exactly.
        row.append({Action::Type, chars.mid(i, 1), i, 1});
    }
    return row;
}

// Each wide key is given as action, text, first column and span. The spans of a row add up to the
// ten columns without a gap (2 + 2 + 3 + 3 in the Shift row), which keyAtColumn() relies on.
QList<Row> lettersPage() {
    return {characters(QStringLiteral("1234567890")),
            characters(QStringLiteral("abcdefghij")),
            characters(QStringLiteral("klmnopqrst")),
            characters(QStringLiteral("uvwxyz.-_@")),
            {{Action::Shift, {}, 0, 2},
             {Action::Page, {}, 2, 2},
             {Action::Space, QStringLiteral(" "), 4, 3},
             {Action::Delete, {}, 7, 3}},
            {{Action::Type, QStringLiteral("http://"), 0, 3},
             {Action::Type, QStringLiteral(".com"), 3, 2},
             {Action::Type, QStringLiteral(":"), 5, 1},
             {Action::Type, QStringLiteral("/"), 6, 1},
             {Action::Done, {}, 7, 3}}};
}

// Every printable ASCII symbol is on this page; what addresses need most comes first.
QList<Row> symbolsPage() {
    // Six rows, as on the letters page, so m_row stays valid when the page key switches between
    // them.
    return {characters(QStringLiteral("1234567890")),
            characters(QStringLiteral(":/.-_@?=&%")),
            characters(QStringLiteral("!#$+*(),;~")),
            characters(QStringLiteral("'\"[]{}<>\\|")),
            {{Action::Page, {}, 0, 4},
             {Action::Space, QStringLiteral(" "), 4, 3},
             {Action::Delete, {}, 7, 3}},
            {{Action::Type, QStringLiteral("http://"), 0, 3},
             {Action::Type, QStringLiteral(".com"), 3, 2},
             {Action::Type, QStringLiteral("^"), 5, 1},
             {Action::Type, QStringLiteral("`"), 6, 1},
             {Action::Done, {}, 7, 3}}};
}

// Both tables are built once and never changed, so a reference to a key stays valid even while
// press() switches the page.
const QList<Row>& pageRows(OnScreenKeyboard::Page page) {
    static const QList<Row> letters = lettersPage();
    static const QList<Row> symbols = symbolsPage();
    return page == OnScreenKeyboard::Page::Letters ? letters : symbols;
}

QString actionName(Action action) {
    switch (action) {
    case Action::Type:
        return QStringLiteral("type");
    case Action::Shift:
        return QStringLiteral("shift");
    case Action::Page:
        return QStringLiteral("page");
    case Action::Space:
        return QStringLiteral("space");
    case Action::Delete:
        return QStringLiteral("delete");
    case Action::Done:
        return QStringLiteral("done");
    }
    return {};
}

// The first letters row, first key.
constexpr int kStartRow = 1;

} // namespace

// The callbacks hold the field by reference, so it must outlive the target: until the keyboard
// closes or is opened for another field.
OnScreenKeyboard::Target OnScreenKeyboard::typingInto(TextFieldModel& field,
                                                      std::function<void()> done) {
    return {[&field](const QString& text) { field.insert(text); },
            [&field] { return field.backspace(); }, std::move(done)};
}

OnScreenKeyboard::OnScreenKeyboard(QObject* parent) : QObject(parent) {}

// Opening again while open replaces the target without a closed() for the earlier one. The page is
// set before the focus because the focus indexes into it.
void OnScreenKeyboard::open(Target target) {
    m_target = std::move(target);
    m_open = true;
    m_typedDirectly = false;
    setPage(Page::Letters);
    setShift(Shift::Off);
    m_column = 0;
    setFocus(kStartRow, 0);
    qCInfo(lcKeyboard).noquote() << "[Keyboard] open";
}

void OnScreenKeyboard::close() {
    finish(false);
}

// m_open is cleared before anything is called, so a close() from a listener returns at once and
// closed() is emitted once.
void OnScreenKeyboard::finish(bool done) {
    if (!m_open) {
        return;
    }
    m_open = false;
    // The target may belong to whoever listens to closed(): run its callback from a copy.
    const auto then = done ? m_target.done : std::function<void()>();
    // Dropped before closed() is emitted: a listener may call open() for another field, and
    // clearing afterwards would wipe its new target.
    m_target = {};
    qCInfo(lcKeyboard).noquote() << (done ? "[Keyboard] done" : "[Keyboard] closed");
    emit closed(done);
    if (then) {
        then();
    }
}

KeyResult OnScreenKeyboard::handleKey(const KeyPress& key) {
    if (!m_open) {
        return KeyResult::Unhandled;
    }
    switch (key.key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
        moveHorizontally(key.is(Qt::Key_Left) ? -1 : +1);
        return KeyResult::Handled;
    case Qt::Key_Up:
    case Qt::Key_Down:
        moveVertically(key.is(Qt::Key_Up) ? -1 : +1);
        return KeyResult::Handled;
    case Qt::Key_Backspace:
    case Qt::Key_Delete: {
        const bool deleted = m_target.backspace && m_target.backspace();
        // A held Backspace empties the field and then stops; closing takes a fresh press. The
        // Delete key never closes, and a target without a backspace callback counts as having
        // nothing to delete.
        if (!deleted && key.is(Qt::Key_Backspace) && !key.isRepeat) {
            close();
        }
        return KeyResult::Handled;
    }
    default:
        break;
    }
    if (TvKeys::isBack(key.key, true)) {
        // A first press closes at once, so a repeat arriving here belongs to a key already held
        // when the keyboard opened. It is swallowed without closing.
        if (!key.isRepeat) {
            close();
        }
        return KeyResult::Handled;
    }
    if (TvKeys::isSelect(key.key, false)) {
        // Only Return and Enter change their meaning after direct typing; the other select keys go
        // on pressing the focused key.
        const bool enter = key.is(Qt::Key_Return) || key.is(Qt::Key_Enter);
        if (enter && m_typedDirectly) {
            if (!key.isRepeat) {
                finish(true);
            }
        } else if (!key.isRepeat || focusedKey().action == Action::Delete) {
            press(focusedKey());
        }
        return KeyResult::Handled;
    }
    if (key.isTyping()) {
        m_typedDirectly = true;
        // The text goes in with the case it came with; the on-screen shift is neither applied nor
        // used up.
        type(key.text);
    }
    return KeyResult::Handled;
}

void OnScreenKeyboard::tap(int row, int key) {
    const QList<Row>& rows = layout();
    // The indices come from QML and are checked against the page shown now.
    if (!m_open || row < 0 || row >= rows.size() || key < 0 || key >= rows[row].size()) {
        return;
    }
    // The tapped key also becomes the column for later Up and Down moves, as if the arrows had
    // reached it.
    m_column = rows[row][key].column;
    setFocus(row, key);
    press(rows[row][key]);
}

void OnScreenKeyboard::press(const Key& key) {
    switch (key.action) {
    case Action::Type: {
        // Shift applies to one-character keys only. With Once, "a" is typed as "A" and the shift
        // drops; "1" stays "1" but uses the shift up too; ".com" is typed unchanged and leaves it
        // pending.
        const bool single = key.text.size() == 1;
        type(single && m_shift != Shift::Off ? key.text.toUpper() : key.text);
        if (single && m_shift == Shift::Once) {
            setShift(Shift::Off);
        }
        break;
    }
    case Action::Space:
        type(key.text);
        break;
    case Action::Shift:
        setShift(m_shift == Shift::Off    ? Shift::Once
                 : m_shift == Shift::Once ? Shift::Locked
                                          : Shift::Off);
        break;
    case Action::Page:
        // The page changes first because keyAtColumn() searches the current one. At column 2 of
        // the fifth row, key 1 on the letters page becomes key 0 on the symbols page, which spans
        // columns 0 to 3.
        setPage(m_page == Page::Letters ? Page::Symbols : Page::Letters);
        setShift(Shift::Off);
        // Same row, the key under the remembered column (the page key of the other page).
        setFocus(m_row, keyAtColumn(m_row, m_column));
        break;
    case Action::Delete:
        if (m_target.backspace) {
            // The answer is ignored: unlike a Backspace press, this key on an empty field leaves
            // the keyboard open.
            m_target.backspace();
        }
        break;
    case Action::Done:
        finish(true);
        break;
    }
}

void OnScreenKeyboard::type(const QString& text) {
    // Calling an empty std::function would throw, so a target without insert just ignores the
    // text.
    if (m_target.insert) {
        m_target.insert(text);
    }
}

void OnScreenKeyboard::moveHorizontally(int direction) {
    const int next = m_key + direction;
    if (next < 0 || next >= layout()[m_row].size()) {
        return;
    }
    // A wide key counts by its left edge: Right onto Delete stores column 7, and Up from there
    // lands on "-".
    m_column = layout()[m_row][next].column;
    setFocus(m_row, next);
}

void OnScreenKeyboard::moveVertically(int direction) {
    const int next = m_row + direction;
    if (next < 0 || next >= layout().size()) {
        return;
    }
    // m_column is left alone. From "z" (column 5) Down reaches Space, and Up finds column 5 and
    // "z" again.
    setFocus(next, keyAtColumn(next, m_column));
}

// Returns the first key that ends beyond the column, which needs keys ordered from left to right.
// In the Shift row the keys end at 2, 4, 7 and 10, so column 6 gives key 2, Space. A column past
// the end gives the last key.
int OnScreenKeyboard::keyAtColumn(int row, int column) const {
    const Row& keys = layout()[row];
    for (int i = 0; i < keys.size(); ++i) {
        if (column < keys[i].column + keys[i].span) {
            return i;
        }
    }
    return int(keys.size()) - 1;
}

// Stores both indices before the signal, so a listener never sees a new row with an old key. It
// checks no range; callers pass a key that exists on the current page.
void OnScreenKeyboard::setFocus(int row, int key) {
    if (m_row == row && m_key == key) {
        return;
    }
    m_row = row;
    m_key = key;
    emit focusChanged();
}

void OnScreenKeyboard::setPage(Page page) {
    if (m_page == page) {
        return;
    }
    m_page = page;
    emit layoutChanged();
}

void OnScreenKeyboard::setShift(Shift shift) {
    if (m_shift == shift) {
        return;
    }
    m_shift = shift;
    // No key moves, but the labels from labelOf() depend on the shift, so the view has to read the
    // rows again.
    emit layoutChanged();
}

const QList<OnScreenKeyboard::Row>& OnScreenKeyboard::layout() const {
    return pageRows(m_page);
}

const OnScreenKeyboard::Key& OnScreenKeyboard::focusedKey() const {
    return layout()[m_row][m_key];
}

QString OnScreenKeyboard::pageName() const {
    return m_page == Page::Letters ? QStringLiteral("letters") : QStringLiteral("symbols");
}

QString OnScreenKeyboard::shiftName() const {
    switch (m_shift) {
    case Shift::Off:
        return QStringLiteral("off");
    case Shift::Once:
        return QStringLiteral("once");
    case Shift::Locked:
        return QStringLiteral("locked");
    }
    return {};
}

QString OnScreenKeyboard::labelOf(const Key& key) const {
    switch (key.action) {
    case Action::Type:
        // The same test as in press(), so the label shows what the key will type.
        return key.text.size() == 1 && m_shift != Shift::Off ? key.text.toUpper() : key.text;
    case Action::Shift:
        return QStringLiteral("Shift");
    case Action::Page:
        return m_page == Page::Letters ? QStringLiteral("#+=") : QStringLiteral("abc");
    case Action::Space:
        return QStringLiteral("Space");
    case Action::Delete:
        return QStringLiteral("Delete");
    case Action::Done:
        return QStringLiteral("Done");
    }
    return {};
}

QVariantList OnScreenKeyboard::rows() const {
    QVariantList rows;
    for (const Row& row : layout()) {
        QVariantList keys;
        for (const Key& key : row) {
            keys.append(QVariantMap{{QStringLiteral("label"), labelOf(key)},
                                    {QStringLiteral("action"), actionName(key.action)},
                                    {QStringLiteral("column"), key.column},
                                    {QStringLiteral("span"), key.span}});
        }
        // The QVariant wrapper keeps the row as one nested element; appending the bare list would
        // join its keys onto the outer list.
        rows.append(QVariant(keys));
    }
    return rows;
}
