// The manager's key table: the bar, the list rows, the form's tabs, fields and buttons.
#include "features/playlist/AuthScreen.h"

#include "core/ui/FocusAreas.h"
#include "core/ui/OnScreenKeyboard.h"

namespace {
using focusarea::kBack;
using focusarea::kClear;
using focusarea::kDelete;
using focusarea::kField;
using focusarea::kTab;
} // namespace

// Hands the key to the handler of the area that holds focus. The area is read once, before the
// handler runs, so the Back fallback below judges the key by where it arrived. In an area that
// none of the branches names, only a Back key has an effect.
KeyResult AuthScreen::handleKey(const KeyPress& key) {
    if (m_importing) {
        // The download view has nothing to press, and leaving would hide a running import.
        return KeyResult::Handled;
    }
    const QString area = focusArea();
    KeyResult result = KeyResult::Unhandled;
    if (area == kBack || area == kHeaderSync || area == kCardSync) {
        result = handleBarKey(key);
    } else if (isRowArea(area)) {
        result = handleRowKey(key);
    } else if (area == kTab) {
        result = handleTabKey(key);
    } else if (area == kField) {
        result = handleFieldKey(key);
    } else if (area == kClear || area == kSave) {
        result = handleButtonKey(key);
    }
    if (result == KeyResult::Unhandled) {
        // In a field Backspace deletes text, so it stays unhandled here and never leaves the
        // screen, whether or not isBack() counts it as Back.
        const bool editing = area == kField && key.is(Qt::Key_Backspace);
        if (!editing && key.isBack()) {
            goBack();
            return KeyResult::Handled;
        }
    }
    return result;
}

// The arrows return Handled even where there is nowhere to go, so a press at the edge of the bar
// stops here.
KeyResult AuthScreen::handleBarKey(const KeyPress& key) {
    const QString area = focusArea();
    if (key.isSelect()) {
        if (area == kBack) {
            goBack();
        } else {
            manualSync();
        }
        return KeyResult::Handled;
    }
    switch (key.key) {
    case Qt::Key_Down:
        if (area == kBack) {
            // Passing true picks the header's sync button even in the wide layout, where the
            // default would be the one on the card.
            focusSyncWeb(true);
        } else {
            focusAfterList();
        }
        return KeyResult::Handled;
    case Qt::Key_Right:
        if (area == kBack) {
            focusSyncWeb(true);
        } else if (area == kCardSync) {
            // Enters the tabs at the one being shown, so that moving there does not point at the
            // other form.
            setFocus(kTab, m_form->tab());
        }
        return KeyResult::Handled;
    case Qt::Key_Left:
        if (area == kHeaderSync) {
            setFocus(kBack, 0);
        }
        return KeyResult::Handled;
    case Qt::Key_Up:
        if (area == kCardSync) {
            setFocus(kBack, 0);
        }
        return KeyResult::Handled;
    default:
        return KeyResult::Unhandled;
    }
}

// The focus index is the row and the area is the column, in the order open, edit, delete. Left and
// Right change the area and keep the row; Up and Down change the index and keep the area, so Down
// on the edit button of row 1 lands on the edit button of row 2.
KeyResult AuthScreen::handleRowKey(const KeyPress& key) {
    const QString area = focusArea();
    const int row = focusIndex();
    if (key.isSelect()) {
        if (area == kOpen) {
            openPlaylist(row);
        } else if (area == kEdit) {
            editPlaylist(row);
        } else {
            askDeletePlaylist(row);
        }
        return KeyResult::Handled;
    }
    switch (key.key) {
    case Qt::Key_Up:
        if (row > 0) {
            setFocusIndex(row - 1);
        } else {
            focusSyncWeb();
        }
        return KeyResult::Handled;
    case Qt::Key_Down:
        // Stops at the last row: with three rows and row 2 focused, 2 + 1 < 3 is false, so focus
        // stays and the key is still consumed.
        if (row + 1 < m_list->size()) {
            setFocusIndex(row + 1);
        }
        return KeyResult::Handled;
    case Qt::Key_Left:
        if (area == kEdit) {
            setFocus(kOpen, row);
        } else if (area == kDelete) {
            setFocus(kEdit, row);
        }
        return KeyResult::Handled;
    case Qt::Key_Right:
        if (area == kOpen) {
            setFocus(kEdit, row);
        } else if (area == kEdit) {
            setFocus(kDelete, row);
        } else {
            // Delete is the last column, so Right leaves the list for the first field of the shown
            // tab.
            setFocus(kField, m_form->firstField());
        }
        return KeyResult::Handled;
    default:
        return KeyResult::Unhandled;
    }
}

// Here the index is the tab: 0 for Xtream, 1 for M3U. Left and Right move only the focus; the
// shown tab changes on select or on Down.
KeyResult AuthScreen::handleTabKey(const KeyPress& key) {
    const int tab = focusIndex();
    if (key.isSelect()) {
        selectTab(tab);
        return KeyResult::Handled;
    }
    switch (key.key) {
    case Qt::Key_Up:
        setFocus(kBack, 0);
        return KeyResult::Handled;
    case Qt::Key_Down:
        // The fields below belong to the tab that has focus, so that tab is the one shown.
        selectTab(tab);
        setFocus(kField, tab == 0 ? XtreamName : M3uName);
        return KeyResult::Handled;
    case Qt::Key_Left:
        if (tab == 0) {
            focusSyncWeb();
        } else {
            setFocus(kTab, 0);
        }
        return KeyResult::Handled;
    case Qt::Key_Right:
        if (tab == 0) {
            setFocus(kTab, 1);
        }
        return KeyResult::Handled;
    default:
        return KeyResult::Unhandled;
    }
}

// opensKeyboard() is asked first, so a key it claims never reaches the Enter and arrow rules
// below.
KeyResult AuthScreen::handleFieldKey(const KeyPress& key) {
    const int field = focusIndex();
    const bool sideBySide = !m_layout->credentialsStacked();
    if (opensKeyboard(key)) {
        openFieldKeyboard(field);
        return KeyResult::Handled;
    }
    if (key.is(Qt::Key_Return) || key.is(Qt::Key_Enter)) {
        if (PlaylistForm::isGuide(field)) {
            savePlaylist();
        } else {
            // Relies on the order of the Field enum. The guide address is the last field of each
            // tab and saves instead, so the step never crosses tabs: M3uUrl (6) goes on to M3uEpg
            // (7), while XtreamEpg (4) never reaches M3uName (5).
            setFocus(kField, field + 1);
        }
        return KeyResult::Handled;
    }
    // The names bind by position, so they must keep the order in which Neighbours declares its
    // members.
    const auto [up, down, left, right] = PlaylistForm::neighboursOf(field, sideBySide);
    switch (key.key) {
    case Qt::Key_Up:
        if (up < 0) {
            setFocus(kTab, m_form->tab());
        } else {
            setFocus(kField, up);
        }
        return KeyResult::Handled;
    case Qt::Key_Down:
        if (down < 0) {
            setFocus(kClear, 0);
        } else {
            setFocus(kField, down);
        }
        return KeyResult::Handled;
    case Qt::Key_Left:
        // Tried in order: the field to the left, then the first row of the list, then, with an
        // empty list, the sync button, but only from a name field. From other fields nothing
        // moves.
        if (left >= 0) {
            setFocus(kField, left);
        } else if (!m_list->isEmpty()) {
            setFocus(kOpen, 0);
        } else if (PlaylistForm::isName(field)) {
            focusSyncWeb();
        }
        return KeyResult::Handled;
    case Qt::Key_Right:
        if (right >= 0) {
            setFocus(kField, right);
        }
        return KeyResult::Handled;
    default:
        // Typing, Backspace and the rest go to the field.
        return KeyResult::Unhandled;
    }
}

// The field is captured by value, so Done moves on from the field the keyboard was opened for.
// After the guide address it only focuses Save, whereas Enter saves at once.
void AuthScreen::openFieldKeyboard(int field) {
    // Done moves on as Enter does, to the Save button after the guide address.
    openKeyboard(m_form->typingInto(field, [this, field] {
        setFocus(PlaylistForm::isGuide(field) ? kSave : kField,
                 PlaylistForm::isGuide(field) ? 0 : field + 1);
    }));
}

KeyResult AuthScreen::handleButtonKey(const KeyPress& key) {
    const bool clear = focusArea() == kClear;
    if (key.isSelect()) {
        if (clear) {
            clearFields();
        } else {
            savePlaylist();
        }
        return KeyResult::Handled;
    }
    switch (key.key) {
    case Qt::Key_Up:
        // Both buttons sit under the guide address, the last field of whichever tab is shown.
        setFocus(kField, m_form->guideField());
        return KeyResult::Handled;
    case Qt::Key_Left:
        if (!clear) {
            setFocus(kClear, 0);
        } else if (!m_list->isEmpty()) {
            setFocus(kOpen, 0);
        }
        return KeyResult::Handled;
    case Qt::Key_Right:
        if (clear) {
            setFocus(kSave, 0);
        }
        return KeyResult::Handled;
    case Qt::Key_Down:
        return KeyResult::Handled;
    default:
        return KeyResult::Unhandled;
    }
}

// The condition groups as (fromBackButton or not wide), so the card's button gets focus only in
// the wide layout and when the move does not start at Back.
void AuthScreen::focusSyncWeb(bool fromBackButton) {
    setFocus(fromBackButton || !m_layout->wide() ? kHeaderSync : kCardSync, 0);
}

// Down from a sync button: the first row if there is one, otherwise straight to the form, since an
// empty list has no row to take focus.
void AuthScreen::focusAfterList() {
    if (m_list->isEmpty()) {
        setFocus(kField, m_form->firstField());
    } else {
        setFocus(kOpen, 0);
    }
}
