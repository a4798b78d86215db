/*
 * Drives the browse screen of one catalogue area: the category pane, the Home rows or paged grid,
 * and the search field. Loads and selections go to the catalogue, whose stateChanged signal leads
 * to onCatalogueChanged; that compares the new snapshot with m_state and updates what differs.
 * Search goes to the store directly and shows its results in the same grid, so gridSource decides
 * which list a tile index refers to. Keys are sent to a handler by focus area. Focusing a tile
 * also selects its record in the catalogue, which is how the tile is found again later.
 */
#include "features/vod/presentation/VodBrowseScreen.h"

#include "core/database/DatabaseHelper.h"
#include "core/router/AppRouter.h"
#include "core/ui/FocusAreas.h"
#include "core/ui/GlobalSidebar.h"
#include "features/vod/presentation/MovieMetaHelper.h"
#include "features/vod/presentation/MoviesCatalogue.h"
#include "features/vod/presentation/VodCatalogueNotifierBase.h"
#include "features/vod/presentation/VodTile.h"

#include <QDebug>

#include <algorithm>
#include <exception>

namespace {

using focusarea::kCategories;
using focusarea::kSidebar;
const QString kGrid = QStringLiteral("grid");
const QString kHome = QStringLiteral("home");
using focusarea::kClear;
using focusarea::kNone;
using focusarea::kSearch;

// Space is left out on purpose: in the search field it has to remain typing and must not submit.
bool isEnter(const KeyPress& key) {
    return key.is(Qt::Key_Return) || key.is(Qt::Key_Enter) || key.is(Qt::Key_Select);
}

} // namespace

VodBrowseScreen::VodBrowseScreen(const ScreenContext& context, VodArea area,
                                 VodCatalogueAccess catalogue, DatabaseHelper& store,
                                 QObject* parent)
    : Screen(context, parent), m_area(std::move(area)), m_catalogue(std::move(catalogue)),
      m_store(&store), m_adultGate(&store), m_grid(VodTile::roles()) {
    setFocus(kNone, 0);
    connect(&m_field, &TextFieldModel::textChanged, this, &VodBrowseScreen::onSearchTextChanged);
    m_state = m_catalogue.snapshot();
    // Pretends a load was under way, so that a catalogue already loaded counts as just finished in
    // the first onCatalogueChanged and the content takes the focus.
    m_wasLoading = true;
    refreshGrid(true);
    rebuildHomeTiles();
    connect(m_catalogue.notifier, &VodCatalogueNotifierBase::stateChanged, this,
            &VodBrowseScreen::onCatalogueChanged);
}

VodBrowseScreen::~VodBrowseScreen() = default;

void VodBrowseScreen::start() {
    // The holder outlives the screen: when it is loaded already, the remembered tile takes the
    // focus now.
    onCatalogueChanged();
}

// ---- what the view shows -------------------------------------------------------------------

bool VodBrowseScreen::isHome() const {
    return m_state.selectedCategory == MoviesCatalogue::kHome;
}

// Search hides the selected category without changing it, so the same category shows again once
// search mode ends.
QString VodBrowseScreen::contentMode() const {
    if (m_isSearching) {
        return kSearch;
    }
    return isHome() ? kHome : kGrid;
}

bool VodBrowseScreen::showSpinner() const {
    return !m_isSearching && m_state.isLoading;
}

// Stays empty during a load, so the text does not claim there is nothing while rows may still
// arrive.
QString VodBrowseScreen::emptyText() const {
    if (m_isSearching || m_state.isLoading) {
        return {};
    }
    if (isHome()) {
        return m_state.homeData.isEmpty() ? QStringLiteral("No recommendations available.")
                                          : QString();
    }
    return m_state.rows.isEmpty() ? m_area.emptyCategoryText : QString();
}

QString VodBrowseScreen::noResultsTitle() const {
    if (!m_isSearching || !m_searchResults.isEmpty()) {
        return {};
    }
    return m_area.noResultsPrefix + QLatin1Char('"') + m_field.text().trimmed() + QLatin1Char('"');
}

// Takes the first that applies: the search title, the name of the selected record, the name of the
// category, the area's default title. A selected record without a name gives the area's unknown
// title, not the category.
QString VodBrowseScreen::headerTitle() const {
    if (m_isSearching) {
        return QStringLiteral("Search Results");
    }
    if (m_state.selected) {
        const QString name = record::textOf(*m_state.selected, QStringLiteral("name"));
        return name.isEmpty() ? m_area.unknownTitle : name;
    }
    const QString category = selectedCategory();
    return category.isEmpty() ? m_area.defaultTitle : category;
}

QString VodBrowseScreen::headerRating() const {
    if (m_isSearching || !m_state.selected) {
        return {};
    }
    return MovieMetaHelper::getRating(*m_state.selected);
}

QString VodBrowseScreen::headerQuality() const {
    if (m_isSearching || !m_state.selected) {
        return {};
    }
    return MovieMetaHelper::getQuality(*m_state.selected).label;
}

QString VodBrowseScreen::resultBadge() const {
    return m_isSearching ? QString::number(m_searchResults.size()) + QStringLiteral(" FOUND")
                         : QString();
}

// Grid indexes for focusing, opening and remembering are looked up in this list, so it has to be
// the one refreshGrid last built the tiles from. Code that flips m_isSearching therefore rebuilds
// the grid as well.
const RecordList& VodBrowseScreen::gridSource() const {
    return m_isSearching ? m_searchResults : m_state.rows;
}

// ---- following the catalogue ---------------------------------------------------------------

void VodBrowseScreen::onCatalogueChanged() {
    VodCatalogueAccess::Snapshot next = m_catalogue.snapshot();
    const bool categoriesMoved =
        next.categories != m_state.categories || next.selectedCategory != m_state.selectedCategory;
    const bool rowsMoved = next.rows != m_state.rows;
    const bool homeMoved = next.homeData != m_state.homeData;
    const bool flagsMoved = next.isLoading != m_state.isLoading ||
                            next.isLoadingMore != m_state.isLoadingMore ||
                            next.hasMore != m_state.hasMore;
    const bool selectionMoved = next.selected != m_state.selected;
    // The differences are worked out before this replaces the old snapshot, and the signals follow
    // it, so that slots reading the getters see the new values.
    m_state = std::move(next);

    if (categoriesMoved) {
        emit categoriesChanged();
    }
    // During a search the grid holds results and must not be overwritten by category rows. New
    // rows wait in m_state until leaveSearchMode rebuilds the grid.
    if (rowsMoved && !m_isSearching) {
        refreshGrid(false);
    }
    if (homeMoved) {
        rebuildHomeTiles();
    }
    if (categoriesMoved || rowsMoved || homeMoved || flagsMoved) {
        emit contentChanged();
    }
    if (selectionMoved || categoriesMoved) {
        emit headerChanged();
    }

    // A list that shrank under the focus (a favourite removed elsewhere) keeps a valid tile.
    if (focusArea() == kGrid && focusIndex() >= m_grid.count()) {
        if (m_grid.count() > 0) {
            focusGridTile(m_grid.count() - 1);
        } else {
            setFocus(kNone, 0);
        }
    }
    if (focusArea() == kHome) {
        const int row = focusIndex() / kColumns;
        if (row >= m_homeTiles.size() || focusIndex() % kColumns >= homeRowLength(row)) {
            setFocus(kNone, 0);
        }
    }

    // True just on the step from loading to loaded, so later changes, such as a new selection, do
    // not move the focus again.
    const bool finished = m_wasLoading && !m_state.isLoading;
    m_wasLoading = m_state.isLoading;
    if (finished) {
        qInfo().noquote() << QStringLiteral("[%1] showing %2 (%3)")
                                 .arg(m_area.tag, isHome() ? kHome : kGrid, selectedCategory());
        // Focus is taken when nothing holds it; a user already in the category pane or the search
        // field is not pulled away.
        if (focusArea() == kNone) {
            focusContent();
        }
    }
}

void VodBrowseScreen::refreshGrid(bool reset) {
    const RecordList& source = gridSource();
    const qsizetype had = m_gridRows.size();
    // A further page keeps the tiles already built and only adds its own.
    const bool appended = !reset && !m_isSearching && had > 0 && source.size() > had &&
                          source.first() == m_gridRows.first() &&
                          source.at(had - 1) == m_gridRows.last();
    // An append is recognised by a longer list whose first row and last previously built row are
    // unchanged. With 40 tiles built and 60 rows in the source, rows 0 and 39 are compared and
    // mid(40) adds the last 20. Other changes, and a reset, rebuild the whole grid.
    if (appended) {
        m_grid.append(VodTile::tiles(source.mid(had)));
    } else {
        m_grid.setRows(VodTile::tiles(source));
    }
    m_gridRows = source;
}

void VodBrowseScreen::rebuildHomeTiles() {
    // Rows and tiles keep the order of m_state.homeData, so one row and column pair addresses both
    // the tile shown and its record.
    m_homeTiles.clear();
    for (const auto& [title, rows] : m_state.homeData) {
        QVariantList tiles;
        for (const Record& r : rows) {
            tiles.append(VodTile::tile(r));
        }
        m_homeTiles.append(
            QVariantMap{{QStringLiteral("title"), title}, {QStringLiteral("tiles"), tiles}});
    }
}

// A row that does not exist has length 0. Callers that check a column against this length thereby
// reject a bad row too, before they reach at().
int VodBrowseScreen::homeRowLength(int row) const {
    if (row < 0 || row >= m_state.homeData.size()) {
        return 0;
    }
    return static_cast<int>(m_state.homeData.at(row).second.size());
}

// Gives -1 when nothing is selected or when the selected record is not in the list shown. Callers
// turn that into the first tile with std::max(0, ...).
int VodBrowseScreen::rememberedGridIndex() const {
    if (!m_state.selected) {
        return -1;
    }
    return static_cast<int>(gridSource().indexOf(*m_state.selected));
}

// A record that stands in several Home rows is found in the first of them. The pair {-1, -1} means
// it is in none.
std::pair<int, int> VodBrowseScreen::rememberedHomeTile() const {
    if (m_state.selected) {
        for (int r = 0; r < m_state.homeData.size(); ++r) {
            const qsizetype c = m_state.homeData.at(r).second.indexOf(*m_state.selected);
            if (c >= 0) {
                return {r, static_cast<int>(c)};
            }
        }
    }
    return {-1, -1};
}

// ---- focus ---------------------------------------------------------------------------------

void VodBrowseScreen::focusTo(const QString& area, int index) {
    setFocus(area, index);
    emit ensureVisible(area, index);
}

void VodBrowseScreen::focusCategoryPane() {
    if (m_state.categories.isEmpty()) {
        return;
    }
    const int remembered = static_cast<int>(m_state.categories.indexOf(selectedCategory()));
    // indexOf gives -1 when the selected category is not in the list; the first row then takes the
    // focus.
    focusTo(kCategories, std::max(0, remembered));
}

// An index outside the list is ignored and the focus stays where it was, so callers may pass 0 for
// an empty list. The selection made here feeds the header and rememberedGridIndex.
void VodBrowseScreen::focusGridTile(int index) {
    const RecordList& source = gridSource();
    if (index < 0 || index >= source.size()) {
        return;
    }
    focusTo(kGrid, index);
    m_catalogue.select(source.at(index));
}

void VodBrowseScreen::focusHomeTile(int row, int column) {
    if (column < 0 || column >= homeRowLength(row)) {
        return;
    }
    // Row and column are packed into one focus index, and readers unpack it with / and %. If
    // kColumns were 6, row 2 and column 1 would give 13, and 13 / 6 and 13 % 6 give 2 and 1 again.
    // This holds only while the column is below kColumns.
    focusTo(kHome, row * kColumns + column);
    m_catalogue.select(m_state.homeData.at(row).second.at(column));
}

// Returns false, with the focus untouched, when there is nothing to show. The caller then picks
// its own fallback: the category pane from handleKey, the search field from handleCategoryKey.
bool VodBrowseScreen::focusContent() {
    if (m_isSearching) {
        if (m_searchResults.isEmpty()) {
            return false;
        }
        focusGridTile(std::max(0, rememberedGridIndex()));
        return true;
    }
    if (isHome()) {
        if (m_state.homeData.isEmpty()) {
            return false;
        }
        const auto [row, column] = rememberedHomeTile();
        if (row >= 0) {
            focusHomeTile(row, column);
        } else {
            focusHomeTile(0, 0);
        }
        return true;
    }
    if (m_state.rows.isEmpty()) {
        return false;
    }
    focusGridTile(std::max(0, rememberedGridIndex()));
    return true;
}

// ---- keys ----------------------------------------------------------------------------------

KeyResult VodBrowseScreen::handleKey(const KeyPress& key) {
    const QString area = focusArea();
    if (key.isRepeat) {
        // Held keys do not move the focus; in the field they keep typing and moving the caret.
        const bool fieldKey = area == kSearch && !key.isBack() && !key.is(Qt::Key_Delete) &&
                              !key.is(Qt::Key_Up) && !key.is(Qt::Key_Down) && !isEnter(key);
        return fieldKey ? KeyResult::Unhandled : KeyResult::Handled;
    }
    KeyResult result = KeyResult::Unhandled;
    // The handler of the focused area gets the key before the general Back handling below. Escape
    // or Back in the search field therefore just gives up the focus, while a Back key that its
    // area leaves unhandled goes on to handleBack.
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
    // Moving up and down shifts the focus alone. A category is loaded when it is chosen with a
    // select key, not while passing over it.
    const int row = focusIndex();
    if (key.isSelect()) {
        selectCategoryRow(row);
        return KeyResult::Handled;
    }
    switch (key.key) {
    case Qt::Key_Up:
        if (row > 0) {
            focusTo(kCategories, row - 1);
        }
        return KeyResult::Handled;
    case Qt::Key_Down:
        if (row + 1 < m_state.categories.size()) {
            focusTo(kCategories, row + 1);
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
    const int row = focusIndex() / kColumns;
    const int column = focusIndex() % kColumns;
    if (key.isSelect()) {
        openHomeTile(row, column);
        return KeyResult::Handled;
    }
    const int rows = static_cast<int>(m_state.homeData.size());
    switch (key.key) {
    case Qt::Key_Left:
        if (column == 0) {
            focusCategoryPane();
        } else {
            focusHomeTile(row, column - 1);
        }
        return KeyResult::Handled;
    case Qt::Key_Right:
        if (column + 1 < homeRowLength(row)) {
            focusHomeTile(row, column + 1);
        }
        return KeyResult::Handled;
    case Qt::Key_Up:
        if (row == 0) {
            setFocus(kSearch, 0);
        } else {
            // Moving between rows keeps the column where the other row reaches it.
            focusHomeTile(row - 1, std::min(column, homeRowLength(row - 1) - 1));
        }
        return KeyResult::Handled;
    case Qt::Key_Down:
        if (row + 1 < rows) {
            // The column is clamped to the last tile of the target row: from column 4 into a row
            // of 3 tiles, min(4, 2) gives 2. An empty target row gives -1, which focusHomeTile
            // rejects, so the focus stays.
            focusHomeTile(row + 1, std::min(column, homeRowLength(row + 1) - 1));
        }
        return KeyResult::Handled;
    default:
        return KeyResult::Unhandled;
    }
}

// Unhandled means the key is left for the text field. Left leaves the field when the caret is at
// the start and otherwise moves the caret; Right goes to the clear button as soon as there is
// text, wherever the caret stands.
KeyResult VodBrowseScreen::handleSearchKey(const KeyPress& key) {
    switch (key.key) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        _deleteCharacter();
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
    // No emptiness check is needed for the last two cases: both focus functions ignore an index
    // that does not exist, and the focus then stays on the clear button.
    case Qt::Key_Down:
        if (m_isSearching && !m_searchResults.isEmpty()) {
            focusGridTile(0);
        } else if (isHome()) {
            focusHomeTile(0, 0);
        } else {
            focusGridTile(0);
        }
        return KeyResult::Handled;
    default:
        return KeyResult::Unhandled;
    }
}

// ---- actions -------------------------------------------------------------------------------

void VodBrowseScreen::openSidebarEntry(int entry) {
    Screen::openSidebarEntry(entry, m_area.sidebarEntry);
}

void VodBrowseScreen::selectCategoryRow(int row) {
    if (row < 0 || row >= m_state.categories.size()) {
        return;
    }
    setFocus(kCategories, row);
    const QString category = m_state.categories.at(row);
    // The load sits in the callback handed to the gate, so the old category and a running search
    // stay in place until the gate calls it. The category is copied into the callback because the
    // list may have changed by then.
    run(m_adultGate.open(
        category, this,
        {[this](std::unique_ptr<TvDialogModel> dialog) { openDialog(std::move(dialog)); },
         [this](const QString& text) { showMessage(text, QStringLiteral("error"), 4000); }},
        [this, category] {
            // Search ends before the load starts; otherwise the rows of the new category would
            // stay hidden behind the old results. leaveSearchMode is called as well because search
            // mode must end even if clearing the field changes no text.
            m_field.clear();
            leaveSearchMode();
            run(m_catalogue.load(category));
        }));
}

void VodBrowseScreen::openTile(int index) {
    const RecordList& source = gridSource();
    if (index < 0 || index >= source.size()) {
        return;
    }
    openDetails(source.at(index));
}

void VodBrowseScreen::openHomeTile(int row, int column) {
    if (column < 0 || column >= homeRowLength(row)) {
        return;
    }
    openDetails(m_state.homeData.at(row).second.at(column));
}

void VodBrowseScreen::tileBuilt(int index) {
    // Asks for the next page when a tile close to the end is built. With 60 rows, and if
    // kPagingReach were 12, tiles 48 to 59 would trigger it. Search results are not paged, so they
    // never do.
    if (m_isSearching || m_loadMoreScheduled || !m_state.hasMore || m_state.isLoadingMore ||
        m_state.isLoading || index < m_state.rows.size() - kPagingReach) {
        return;
    }
    m_loadMoreScheduled = true;
    // Right after the current build: one request however many tiles near the end were built.
    startTimer(0, [this] {
        // Cleared when the timer fires, not when the page arrives. From here on, the isLoadingMore
        // flag of the snapshot is what holds back further requests.
        m_loadMoreScheduled = false;
        run(m_catalogue.loadMore());
    });
}

void VodBrowseScreen::openDetails(const Record& record) {
    // The lambda captures nothing and takes its values as parameters. Parameters are copied into
    // the coroutine frame and survive the co_await, while captures would be gone with the
    // temporary lambda.
    run([](VodBrowseScreen* self, QString path, Record r) -> QCoro::Task<> {
        auto pushed = self->router().push(std::move(path), std::move(r));
        co_await std::move(pushed);
    }(this, m_area.detailsPath, record));
}

void VodBrowseScreen::handleBack() {
    // Back unwinds in steps. From a search result, the first press clears the search and focuses
    // the field, the next drops that focus in handleSearchKey, and a third finds nothing to clear
    // and leaves the screen.
    if (m_isSearching || !m_field.isEmpty()) {
        m_field.clear();
        leaveSearchMode();
        setFocus(kSearch, 0);
        return;
    }
    navigateBack();
}

// ---- search --------------------------------------------------------------------------------

void VodBrowseScreen::onSearchTextChanged() {
    // The clear button and the no-results line follow the text.
    emit contentChanged();
    // Each change of the text restarts the wait, so the store is asked once typing has paused for
    // kSearchDebounceMs. Until new results arrive, the previous ones remain on show.
    cancelTimer(m_searchTimer);
    const QString query = m_field.text().trimmed();
    // Text made of spaces alone counts as empty and ends the search.
    if (query.isEmpty()) {
        leaveSearchMode();
        return;
    }
    m_searchTimer = startTimer(kSearchDebounceMs, [this, query] {
        m_searchTimer = 0;
        run(runSearch(query));
    });
}

QCoro::Task<> VodBrowseScreen::runSearch(QString text) {
    // The screen can be destroyed while the search is awaited, so after the co_await no member may
    // be touched before this guard has been checked.
    const auto alive = aliveGuard();
    // The number is taken before waiting. If "ab" runs as 1 and "abc" as 2, a late answer to "ab"
    // finds 1 != 2 and is dropped.
    const quint64 generation = ++m_searchGeneration;
    RecordList results;
    try {
        auto search = m_store->searchVod(m_area.streamType, text);
        results = co_await std::move(search);
    } catch (const std::exception& e) {
        if (alive) {
            qWarning().noquote() << QStringLiteral("[%1] the search failed:").arg(m_area.tag)
                                 << e.what();
        }
        // A failed search leaves the screen as it was, with the earlier results or the category
        // still shown.
        co_return;
    }
    // A slower earlier search must not replace a later one, nor revive a cleared field.
    if (!alive || generation != m_searchGeneration) {
        co_return;
    }
    m_searchResults = std::move(results);
    // Has to be set before refreshGrid, which picks its list by this flag. It is set for an empty
    // result too, which is what brings up the no-results title.
    m_isSearching = true;
    refreshGrid(true);
    emit contentChanged();
    emit headerChanged();
    qInfo().noquote() << QStringLiteral("[%1] search results:").arg(m_area.tag)
                      << m_searchResults.size();
}

void VodBrowseScreen::leaveSearchMode() {
    cancelTimer(m_searchTimer);
    // Makes a search still waiting for its answer stale, even when search mode has not been
    // entered yet. Cancelling the timer stops only a search that has not begun.
    ++m_searchGeneration;
    const bool was = m_isSearching;
    m_isSearching = false;
    m_searchResults.clear();
    // Without a search on show there is nothing to rebuild, so calling this twice in a row does no
    // extra work.
    if (was) {
        // The focused index pointed into the results and would mean a different record in the
        // category rows, so the focus is dropped before the grid is rebuilt.
        if (focusArea() == kGrid) {
            setFocus(kNone, 0);
        }
        refreshGrid(true);
        emit contentChanged();
        emit headerChanged();
    }
}

void VodBrowseScreen::focusSearchField() {
    setFocus(kSearch, 0);
}

// Does not start a search, since typing has already scheduled it. With results on show the first
// tile takes the focus; otherwise the field merely gives it up.
void VodBrowseScreen::submitSearch() {
    if (m_isSearching && !m_searchResults.isEmpty()) {
        focusGridTile(0);
    } else {
        setFocus(kNone, 0);
    }
}

void VodBrowseScreen::clearSearch() {
    m_field.clear();
    leaveSearchMode();
    // Returns the focus to the field, as the button that was pressed is there for text that is now
    // gone.
    setFocus(kSearch, 0);
}

void VodBrowseScreen::_deleteCharacter() {
    m_field.backspace();
}
