// The guide's key table.
#include "features/guide/GuideScreen.h"

#include "core/utils/TvKeys.h"

namespace {

const QString kGuideGrid = QStringLiteral("grid");
const QString kGuideCategories = QStringLiteral("categories");

} // namespace

KeyResult GuideScreen::handleKey(const KeyPress& key) {
    if (focusArea() == kGuideCategories) {
        return handleCategoryKey(key);
    }
    return handleGridKey(key);
}

KeyResult GuideScreen::handleGridKey(const KeyPress& key) {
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
        if (!moved) {
            setFocus(kGuideCategories, m_categoryFocus.index());
            changed();
            return KeyResult::Handled;
        }
        break;
    default:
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
    case Qt::Key_Down:
        stepFocus(m_categoryFocus, key.key == Qt::Key_Up ? -1 : +1);
        return KeyResult::Handled;
    case Qt::Key_Right:
        setFocus(kGuideGrid, m_focus.row());
        changed();
        return KeyResult::Handled;
    case Qt::Key_Left:
        return KeyResult::Handled;
    default:
        if (TvKeys::isSelect(key.key)) {
            selectCategory(m_categoryFocus.index());
            return KeyResult::Handled;
        }
        if (TvKeys::isBack(key.key)) {
            setFocus(kGuideGrid, m_focus.row());
            changed();
            return KeyResult::Handled;
        }
        return Screen::handleKey(key);
    }
}
