/*
 * Adapts the movies holder and the series holder to one set of callbacks, so the same code can run
 * over both. Each callback forwards to the holder it captured, and a snapshot is built from the
 * holder's current state whenever it is asked for.
 */
#include "features/vod/VodCatalogueAccess.h"

#include "features/vod/MoviesNotifier.h"
#include "features/vod/SeriesNotifier.h"

namespace {

template <class Fields>
VodCatalogueAccess::Snapshot snapshotOf(const VodCatalogueState<Fields>& s) {
    // Matched to Snapshot by position, so the order here must follow its declaration.
    return {s.isLoading,        s.isLoadingMore, s.hasMore,  s.categories,
            s.selectedCategory, s.*Fields::rows, s.homeData, s.*Fields::selected};
}

} // namespace

// The lambdas keep a reference, so `movies` must outlive the returned value and its copies.
VodCatalogueAccess VodCatalogueAccess::over(MoviesNotifier& movies) {
    VodCatalogueAccess a;
    a.notifier = &movies;
    a.snapshot = [&movies] { return snapshotOf(movies.state()); };
    a.load = [&movies](QString category) { return movies.loadMovies(std::move(category)); };
    a.loadMore = [&movies] { return movies.loadMore(); };
    a.select = [&movies](const Record& r) { movies.selectMovie(r); };
    return a;
}

VodCatalogueAccess VodCatalogueAccess::over(SeriesNotifier& series) {
    VodCatalogueAccess a;
    a.notifier = &series;
    a.snapshot = [&series] { return snapshotOf(series.state()); };
    a.load = [&series](QString category) { return series.loadSeries(std::move(category)); };
    a.loadMore = [&series] { return series.loadMore(); };
    a.select = [&series](const Record& r) { series.selectSeries(r); };
    return a;
}
