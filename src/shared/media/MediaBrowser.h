#pragma once

#include "core/ui/RecordListModel.h"
#include "core/utils/Record.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <optional>

// The lower half the favourites and search screens share: movies, series and live channels as
// cards, the tab row with its counts ("All", "Movies", "Series", "Live"), the "All" sections with
// their carousels, the grids of the other tabs with their column rules, and where an arrow key
// leads among tabs and cards.
//
// Focus spots it owns: "tab" (0..3, in tab order) and one area per kind ("movie", "series",
// "live") whose index is the card's position in that kind's list; whether the card sits in a
// carousel or a grid follows from the selected tab.
class MediaBrowser : public QObject {
    Q_OBJECT
    Q_PROPERTY(RecordListModel* movies READ movies CONSTANT)
    Q_PROPERTY(RecordListModel* series READ series CONSTANT)
    Q_PROPERTY(RecordListModel* live READ live CONSTANT)
    Q_PROPERTY(QString selectedTab READ selectedTab NOTIFY selectedTabChanged)
    Q_PROPERTY(int selectedTabIndex READ selectedTabIndex NOTIFY selectedTabChanged)
    Q_PROPERTY(QStringList tabKeys READ tabKeys CONSTANT)
    Q_PROPERTY(QStringList tabLabels READ tabLabels NOTIFY countsChanged)
    Q_PROPERTY(int totalCount READ totalCount NOTIFY countsChanged)
    Q_PROPERTY(QStringList sections READ sections NOTIFY countsChanged)
    Q_PROPERTY(QString gridKind READ gridKind NOTIFY selectedTabChanged)
    Q_PROPERTY(QString gridEmptyText READ gridEmptyText NOTIFY selectedTabChanged)
    Q_PROPERTY(double windowWidth READ windowWidth WRITE setWindowWidth NOTIFY windowWidthChanged)
    Q_PROPERTY(int posterColumns READ posterColumns NOTIFY windowWidthChanged)
    Q_PROPERTY(int liveColumns READ liveColumns NOTIFY windowWidthChanged)
    Q_PROPERTY(double liveAspect READ liveAspect NOTIFY windowWidthChanged)
    Q_PROPERTY(bool compact READ compact NOTIFY windowWidthChanged)
    QML_ELEMENT
    QML_UNCREATABLE("Owned by its screen")

public:
    static inline const QString kTab = QStringLiteral("tab");
    static inline const QStringList kTabKeys{QStringLiteral("All"), QStringLiteral("Movies"),
                                             QStringLiteral("Series"), QStringLiteral("Live")};
    // Narrower windows get the compact header.
    static constexpr double kCompactWidth = 700;
    // Design widths plus gaps of the carousel cards: where a card sits when moving between rows.
    static constexpr double kPosterPitch = 160 + 16;
    static constexpr double kLivePitch = 280 + 16;

    // Texts that differ between the screens, by kind (movie, series, live).
    struct Texts {
        std::array<QString, 3> sectionTitles;
        std::array<QString, 3> gridEmpty;
    };

    struct Spot {
        QString area;
        int index = 0;
        bool operator==(const Spot&) const = default;
    };

    explicit MediaBrowser(Texts texts, QObject* parent = nullptr);

    [[nodiscard]] RecordListModel* movies() { return &m_lists[0]; }
    [[nodiscard]] RecordListModel* series() { return &m_lists[1]; }
    [[nodiscard]] RecordListModel* live() { return &m_lists[2]; }
    [[nodiscard]] QString selectedTab() const { return kTabKeys.at(m_tab); }
    [[nodiscard]] int selectedTabIndex() const { return m_tab; }
    [[nodiscard]] QStringList tabKeys() const { return kTabKeys; }
    [[nodiscard]] QStringList tabLabels() const;
    [[nodiscard]] int totalCount() const;
    [[nodiscard]] int count(const QString& kind) const;
    // The kinds with cards, in the order the "All" tab shows their sections.
    [[nodiscard]] QStringList sections() const;
    // The kind the selected tab shows as a grid; empty on "All".
    [[nodiscard]] QString gridKind() const;
    [[nodiscard]] QString gridEmptyText() const;
    [[nodiscard]] Q_INVOKABLE QString sectionTitle(const QString& kind) const;
    [[nodiscard]] double windowWidth() const { return m_windowWidth; }
    void setWindowWidth(double width);
    [[nodiscard]] int posterColumns() const;
    [[nodiscard]] int liveColumns() const;
    [[nodiscard]] double liveAspect() const;
    [[nodiscard]] bool compact() const { return m_windowWidth < kCompactWidth; }

    // Replaces the cards of all three kinds with these rows.
    void setLists(const RecordList& movies, const RecordList& series, const RecordList& live);
    // Selects a tab by key ("Live") or index; unknown keys are ignored.
    Q_INVOKABLE void selectTab(const QString& key);
    void selectTabIndex(int index);
    // "View All →" of a section: the tab of that kind.
    Q_INVOKABLE void viewAll(const QString& kind);

    // The catalogue row behind a card, empty when there is none.
    [[nodiscard]] Record recordAt(const Spot& spot) const;
    [[nodiscard]] static bool isCardArea(const QString& area);

    // Where an arrow key leads from a tab or card; nothing when no element lies that way. Up from
    // a tab is the screen's own rule and is never answered here.
    [[nodiscard]] std::optional<Spot> step(const Spot& from, int key) const;
    // The first card of what the selected tab shows, if any.
    [[nodiscard]] std::optional<Spot> firstCard() const;
    // A spot that still exists after the lists or the tab changed: the same card, the nearest one
    // left in its list, or the selected tab when its cards are gone.
    [[nodiscard]] Spot settle(const Spot& spot) const;

signals:
    void selectedTabChanged();
    void countsChanged();
    void windowWidthChanged();

private:
    [[nodiscard]] static int kindIndex(const QString& kind);
    [[nodiscard]] std::optional<Spot> stepInSections(const Spot& from, int key) const;
    [[nodiscard]] std::optional<Spot> stepInGrid(const Spot& from, int key) const;
    [[nodiscard]] std::optional<Spot> stepInTabs(const Spot& from, int key) const;

    Texts m_texts;
    std::array<RecordListModel, 3> m_lists;
    int m_tab = 0;
    double m_windowWidth = 1920;
};
