/*
 * Routes each key by the focus area it arrives in and moves the focus between the browsing view's
 * panes. handleKey() hands the key to that area's handler, which moves the focus through the
 * screen or the host, or passes the action on to the host, the search or the heart. Unhandled
 * leaves the key to the caller, which is how typing gets past this table to the search field. The
 * class holds only references, so the objects in Parts must outlive it. Rows to return to are not
 * stored but worked out from the playing channel and the selected category.
 */
#include "features/live_tv/LiveTvBrowsingKeys.h"

#include "core/ui/FocusAreas.h"
#include "core/ui/GlobalSidebar.h"
#include "core/ui/RecordListModel.h"
#include "core/ui/Screen.h"
#include "core/utils/TvKeys.h"
#include "features/live_tv/LiveTvBrowsingHost.h"
#include "features/live_tv/LiveTvHeart.h"
#include "features/live_tv/LiveTvNotifier.h"
#include "features/live_tv/LiveTvPlaying.h"
#include "features/live_tv/LiveTvSearch.h"

#include <algorithm>

namespace {
using focusarea::kCategories;
using focusarea::kClear;
using focusarea::kSearch;
using focusarea::kSidebar;
} // namespace

LiveTvBrowsingKeys::LiveTvBrowsingKeys(Parts parts)
    : m_focus(parts.focus), m_host(parts.host), m_liveTv(parts.liveTv), m_playing(parts.playing),
      m_search(parts.search), m_heart(parts.heart), m_channels(parts.channels),
      m_categoryRows(parts.categoryRows), m_channelRows(parts.channelRows) {}

// ---- where the focus lands -----------------------------------------------------------------

bool LiveTvBrowsingKeys::heartFocused() const {
    return m_focus.focusArea() == kFavorite;
}

// Looks the playing channel up in the shown rows on each call, so the answer follows a category
// change or a search. A negative result becomes row 0.
int LiveTvBrowsingKeys::rememberedChannelRow() const {
    return std::max(0, m_playing.indexIn(m_host.shownChannels()));
}

// indexOf() gives -1 for a category that is not in the list, which max() turns into the first row.
int LiveTvBrowsingKeys::rememberedCategoryRow() const {
    const LiveTvState& state = m_liveTv.state();
    return std::max(0, int(state.categories.indexOf(state.selectedCategory.value_or(QString()))));
}

void LiveTvBrowsingKeys::focusCategoryPane() {
    if (!m_liveTv.state().categories.isEmpty()) {
        m_host.focusRow(kCategories, rememberedCategoryRow());
    }
}

void LiveTvBrowsingKeys::focusChannelPane() {
    if (m_channels.count() > 0) {
        // The row comes from the host's list but the bound from the row model, so a row past the
        // model's end is cut to its last: row 12 with 10 rows gives 9.
        m_host.focusRow(kChannelRows, std::min(rememberedChannelRow(), m_channels.count() - 1));
    } else {
        m_focus.setFocus(kSearch, 0);
    }
}

void LiveTvBrowsingKeys::focusBrowsing() {
    if (m_channels.count() > 0) {
        m_host.focusRow(kChannelRows, rememberedChannelRow());
    } else {
        focusCategoryPane();
    }
}

void LiveTvBrowsingKeys::focusFirstRow() {
    if (m_channels.count() > 0) {
        m_host.focusRow(kChannelRows, 0);
    }
}

void LiveTvBrowsingKeys::focusHeart(std::optional<Record> target) {
    // Aimed before the focus moves, so that the heart already stands for the right channel when it
    // takes the focus.
    m_heart.aim(std::move(target));
    m_focus.setFocus(kFavorite, 0);
}

void LiveTvBrowsingKeys::submitSearch() {
    focusFirstRow();
}

void LiveTvBrowsingKeys::clearSearch() {
    m_search.setText(QString(), 0);
    m_search.leave();
    // The clear button is there only while the field has text, so the focus must not stay on it
    // once the text is gone.
    m_focus.setFocus(kSearch, 0);
}

// ---- the key table -------------------------------------------------------------------------

KeyResult LiveTvBrowsingKeys::handleKey(const KeyPress& key) {
    // Read once up front: the handlers move the focus, and the key must be judged by the area it
    // was pressed in.
    const QString area = m_focus.focusArea();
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
        focusBrowsing();
        return KeyResult::Handled;
    }
    return KeyResult::Unhandled;
}

KeyResult LiveTvBrowsingKeys::handleSidebarKey(const KeyPress& key) {
    // Right is taken before the host's sidebar table sees it. With no categories the key is still
    // consumed and the focus stays in the sidebar.
    if (key.is(Qt::Key_Right)) {
        focusCategoryPane();
        return KeyResult::Handled;
    }
    return m_host.sidebarKey(key);
}

KeyResult LiveTvBrowsingKeys::handleCategoryKey(const KeyPress& key) {
    if (key.isSelect()) {
        m_host.selectCategoryRow(m_focus.focusIndex());
        return KeyResult::Handled;
    }
    switch (key.key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        // The ends keep the focus: nothing above or below the pane.
        m_host.stepRow(m_categoryRows, kCategories, key.is(Qt::Key_Up) ? -1 : +1);
        return KeyResult::Handled;
    case Qt::Key_Left:
        m_focus.setFocus(kSidebar, GlobalSidebar::LiveTv);
        return KeyResult::Handled;
    case Qt::Key_Right:
        focusChannelPane();
        return KeyResult::Handled;
    default:
        return KeyResult::Unhandled;
    }
}

KeyResult LiveTvBrowsingKeys::handleSearchKey(const KeyPress& key) {
    switch (key.key) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        m_search.deleteChar();
        return KeyResult::Handled;
    case Qt::Key_Escape:
    case Qt::Key_Back:
        m_host.goBack();
        return KeyResult::Handled;
    case Qt::Key_Down:
        focusFirstRow();
        return KeyResult::Handled;
    case Qt::Key_Left:
        // Left leaves the field only when the caret is at the start or there is no text. Otherwise
        // it goes unhandled, so that the field can move its caret.
        if (m_search.cursor() <= 0 || m_search.text().isEmpty()) {
            focusCategoryPane();
            return KeyResult::Handled;
        }
        return KeyResult::Unhandled;
    case Qt::Key_Right:
        // With text, Right goes to the clear button wherever the caret stands. Without text it
        // goes to the heart, but only while something plays, and nullopt aims the heart at the
        // playing channel.
        if (!m_search.text().isEmpty()) {
            m_focus.setFocus(kClear, 0);
        } else if (m_playing.has()) {
            focusHeart(std::nullopt);
        }
        return KeyResult::Handled;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Select:
        confirmSearch(key);
        return KeyResult::Handled;
    default:
        // Letters, digits and Space are typing: the field gets them.
        return KeyResult::Unhandled;
    }
}

void LiveTvBrowsingKeys::confirmSearch(const KeyPress& key) {
    // The keyboard gets three callbacks: insert text, delete a character (false when there is
    // nothing to delete) and submit.
    const bool opened = m_host.offerKeyboard(
        key, {[this](const QString& text) {
                  QString typed = m_search.text();
                  // The caret is clamped to the text before the insert. Typing "e" into "nws" with
                  // the caret at 1 gives "news" and puts the caret at 2.
                  const int at = std::clamp(m_search.cursor(), 0, int(typed.size()));
                  m_search.setText(typed.insert(at, text), at + int(text.size()));
              },
              [this] {
                  if (m_search.text().isEmpty()) {
                      return false;
                  }
                  m_search.deleteChar();
                  return true;
              },
              [this] { submitSearch(); }});
    // Without the on-screen keyboard OK submits at once; with it, submitting waits for the
    // keyboard's own callback.
    if (!opened) {
        submitSearch();
    }
}

KeyResult LiveTvBrowsingKeys::handleClearKey(const KeyPress& key) {
    if (key.isSelect()) {
        clearSearch();
        return KeyResult::Handled;
    }
    switch (key.key) {
    case Qt::Key_Left:
        m_focus.setFocus(kSearch, 0);
        return KeyResult::Handled;
    case Qt::Key_Down:
        focusFirstRow();
        return KeyResult::Handled;
    default:
        return KeyResult::Unhandled;
    }
}

KeyResult LiveTvBrowsingKeys::handleChannelKey(const KeyPress& key) {
    const int row = m_focus.focusIndex();
    if (key.isSelect()) {
        m_host.selectChannelRow(row);
        return KeyResult::Handled;
    }
    switch (key.key) {
    case Qt::Key_Up:
        // Above the first row is the search field.
        if (!m_host.stepRow(m_channelRows, kChannelRows, -1)) {
            m_focus.setFocus(kSearch, 0);
        }
        return KeyResult::Handled;
    case Qt::Key_Down:
        m_host.stepRow(m_channelRows, kChannelRows, +1);
        return KeyResult::Handled;
    case Qt::Key_Left:
        focusCategoryPane();
        return KeyResult::Handled;
    case Qt::Key_Right:
        // The heart is reachable only while a channel plays, yet it is aimed at the row being
        // left, which may be another channel. With nothing playing the key is consumed and the
        // focus stays.
        if (m_playing.has()) {
            focusHeart(m_channels.get(row));
        }
        return KeyResult::Handled;
    default:
        return KeyResult::Unhandled;
    }
}

KeyResult LiveTvBrowsingKeys::handleFavoriteKey(const KeyPress& key) {
    // Space is kept out of the select keys here and ends up unhandled, so that the caller's own
    // rule for it can apply.
    if (key.isSelect() && !key.is(Qt::Key_Space)) {
        m_host.toggleFavorite();
        return KeyResult::Handled;
    }
    switch (key.key) {
    case Qt::Key_Left: {
        // Back to the row the heart was marking.
        if (const int from = m_heart.row(true, m_channels.rows()); from >= 0) {
            m_host.focusRow(kChannelRows, from);
        } else {
            // No row matches the heart's channel, so the focus goes to the remembered row, or to
            // the search field when there are no rows.
            focusChannelPane();
        }
        return KeyResult::Handled;
    }
    case Qt::Key_Up:
        m_focus.setFocus(kSearch, 0);
        return KeyResult::Handled;
    default:
        return KeyResult::Unhandled;
    }
}
