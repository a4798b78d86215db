// The guide's key table.
#include "features/guide/GuideScreen.h"

#include "core/app/AppContainer.h"
#include "core/app/ReminderService.h"
#include "core/ui/ReminderListDialog.h"
#include "core/utils/TvKeys.h"
#include "features/guide/GuideTexts.h"

namespace {

// handleKey() compares the focus area with these strings, and setFocus() is given the same ones,
// so an area's name must match in both places.
const QString kGuideGrid = QStringLiteral("grid");
const QString kGuideCategories = QStringLiteral("categories");
// Below the categories: the list of reminders, where they are removed and their lead time set.
const QString kGuideReminders = QStringLiteral("reminders");

} // namespace

// The focus area picks the handler, and an area that is neither categories nor reminders falls
// through to the grid. Each handler hands the keys it has no rule for to Screen::handleKey().
KeyResult GuideScreen::handleKey(const KeyPress& key) {
    if (focusArea() == kGuideCategories) {
        return handleCategoryKey(key);
    }
    if (focusArea() == kGuideReminders) {
        return handleRemindersKey(key);
    }
    return handleGridKey(key);
}

// Back to the grid, on the row the focus held there.
KeyResult GuideScreen::focusGrid() {
    setFocus(kGuideGrid, m_focus.row());
    changed();
    return KeyResult::Handled;
}

KeyResult GuideScreen::handleRemindersKey(const KeyPress& key) {
    switch (key.key) {
    case Qt::Key_Up:
        // The categories are entered from below, so the last one takes the focus: five categories
        // give index 4, and an empty list gives 0 instead of -1.
        setFocus(kGuideCategories, std::max(0, int(m_categories.size()) - 1));
        changed();
        return KeyResult::Handled;
    case Qt::Key_Right:
        return focusGrid();
    case Qt::Key_Down:
    case Qt::Key_Left:
        return KeyResult::Handled;
    default:
        if (TvKeys::isSelect(key.key)) {
            openReminderList();
            return KeyResult::Handled;
        }
        if (TvKeys::isBack(key.key)) {
            return focusGrid();
        }
        return Screen::handleKey(key);
    }
}

// Tests for the same service as the Down key in handleCategoryKey(), so that key cannot lead to a
// button without a label. The two checks must stay in step.
QString GuideScreen::remindersLabel() const {
    return container().has<ReminderService>()
               ? guidetexts::kReminders
               : QString();
}

void GuideScreen::openReminderList() {
    if (container().has<ReminderService>()) {
        openDialog(std::make_unique<ReminderListDialog>(container().get<ReminderService>()));
    }
}

KeyResult GuideScreen::handleGridKey(const KeyPress& key) {
    // The channel number entry sees a grid key first; what it takes never reaches the moves below.
    if (m_channelNumber.take(key)) {
        return KeyResult::Handled;
    }
    bool moved = false;
    switch (key.key) {
    case Qt::Key_Up:
        moved = m_focus.moveRow(-1);
        break;
    case Qt::Key_Down:
        moved = m_focus.moveRow(+1);
        break;
    case Qt::Key_Right:
        moved = m_focus.moveCell(+1);
        break;
    case Qt::Key_Left:
        moved = m_focus.moveCell(-1);
        // When there is no cell to move to, Left leaves the grid for the category list, at the
        // index that list last held.
        if (!moved) {
            setFocus(kGuideCategories, m_categoryFocus.index());
            changed();
            return KeyResult::Handled;
        }
        break;
    default:
        // Channel up pages towards earlier rows and channel down towards later ones, with the same
        // signs as the Up and Down row moves.
        if (TvKeys::isChannelUp(key.key)) {
            moved = m_focus.movePage(-1);
        } else if (TvKeys::isChannelDown(key.key)) {
            moved = m_focus.movePage(+1);
        } else if (TvKeys::isRewind(key.key)) {
            moveDay(-1);
            return KeyResult::Handled;
        } else if (TvKeys::isFastForward(key.key)) {
            moveDay(+1);
            return KeyResult::Handled;
        } else if (TvKeys::isPlayPause(key.key)) {
            // Play brings the guide back to what is on now.
            jumpToNow();
            return KeyResult::Handled;
        } else if (TvKeys::isSelect(key.key)) {
            activate();
            return KeyResult::Handled;
        } else if (TvKeys::isGuide(key.key)) {
            navigateBack(routes::kLiveTv);
            return KeyResult::Handled;
        } else {
            // Back has no branch of its own in the grid, so it ends up here, whereas the other two
            // areas use it to return to the grid.
            return Screen::handleKey(key);
        }
    }
    if (moved) {
        changed();
    }
    // A key at an edge stays here: nothing else lies beyond the grid.
    return KeyResult::Handled;
}

KeyResult GuideScreen::handleCategoryKey(const KeyPress& key) {
    switch (key.key) {
    case Qt::Key_Up:
        stepFocus(m_categoryFocus, -1);
        return KeyResult::Handled;
    case Qt::Key_Down:
        // The step is tried first, so only a Down that can no longer move within the list goes on
        // to the reminders button, and only when the reminder service is registered.
        if (!stepFocus(m_categoryFocus, +1) && container().has<ReminderService>()) {
            setFocus(kGuideReminders, 0);
            changed();
        }
        return KeyResult::Handled;
    case Qt::Key_Right:
        return focusGrid();
    case Qt::Key_Left:
        return KeyResult::Handled;
    default:
        if (TvKeys::isSelect(key.key)) {
            selectCategory(m_categoryFocus.index());
            return KeyResult::Handled;
        }
        if (TvKeys::isBack(key.key)) {
            return focusGrid();
        }
        return Screen::handleKey(key);
    }
}
