/*
 * Loads a catalogue area from the store and publishes each step as a new state. Construction
 * starts the category read, which goes on to open Home; loadCategory then replaces the rows and
 * loadMore appends to them. Each of these loads notes m_generation before it suspends and compares
 * it afterwards to learn whether a newer selection has overtaken it. A QPointer taken before the
 * suspension tells whether the holder still exists.
 */
#include "features/vod/VodCatalogueNotifier.h"

#include "core/database/DatabaseHelper.h"
#include "core/utils/FavoriteMark.h"
#include "core/utils/LogCategories.h"
#include "features/vod/MoviesCatalogue.h"
#include "features/vod/MoviesState.h"
#include "features/vod/SeriesState.h"

#include <QDebug>
#include <QPointer>

#include <exception>

namespace {

// Nothing awaits the task the constructor starts, so its exception ends in the log here. The
// parameters are taken by value because the coroutine outlives the call that started it and needs
// its own copies.
QCoro::Task<> runDetached(QPointer<QObject> self, QString area, QCoro::Task<> task) {
    try {
        co_await std::move(task);
    } catch (const std::exception& e) {
        if (self) {
            qCWarning(lcVod).noquote()
                << QStringLiteral("[%1] loading failed:").arg(area) << e.what();
        }
    }
}

} // namespace

template <class Fields>
VodCatalogueNotifier<Fields>::VodCatalogueNotifier(DatabaseHelper& store, QString streamType,
                                                   QString area)
    : m_store(&store), m_streamType(std::move(streamType)), m_area(std::move(area)) {
    runDetached(this, m_area, _loadCategories());
}

template <class Fields> void VodCatalogueNotifier<Fields>::setState(State state) {
    m_state = std::move(state);
    emit stateChanged();
}

template <class Fields> QCoro::Task<> VodCatalogueNotifier<Fields>::refresh() {
    co_await _loadCategories();
}

template <class Fields> QCoro::Task<> VodCatalogueNotifier<Fields>::_loadCategories() {
    QPointer<VodCatalogueNotifierBase> self(this);
    const quint64 generation = m_generation;
    QStringList names;
    try {
        auto read = m_store->getCategories(m_streamType);
        names = co_await std::move(read);
    } catch (...) {
        // After an overtaking selection the loading flag belongs to that newer load, so this
        // failure must not clear it.
        if (self && generation == m_generation) {
            setState(m_state.copyWith({.isLoading = false}));
        }
        throw;
    }
    // Has to come before the generation test below, which reads a member and so needs a living
    // holder.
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
    // refresh() comes through here too: unless a selection overtakes it, it moves the user back to
    // Home.
    setState(
        m_state.copyWith({.categories = categories, .selectedCategory = MoviesCatalogue::kHome}));
    co_await loadCategory(MoviesCatalogue::kHome);
}

template <class Fields>
QCoro::Task<RecordList> VodCatalogueNotifier<Fields>::_fetchChunk(QString category, int offset) {
    return MoviesCatalogue::fetchChunk(*m_store, m_streamType, std::move(category), offset);
}

template <class Fields> QCoro::Task<> VodCatalogueNotifier<Fields>::loadCategory(QString category) {
    QPointer<VodCatalogueNotifierBase> self(this);
    // The increment makes all loads still waiting stale at once, a running loadMore included. That
    // one will then leave the state alone, which is why isLoadingMore is reset below.
    const quint64 generation = ++m_generation;
    // Copied before the first change so that a failed load can bring back the previous selection
    // together with its rows and focused record. The loading flags are forced off on restoring,
    // since this copy may itself come from the middle of a load.
    const State before = m_state;
    setState(m_state.copyWith({.isLoading = true,
                               .isLoadingMore = false,
                               .hasMore = true,
                               .selectedCategory = category,
                               .clearSelected = true}));
    try {
        if (category == MoviesCatalogue::kHome) {
            auto load = MoviesCatalogue::loadHome(*m_store, m_streamType);
            HomeRows rows = co_await std::move(load);
            if (!self || generation != m_generation) {
                co_return;
            }
            setState(m_state.copyWith(
                {.isLoading = false, .hasMore = false, .rows = RecordList{}, .homeData = rows}));
        } else {
            auto fetch = _fetchChunk(category, 0);
            RecordList page = co_await std::move(fetch);
            if (!self || generation != m_generation) {
                co_return;
            }
            const bool full = page.size() >= MoviesCatalogue::kPageSize;
            setState(m_state.copyWith(
                {.isLoading = false, .hasMore = full, .rows = page, .homeData = HomeRows{}}));
        }
    } catch (...) {
        if (self && generation == m_generation) {
            setState(before.copyWith({.isLoading = false, .isLoadingMore = false}));
        }
        throw;
    }
}

template <class Fields> QCoro::Task<> VodCatalogueNotifier<Fields>::loadMore() {
    // One page at a time: a second request during a load would read from the same offset and
    // append the same rows twice. Home has no pages to continue.
    if (m_state.isLoading || m_state.isLoadingMore || !m_state.hasMore ||
        !m_state.selectedCategory || *m_state.selectedCategory == MoviesCatalogue::kHome) {
        co_return;
    }
    QPointer<VodCatalogueNotifierBase> self(this);
    // Read without incrementing, because another page belongs to the same selection and must not
    // make other work stale.
    const quint64 generation = m_generation;
    const QString category = *m_state.selectedCategory;
    setState(m_state.copyWith({.isLoadingMore = true}));
    RecordList page;
    try {
        auto fetch = _fetchChunk(category, static_cast<int>(rows().size()));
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
    // A full page only suggests that more follows. A category of exactly two full pages still has
    // hasMore set after the second; the third read comes back empty and ends the paging here.
    if (page.isEmpty()) {
        setState(m_state.copyWith({.isLoadingMore = false, .hasMore = false}));
        co_return;
    }
    RecordList all = rows();
    all.append(page);
    setState(m_state.copyWith({.isLoadingMore = false,
                               .hasMore = page.size() >= MoviesCatalogue::kPageSize,
                               .rows = all}));
}

template <class Fields> void VodCatalogueNotifier<Fields>::select(const Record& record) {
    setState(m_state.copyWith({.selected = record}));
}

template <class Fields> QCoro::Task<> VodCatalogueNotifier<Fields>::toggleFavorite(Record record) {
    // An id of 0 counts as no id, and nothing is written.
    const qint64 id = MoviesCatalogue::idOf(record);
    if (id == 0) {
        co_return;
    }
    // The new mark is derived from the record passed in, not from the held state: 1 becomes false,
    // anything else true.
    const bool flag = record::intOf(record, QStringLiteral("is_favorite")) != 1;
    QPointer<VodCatalogueNotifierBase> self(this);
    auto write = m_store->toggleFavorite(id, flag);
    co_await std::move(write);
    if (!self) {
        co_return;
    }
    // Copied after the write, so changes made while it was suspended are kept.
    State next = m_state;
    std::optional<Record>& focused = next.*Fields::selected;
    if (focused && MoviesCatalogue::idOf(*focused) == id) {
        focused = FavoriteMark::markedCopy(*focused, flag);
    }
    const bool inFavorites = next.selectedCategory == MoviesCatalogue::kFavorites;
    next.*Fields::rows = FavoriteMark::withFavorite(rows(), id, flag, inFavorites);
    if (next.selectedCategory == MoviesCatalogue::kHome) {
        // Home's content lies in homeData, which the lines above do not touch, so it is read
        // again. That load also clears the focused record.
        setState(next);
        co_await loadCategory(MoviesCatalogue::kHome);
        co_return;
    }
    setState(next);
}

// The member definitions are visible only in this source file, so both variants must be
// instantiated here for other sources to link.
template class VodCatalogueNotifier<MoviesFields>;
template class VodCatalogueNotifier<SeriesFields>;
