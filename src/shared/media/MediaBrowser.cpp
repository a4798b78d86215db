/*
 * Keeps three card lists, a selected tab and a window width, and derives from them the labels,
 * sections, columns and arrow-key targets. Kinds and lists share one index order, and tab 0 shows
 * them all, so a kind's tab is its index plus one. A key step is dispatched by the area it starts
 * from and by whether sections or a grid are showing. Steps only compute a target and change no
 * state; after lists or tab change, a held spot can be passed through settling to get one that
 * still exists.
 */
#include "shared/media/MediaBrowser.h"

#include "shared/media/MediaCardRules.h"
#include "shared/media/MediaTexts.h"

#include <algorithm>
#include <cmath>

namespace {
const QStringList kCardRoles{QStringLiteral("title"), QStringLiteral("subtitle"),
                             QStringLiteral("image"), QStringLiteral("kind")};
// This order is the index into the lists and the per-screen texts, and must match the tabs after
// "All".
const QStringList kKinds{MediaCardRules::kMovie, MediaCardRules::kSeries, MediaCardRules::kLive};
} // namespace

MediaBrowser::MediaBrowser(Texts texts, QObject* parent)
    : QObject(parent),
      m_texts(std::move(texts)), m_lists{RecordListModel{kCardRoles}, RecordListModel{kCardRoles},
                                         RecordListModel{kCardRoles}} {}

int MediaBrowser::kindIndex(const QString& kind) {
    // Gives -1 for an unknown kind; callers must check before indexing.
    return static_cast<int>(kKinds.indexOf(kind));
}

bool MediaBrowser::isCardArea(const QString& area) {
    return kindIndex(area) >= 0;
}

QStringList MediaBrowser::tabLabels() const {
    return {mediatexts::kTabAll.arg(totalCount()), mediatexts::kTabMovies.arg(m_lists[0].count()),
            mediatexts::kTabSeries.arg(m_lists[1].count()),
            mediatexts::kTabLive.arg(m_lists[2].count())};
}

int MediaBrowser::totalCount() const {
    return m_lists[0].count() + m_lists[1].count() + m_lists[2].count();
}

int MediaBrowser::count(const QString& kind) const {
    const int k = kindIndex(kind);
    return k < 0 ? 0 : m_lists[k].count();
}

QStringList MediaBrowser::sections() const {
    QStringList kinds;
    // Empty kinds are left out, so a position in this list is not a kind index: with no movies,
    // series comes first.
    for (int k = 0; k < 3; ++k) {
        if (m_lists[k].count() > 0) {
            kinds << kKinds[k];
        }
    }
    return kinds;
}

QString MediaBrowser::gridKind() const {
    // Tab 0 is "All" and has no kind of its own, so tab 2 maps to kind 1, series.
    return m_tab == 0 ? QString() : kKinds[m_tab - 1];
}

QString MediaBrowser::gridEmptyText() const {
    return m_tab == 0 ? QString() : m_texts.gridEmpty[m_tab - 1];
}

QString MediaBrowser::sectionTitle(const QString& kind) const {
    const int k = kindIndex(kind);
    return k < 0 ? QString() : m_texts.sectionTitles[k];
}

void MediaBrowser::setWindowWidth(double width) {
    if (qFuzzyCompare(m_windowWidth, width)) {
        return;
    }
    m_windowWidth = width;
    emit windowWidthChanged();
}

int MediaBrowser::posterColumns() const {
    return MediaCardRules::posterColumns(m_windowWidth);
}

int MediaBrowser::liveColumns() const {
    return MediaCardRules::liveTvColumns(m_windowWidth);
}

double MediaBrowser::liveAspect() const {
    return MediaCardRules::liveTvAspect(liveColumns());
}

void MediaBrowser::setLists(const RecordList& movies, const RecordList& series,
                            const RecordList& live) {
    const auto cards = [](const RecordList& rows, const QString& kind) {
        RecordList out;
        out.reserve(rows.size());
        for (const Record& row : rows) {
            out << (kind == MediaCardRules::kLive ? MediaCardRules::liveCard(row)
                                                  : MediaCardRules::posterCard(row, kind));
        }
        return out;
    };
    m_lists[0].setRows(cards(movies, MediaCardRules::kMovie));
    m_lists[1].setRows(cards(series, MediaCardRules::kSeries));
    m_lists[2].setRows(cards(live, MediaCardRules::kLive));
    // Emitted once, after all three lists are filled, so labels and totals are not reread halfway
    // through the change.
    emit countsChanged();
}

void MediaBrowser::selectTab(const QString& key) {
    const auto index = kTabKeys.indexOf(key);
    if (index >= 0) {
        selectTabIndex(static_cast<int>(index));
    }
}

void MediaBrowser::selectTabIndex(int index) {
    // Reselecting the current tab is ignored, so no change signal is sent for it.
    if (index < 0 || index >= kTabKeys.size() || index == m_tab) {
        return;
    }
    m_tab = index;
    emit selectedTabChanged();
}

void MediaBrowser::viewAll(const QString& kind) {
    const int k = kindIndex(kind);
    if (k >= 0) {
        selectTabIndex(k + 1);
    }
}

Record MediaBrowser::recordAt(const Spot& spot) const {
    const int k = kindIndex(spot.area);
    if (k < 0) {
        return {};
    }
    // The original row travels inside the card under "record"; this unwraps it.
    return m_lists[k].get(spot.index).value(QStringLiteral("record")).toMap();
}

std::optional<MediaBrowser::Spot> MediaBrowser::step(const Spot& from, int key) const {
    if (from.area == kTab) {
        return stepInTabs(from, key);
    }
    if (!isCardArea(from.area)) {
        return std::nullopt;
    }
    return m_tab == 0 ? stepInSections(from, key) : stepInGrid(from, key);
}

std::optional<MediaBrowser::Spot> MediaBrowser::stepInTabs(const Spot& from, int key) const {
    switch (key) {
    case Qt::Key_Left:
        return from.index > 0 ? std::optional<Spot>(Spot{kTab, from.index - 1}) : std::nullopt;
    case Qt::Key_Right:
        return from.index + 1 < kTabKeys.size() ? std::optional<Spot>(Spot{kTab, from.index + 1})
                                                : std::nullopt;
    case Qt::Key_Down:
        return firstCard();
    default:
        return std::nullopt;
    }
}

// Sections stack vertically, each a row starting at the left edge; Up and Down land on the card
// of the other row whose centre is nearest, as the carousels sit before any scrolling.
std::optional<MediaBrowser::Spot> MediaBrowser::stepInSections(const Spot& from, int key) const {
    const QStringList shown = sections();
    // The spot's section may have emptied since focus landed there; then no direction leads
    // anywhere.
    const auto row = shown.indexOf(from.area);
    if (row < 0) {
        return std::nullopt;
    }
    const int n = count(from.area);
    switch (key) {
    case Qt::Key_Left:
        return from.index > 0 ? std::optional<Spot>(Spot{from.area, from.index - 1}) : std::nullopt;
    case Qt::Key_Right:
        return from.index + 1 < n ? std::optional<Spot>(Spot{from.area, from.index + 1})
                                  : std::nullopt;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const auto target = row + (key == Qt::Key_Up ? -1 : 1);
        // Up from the topmost section goes to the selected tab rather than to a neighbouring row.
        if (target < 0) {
            return Spot{kTab, m_tab};
        }
        if (target >= shown.size()) {
            return std::nullopt;
        }
        const QString area = shown.at(target);
        const auto pitch = [](const QString& kind) {
            return kind == MediaCardRules::kLive ? kLivePitch : kPosterPitch;
        };
        // Distances are measured from the left edge in card pitches. From movie 3 the centre is
        // 3.5 × 176 = 616, and 616 / 296 = 2.08 gives live card 2; from live card 2, 740 / 176 =
        // 4.2 gives movie 4.
        const double centre = (from.index + 0.5) * pitch(from.area);
        const int nearest = static_cast<int>(std::floor(centre / pitch(area)));
        // A shorter row ends before that point, so its last card is taken. Listed sections have at
        // least one card, which keeps the upper bound from going below 0.
        return Spot{area, std::clamp(nearest, 0, count(area) - 1)};
    }
    default:
        return std::nullopt;
    }
}

std::optional<MediaBrowser::Spot> MediaBrowser::stepInGrid(const Spot& from, int key) const {
    // A card of a kind the selected tab does not show has no place in this grid.
    if (from.area != gridKind()) {
        return std::nullopt;
    }
    const int n = count(from.area);
    const int columns = from.area == MediaCardRules::kLive ? liveColumns() : posterColumns();
    const int i = from.index;
    switch (key) {
    case Qt::Key_Left:
        // Left stops at the row's first column instead of wrapping to the end of the row above.
        return i % columns > 0 ? std::optional<Spot>(Spot{from.area, i - 1}) : std::nullopt;
    case Qt::Key_Right:
        // Right stops at the last column and also at the last card, which may sit mid-row.
        return i % columns < columns - 1 && i + 1 < n ? std::optional<Spot>(Spot{from.area, i + 1})
                                                      : std::nullopt;
    case Qt::Key_Up:
        // Any card in the first row leads up to the selected tab, whatever its column.
        return i >= columns ? Spot{from.area, i - columns} : Spot{kTab, m_tab};
    case Qt::Key_Down:
        if (i + columns < n) {
            return Spot{from.area, i + columns};
        }
        // The last row may be shorter: its last card is the nearest one below.
        if (i / columns < (n - 1) / columns) {
            // With 5 columns and 12 cards, Down from 8 would reach 13, past the end; row 1 is
            // above the last row 2, so card 11 is chosen. From card 10, already in the last row,
            // there is no step.
            return Spot{from.area, n - 1};
        }
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

std::optional<MediaBrowser::Spot> MediaBrowser::firstCard() const {
    if (m_tab == 0) {
        const QStringList shown = sections();
        if (shown.isEmpty()) {
            return std::nullopt;
        }
        // Sections hold only kinds with cards, so index 0 exists here.
        return Spot{shown.first(), 0};
    }
    const QString kind = gridKind();
    if (count(kind) == 0) {
        return std::nullopt;
    }
    return Spot{kind, 0};
}

MediaBrowser::Spot MediaBrowser::settle(const Spot& spot) const {
    if (spot.area == kTab) {
        return spot;
    }
    if (!isCardArea(spot.area)) {
        return spot;
    }
    // On "All" a kind must still have a section; on another tab it must be the kind that tab
    // shows, even if its list still has cards.
    const bool shown = m_tab == 0 ? sections().contains(spot.area) : spot.area == gridKind();
    const int n = count(spot.area);
    if (!shown || n == 0) {
        return Spot{kTab, m_tab};
    }
    // The position is kept, not the record: card 9 in a list cut to 4 becomes card 3, while card 2
    // stays 2 even if another record now sits there.
    return Spot{spot.area, std::min(spot.index, n - 1)};
}
