// Figures for the local store: bulk import speed and the catalogue reads the screens make.
#include "core/database/DatabaseHelper.h"
#include "support/BenchUtil.h"
#include "support/CatalogueGenerator.h"
#include "support/InsertWorkload.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <qcoro/qcorotask.h>

#include <memory>

namespace {

void insertRows(benchmark::State& state, bool grouped) {
    InsertWorkload::measure(state, InsertWorkload::rows(grouped), InsertWorkload::writeInSlices);
}

// Rows in provider order, categories interleaved (the usual Xtream Codes answer).
void insert_channels_batch(benchmark::State& state) {
    insertRows(state, false);
}
BENCHMARK(insert_channels_batch)->Unit(benchmark::kMillisecond);

// Rows arriving category by category (the usual M3U layout).
void insert_channels_batch_grouped(benchmark::State& state) {
    insertRows(state, true);
}
BENCHMARK(insert_channels_batch_grouped)->Unit(benchmark::kMillisecond);

// 500 000 rows over two playlists; the newer (active) one holds four fifths of them. Built once
// into the bench-data folder and reused by later runs, since every figure reads it.
class Catalogue {
public:
    static Catalogue& get() {
        static Catalogue catalogue;
        return catalogue;
    }
    DatabaseHelper& store() { return *m_store; }

private:
    Catalogue() {
        const QString path = QDir(benchutil::dataDirectory()).filePath("catalogue-500k-v2.db");
        if (!QFile::exists(path)) {
            const QString partial = path + QStringLiteral(".partial");
            for (const QString& stale : {partial, partial + "-wal", partial + "-shm"}) {
                QFile::remove(stale);
            }
            {
                DatabaseHelper builder(partial);
                build(builder);
            }
            QFile::rename(partial, path);
        }
        m_store = std::make_unique<DatabaseHelper>(path);
        QCoro::waitFor(m_store->database());
    }

    static void build(DatabaseHelper& store) {
        CatalogueGenerator generator(42);
        const qint64 older = QCoro::waitFor(store.insertPlaylist(
            {{"name", "Older"}, {"type", "Xtream"}, {"url", "http://a.provider.test"}}));
        const qint64 active = QCoro::waitFor(store.insertPlaylist(
            {{"name", "Active"}, {"type", "Xtream"}, {"url", "http://b.provider.test"}}));
        for (const auto& [playlist, share] : {std::pair{older, 1}, std::pair{active, 4}}) {
            InsertWorkload::writeInSlices(
                store, generator.rows(playlist, "live", 30'000 * share, 100, "Live"));
            InsertWorkload::writeInSlices(
                store, generator.rows(playlist, "movie", 60'000 * share, 150, "Movies"));
            InsertWorkload::writeInSlices(
                store, generator.rows(playlist, "series", 10'000 * share, 50, "Series"));
        }
        QCoro::waitFor(store.toggleCategoryVisibility("movie", "Movies 7", true));
    }

    std::unique_ptr<DatabaseHelper> m_store;
};

void get_categories(benchmark::State& state) {
    DatabaseHelper& store = Catalogue::get().store();
    for (auto _ : state) {
        benchmark::DoNotOptimize(QCoro::waitFor(store.getCategories("movie")));
    }
}
BENCHMARK(get_categories)->Unit(benchmark::kMillisecond);

void get_categories_with_stats(benchmark::State& state) {
    DatabaseHelper& store = Catalogue::get().store();
    for (auto _ : state) {
        benchmark::DoNotOptimize(QCoro::waitFor(store.getCategoriesWithStats("movie")));
    }
}
BENCHMARK(get_categories_with_stats)->Unit(benchmark::kMillisecond);

void get_channels_by_category_page(benchmark::State& state) {
    DatabaseHelper& store = Catalogue::get().store();
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            QCoro::waitFor(store.getChannelsByCategory("Movies 42", "movie", 60, 240)));
    }
}
BENCHMARK(get_channels_by_category_page)->Unit(benchmark::kMillisecond);

void search_vod(benchmark::State& state) {
    DatabaseHelper& store = Catalogue::get().store();
    for (auto _ : state) {
        benchmark::DoNotOptimize(QCoro::waitFor(store.searchVod("movie", "dragon star")));
    }
}
BENCHMARK(search_vod)->Unit(benchmark::kMillisecond);

void master_search(benchmark::State& state) {
    DatabaseHelper& store = Catalogue::get().store();
    for (auto _ : state) {
        benchmark::DoNotOptimize(QCoro::waitFor(store.masterSearch("Dragon Star")));
    }
}
BENCHMARK(master_search)->Unit(benchmark::kMillisecond);

// A keystroke's worth: the first three letters, which match many rows.
void master_search_three_letters(benchmark::State& state) {
    DatabaseHelper& store = Catalogue::get().store();
    for (auto _ : state) {
        benchmark::DoNotOptimize(QCoro::waitFor(store.masterSearch("dra")));
    }
}
BENCHMARK(master_search_three_letters)->Unit(benchmark::kMillisecond);

// No match anywhere: nothing ends the search early, in the active playlist or the others.
void master_search_no_match(benchmark::State& state) {
    DatabaseHelper& store = Catalogue::get().store();
    for (auto _ : state) {
        benchmark::DoNotOptimize(QCoro::waitFor(store.masterSearch("zzqx")));
    }
}
BENCHMARK(master_search_no_match)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // The store resumes its callers through the Qt event loop.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
