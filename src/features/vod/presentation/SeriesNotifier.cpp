#include "features/vod/presentation/SeriesNotifier.h"

#include "core/database/DatabaseHelper.h"
#include "features/vod/presentation/MoviesCatalogue.h"

#include <QDebug>
#include <QPointer>

#include <exception>

namespace {

QCoro::Task<> runDetached(QPointer<SeriesNotifier> self, QCoro::Task<> task) {
    try {
        co_await std::move(task);
    } catch (const std::exception& e) {
        if (self) {
            qWarning().noquote() << "[Series] loading failed:" << e.what();
        }
    }
}

} // namespace

SeriesNotifier::SeriesNotifier(AppContainer& /*container*/)
    : SeriesNotifier(DatabaseHelper::instance()) {}

SeriesNotifier::SeriesNotifier(DatabaseHelper& store) : m_store(&store) {
    runDetached(this, _loadCategories());
}

void SeriesNotifier::setState(SeriesState state) {
    m_state = std::move(state);
    emit stateChanged();
}

QCoro::Task<> SeriesNotifier::refresh() {
    co_await _loadCategories();
}

QCoro::Task<> SeriesNotifier::_loadCategories() {
    QPointer<SeriesNotifier> self(this);
    const quint64 generation = m_generation;
    QStringList names;
    try {
        auto read = m_store->getCategories(kStreamType);
        names = co_await std::move(read);
    } catch (...) {
        if (self && generation == m_generation) {
            setState(m_state.copyWith({.isLoading = false}));
        }
        throw;
    }
    if (!self) {
        co_return;
    }
    QStringList categories = MoviesCatalogue::pseudoCategories();
    categories.append(names);
    if (generation != m_generation) {
        // The user picked a category meanwhile: keep that selection.
        setState(m_state.copyWith({.categories = categories}));
        co_return;
    }
    setState(
        m_state.copyWith({.categories = categories, .selectedCategory = MoviesCatalogue::kHome}));
    co_await loadSeries(MoviesCatalogue::kHome);
}

QCoro::Task<RecordList> SeriesNotifier::_fetchSeriesChunk(QString category, int offset) {
    return MoviesCatalogue::fetchChunk(*m_store, kStreamType, std::move(category), offset);
}

QCoro::Task<> SeriesNotifier::loadSeries(QString category) {
    QPointer<SeriesNotifier> self(this);
    const quint64 generation = ++m_generation;
    const SeriesState before = m_state;
    setState(m_state.copyWith({.isLoading = true,
                               .isLoadingMore = false,
                               .hasMore = true,
                               .selectedCategory = category,
                               .clearSelectedSeries = true}));
    try {
        if (category == MoviesCatalogue::kHome) {
            auto load = MoviesCatalogue::loadHome(*m_store, kStreamType);
            HomeRows rows = co_await std::move(load);
            if (!self || generation != m_generation) {
                co_return;
            }
            setState(m_state.copyWith(
                {.isLoading = false, .hasMore = false, .series = RecordList{}, .homeData = rows}));
        } else {
            auto fetch = _fetchSeriesChunk(category, 0);
            RecordList page = co_await std::move(fetch);
            if (!self || generation != m_generation) {
                co_return;
            }
            const bool full = page.size() >= MoviesCatalogue::kPageSize;
            setState(m_state.copyWith(
                {.isLoading = false, .hasMore = full, .series = page, .homeData = HomeRows{}}));
        }
    } catch (...) {
        if (self && generation == m_generation) {
            setState(before.copyWith({.isLoading = false, .isLoadingMore = false}));
        }
        throw;
    }
}

QCoro::Task<> SeriesNotifier::loadMore() {
    if (m_state.isLoading || m_state.isLoadingMore || !m_state.hasMore ||
        !m_state.selectedCategory || *m_state.selectedCategory == MoviesCatalogue::kHome) {
        co_return;
    }
    QPointer<SeriesNotifier> self(this);
    const quint64 generation = m_generation;
    const QString category = *m_state.selectedCategory;
    setState(m_state.copyWith({.isLoadingMore = true}));
    RecordList page;
    try {
        auto fetch = _fetchSeriesChunk(category, static_cast<int>(m_state.series.size()));
        page = co_await std::move(fetch);
    } catch (...) {
        if (self && generation == m_generation) {
            setState(m_state.copyWith({.isLoadingMore = false}));
        }
        throw;
    }
    if (!self || generation != m_generation) {
        co_return;
    }
    if (page.isEmpty()) {
        setState(m_state.copyWith({.isLoadingMore = false, .hasMore = false}));
        co_return;
    }
    RecordList series = m_state.series;
    series.append(page);
    setState(m_state.copyWith({.isLoadingMore = false,
                               .hasMore = page.size() >= MoviesCatalogue::kPageSize,
                               .series = series}));
}

void SeriesNotifier::selectSeries(const Record& record) {
    setState(m_state.copyWith({.selectedSeries = record}));
}

QCoro::Task<> SeriesNotifier::toggleFavorite(Record record) {
    const qint64 id = MoviesCatalogue::idOf(record);
    if (id == 0) {
        co_return;
    }
    const bool flag = record::intOf(record, QStringLiteral("is_favorite")) != 1;
    QPointer<SeriesNotifier> self(this);
    auto write = m_store->toggleFavorite(id, flag);
    co_await std::move(write);
    if (!self) {
        co_return;
    }
    SeriesState next = m_state;
    if (next.selectedSeries && MoviesCatalogue::idOf(*next.selectedSeries) == id) {
        next.selectedSeries = MoviesCatalogue::markedCopy(*next.selectedSeries, flag);
    }
    const bool inFavorites = next.selectedCategory == MoviesCatalogue::kFavorites;
    next.series = MoviesCatalogue::withFavorite(next.series, id, flag, inFavorites);
    if (next.selectedCategory == MoviesCatalogue::kHome) {
        setState(next);
        co_await loadSeries(MoviesCatalogue::kHome);
        co_return;
    }
    setState(next);
}
