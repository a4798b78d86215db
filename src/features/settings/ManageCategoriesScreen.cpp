/*
 * Loads the categories of one stream type, shows those that match the search as a grid of cards,
 * and hides or shows them on keys or QML calls. m_all holds the whole list of the tab and
 * refilter() derives m_filtered from it, so a change goes into m_all first and then through
 * refilter(). The cards change at once; storeVisibility() writes afterwards and applies the
 * opposite flag if the write fails. Loads and writes are coroutines that may resume after the
 * screen is gone or another tab is selected, so they check for both.
 */
#include "features/settings/ManageCategoriesScreen.h"

#include "core/app/AppContainer.h"
#include "core/app/CatalogueEvents.h"
#include "core/ui/FocusAreas.h"
#include "core/app/StoreAccess.h"
#include "core/utils/CountedNoun.h"
#include "core/utils/LogCategories.h"
#include "core/router/RoutePaths.h"

#include <QDebug>
#include <QPointer>
#include <QSet>

#include <algorithm>

namespace {

using focusarea::kBack;
using focusarea::kSearch;
using focusarea::kTab;
const QString kShowAll = QStringLiteral("showAll");
const QString kHideAll = QStringLiteral("hideAll");
using focusarea::kCard;
const QString kName = QStringLiteral("name");
const QString kHidden = QStringLiteral("is_hidden");

struct Tab {
    QString title;
    QString type;
    QString noun;
    QString nouns;
};

// The position in this list is the tab index kept in m_tab, and the other methods read it with
// at(), which needs a valid index. selectTab() therefore checks the range before it changes m_tab.
const QList<Tab>& tabs() {
    static const QList<Tab> list{
        {QStringLiteral("Live TV"), QStringLiteral("live"), QStringLiteral("channel"), QStringLiteral("channels")},
        {QStringLiteral("Movies"), QStringLiteral("movie"), QStringLiteral("movie"), QStringLiteral("movies")},
        {QStringLiteral("TV Series"), QStringLiteral("series"), QStringLiteral("series"), QStringLiteral("series")},
    };
    return list;
}

} // namespace

ManageCategoriesScreen::ManageCategoriesScreen(const ScreenContext& context, QObject* parent)
    : Screen(context, parent), m_filtered({kName, QStringLiteral("count"), kHidden}) {
    // The selected tab has the focus on entry, so the first key already goes somewhere visible.
    setFocus(kTab, m_tab);
}

QStringList ManageCategoriesScreen::tabTitles() const {
    QStringList titles;
    for (const Tab& tab : tabs()) {
        titles << tab.title;
    }
    return titles;
}

QString ManageCategoriesScreen::streamType() const {
    return tabs().at(m_tab).type;
}

QString ManageCategoriesScreen::countText(int count) const {
    const Tab& tab = tabs().at(m_tab);
    return countedNoun(count, tab.noun, tab.nouns);
}

int ManageCategoriesScreen::hiddenCount() const {
    int hidden = 0;
    for (const Record& entry : m_all) {
        hidden += entry.value(kHidden).toBool() ? 1 : 0;
    }
    return hidden;
}

// Both numbers come from m_all, not from the filtered cards: with 2 of 10 categories hidden it
// reads "2 Hidden / 10 Total" whatever the search leaves on screen.
QString ManageCategoriesScreen::badgeText() const {
    return QStringLiteral("%1 Hidden / %2 Total").arg(hiddenCount()).arg(totalCount());
}

QString ManageCategoriesScreen::emptyText() const {
    // A search of blanks alone counts as no search, matching the trimming in refilter().
    if (!m_search.trimmed().isEmpty()) {
        return QStringLiteral("No categories match \"%1\"").arg(m_search);
    }
    return QStringLiteral("No categories found for ") + tabs().at(m_tab).title;
}

void ManageCategoriesScreen::start() {
    run(load());
}

QCoro::Task<> ManageCategoriesScreen::load() {
    const auto alive = aliveGuard();
    // A counter and not a flag, because loads and writes can overlap; isBusy() stays true until
    // the last one has ended.
    ++m_pending;
    // m_loading starts out true, so the first load emits no signal here.
    if (!m_loading) {
        m_loading = true;
        emit loadingChanged();
    }
    // Remembers which tab this read is for, since m_tab can change during the co_await.
    const int tab = m_tab;
    // Stays empty when the read throws, which keeps a failed read apart from a tab that has no
    // categories.
    std::optional<RecordList> rows;
    try {
        auto reading = container().get<StoreAccess>().db().getCategoriesWithStats(streamType());
        rows = co_await std::move(reading);
    } catch (const std::exception&) {
        // The previous list stays; an empty one shows the empty text.
    }
    // Past this point members are used, so a destroyed screen has to end the coroutine here.
    if (!alive) {
        co_return;
    }
    --m_pending;
    // A tab switched meanwhile has its own load on the way.
    if (tab != m_tab) {
        // m_loading is left as it is, because only a load for the selected tab may clear it. The
        // signal lets bound values be read again.
        emit listChanged();
        co_return;
    }
    if (rows) {
        m_all = std::move(*rows);
        refilter();
        qCInfo(lcCategories).noquote()
            << "[Categories]" << streamType() << "categories:" << totalCount()
            << "hidden:" << hiddenCount();
    }
    m_loading = false;
    emit loadingChanged();
    emit listChanged();
}

void ManageCategoriesScreen::refilter() {
    // Matching ignores case and outer blanks: " sport " finds "UK Sports".
    const QString needle = m_search.trimmed().toLower();
    RecordList shown;
    for (const Record& entry : std::as_const(m_all)) {
        if (needle.isEmpty() || entry.value(kName).toString().toLower().contains(needle)) {
            shown << entry;
        }
    }
    if (shown != m_filtered.rows()) {
        // Hiding a card keeps the number of rows, so they are updated in place. A different number
        // replaces the whole list.
        if (shown.size() == m_filtered.count()) {
            for (int i = 0; i < shown.size(); ++i) {
                m_filtered.updateRow(i, shown[i]);
            }
        } else {
            m_filtered.setRows(shown);
        }
    }
    // Keeps the focus on an existing card: with the focus on card 7 and three cards left, it moves
    // to card 2. An empty grid sends it to the search field.
    if (focusArea() == kCard && focusIndex() >= m_filtered.count()) {
        if (m_filtered.count() > 0) {
            setFocusIndex(m_filtered.count() - 1);
        } else {
            setFocus(kSearch, 0);
        }
    }
    // Emitted even when the shown rows are equal, because the totals come from m_all, which may
    // have changed outside the search.
    emit listChanged();
}

void ManageCategoriesScreen::selectTab(int tab) {
    if (tab < 0 || tab >= tabs().size()) {
        return;
    }
    setFocus(kTab, tab);
    if (m_tab != tab) {
        // load() takes the stream type from m_tab, so the tab has to change before the load
        // starts. Selecting the current tab again skips this block but still reads its list
        // afresh. The search text is kept across tabs.
        m_tab = tab;
        emit tabChanged();
    }
    run(load());
}

void ManageCategoriesScreen::setSearchText(const QString& text) {
    if (m_search == text) {
        return;
    }
    m_search = text;
    emit searchTextChanged();
    // Filters the list already in memory; typing causes no database read.
    refilter();
}

void ManageCategoriesScreen::clearSearch() {
    setSearchText(QString());
}

void ManageCategoriesScreen::applyHidden(const QStringList& names, bool hide) {
    // A set keeps the lookup cheap when a bulk change names many categories.
    const QSet<QString> wanted(names.cbegin(), names.cend());
    for (Record& entry : m_all) {
        if (wanted.contains(entry.value(kName).toString())) {
            entry.insert(kHidden, hide);
        }
    }
    refilter();
}

void ManageCategoriesScreen::toggleCategory(int index) {
    // `index` counts the filtered cards, not m_all: under a search, card 0 may be row 14 of the
    // full list. The row is therefore found again by name below.
    const Record entry = m_filtered.get(index);
    if (entry.isEmpty()) {
        return;
    }
    const QString name = entry.value(kName).toString();
    const bool hide = !entry.value(kHidden).toBool();
    // The card changes at once; the store follows.
    for (Record& row : m_all) {
        if (row.value(kName).toString() == name) {
            row.insert(kHidden, hide);
            break;
        }
    }
    refilter();
    run(storeVisibility({name}, hide));
}

void ManageCategoriesScreen::setAllFiltered(bool hide) {
    // The names are collected before anything changes, because applyHidden() runs refilter(),
    // which can rewrite the rows being read here.
    QStringList names;
    for (const Record& entry : m_filtered.rows()) {
        names << entry.value(kName).toString();
    }
    if (names.isEmpty()) {
        return;
    }
    applyHidden(names, hide);
    run(storeVisibility(names, hide));
}

// `names` is taken by value, since the coroutine goes on after the caller's list is gone.
QCoro::Task<> ManageCategoriesScreen::storeVisibility(QStringList names, bool hide) {
    const auto alive = aliveGuard();
    // Fixed before the co_await: the write, the announcement and the comparison on failure must
    // all mean the tab the change was made on.
    const QString type = streamType();
    DatabaseHelper& db = container().get<StoreAccess>().db();
    ++m_pending;
    try {
        auto writing = names.size() == 1 ? db.toggleCategoryVisibility(type, names.first(), hide)
                                         : db.setBulkCategoryVisibility(type, names, hide);
        co_await std::move(writing);
    } catch (...) {
        // The cards must not claim what the store does not hold.
        if (alive) {
            --m_pending;
            // After a tab switch m_all is meant for another stream type, where equal names would
            // be other categories.
            if (type == streamType()) {
                applyHidden(names, !hide);
            }
        }
        // The exception still goes on to whoever runs this task.
        throw;
    }
    if (!alive) {
        co_return;
    }
    --m_pending;
    // Announced only after the write has succeeded, so listeners that read the store again find
    // the new state.
    container().get<CatalogueEvents>().announce(CatalogueEvents::Change::Replaced, type);
    qCInfo(lcCategories).noquote() << "[Categories]" << type << "stored, hidden:" << hiddenCount();
    emit listChanged();
}

void ManageCategoriesScreen::leave() {
    navigateBack(routes::kSettings);
}

KeyResult ManageCategoriesScreen::handleKey(const KeyPress& key) {
    const QString area = focusArea();
    // Backspace edits a search that holds text; everywhere else it leaves like the other
    // back keys.
    const bool editing = area == kSearch && key.is(Qt::Key_Backspace) && !m_search.isEmpty();
    if (key.isBack() && !editing) {
        // Repeats from a held key are consumed, so one long press leaves only once.
        if (!key.isRepeat) {
            leave();
        }
        return KeyResult::Handled;
    }
    if (area == kCard) {
        return handleCardKey(key);
    }
    return handleControlKey(key);
}

// The controls sit in one row under the header: the tabs, the search field, "Show All" and
// "Hide All"; the back button is above them at the left. The card columns under them: the tabs
// cover the first, the search field the second, the two buttons the third.
KeyResult ManageCategoriesScreen::handleControlKey(const KeyPress& key) {
    const QString area = focusArea();
    const int last = static_cast<int>(tabs().size()) - 1;
    const auto focus = [this](const QString& a, int i = 0) {
        setFocus(a, i);
        return KeyResult::Handled;
    };
    // Down into the grid, to the card of `column` in the first row (the last card when the row
    // is shorter); nothing below an empty grid.
    const auto down = [this, &focus](int column) {
        const int count = m_filtered.count();
        // With two cards, Down from "Show All" asks for column 2 and gets min(2, 1) = card 1.
        return count > 0 ? focus(kCard, std::min(column, count - 1)) : KeyResult::Handled;
    };
    if (area == kBack) {
        if (key.is(Qt::Key_Right) || key.is(Qt::Key_Down)) {
            // Goes to the selected tab, even if another tab had the focus before.
            return focus(kTab, m_tab);
        }
        if (key.isSelect()) {
            leave();
            return KeyResult::Handled;
        }
        // The remaining arrows have no target here and are consumed; other keys are passed on.
        return TvKeys::isArrow(key.key) ? KeyResult::Handled : KeyResult::Unhandled;
    }
    if (area == kTab) {
        // The focused tab can differ from m_tab: the arrows only move the focus, and Select
        // switches the tab and loads it.
        const int i = focusIndex();
        switch (key.key) {
        case Qt::Key_Left:
            return i > 0 ? focus(kTab, i - 1) : focus(kBack);
        case Qt::Key_Right:
            return i < last ? focus(kTab, i + 1) : focus(kSearch);
        case Qt::Key_Up:
            return focus(kBack);
        case Qt::Key_Down:
            return down(0);
        default:
            break;
        }
        if (key.isSelect()) {
            selectTab(i);
            return KeyResult::Handled;
        }
        return KeyResult::Unhandled;
    }
    if (area == kSearch || area == kShowAll || area == kHideAll) {
        switch (key.key) {
        case Qt::Key_Left:
            // With text in the field, Left moves its caret.
            if (area == kSearch) {
                return m_search.isEmpty() ? focus(kTab, last) : KeyResult::Unhandled;
            }
            return focus(area == kHideAll ? kShowAll : kSearch);
        case Qt::Key_Right:
            if (area == kHideAll) {
                return KeyResult::Handled;
            }
            return focus(area == kSearch ? kShowAll : kHideAll);
        case Qt::Key_Up:
            return focus(kBack);
        case Qt::Key_Down:
            return down(area == kSearch ? 1 : 2);
        default:
            break;
        }
        if (area == kSearch && opensKeyboard(key)) {
            openSearchKeyboard();
            return KeyResult::Handled;
        }
        if (key.isSelect() && area != kSearch) {
            // The focused button gives the direction: "Hide All" passes true, "Show All" false.
            setAllFiltered(area == kHideAll);
            return KeyResult::Handled;
        }
        return KeyResult::Unhandled;
    }
    return KeyResult::Unhandled;
}

void ManageCategoriesScreen::openSearchKeyboard() {
    // Text is added at the end of the search. The second callback removes the last character and
    // reports whether there was one to remove.
    openKeyboard({[this](const QString& text) { setSearchText(m_search + text); },
                  [this] {
                      if (m_search.isEmpty()) {
                          return false;
                      }
                      setSearchText(m_search.chopped(1));
                      return true;
                  },
                  {}});
}

KeyResult ManageCategoriesScreen::handleCardKey(const KeyPress& key) {
    const int i = focusIndex();
    // With three columns, card 7 is in column 1 of row 2.
    const int column = i % kColumns;
    const int count = m_filtered.count();
    switch (key.key) {
    case Qt::Key_Left:
        if (column > 0) {
            setFocusIndex(i - 1);
        }
        return KeyResult::Handled;
    case Qt::Key_Right:
        // Right stops at the edge of the row instead of wrapping to the next, and also at the last
        // card of a short row.
        if (column < kColumns - 1 && i + 1 < count) {
            setFocusIndex(i + 1);
        }
        return KeyResult::Handled;
    case Qt::Key_Up:
        if (i >= kColumns) {
            setFocusIndex(i - kColumns);
        } else if (column == 0) {
            setFocus(kTab, m_tab);
        } else {
            setFocus(column == 1 ? kSearch : kShowAll, 0);
        }
        return KeyResult::Handled;
    case Qt::Key_Down:
        // A shorter last row offers its last card, the nearest one below.
        if (i / kColumns < (count - 1) / kColumns) {
            setFocusIndex(std::min(i + kColumns, count - 1));
        }
        return KeyResult::Handled;
    default:
        break;
    }
    if (key.isSelect()) {
        toggleCategory(i);
        return KeyResult::Handled;
    }
    return KeyResult::Unhandled;
}
