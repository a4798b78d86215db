#pragma once

#include "core/ui/FocusGridModel.h"
#include "core/ui/FocusListModel.h"
#include "core/ui/ParentalGate.h"
#include "core/ui/RecordListModel.h"
#include "core/ui/Screen.h"
#include "core/ui/TextFieldModel.h"
#include "features/vod/VodArea.h"
#include "features/vod/VodCatalogueAccess.h"
#include "features/vod/VodHomeRows.h"

#include <QStringList>
#include <QVariantList>

#include <qcoro/qcorotask.h>

class DatabaseHelper;

// The browsing screen of a catalogue area ("/movies" and "/series" are this one screen over
// different areas): the global sidebar, the category pane, a header with the focused record and
// a search box, and one of the Home rows, the paged poster grid of a category, or the results of
// a search over the whole area.
//
// Focus areas:
//   "sidebar"     the global sidebar's entries (GlobalSidebar::Entry)
//   "categories"  one entry per category
//   "grid"        one tile per record of the category grid or of the search results
//   "home"        Home tile (row r, column c) at index r * kColumns + c
//   "search"      the search field (typing goes to the field)
//   "clear"       the clear button, present while the field holds text
//   "none"        nothing focused (the field was left with Back)
class VodBrowseScreen : public Screen {
    Q_OBJECT
    Q_PROPERTY(QString tag READ tag CONSTANT)
    Q_PROPERTY(int activeSidebarEntry READ activeSidebarEntry CONSTANT)
    Q_PROPERTY(QString searchHint READ searchHint CONSTANT)
    Q_PROPERTY(QStringList categories READ categories NOTIFY categoriesChanged)
    Q_PROPERTY(QString selectedCategory READ selectedCategory NOTIFY categoriesChanged)
    Q_PROPERTY(QString contentMode READ contentMode NOTIFY contentChanged)
    Q_PROPERTY(bool showSpinner READ showSpinner NOTIFY contentChanged)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY contentChanged)
    Q_PROPERTY(QString noResultsTitle READ noResultsTitle NOTIFY contentChanged)
    Q_PROPERTY(QString noResultsHint READ noResultsHint CONSTANT)
    Q_PROPERTY(RecordListModel* grid READ grid CONSTANT)
    Q_PROPERTY(QVariantList homeRows READ homeRows NOTIFY contentChanged)
    Q_PROPERTY(QString headerTitle READ headerTitle NOTIFY headerChanged)
    Q_PROPERTY(QString headerRating READ headerRating NOTIFY headerChanged)
    Q_PROPERTY(QString headerQuality READ headerQuality NOTIFY headerChanged)
    Q_PROPERTY(QString resultBadge READ resultBadge NOTIFY contentChanged)
    Q_PROPERTY(bool isSearching READ isSearching NOTIFY contentChanged)
    Q_PROPERTY(TextFieldModel* searchField READ searchField CONSTANT)
    QML_ELEMENT
    QML_UNCREATABLE("Created by the router")

public:
    static constexpr int kColumns = 6;
    static constexpr int kPagingReach = 18;
    static constexpr qint64 kSearchDebounceMs = 100;

    VodBrowseScreen(const ScreenContext& context, VodArea area, VodCatalogueAccess catalogue,
                    DatabaseHelper& store, QObject* parent = nullptr);
    ~VodBrowseScreen() override;

    [[nodiscard]] QString tag() const { return m_area.tag; }
    [[nodiscard]] int activeSidebarEntry() const { return m_area.sidebarEntry; }
    [[nodiscard]] QString searchHint() const { return m_area.searchHint; }
    [[nodiscard]] QStringList categories() const { return m_state.categories; }
    [[nodiscard]] QString selectedCategory() const {
        return m_state.selectedCategory.value_or(QString());
    }
    // "search", "home" or "grid".
    [[nodiscard]] QString contentMode() const;
    [[nodiscard]] bool showSpinner() const;
    [[nodiscard]] QString emptyText() const;
    [[nodiscard]] QString noResultsTitle() const;
    [[nodiscard]] QString noResultsHint() const { return m_area.noResultsHint; }
    [[nodiscard]] RecordListModel* grid() { return &m_grid; }
    [[nodiscard]] QVariantList homeRows() const { return m_home.tiles(); }
    [[nodiscard]] QString headerTitle() const;
    [[nodiscard]] QString headerRating() const;
    [[nodiscard]] QString headerQuality() const;
    [[nodiscard]] QString resultBadge() const;
    [[nodiscard]] bool isSearching() const { return m_isSearching; }
    [[nodiscard]] TextFieldModel* searchField() { return &m_field; }
    [[nodiscard]] QString searchText() const { return m_field.text(); }
    [[nodiscard]] const RecordList& searchResults() const { return m_searchResults; }

    void start() override;
    KeyResult handleKey(const KeyPress& key) override;

    Q_INVOKABLE void openSidebarEntry(int entry);
    Q_INVOKABLE void selectCategoryRow(int row);
    Q_INVOKABLE void openTile(int index);
    Q_INVOKABLE void openHomeTile(int row, int column);
    // The grid view reports each tile it builds; tiles near the end ask for the next page.
    Q_INVOKABLE void tileBuilt(int index);
    Q_INVOKABLE void focusSearchField();
    Q_INVOKABLE void submitSearch();
    Q_INVOKABLE void clearSearch();
    // The window's own back request, and every back key no element consumed.
    Q_INVOKABLE void handleBack();

signals:
    void categoriesChanged();
    void contentChanged();
    void headerChanged();
    // The view scrolls the element into view (150 ms, ease-out, at 20 % of the viewport).
    void ensureVisible(const QString& area, int index);

private:
    // The content areas only this screen has (the shared names are in FocusAreas.h).
    static inline const QString kGrid = QStringLiteral("grid");
    static inline const QString kHome = QStringLiteral("home");

    KeyResult handleSidebarKey(const KeyPress& key);
    KeyResult handleCategoryKey(const KeyPress& key);
    KeyResult handleGridKey(const KeyPress& key);
    KeyResult handleHomeKey(const KeyPress& key);
    KeyResult handleSearchKey(const KeyPress& key);
    KeyResult handleClearKey(const KeyPress& key);

    void onCatalogueChanged();
    void refreshGrid(bool reset);
    void focusTo(const QString& area, int index);
    void focusCategoryPane();
    void focusGridTile(int index);
    // The tile at `index` of the Home rows (row * kColumns + column).
    void focusHomeTile(int index);
    // Focus into the content: search results, the Home rows or the grid, at the remembered tile.
    bool focusContent();
    [[nodiscard]] const RecordList& gridSource() const;
    [[nodiscard]] int rememberedGridIndex() const;
    [[nodiscard]] bool isHome() const;
    void openDetails(const Record& record);
    void leaveSearchMode();
    void onSearchTextChanged();
    QCoro::Task<> runSearch(QString text);

    VodArea m_area;
    VodCatalogueAccess m_catalogue;
    DatabaseHelper* m_store;
    ParentalGate m_parental;
    VodCatalogueAccess::Snapshot m_state;
    RecordListModel m_grid;
    // The records behind the grid as they came (the tiles carry display keys on top).
    RecordList m_gridRows;
    VodHomeRows m_home{kColumns};
    RecordList m_searchResults;
    FocusListModel m_categoryFocus;
    FocusGridModel m_gridFocus{0, kColumns};
    TextFieldModel m_field;
    bool m_isSearching = false;
    Clock::TimerId m_searchTimer = 0;
    quint64 m_searchGeneration = 0;
    bool m_loadMoreScheduled = false;
    bool m_wasLoading = true;
};
