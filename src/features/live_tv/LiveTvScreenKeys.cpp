// The browsing key table: the sidebar, the category pane, the search field and its clear button,
// the channel rows and the favourite button. Full screen has its own (LiveTvFullscreen).
#include "features/live_tv/LiveTvScreen.h"

#include "core/ui/FocusAreas.h"
#include "core/ui/GlobalSidebar.h"

#include <algorithm>

namespace {

using focusarea::kCategories;
using focusarea::kClear;
using focusarea::kSearch;
using focusarea::kSidebar;
const QString kFavorite = QStringLiteral("favorite");

} // namespace

// A key passes through three stages and stops at the first that handles it: channel number entry,
// the table of the current view, then the keys both views share (Back and play/pause). A table
// that returns Unhandled therefore lets these shared keys work from its area.
KeyResult LiveTvScreen::handleKey(const KeyPress& key) {
    const bool fullscreen = isFullscreen();
    // Digits are a channel number everywhere but in the search field, which types them.
    if ((fullscreen || focusArea() != kSearch) && m_channelNumber.take(key)) {
        return KeyResult::Handled;
    }
    KeyResult result = fullscreen ? m_fullscreen.handleKey(key) : handleBrowsingKey(key);
    if (result == KeyResult::Handled) {
        return result;
    }
    // The focus is read again here because the table that just ran may have moved it.
    const bool typing = !fullscreen && focusArea() == kSearch;
    // Backspace in the field never gets here: the field's table deletes with it.
    if (TvKeys::isBack(key.key, true)) {
        goBack();
        return KeyResult::Handled;
    }
    // Space pauses playback except while the search field has the focus, where it must stay a
    // typed character. A dedicated play/pause key has no such double meaning and works there too.
    if ((key.is(Qt::Key_Space) && !typing) || TvKeys::isPlayPause(key.key)) {
        m_playback.playOrPause();
        return KeyResult::Handled;
    }
    return KeyResult::Unhandled;
}

// Picks the table by focus area. Unhandled goes back to handleKey, which still tries Back and
// play/pause.
KeyResult LiveTvScreen::handleBrowsingKey(const KeyPress& key) {
    const QString area = focusArea();
    if (area == kSidebar) {
        return handleSidebarKey(key);
    }
    if (area == kCategories) {
        return handleCategoryKey(key);
    }
    if (area == kSearch) {
        return handleSearchKey(key);
    }
    if (area == kClear) {
        return handleClearKey(key);
    }
    if (area == kChannelRows) {
        return handleChannelKey(key);
    }
    if (area == kFavorite) {
        return handleFavoriteKey(key);
    }
    // Nothing focused yet: any arrow lands somewhere useful.
    if (TvKeys::isArrow(key.key)) {
        // With channels in the list the remembered row gets the focus; an empty list has no row to
        // land on, so the category pane takes it.
        if (m_channels.count() > 0) {
            focusRow(kChannelRows, rememberedChannelRow());
        } else {
            focusCategoryPane();
        }
        return KeyResult::Handled;
    }
    return KeyResult::Unhandled;
}

// Only Right is special to this screen; other keys go to the shared sidebar handling, told that
// Live TV is the current entry.
KeyResult LiveTvScreen::handleSidebarKey(const KeyPress& key) {
    if (key.is(Qt::Key_Right)) {
        focusCategoryPane();
        return KeyResult::Handled;
    }
    return Screen::handleSidebarKey(key, GlobalSidebar::LiveTv);
}

KeyResult LiveTvScreen::handleCategoryKey(const KeyPress& key) {
    const int row = focusIndex();
    if (key.isSelect()) {
        selectCategoryRow(row);
        return KeyResult::Handled;
    }
    switch (key.key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        // The ends keep the focus: nothing above or below the pane.
        stepRow(m_categoryRows, kCategories, key.is(Qt::Key_Up) ? -1 : +1);
        return KeyResult::Handled;
    case Qt::Key_Left:
        setFocus(kSidebar, GlobalSidebar::LiveTv);
        return KeyResult::Handled;
    case Qt::Key_Right:
        focusChannelPane();
        return KeyResult::Handled;
    default:
        return KeyResult::Unhandled;
    }
}

// Unhandled means the field itself gets the key, so a key that should edit the text or move its
// caret must not be claimed here.
KeyResult LiveTvScreen::handleSearchKey(const KeyPress& key) {
    switch (key.key) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        m_search.deleteChar();
        return KeyResult::Handled;
    case Qt::Key_Escape:
    case Qt::Key_Back:
        goBack();
        return KeyResult::Handled;
    case Qt::Key_Down:
        // Without results Down is still claimed, so the focus stays in the field.
        if (m_channels.count() > 0) {
            focusRow(kChannelRows, 0);
        }
        return KeyResult::Handled;
    case Qt::Key_Left:
        // Left leaves the field only when the caret is at the start or there is no text. With
        // "news" and the caret at 2 it is left to the field, which can then move its caret.
        if (searchCursor() <= 0 || searchText().isEmpty()) {
            focusCategoryPane();
            return KeyResult::Handled;
        }
        return KeyResult::Unhandled;
    case Qt::Key_Right:
        // Any text makes Right go to the clear button, wherever the caret stands. An empty field
        // has no such button, so the heart is next, and only while a channel plays. No row is
        // passed, as the heart was not reached from one.
        if (!searchText().isEmpty()) {
            setFocus(kClear, 0);
        } else if (hasPlayingChannel()) {
            focusHeart(std::nullopt);
        }
        return KeyResult::Handled;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Select:
        // The same press either opens the on-screen keyboard or submits the search; opensKeyboard
        // decides which from the key.
        if (opensKeyboard(key)) {
            openSearchKeyboard();
        } else {
            submitSearch();
        }
        return KeyResult::Handled;
    default:
        // Letters, digits and Space are typing: the field gets them.
        return KeyResult::Unhandled;
    }
}

// Hands the keyboard three callbacks: insert text, delete a character, submit. They edit through
// m_search, so the caret, the selection and the delayed query follow the same rules as typing in
// the field.
void LiveTvScreen::openSearchKeyboard() {
    openKeyboard({[this](const QString& text) {
                      // The caret is clamped because setSelection stores it unchecked, and
                      // QString::insert past the end would pad with spaces. Inserting "e" into
                      // "nws" at caret 1 gives "news" with the caret at 2.
                      const int at = std::clamp(searchCursor(), 0, int(searchText().size()));
                      m_search.setText(searchText().insert(at, text), at + int(text.size()));
                  },
                  [this] {
                      // False tells the keyboard that there was nothing to delete.
                      if (searchText().isEmpty()) {
                          return false;
                      }
                      m_search.deleteChar();
                      return true;
                  },
                  [this] { submitSearch(); }});
}

KeyResult LiveTvScreen::handleClearKey(const KeyPress& key) {
    if (key.isSelect()) {
        clearSearch();
        return KeyResult::Handled;
    }
    switch (key.key) {
    case Qt::Key_Left:
        setFocus(kSearch, 0);
        return KeyResult::Handled;
    case Qt::Key_Down:
        // As in the search field, Down goes to the first row and does nothing on an empty list.
        if (m_channels.count() > 0) {
            focusRow(kChannelRows, 0);
        }
        return KeyResult::Handled;
    default:
        return KeyResult::Unhandled;
    }
}

KeyResult LiveTvScreen::handleChannelKey(const KeyPress& key) {
    const int row = focusIndex();
    if (key.isSelect()) {
        selectChannelRow(row);
        return KeyResult::Handled;
    }
    switch (key.key) {
    case Qt::Key_Up:
        // Above the first row is the search field.
        if (!stepRow(m_channelRows, kChannelRows, -1)) {
            setFocus(kSearch, 0);
        }
        return KeyResult::Handled;
    case Qt::Key_Down:
        // On the last row stepRow returns false and the focus stays; the key is claimed either
        // way.
        stepRow(m_channelRows, kChannelRows, +1);
        return KeyResult::Handled;
    case Qt::Key_Left:
        focusCategoryPane();
        return KeyResult::Handled;
    case Qt::Key_Right:
        // The heart is reachable only while a channel plays. It is given this row's channel, so
        // that it marks the row it was reached from, which need not be the playing one.
        if (hasPlayingChannel()) {
            focusHeart(m_channels.get(row));
        }
        return KeyResult::Handled;
    default:
        return KeyResult::Unhandled;
    }
}

// Moves the focus by delta within a pane and returns false, leaving the focus alone, when the
// model cannot move. Callers use that to tell an end of the list, as Up on the first channel row
// does.
bool LiveTvScreen::stepRow(FocusListModel& rows, const QString& area, int delta) {
    // The model is first set to the focused row, since its own index may be left over from an
    // earlier position. From row 4, a delta of +1 then focuses row 5.
    rows.setIndex(focusIndex());
    if (!rows.move(delta)) {
        return false;
    }
    focusRow(area, rows.index());
    return true;
}

KeyResult LiveTvScreen::handleFavoriteKey(const KeyPress& key) {
    // Space is kept out of select here, so it falls through to handleKey and toggles playback
    // instead of the favourite.
    if (key.isSelect() && !key.is(Qt::Key_Space)) {
        toggleFavorite();
        return KeyResult::Handled;
    }
    switch (key.key) {
    case Qt::Key_Left: {
        // Back to the row the heart was marking.
        if (const int from = m_heart.row(true, m_channels.rows()); from >= 0) {
            focusRow(kChannelRows, from);
        } else {
            focusChannelPane();
        }
        return KeyResult::Handled;
    }
    case Qt::Key_Up:
        setFocus(kSearch, 0);
        return KeyResult::Handled;
    default:
        return KeyResult::Unhandled;
    }
}
