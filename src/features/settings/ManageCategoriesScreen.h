#pragma once

#include "core/ui/RecordListModel.h"
#include "core/ui/Screen.h"

#include <QStringList>
#include <qcoro/qcorotask.h>

// Hides or shows whole categories of live channels, movies and series, one by one or all that
// match the search. Hidden categories leave the category lists of their area; no stream is
// deleted.
//
// Focus areas: "back", "tab" (0 Live TV, 1 Movies, 2 TV Series), "search", "showAll",
// "hideAll", "card" (index in the filtered grid, three per row). The selected tab has the focus
// on entry. The arrows go to the nearest control in their direction as the screen draws them.
class ManageCategoriesScreen : public Screen {
    Q_OBJECT
    Q_PROPERTY(RecordListModel* categories READ categories CONSTANT)
    Q_PROPERTY(int selectedTab READ selectedTab NOTIFY tabChanged)
    Q_PROPERTY(QStringList tabTitles READ tabTitles CONSTANT)
    Q_PROPERTY(QString searchText READ searchText NOTIFY searchTextChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(int hiddenCount READ hiddenCount NOTIFY listChanged)
    Q_PROPERTY(int totalCount READ totalCount NOTIFY listChanged)
    Q_PROPERTY(QString badgeText READ badgeText NOTIFY listChanged)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY listChanged)
    QML_ELEMENT
    QML_UNCREATABLE("Created by the router")

public:
    static constexpr int kColumns = 3;

    explicit ManageCategoriesScreen(const ScreenContext& context, QObject* parent = nullptr);

    [[nodiscard]] RecordListModel* categories() { return &m_filtered; }
    [[nodiscard]] int selectedTab() const { return m_tab; }
    [[nodiscard]] QStringList tabTitles() const;
    [[nodiscard]] QString searchText() const { return m_search; }
    [[nodiscard]] bool loading() const { return m_loading; }
    [[nodiscard]] int hiddenCount() const;
    [[nodiscard]] int totalCount() const { return static_cast<int>(m_all.size()); }
    [[nodiscard]] QString badgeText() const;
    // What a category row says of its size: "1 channel", "12 movies".
    [[nodiscard]] Q_INVOKABLE QString countText(int count) const;
    [[nodiscard]] QString emptyText() const;
    // The stored stream type of the selected tab.
    [[nodiscard]] QString streamType() const;

    void start() override;
    KeyResult handleKey(const KeyPress& key) override;

    Q_INVOKABLE void selectTab(int tab);
    Q_INVOKABLE void setSearchText(const QString& text);
    Q_INVOKABLE void clearSearch();
    Q_INVOKABLE void toggleCategory(int index);
    // Show or hide every category the search leaves on screen.
    Q_INVOKABLE void setAllFiltered(bool hide);
    Q_INVOKABLE void leave();

    // True while a load or a change is on its way to or from the store.
    [[nodiscard]] bool isBusy() const { return m_pending > 0 || m_loading; }

signals:
    void tabChanged();
    void searchTextChanged();
    void loadingChanged();
    void listChanged();

private:
    KeyResult handleControlKey(const KeyPress& key);
    KeyResult handleCardKey(const KeyPress& key);
    void openSearchKeyboard();
    QCoro::Task<> load();
    QCoro::Task<> storeVisibility(QStringList names, bool hide);
    void applyHidden(const QStringList& names, bool hide);
    void refilter();

    RecordList m_all;
    RecordListModel m_filtered;
    int m_tab = 0;
    QString m_search;
    bool m_loading = true;
    int m_pending = 0;
};
