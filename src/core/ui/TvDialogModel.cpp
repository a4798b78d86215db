/*
 * Keeps a dialog's rows, focus and open state, and turns keys and taps into calls of the rows'
 * callbacks. A key enters through handleKey() and a tap through tap(); both end in activate(),
 * cycle(), toggle() or the text functions, which work out a new value and hand it to the callback
 * without storing it. The caller writes it back through a setter, and dataChanged then refreshes
 * the view. Rows are only ever appended, so an index stays valid for the model's life. Once
 * close() has run, the dialog cannot be opened again.
 */
#include "core/ui/TvDialogModel.h"

#include "core/utils/SecretText.h"
#include "core/utils/TvKeys.h"

#include <algorithm>

namespace {
// These strings are what KindRole gives the view, so renaming one changes what the QML side
// receives. There is no default case, which lets a compiler with switch warnings point out a Kind
// that was added but not named here.
QString kindName(TvDialogModel::Kind kind) {
    switch (kind) {
    case TvDialogModel::Kind::Option:
        return QStringLiteral("option");
    case TvDialogModel::Kind::Card:
        return QStringLiteral("card");
    case TvDialogModel::Kind::Switch:
        return QStringLiteral("switch");
    case TvDialogModel::Kind::Tile:
        return QStringLiteral("tile");
    case TvDialogModel::Kind::Text:
        return QStringLiteral("text");
    case TvDialogModel::Kind::Button:
        break;
    }
    return QStringLiteral("button");
}
} // namespace

TvDialogModel::TvDialogModel(const QString& title, QObject* parent)
    : QAbstractListModel(parent), m_title(title) {}

TvDialogModel::~TvDialogModel() = default;

int TvDialogModel::rowCount(const QModelIndex& parent) const {
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : count();
}

QVariant TvDialogModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= count()) {
        return {};
    }
    const Row& r = m_rows[index.row()];
    switch (role) {
    case KindRole:
        return kindName(r.kind);
    case TitleRole:
        return r.title;
    case SubtitleRole:
        return r.subtitle;
    case IconRole:
        return r.icon;
    case ValueRole:
        // Masking happens only on this read. The row keeps the plain text, which typeText() and
        // eraseText() need to build the next value.
        return r.secret ? secrettext::masked(r.value) : r.value;
    case CheckedRole:
        return r.checked;
    case EnabledRole:
        // What makes a row available depends on its kind: a switch and a text row need their
        // callback, an option row needs at least one option, and a tile or button needs its
        // action. A card counts as available even without a tap callback.
        switch (r.kind) {
        case Kind::Switch:
            return bool(r.onToggle);
        case Kind::Option:
            return !r.options.isEmpty();
        case Kind::Text:
            return bool(r.onChoose);
        default:
            return bool(r.onActivate) || r.kind == Kind::Card;
        }
    case SecondaryRole:
        return r.style == ButtonStyle::Secondary;
    case DestructiveRole:
        return r.style == ButtonStyle::Destructive;
    default:
        return {};
    }
}

// The view binds to these names, and EnabledRole is read there as "available".
QHash<int, QByteArray> TvDialogModel::roleNames() const {
    return {
        {KindRole, "kind"},         {TitleRole, "title"},         {SubtitleRole, "subtitle"},
        {IconRole, "icon"},         {ValueRole, "value"},         {CheckedRole, "checked"},
        {EnabledRole, "available"}, {SecondaryRole, "secondary"}, {DestructiveRole, "destructive"}};
}

// ---- frame -----------------------------------------------------------------------------------

#define LUMORA_DIALOG_SETTER(Setter, member, Type, signal)                                         \
    void TvDialogModel::Setter(Type value) {                                                       \
        if (member == value) {                                                                     \
            return;                                                                                \
        }                                                                                          \
        member = value;                                                                            \
        emit signal();                                                                             \
    }

// Each setter compares before it assigns, so writing the same value again emits nothing and a
// binding that writes back cannot loop. The body model is held by a QPointer and not owned: if it
// is destroyed elsewhere the member becomes null by itself, without a bodyModelChanged signal.
LUMORA_DIALOG_SETTER(setTitle, m_title, const QString&, titleChanged)
LUMORA_DIALOG_SETTER(setSubtitle, m_subtitle, const QString&, subtitleChanged)
LUMORA_DIALOG_SETTER(setIcon, m_icon, const QString&, iconChanged)
LUMORA_DIALOG_SETTER(setTone, m_tone, const QString&, toneChanged)
LUMORA_DIALOG_SETTER(setMessage, m_message, const QString&, messageChanged)
LUMORA_DIALOG_SETTER(setBodyView, m_bodyView, const QUrl&, bodyViewChanged)
LUMORA_DIALOG_SETTER(setBodyModel, m_bodyModel, QObject*, bodyModelChanged)
LUMORA_DIALOG_SETTER(setCardWidth, m_cardWidth, int, cardWidthChanged)
LUMORA_DIALOG_SETTER(setDismissible, m_dismissible, bool, dismissibleChanged)
LUMORA_DIALOG_SETTER(setButtonsInRow, m_buttonsInRow, bool, buttonsInRowChanged)

#undef LUMORA_DIALOG_SETTER

// ---- rows ------------------------------------------------------------------------------------

int TvDialogModel::addOptionRow(const QString& title, const QString& subtitle,
                                const QString& currentValue, const QStringList& options,
                                std::function<void(const QString&)> onChanged, bool autofocus) {
    Row r;
    r.kind = Kind::Option;
    r.title = title;
    r.subtitle = subtitle;
    r.value = currentValue;
    r.options = options;
    // Option and text rows share onChoose and value, which is why setOptionValue() serves both
    // kinds.
    r.onChoose = std::move(onChanged);
    return append(std::move(r), autofocus);
}

int TvDialogModel::addTextRow(const QString& title, const QString& subtitle, const QString& text,
                              std::function<void(const QString&)> onEdited, bool autofocus) {
    Row r;
    r.kind = Kind::Text;
    r.title = title;
    r.subtitle = subtitle;
    r.value = text;
    r.onChoose = std::move(onEdited);
    return append(std::move(r), autofocus);
}

int TvDialogModel::addOptionCard(const QString& title, const QString& subtitle, bool isSelected,
                                 std::function<void()> onTap, bool autofocus) {
    Row r;
    r.kind = Kind::Card;
    r.title = title;
    r.subtitle = subtitle;
    // A card's selection sits in the same flag as a switch's state, so setSelected() can simply
    // forward to setSwitchValue().
    r.checked = isSelected;
    r.onActivate = std::move(onTap);
    return append(std::move(r), autofocus);
}

int TvDialogModel::addSwitchRow(const QString& title, const QString& subtitle, bool value,
                                std::function<void(bool)> onChanged) {
    Row r;
    r.kind = Kind::Switch;
    r.title = title;
    r.subtitle = subtitle;
    r.checked = value;
    r.onToggle = std::move(onChanged);
    // A switch row cannot ask for the focus when added; it starts with it only as row 0, while no
    // other row has claimed it.
    return append(std::move(r), false);
}

int TvDialogModel::addClearActionTile(const QString& icon, const QString& title,
                                      const QString& subtitle, std::function<void()> onTap,
                                      bool autofocus) {
    Row r;
    r.kind = Kind::Tile;
    r.icon = icon;
    r.title = title;
    r.subtitle = subtitle;
    r.onActivate = std::move(onTap);
    return append(std::move(r), autofocus);
}

int TvDialogModel::addButton(const QString& label, std::function<void()> onPressed,
                             ButtonStyle style, bool autofocus) {
    Row r;
    r.kind = Kind::Button;
    r.title = label;
    r.style = style;
    r.onActivate = std::move(onPressed);
    return append(std::move(r), autofocus);
}

// All the add functions end here. The row is inserted between the begin and end calls that item
// models require, and countChanged follows once the new count is readable.
int TvDialogModel::append(Row row, bool autofocus) {
    const int index = count();
    beginInsertRows({}, index, index);
    m_rows.append(std::move(row));
    endInsertRows();
    emit countChanged();
    // The first row that asks for the focus keeps it; later requests are ignored. This must come
    // after the insertion, because setFocusIndex() clamps to the current count and would otherwise
    // land one row short.
    if (autofocus && !m_hasAutofocus) {
        m_hasAutofocus = true;
        setFocusIndex(index);
    }
    return index;
}

void TvDialogModel::rowChanged(int row, const QList<int>& roles) {
    const QModelIndex i = this->index(row);
    emit dataChanged(i, i, roles);
}

void TvDialogModel::setOptionValue(int row, const QString& value) {
    if (row < 0 || row >= count() || m_rows[row].value == value) {
        return;
    }
    m_rows[row].value = value;
    rowChanged(row, {ValueRole});
}

void TvDialogModel::setSecret(int row) {
    // Only text rows can be made secret, and there is no way back. The ValueRole change makes the
    // view fetch the text again, now masked.
    if (row < 0 || row >= count() || m_rows[row].kind != Kind::Text || m_rows[row].secret) {
        return;
    }
    m_rows[row].secret = true;
    rowChanged(row, {ValueRole});
}

void TvDialogModel::setSwitchValue(int row, bool value) {
    if (row < 0 || row >= count() || m_rows[row].checked == value) {
        return;
    }
    m_rows[row].checked = value;
    rowChanged(row, {CheckedRole});
}

void TvDialogModel::setSelected(int row, bool selected) {
    setSwitchValue(row, selected);
}

void TvDialogModel::setRowTitle(int row, const QString& title) {
    if (row < 0 || row >= count() || m_rows[row].title == title) {
        return;
    }
    m_rows[row].title = title;
    rowChanged(row, {TitleRole});
}

// Two std::function objects cannot be compared, so the view is told only when the row gains or
// loses its action, the one difference EnabledRole can show.
void TvDialogModel::setButtonPressed(int row, std::function<void()> onPressed) {
    if (row < 0 || row >= count()) {
        return;
    }
    const bool wasEnabled = bool(m_rows[row].onActivate);
    m_rows[row].onActivate = std::move(onPressed);
    if (wasEnabled != bool(m_rows[row].onActivate)) {
        rowChanged(row, {EnabledRole});
    }
}

void TvDialogModel::setFocusIndex(int row) {
    // With no rows the upper bound is held at 0, since std::clamp needs a range whose low end is
    // not above its high end. With three rows, 7 becomes 2 and -1 becomes 0.
    row = std::clamp(row, 0, std::max(0, count() - 1));
    if (m_focus != row) {
        m_focus = row;
        emit focusIndexChanged();
    }
}

// ---- behaviour -------------------------------------------------------------------------------

std::optional<int> TvDialogModel::cycledOption(const QStringList& options, const QString& currentValue,
                                         int direction) {
    const auto n = static_cast<int>(options.size());
    if (n == 0) {
        return std::nullopt;
    }
    const auto i = static_cast<int>(options.indexOf(currentValue));
    // In C++ the remainder of a negative number is negative, so n is added before the second
    // remainder. With three options, going back from index 0 gives -1, then 2, the last one. A
    // value that is not found has index -1, so a step forward gives 0.
    return (((i + direction) % n) + n) % n;
}

// The order of the tests matters: closed dialog, empty dialog, typing, Back, select, then arrows.
// A closed dialog lets the key through, and an open one reports it as handled even when nothing
// happened.
KeyResult TvDialogModel::handleKey(const KeyPress& key) {
    if (!m_open) {
        return KeyResult::Unhandled;
    }
    if (count() == 0) {
        // Without rows there is nothing to focus, so only Back has an effect. Returning here also
        // guarantees that m_rows[m_focus] below exists.
        if (key.isBack() && !key.isRepeat && m_dismissible) {
            close();
        }
        return KeyResult::Handled;
    }
    const int row = m_focus;
    const Kind kind = m_rows[row].kind;
    const bool repeats = kind == Kind::Option || kind == Kind::Switch;
    // Before Back: on a text row Backspace deletes (Escape still closes).
    if (kind == Kind::Text && edit(row, key)) {
        return KeyResult::Handled;
    }
    if (key.isBack()) {
        // A Back key that is still held from an earlier press is swallowed without closing the
        // dialog.
        if (!key.isRepeat && m_dismissible) {
            close();
        }
        return KeyResult::Handled;
    }
    if (key.isSelect()) {
        // Holding select steps through options or flips a switch repeatedly, but runs a card, tile
        // or button action just once per press.
        if (!key.isRepeat || repeats) {
            activate(row);
        }
        return KeyResult::Handled;
    }
    switch (key.key) {
    case Qt::Key_Up:
        moveVertically(-1);
        break;
    case Qt::Key_Down:
        moveVertically(+1);
        break;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const int direction = key.is(Qt::Key_Left) ? -1 : +1;
        if (kind == Kind::Option) {
            cycle(row, direction);
        } else if (kind == Kind::Switch) {
            toggle(row);
        } else if (isButtonLine(row)) {
            const int next = row + direction;
            // Only the direct neighbour is tried, so the focus stops at either end of the line and
            // also where a row of another kind lies between two buttons in the list.
            if (next >= 0 && next < count() && isButtonLine(next)) {
                setFocusIndex(next);
            }
        }
        break;
    }
    default:
        break;
    }
    return KeyResult::Handled;
}

void TvDialogModel::tap(int row) {
    if (!m_open || row < 0 || row >= count()) {
        return;
    }
    // The focus moves first, so the callback already finds the tapped row focused.
    setFocusIndex(row);
    activate(row);
}

void TvDialogModel::close(const QVariant& result) {
    if (!m_open) {
        return;
    }
    // The flag is cleared before the signal, so a handler sees isOpen as false and a nested
    // close() returns at once. This is what keeps closed() to a single emission.
    m_open = false;
    emit closed(result);
}

void TvDialogModel::activate(int row) {
    Row& r = m_rows[row];
    switch (r.kind) {
    case Kind::Option:
        cycle(row, +1);
        break;
    case Kind::Switch:
        toggle(row);
        break;
    case Kind::Text:
        if (r.onChoose) {
            emit keyboardRequested(row);
        }
        break;
    case Kind::Card:
    case Kind::Tile:
    case Kind::Button:
        if (r.onActivate) {
            // A copy: the callback may close the dialog or rebuild its rows.
            const auto callback = r.onActivate;
            callback();
        }
        break;
    }
}

void TvDialogModel::cycle(int row, int direction) {
    const Row& r = m_rows[row];
    const auto next = cycledOption(r.options, r.value, direction);
    if (next && r.onChoose) {
        // The callback may add rows, and growing m_rows can move the stored function while it
        // runs; the local copy stays put.
        const auto callback = r.onChoose;
        callback(r.options[*next]);
    }
}

bool TvDialogModel::edit(int row, const KeyPress& key) {
    // Backspace is kept even when nothing could be erased, so that on an empty text row it does
    // not go on to the Back test and close the dialog.
    if (key.is(Qt::Key_Backspace)) {
        eraseText(row);
        return true;
    }
    if (!key.isTyping()) {
        return false;
    }
    typeText(row, key.text);
    return true;
}

void TvDialogModel::typeText(int row, const QString& text) {
    if (row < 0 || row >= count() || m_rows[row].kind != Kind::Text) {
        return;
    }
    const Row& r = m_rows[row];
    if (r.onChoose && !text.isEmpty()) {
        const auto callback = r.onChoose;
        // The new text is built from the stored value. With "ab" stored, typing "c" reports "abc";
        // if the caller does not write that back through setOptionValue(), typing "d" next reports
        // "abd".
        callback(r.value + text);
    }
}

bool TvDialogModel::eraseText(int row) {
    if (row < 0 || row >= count() || m_rows[row].kind != Kind::Text) {
        return false;
    }
    const Row& r = m_rows[row];
    if (!r.onChoose || r.value.isEmpty()) {
        return false;
    }
    const auto callback = r.onChoose;
    callback(r.value.chopped(1));
    return true;
}

void TvDialogModel::toggle(int row) {
    const Row& r = m_rows[row];
    if (r.onToggle) {
        const auto callback = r.onToggle;
        // Reports the opposite of the stored state. Until the caller calls setSwitchValue(),
        // another toggle reports the same value again.
        callback(!r.checked);
    }
}

bool TvDialogModel::isButtonLine(int row) const {
    return m_buttonsInRow && row >= 0 && row < count() && m_rows[row].kind == Kind::Button;
}

void TvDialogModel::moveVertically(int direction) {
    if (!m_buttonsInRow) {
        // The clamp needs at least one row, which handleKey() has already made sure of.
        setFocusIndex(std::clamp(m_focus + direction, 0, count() - 1));
        return;
    }
    // Buttons in one line sit below every other row: Up from any of them reaches the last other
    // row, Down from the last other row the first button.
    if (isButtonLine(m_focus)) {
        // From the button line only Up leads anywhere, and the search starts at the end of the
        // list to find the last other row. Down leaves the focus where it is.
        if (direction < 0) {
            for (int i = count() - 1; i >= 0; --i) {
                if (!isButtonLine(i)) {
                    setFocusIndex(i);
                    return;
                }
            }
        }
        return;
    }
    // Buttons are skipped wherever they stand in the list. With option, button, tile, button as
    // rows 0 to 3, Down from 0 goes to 2.
    for (int i = m_focus + direction; i >= 0 && i < count(); i += direction) {
        if (!isButtonLine(i)) {
            setFocusIndex(i);
            return;
        }
    }
    // No other row is left below, so Down enters the button line at its first button; in the same
    // example, Down from 2 goes to 1. Up from the topmost other row ends here without moving.
    if (direction > 0) {
        for (int i = 0; i < count(); ++i) {
            if (isButtonLine(i)) {
                setFocusIndex(i);
                return;
            }
        }
    }
}
