// The catch-up screen's key table: the sidebar, the Back button, the search field, the day bar,
// the category chips, the channel rows and the programme cards.
#include "features/live_tv/catchup/CatchupScreen.h"

#include "core/ui/FocusAreas.h"
#include "core/ui/GlobalSidebar.h"

namespace {

using focusarea::kBack;
using focusarea::kCategories;
using focusarea::kSearch;
using focusarea::kSidebar;

} // namespace

// Back is tested before the area dispatch, so it works the same from every area. Backspace in a
// search field that holds text is the one exception and goes on to handleSearchKey. From the
// search field Back only moves focus into the screen, so leaving from there takes a second press.
// An area name that matches none of the branches gives Unhandled.
KeyResult CatchupScreen::handleKey(const KeyPress& key) {
    const QString area = focusArea();
    if (key.isBack() && !backKeyEditsField(key)) {
        if (area == kSearch) {
            leaveSearchField();
            return KeyResult::Handled;
        }
        leave();
        return KeyResult::Handled;
    }
    if (area == kSidebar) {
        // Right has to be taken before handleSidebarKey gets the key, since this is the way from
        // the rail back into the screen.
        if (key.is(Qt::Key_Right)) {
            setFocus(kBack, 0);
            return KeyResult::Handled;
        }
        // Catch-up is none of the rail's sections: every entry leads away.
        return handleSidebarKey(key, -1);
    }
    if (area == kBack) {
        return handleBackButtonKey(key);
    }
    if (area == kSearch) {
        return handleSearchKey(key);
    }
    if (area == kDays) {
        return handleDayKey(key);
    }
    if (area == kCategories) {
        return handleCategoryKey(key);
    }
    if (area == kChannels) {
        return handleChannelKey(key);
    }
    if (area == kProgrammes) {
        return handleProgrammeKey(key);
    }
    return KeyResult::Unhandled;
}

// The area is part of the test because the field can keep its text while focus is elsewhere:
// Backspace on a day chip still leaves the screen.
bool CatchupScreen::backKeyEditsField(const KeyPress& key) const {
    // Backspace deletes while the field holds text; on an empty field it is Back.
    return focusArea() == kSearch && key.is(Qt::Key_Backspace) && !m_search.isEmpty();
}

// Lands on the current selection, not on the first entry: the selected channel's row, or the
// selected day's chip when no channel is selected.
void CatchupScreen::leaveSearchField() {
    if (hasSelectedChannel()) {
        setFocus(kChannels, m_selectedChannelIndex);
    } else {
        setFocus(kDays, m_selectedDay);
    }
}

void CatchupScreen::focusCategory(int index) {
    // The remembered chip is set first and then read back, so focus goes to the index the model
    // holds and not to the raw argument.
    m_categoryFocus.setIndex(index);
    setFocus(kCategories, m_categoryFocus.index());
}

KeyResult CatchupScreen::handleBackButtonKey(const KeyPress& key) {
    if (key.isSelect()) {
        leave();
        return KeyResult::Handled;
    }
    switch (key.key) {
    case Qt::Key_Left:
        setFocus(kSidebar, GlobalSidebar::Back);
        return KeyResult::Handled;
    case Qt::Key_Right:
        setFocus(kSearch, 0);
        return KeyResult::Handled;
    case Qt::Key_Down:
        // Entering the day bar from another area lands on the selected day, not on the chip
        // focused last.
        setFocus(kDays, m_selectedDay);
        return KeyResult::Handled;
    default:
        return KeyResult::Unhandled;
    }
}

KeyResult CatchupScreen::handleSearchKey(const KeyPress& key) {
    switch (key.key) {
    case Qt::Key_Backspace:
        m_search.backspace();
        return KeyResult::Handled;
    case Qt::Key_Down:
        // Down goes to the first row of the filtered list, whichever channel is selected. With no
        // rows to focus it falls back to the day bar.
        if (m_channels.count() > 0) {
            setFocus(kChannels, 0);
        } else {
            setFocus(kDays, m_selectedDay);
        }
        return KeyResult::Handled;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Select:
        // Both ways end in submitSearch: at once here, or through the callback handed to the
        // on-screen keyboard.
        if (opensKeyboard(key)) {
            openKeyboard(OnScreenKeyboard::typingInto(m_search, [this] { submitSearch(); }));
        } else {
            submitSearch();
        }
        return KeyResult::Handled;
    case Qt::Key_Left:
        // Left belongs to the text cursor first; focus moves to the Back button only when moveLeft
        // reports that it could not move.
        if (!m_search.moveLeft()) {
            setFocus(kBack, 0);
        }
        return KeyResult::Handled;
    case Qt::Key_Right:
        // The result is ignored on purpose of staying put: Right is handled even at the end of the
        // text, so it does not take focus out of the field.
        m_search.moveRight();
        return KeyResult::Handled;
    default:
        // Letters, digits and Space are typing: the field gets them.
        return KeyResult::Unhandled;
    }
}

// Moving along the bar only steps the focus; the day changes when the select key calls selectDay
// with the focused index.
KeyResult CatchupScreen::handleDayKey(const KeyPress& key) {
    if (key.isSelect()) {
        selectDay(focusIndex());
        return KeyResult::Handled;
    }
    switch (key.key) {
    case Qt::Key_Left:
        // On chip 0 a step of -1 fails and focus goes to the Back button. At the other end a
        // failed step is reported as Unhandled.
        if (!stepFocus(m_dayFocus, -1)) {
            setFocus(kBack, 0);
        }
        return KeyResult::Handled;
    case Qt::Key_Right:
        return stepFocus(m_dayFocus, +1) ? KeyResult::Handled : KeyResult::Unhandled;
    case Qt::Key_Up:
        setFocus(kSearch, 0);
        return KeyResult::Handled;
    case Qt::Key_Down:
        // Returns to the chip focused last, which need not be the selected category.
        focusCategory(m_categoryFocus.index());
        return KeyResult::Handled;
    default:
        return KeyResult::Unhandled;
    }
}

// Like the day bar, arrows move the focus and the select key applies it. Left on the first chip is
// Unhandled here and does not lead to the Back button.
KeyResult CatchupScreen::handleCategoryKey(const KeyPress& key) {
    if (key.isSelect()) {
        selectCategory(focusIndex());
        return KeyResult::Handled;
    }
    switch (key.key) {
    case Qt::Key_Left:
        return stepFocus(m_categoryFocus, -1) ? KeyResult::Handled : KeyResult::Unhandled;
    case Qt::Key_Right:
        // Past the last chip the programmes are next along the row.
        if (stepFocus(m_categoryFocus, +1)) {
            return KeyResult::Handled;
        }
        if (m_programmes.count() > 0) {
            setFocus(kProgrammes, entryProgramme());
            return KeyResult::Handled;
        }
        return KeyResult::Unhandled;
    case Qt::Key_Up:
        setFocus(kDays, m_selectedDay);
        return KeyResult::Handled;
    case Qt::Key_Down:
        if (m_channels.count() == 0) {
            return KeyResult::Unhandled;
        }
        // The selected index is used only while hasSelectedChannel confirms it; otherwise focus
        // starts at row 0. The count check above keeps row 0 valid.
        setFocus(kChannels, hasSelectedChannel() ? m_selectedChannelIndex : 0);
        return KeyResult::Handled;
    default:
        return KeyResult::Unhandled;
    }
}

KeyResult CatchupScreen::handleChannelKey(const KeyPress& key) {
    if (key.isSelect()) {
        selectChannel(focusIndex());
        return KeyResult::Handled;
    }
    switch (key.key) {
    case Qt::Key_Up:
        // Up from the first row and Left from any row both lead to the remembered category chip.
        if (!stepFocus(m_channelFocus, -1)) {
            focusCategory(m_categoryFocus.index());
        }
        return KeyResult::Handled;
    case Qt::Key_Down:
        return stepFocus(m_channelFocus, +1) ? KeyResult::Handled : KeyResult::Unhandled;
    case Qt::Key_Left:
        focusCategory(m_categoryFocus.index());
        return KeyResult::Handled;
    case Qt::Key_Right:
        // An empty list has no card to focus, so this check must come before entryProgramme. With
        // cards, an on-air index of 4 puts focus on card 4, and -1 puts it on card 0.
        if (m_programmes.count() == 0) {
            return KeyResult::Unhandled;
        }
        setFocus(kProgrammes, entryProgramme());
        return KeyResult::Handled;
    default:
        return KeyResult::Unhandled;
    }
}

KeyResult CatchupScreen::handleProgrammeKey(const KeyPress& key) {
    if (key.isSelect()) {
        playProgramme(focusIndex());
        return KeyResult::Handled;
    }
    switch (key.key) {
    case Qt::Key_Up:
        // Up from the first card goes straight to the day bar, passing over the category chips.
        if (!stepFocus(m_programmeFocus, -1)) {
            setFocus(kDays, m_selectedDay);
        }
        return KeyResult::Handled;
    case Qt::Key_Down:
        return stepFocus(m_programmeFocus, +1) ? KeyResult::Handled : KeyResult::Unhandled;
    case Qt::Key_Left:
        // Without a selected channel there is no row to return to: the key is still consumed and
        // focus stays on the card.
        if (hasSelectedChannel()) {
            setFocus(kChannels, m_selectedChannelIndex);
        }
        return KeyResult::Handled;
    default:
        return KeyResult::Unhandled;
    }
}
