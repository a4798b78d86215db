// The browsing screen's key table: the sidebar, the category pane, the grid, the Home rows and
// the search field with its clear button.
#include "features/vod/VodBrowseScreen.h"

#include "core/ui/FocusAreas.h"

#include <optional>

namespace {

using focusarea::kCategories;
using focusarea::kClear;
using focusarea::kNone;
using focusarea::kSearch;
using focusarea::kSidebar;

bool isEnter(const KeyPress& key) {
    return key.is(Qt::Key_Return) || key.is(Qt::Key_Enter) || key.is(Qt::Key_Select);
}

} // namespace

KeyResult VodBrowseScreen::handleKey(const KeyPress& key) {
    const QString area = focusArea();
    if (key.isRepeat) {
        // Held keys do not move the focus; in the field they keep typing and moving the caret.
        const bool fieldKey = area == kSearch && !key.isBack() && !key.is(Qt::Key_Delete) &&
                              !key.is(Qt::Key_Up) && !key.is(Qt::Key_Down) && !isEnter(key);
        return fieldKey ? KeyResult::Unhandled : KeyResult::Handled;
    }
    KeyResult result = KeyResult::Unhandled;
    if (area == kSidebar) {
        result = handleSidebarKey(key);
    } else if (area == kCategories) {
        result = handleCategoryKey(key);
    } else if (area == kGrid) {
        result = handleGridKey(key);
    } else if (area == kHome) {
        result = handleHomeKey(key);
    } else if (area == kSearch) {
        result = handleSearchKey(key);
    } else if (area == kClear) {
        result = handleClearKey(key);
    } else if (TvKeys::isArrow(key.key)) {
        // Nothing focused: an arrow lands in the content, or in the category pane.
        if (!focusContent()) {
            focusCategoryPane();
        }
        return KeyResult::Handled;
    }
    if (result == KeyResult::Handled) {
        return result;
    }
    if (key.isBack()) {
        handleBack();
        return KeyResult::Handled;
    }
    return KeyResult::Unhandled;
}

KeyResult VodBrowseScreen::handleSidebarKey(const KeyPress& key) {
    if (key.is(Qt::Key_Right)) {
        focusCategoryPane();
        return KeyResult::Handled;
    }
    return Screen::handleSidebarKey(key, m_area.sidebarEntry);
}

KeyResult VodBrowseScreen::handleCategoryKey(const KeyPress& key) {
    const int row = focusIndex();
    if (key.isSelect()) {
        selectCategoryRow(row);
        return KeyResult::Handled;
    }
    switch (key.key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        // The pane keeps the focus at its ends.
        if (stepFocus(m_categoryFocus, key.is(Qt::Key_Up) ? -1 : +1)) {
            emit ensureVisible(kCategories, focusIndex());
        }
        return KeyResult::Handled;
    case Qt::Key_Left:
        setFocus(kSidebar, m_area.sidebarEntry);
        return KeyResult::Handled;
    case Qt::Key_Right:
        if (!focusContent()) {
            setFocus(kSearch, 0);
        }
        return KeyResult::Handled;
    default:
        return KeyResult::Unhandled;
    }
}

KeyResult VodBrowseScreen::handleGridKey(const KeyPress& key) {
    if (key.isSelect()) {
        openTile(focusIndex());
        return KeyResult::Handled;
    }
    // Every move starts from the focused tile itself: Up goes exactly one row up, as Down came.
    m_gridFocus.setCount(m_grid.count());
    m_gridFocus.setIndex(focusIndex());
    switch (key.key) {
    case Qt::Key_Left:
        if (m_gridFocus.moveLeft()) {
            focusGridTile(m_gridFocus.index());
        } else {
            focusCategoryPane();
        }
        return KeyResult::Handled;
    case Qt::Key_Right:
        if (m_gridFocus.moveRight()) {
            focusGridTile(m_gridFocus.index());
        }
        return KeyResult::Handled;
    case Qt::Key_Up:
        if (m_gridFocus.moveUp()) {
            focusGridTile(m_gridFocus.index());
        } else {
            setFocus(kSearch, 0);
        }
        return KeyResult::Handled;
    case Qt::Key_Down:
        // Below a column the partial last row lacks, Down lands on its last tile.
        if (m_gridFocus.moveDown()) {
            focusGridTile(m_gridFocus.index());
        }
        return KeyResult::Handled;
    default:
        return KeyResult::Unhandled;
    }
}

KeyResult VodBrowseScreen::handleHomeKey(const KeyPress& key) {
    const int tile = focusIndex();
    if (key.isSelect()) {
        openHomeTile(tile / kColumns, tile % kColumns);
        return KeyResult::Handled;
    }
    std::optional<int> to;
    switch (key.key) {
    case Qt::Key_Left:
        if ((to = m_home.moveAlong(tile, -1))) {
            focusHomeTile(*to);
        } else {
            focusCategoryPane();
        }
        return KeyResult::Handled;
    case Qt::Key_Right:
        if ((to = m_home.moveAlong(tile, +1))) {
            focusHomeTile(*to);
        }
        return KeyResult::Handled;
    case Qt::Key_Up:
        if ((to = m_home.moveAcross(tile, -1))) {
            focusHomeTile(*to);
        } else {
            setFocus(kSearch, 0);
        }
        return KeyResult::Handled;
    case Qt::Key_Down:
        // Moving between rows keeps the column where the other row reaches it.
        if ((to = m_home.moveAcross(tile, +1))) {
            focusHomeTile(*to);
        }
        return KeyResult::Handled;
    default:
        return KeyResult::Unhandled;
    }
}

KeyResult VodBrowseScreen::handleSearchKey(const KeyPress& key) {
    switch (key.key) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        m_field.backspace();
        return KeyResult::Handled;
    case Qt::Key_Escape:
    case Qt::Key_Back:
        setFocus(kNone, 0);
        return KeyResult::Handled;
    case Qt::Key_Down:
        if (m_isSearching && !m_searchResults.isEmpty()) {
            focusGridTile(0);
        } else {
            // With nowhere to go the field keeps the focus rather than leaving none.
            focusContent();
        }
        return KeyResult::Handled;
    case Qt::Key_Left:
        if (m_field.atStart()) {
            focusCategoryPane();
            return KeyResult::Handled;
        }
        return KeyResult::Unhandled;
    case Qt::Key_Right:
        if (!m_field.isEmpty()) {
            setFocus(kClear, 0);
            return KeyResult::Handled;
        }
        return KeyResult::Unhandled;
    default:
        if (opensKeyboard(key)) {
            openKeyboard(OnScreenKeyboard::typingInto(m_field, [this] { submitSearch(); }));
            return KeyResult::Handled;
        }
        if (isEnter(key)) {
            submitSearch();
            return KeyResult::Handled;
        }
        // Letters, digits and Space are typing: the field gets them.
        return KeyResult::Unhandled;
    }
}

KeyResult VodBrowseScreen::handleClearKey(const KeyPress& key) {
    if (key.isSelect()) {
        clearSearch();
        return KeyResult::Handled;
    }
    switch (key.key) {
    case Qt::Key_Left:
        setFocus(kSearch, 0);
        return KeyResult::Handled;
    case Qt::Key_Down:
        if (m_isSearching && !m_searchResults.isEmpty()) {
            focusGridTile(0);
        } else if (isHome()) {
            focusHomeTile(0);
        } else {
            focusGridTile(0);
        }
        return KeyResult::Handled;
    default:
        return KeyResult::Unhandled;
    }
}
