#include "features/vod/presentation/MoviesNotifier.h"

#include "core/database/DatabaseHelper.h"
#include "features/vod/presentation/MoviesCatalogue.h"

#include <QDebug>
#include <QPointer>

#include <exception>

namespace {

QCoro::Task<> runDetached(QPointer<MoviesNotifier> self, QCoro::Task<> task) {
    try {
        co_await std::move(task);
    } catch (const std::exception& e) {
        if (self) {
            qWarning().noquote() << "[Movies] loading failed:" << e.what();
        }
    }
}

} // namespace

MoviesNotifier::MoviesNotifier(AppContainer& /*container*/)
    : MoviesNotifier(DatabaseHelper::instance()) {}

MoviesNotifier::MoviesNotifier(DatabaseHelper& store) : m_store(&store) {
    runDetached(this, _loadCategories());
}

void MoviesNotifier::setState(MoviesState state) {
    m_state = std::move(state);
    emit stateChanged();
}

QCoro::Task<> MoviesNotifier::refresh() {
    co_await _loadCategories();
}

QCoro::Task<> MoviesNotifier::_loadCategories() {
    QPointer<MoviesNotifier> self(this);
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
    co_await loadMovies(MoviesCatalogue::kHome);
}

QCoro::Task<RecordList> MoviesNotifier::_fetchMoviesChunk(QString category, int offset) {
    return MoviesCatalogue::fetchChunk(*m_store, kStreamType, std::move(category), offset);
}

QCoro::Task<> MoviesNotifier::loadMovies(QString category) {
    QPointer<MoviesNotifier> self(this);
    const quint64 generation = ++m_generation;
    const MoviesState before = m_state;
    setState(m_state.copyWith({.isLoading = true,
                               .isLoadingMore = false,
                               .hasMore = true,
                               .selectedCategory = category,
                               .clearSelectedMovie = true}));
    try {
        if (category == MoviesCatalogue::kHome) {
            auto load = MoviesCatalogue::loadHome(*m_store, kStreamType);
            HomeRows rows = co_await std::move(load);
            if (!self || generation != m_generation) {
                co_return;
            }
            setState(m_state.copyWith(
                {.isLoading = false, .hasMore = false, .movies = RecordList{}, .homeData = rows}));
        } else {
            auto fetch = _fetchMoviesChunk(category, 0);
            RecordList page = co_await std::move(fetch);
            if (!self || generation != m_generation) {
                co_return;
            }
            const bool full = page.size() >= MoviesCatalogue::kPageSize;
            setState(m_state.copyWith(
                {.isLoading = false, .hasMore = full, .movies = page, .homeData = HomeRows{}}));
        }
    } catch (...) {
        if (self && generation == m_generation) {
            setState(before.copyWith({.isLoading = false, .isLoadingMore = false}));
        }
        throw;
    }
}

QCoro::Task<> MoviesNotifier::loadMore() {
    if (m_state.isLoading || m_state.isLoadingMore || !m_state.hasMore ||
        !m_state.selectedCategory || *m_state.selectedCategory == MoviesCatalogue::kHome) {
        co_return;
    }
    QPointer<MoviesNotifier> self(this);
    const quint64 generation = m_generation;
    const QString category = *m_state.selectedCategory;
    setState(m_state.copyWith({.isLoadingMore = true}));
    RecordList page;
    try {
        auto fetch = _fetchMoviesChunk(category, static_cast<int>(m_state.movies.size()));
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
    RecordList movies = m_state.movies;
    movies.append(page);
    setState(m_state.copyWith({.isLoadingMore = false,
                               .hasMore = page.size() >= MoviesCatalogue::kPageSize,
                               .movies = movies}));
}

void MoviesNotifier::selectMovie(const Record& record) {
    setState(m_state.copyWith({.selectedMovie = record}));
}

QCoro::Task<> MoviesNotifier::toggleFavorite(Record record) {
    const qint64 id = MoviesCatalogue::idOf(record);
    if (id == 0) {
        co_return;
    }
    const bool flag = record::intOf(record, QStringLiteral("is_favorite")) != 1;
    QPointer<MoviesNotifier> self(this);
    auto write = m_store->toggleFavorite(id, flag);
    co_await std::move(write);
    if (!self) {
        co_return;
    }
    MoviesState next = m_state;
    if (next.selectedMovie && MoviesCatalogue::idOf(*next.selectedMovie) == id) {
        next.selectedMovie = MoviesCatalogue::markedCopy(*next.selectedMovie, flag);
    }
    const bool inFavorites = next.selectedCategory == MoviesCatalogue::kFavorites;
    next.movies = MoviesCatalogue::withFavorite(next.movies, id, flag, inFavorites);
    if (next.selectedCategory == MoviesCatalogue::kHome) {
        setState(next);
        co_await loadMovies(MoviesCatalogue::kHome);
        co_return;
    }
    setState(next);
}
