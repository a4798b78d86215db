/*
 * Turns a category name into one store query and builds the Home rows from several. Both loaders
 * are coroutines that take their strings by value, as the caller's may be gone when they resume;
 * the store is taken by reference and must outlive the task. Home reads its recent titles once and
 * uses them for two rows.
 */
#include "features/vod/MoviesCatalogue.h"

#include "core/database/DatabaseHelper.h"
#include "features/vod/MovieMetaHelper.h"

#include <algorithm>

namespace {

constexpr int kHomeRowSize = 6;
// The top rated row is picked from this many recently added titles, not from the whole catalogue.
constexpr int kTopRatedSource = 18;

RecordList firstRows(const RecordList& rows, int n) {
    // A list shorter than n comes back whole.
    return rows.mid(0, n);
}

// Highest stated rating first; a title that states none has no place in the row, as a rank
// nobody gave would put it there.
RecordList topRated(const RecordList& candidates) {
    QList<std::pair<double, Record>> rated;
    for (const Record& r : candidates) {
        if (const auto stated = MovieMetaHelper::statedRating(r)) {
            rated.append({stated->toDouble(), r});
        }
    }
    // The ranks are the rounded labels, so 7.84 and 7.81 tie at 7.8. The stable sort then keeps
    // such titles in the order the store gave them.
    std::stable_sort(rated.begin(), rated.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    RecordList out;
    out.reserve(rated.size());
    for (const auto& [rating, r] : rated) {
        out.append(r);
    }
    return out;
}

} // namespace

QStringList MoviesCatalogue::pseudoCategories() {
    return {kHome, kFavorites, kRecentlyAdded, kContinueWatching};
}

QCoro::Task<RecordList> MoviesCatalogue::fetchChunk(DatabaseHelper& store, QString streamType,
                                                    QString category, int offset) {
    // The fixed names are compared before the general query, so they take precedence over a real
    // category of the same name.
    if (category == kFavorites) {
        auto t = store.getFavoriteChannels(streamType, kPageSize, offset);
        co_return co_await std::move(t);
    }
    if (category == kRecentlyAdded) {
        auto t = store.getRecentlyAddedChannels(streamType, kPageSize, offset);
        co_return co_await std::move(t);
    }
    if (category == kContinueWatching) {
        auto t = store.getContinueWatching(streamType, kPageSize, offset);
        co_return co_await std::move(t);
    }
    auto t = store.getChannelsByCategory(category, streamType, kPageSize, offset);
    co_return co_await std::move(t);
}

QCoro::Task<HomeRows> MoviesCatalogue::loadHome(DatabaseHelper& store, QString streamType) {
    // All six are queued before the first is awaited.
    auto favoritesTask = store.getFavoriteChannels(streamType, kHomeRowSize);
    auto recentTask = store.getRecentlyAddedChannels(streamType, kTopRatedSource);
    auto continueTask = store.getContinueWatching(streamType, kHomeRowSize);
    auto uhdTask = store.searchChannels(streamType, QStringLiteral("4K"));
    auto actionTask = store.searchChannels(streamType, std::nullopt, QStringLiteral("Action"));
    auto kidsTask = store.searchChannels(streamType, std::nullopt, QStringLiteral("Kids"));

    // The order of these waits has no effect on the screen; the order of the add() calls below
    // sets the order of the rows.
    RecordList favorites = co_await std::move(favoritesTask);
    RecordList recent = co_await std::move(recentTask);
    RecordList watching = co_await std::move(continueTask);
    RecordList uhd = co_await std::move(uhdTask);
    RecordList action = co_await std::move(actionTask);
    RecordList kids = co_await std::move(kidsTask);

    HomeRows rows;
    const auto add = [&rows](const char* title, const RecordList& content) {
        if (!content.isEmpty()) {
            rows.append({QString::fromUtf8(title), content});
        }
    };
    // The cut comes after the ranking. Cutting first would rank only the first six recent titles
    // instead of up to 18.
    add("Top Rated", firstRows(topRated(recent), kHomeRowSize));
    add("4K Ultra HD", firstRows(uhd, kHomeRowSize));
    add("Continue watching", firstRows(watching, kHomeRowSize));
    add("Recently Added", firstRows(recent, kHomeRowSize));
    add("Favorites", firstRows(favorites, kHomeRowSize));
    add("Action & Adventure", firstRows(action, kHomeRowSize));
    add("Kids & Family", firstRows(kids, kHomeRowSize));
    co_return rows;
}

qint64 MoviesCatalogue::idOf(const Record& record) {
    return record::intOf(record, QStringLiteral("id"));
}
