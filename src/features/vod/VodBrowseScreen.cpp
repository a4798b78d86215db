/*
 * Drives one browsing screen over a catalogue holder that outlives it. The screen keeps a snapshot
 * of the holder's state, compares it with a fresh one on each change, and emits signals only for
 * what moved. The grid shows either the category rows or the search results, and tile indexes are
 * resolved against whichever is active. Focusing a tile also selects it in the catalogue, which is
 * how the header and the remembered position follow the focus. Category loads from the list and
 * opened titles pass the parental guard first.
 */
#include "features/vod/VodBrowseScreen.h"

#include "core/database/DatabaseHelper.h"
#include "core/ui/FocusAreas.h"
#include "core/ui/GlobalSidebar.h"
#include "core/utils/LogCategories.h"
#include "features/vod/MovieMetaHelper.h"
#include "features/vod/MoviesCatalogue.h"
#include "features/vod/VodCatalogueNotifierBase.h"
#include "features/vod/VodTile.h"

#include <QDebug>

#include <algorithm>
#include <exception>

namespace {

using focusarea::kCategories;
using focusarea::kNone;
using focusarea::kSearch;

} // namespace

VodBrowseScreen::VodBrowseScreen(const ScreenContext& context, VodArea area,
                                 VodCatalogueAccess catalogue, DatabaseHelper& store,
                                 QObject* parent)
    : Screen(context, parent), m_area(std::move(area)), m_catalogue(std::move(catalogue)),
      m_store(&store), m_parental(&store, context.arguments), m_grid(VodTile::roles()) {
    setFocus(kNone, 0);
    connect(&m_field, &TextFieldModel::textChanged, this, &VodBrowseScreen::onSearchTextChanged);
    m_state = m_catalogue.snapshot();
    // Starts as true so that the first pass through onCatalogueChanged, made by start(), treats an
    // already loaded catalogue as a load that just finished and focuses its content.
    m_wasLoading = true;
    refreshGrid(true);
    m_home.setRows(m_state.homeData);
    m_categoryFocus.setCount(static_cast<int>(m_state.categories.size()));
    connect(m_catalogue.notifier, &VodCatalogueNotifierBase::stateChanged, this,
            &VodBrowseScreen::onCatalogueChanged);
}

VodBrowseScreen::~VodBrowseScreen() = default;

void VodBrowseScreen::start() {
    // The holder outlives the screen: when it is loaded already, the remembered tile takes the
    // focus now.
    onCatalogueChanged();
    // A locked category unlocked on an earlier visit is locked again: the visit starts at home.
    if (m_state.selectedCategory && !isHome()) {
        // The answer arrives later, so the category is captured by value and compared again: if
        // the user has moved to another one meanwhile, that choice is left alone.
        run(m_parental.wouldAsk(*m_state.selectedCategory),
            [this, category = *m_state.selectedCategory](bool asks) {
                if (asks && m_state.selectedCategory == category) {
                    run(m_catalogue.load(MoviesCatalogue::kHome));
                }
            });
    }
}

// ---- what the view shows -------------------------------------------------------------------

bool VodBrowseScreen::isHome() const {
    // With no category selected this is false, so the screen then counts as showing the grid.
    return m_state.selectedCategory == MoviesCatalogue::kHome;
}

QString VodBrowseScreen::contentMode() const {
    if (m_isSearching) {
        return kSearch;
    }
    return isHome() ? kHome : kGrid;
}

bool VodBrowseScreen::showSpinner() const {
    return !m_isSearching && m_state.isLoading;
}

// Silent during a search, which has its own no-results line, and during loading, when empty rows
// do not yet mean an empty category.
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
    // Uses the live field text, so the line changes while typing, before the next search has run.
    // That is why onSearchTextChanged emits contentChanged at once.
    return m_area.noResultsPrefix + QLatin1Char('"') + m_field.text().trimmed() + QLatin1Char('"');
}

// Search outranks the selected record, which outranks the category. A selected record without a
// name shows the area's unknown title instead of falling through to the category.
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
    return MovieMetaHelper::ratingLabel(*m_state.selected);
}

QString VodBrowseScreen::headerQuality() const {
    if (m_isSearching || !m_state.selected) {
        return {};
    }
    return MovieMetaHelper::qualityLabel(*m_state.selected);
}

QString VodBrowseScreen::resultBadge() const {
    return m_isSearching ? QString::number(m_searchResults.size()) + QStringLiteral(" FOUND")
                         : QString();
}

// Indexes coming from the grid must be looked up here, not in m_state.rows directly, or a tile in
// the search results would open an unrelated record.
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
    // The differences are worked out above because this overwrites the old state. The handlers and
    // signals below then read the new one.
    m_state = std::move(next);

    if (categoriesMoved) {
        m_categoryFocus.setCount(static_cast<int>(m_state.categories.size()));
        emit categoriesChanged();
    }
    // While searching, the grid holds results and must not be replaced by category rows;
    // leaveSearchMode rebuilds it from the current rows.
    if (rowsMoved && !m_isSearching) {
        refreshGrid(false);
    }
    if (homeMoved) {
        m_home.setRows(m_state.homeData);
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
    if (focusArea() == kHome && !m_home.at(focusIndex())) {
        setFocus(kNone, 0);
    }

    // True only on the change from loading to loaded, so later updates do not move the focus
    // again.
    const bool finished = m_wasLoading && !m_state.isLoading;
    m_wasLoading = m_state.isLoading;
    if (finished) {
        qCInfo(lcVod).noquote() << QStringLiteral("[%1] showing %2 (%3)")
                                       .arg(m_area.tag, isHome() ? kHome : kGrid,
                                            selectedCategory());
        // Content takes the focus only when nothing else has it; a user in the category list or
        // the search field stays there.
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
    if (appended) {
        m_grid.append(VodTile::tiles(source.mid(had)));
    } else {
        m_grid.setRows(VodTile::tiles(source));
    }
    // Kept as the baseline that the next call compares against.
    m_gridRows = source;
}

// Looks for an equal record, and gives -1 when nothing is selected or the record is not in the
// current source. Callers clamp that to the first tile.
int VodBrowseScreen::rememberedGridIndex() const {
    if (!m_state.selected) {
        return -1;
    }
    return static_cast<int>(gridSource().indexOf(*m_state.selected));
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
    focusTo(kCategories, std::max(0, remembered));
}

// An index outside the source is ignored, leaving both focus and selection as they were.
void VodBrowseScreen::focusGridTile(int index) {
    const RecordList& source = gridSource();
    if (index < 0 || index >= source.size()) {
        return;
    }
    focusTo(kGrid, index);
    m_catalogue.select(source.at(index));
}

void VodBrowseScreen::focusHomeTile(int index) {
    const Record* tile = m_home.at(index);
    if (!tile) {
        return;
    }
    focusTo(kHome, index);
    m_catalogue.select(*tile);
}

// Returns false, with the focus untouched, when the current mode has nothing to focus. Otherwise
// it takes the remembered tile, or the first one if that is gone.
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
        const int remembered = m_state.selected ? m_home.find(*m_state.selected) : -1;
        focusHomeTile(std::max(0, remembered));
        return true;
    }
    if (m_state.rows.isEmpty()) {
        return false;
    }
    focusGridTile(std::max(0, rememberedGridIndex()));
    return true;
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
    // The category is copied because the list may change before the guard lets the action run.
    // Search is left before loading, so the new rows reach the grid instead of being held back by
    // search mode.
    m_parental.guardCategory(*this, category, [this, category] {
        m_field.clear();
        leaveSearchMode();
        run(m_catalogue.load(category));
    });
}

void VodBrowseScreen::openTile(int index) {
    const RecordList& source = gridSource();
    if (index < 0 || index >= source.size()) {
        return;
    }
    openDetails(source.at(index));
}

void VodBrowseScreen::openHomeTile(int row, int column) {
    if (const Record* tile = m_home.at(row, column)) {
        openDetails(*tile);
    }
}

void VodBrowseScreen::tileBuilt(int index) {
    // If kPagingReach were 10 with 60 rows loaded, tile 50 would be the first to ask for more.
    // Search results are not paged.
    if (m_isSearching || m_loadMoreScheduled || !m_state.hasMore || m_state.isLoadingMore ||
        m_state.isLoading || index < m_state.rows.size() - kPagingReach) {
        return;
    }
    m_loadMoreScheduled = true;
    // Right after the current build: one request however many tiles near the end were built.
    startTimer(0, [this] {
        // Cleared before the request so that tiles of the next page can schedule again; from here
        // isLoadingMore holds back repeats.
        m_loadMoreScheduled = false;
        run(m_catalogue.loadMore());
    });
}

void VodBrowseScreen::openDetails(const Record& record) {
    // A home row or a search result can hold a title of a locked category.
    m_parental.guard(*this, record, [this, record] {
        // The lambda captures nothing and takes its values as parameters, because a coroutine
        // keeps its parameters in its frame while captures would die with the temporary lambda.
        run([](VodBrowseScreen* self, QString path, Record r) -> QCoro::Task<> {
            auto pushed = self->router().push(std::move(path), std::move(r));
            co_await std::move(pushed);
        }(this, m_area.detailsPath, m_parental.carry(record, record)));
    });
}

void VodBrowseScreen::handleBack() {
    // The field is checked as well, since text may be waiting for its search to start. The first
    // Back clears the search and the next one leaves the screen.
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
    // Each change restarts the wait, so only the text left standing for kSearchDebounceMs is
    // searched. An emptied field skips the wait.
    cancelTimer(m_searchTimer);
    const QString query = m_field.text().trimmed();
    if (query.isEmpty()) {
        leaveSearchMode();
        return;
    }
    m_searchTimer = startTimer(kSearchDebounceMs, [this, query] {
        // The timer has fired, so its id is forgotten and a later cancelTimer has nothing old to
        // act on.
        m_searchTimer = 0;
        run(runSearch(query));
    });
}

// The text is taken by value because it must outlive the caller while the query is pending. The
// screen may be destroyed during that wait, so the guard is checked before members are touched
// again.
QCoro::Task<> VodBrowseScreen::runSearch(QString text) {
    const auto alive = aliveGuard();
    const quint64 generation = ++m_searchGeneration;
    RecordList results;
    try {
        auto search = m_store->searchVod(m_area.streamType, text);
        results = co_await std::move(search);
    } catch (const std::exception& e) {
        if (alive) {
            qCWarning(lcVod).noquote()
                << QStringLiteral("[%1] the search failed:").arg(m_area.tag) << e.what();
        }
        // A failed search leaves the previous results and mode in place.
        co_return;
    }
    // A slower earlier search must not replace a later one, nor revive a cleared field.
    if (!alive || generation != m_searchGeneration) {
        co_return;
    }
    m_searchResults = std::move(results);
    // Must be set before refreshGrid, which picks its source by this flag.
    m_isSearching = true;
    refreshGrid(true);
    emit contentChanged();
    emit headerChanged();
    qCInfo(lcVod).noquote() << QStringLiteral("[%1] search results:").arg(m_area.tag)
                            << m_searchResults.size();
}

void VodBrowseScreen::leaveSearchMode() {
    cancelTimer(m_searchTimer);
    // Makes a search still in flight stale: started as generation 4, it finds 5 on return and
    // drops its results. This happens even when no results were showing yet.
    ++m_searchGeneration;
    const bool was = m_isSearching;
    m_isSearching = false;
    m_searchResults.clear();
    if (was) {
        // The focused index referred to the search results and would point at an unrelated tile in
        // the category rows.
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

// Without results, including when the search has not answered yet, the focus just leaves the
// field.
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
    setFocus(kSearch, 0);
}
