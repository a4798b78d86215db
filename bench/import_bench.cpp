// Figures for adding and refreshing playlists end to end: the simulated provider on loopback,
// the import holder, and a store on a fresh file, with a probe that measures how long the UI
// event loop was ever kept from running.
#include "ProviderSim.h"
#include "core/database/DatabaseHelper.h"
#include "core/utils/MemoryRelease.h"
#include "features/playlist/import/PlaylistImportNotifier.h"
#include "support/BenchUtil.h"
#include "support/InsertWorkload.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>

namespace {

// LUMORA_BENCH_STALL_LOG=1 tells where the UI thread's time went: every UI-thread event that
// ran longer than kLongEventNs, and every long gap with the thread's own CPU time and context
// switches in it. A gap with almost no CPU time of its own is the thread waiting to be run (a
// busy or stolen CPU), not work done on it.
const bool kStallLog = qEnvironmentVariableIntValue("LUMORA_BENCH_STALL_LOG") != 0;
constexpr qint64 kLongEventNs = 8'000'000;

struct ThreadTimes {
    qint64 cpuNs = 0;
    long waits = 0;
    long preemptions = 0;

    static ThreadTimes now() {
        timespec cpu{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
        rusage usage{};
        getrusage(RUSAGE_THREAD, &usage);
        return {cpu.tv_sec * 1'000'000'000LL + cpu.tv_nsec, usage.ru_nvcsw, usage.ru_nivcsw};
    }
};

class StallLoggingApp : public QCoreApplication {
public:
    using QCoreApplication::QCoreApplication;

    bool notify(QObject* receiver, QEvent* event) override {
        if (!kStallLog || QThread::currentThread() != thread()) {
            return QCoreApplication::notify(receiver, event);
        }
        const int type = event->type();
        const char* kind = receiver->metaObject()->className();
        QElapsedTimer clock;
        clock.start();
        const bool handled = QCoreApplication::notify(receiver, event);
        if (const qint64 ns = clock.nsecsElapsed(); ns > kLongEventNs) {
            std::fprintf(stderr, "[stall] event %d to %s: %.1f ms\n", type, kind,
                         static_cast<double>(ns) / 1e6);
        }
        return handled;
    }
};

// The longest gap between two turns of the event loop while it is armed, in milliseconds.
class StallProbe {
public:
    StallProbe() {
        m_timer.setInterval(1);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            if (kStallLog) {
                const ThreadTimes times = ThreadTimes::now();
                if (now - m_last > kLongEventNs) {
                    std::fprintf(
                        stderr,
                        "[stall] gap of %.1f ms at %.0f ms: %.1f ms CPU, %ld waits, %ld "
                        "preemptions\n",
                        static_cast<double>(now - m_last) / 1e6, static_cast<double>(now) / 1e6,
                        static_cast<double>(times.cpuNs - m_times.cpuNs) / 1e6,
                        times.waits - m_times.waits, times.preemptions - m_times.preemptions);
                }
                m_times = times;
            }
            m_longest = std::max(m_longest, now - m_last);
            m_last = now;
        });
    }
    void start() {
        m_clock.start();
        m_last = 0;
        m_times = ThreadTimes::now();
        m_timer.start();
    }
    void stop() { m_timer.stop(); }
    [[nodiscard]] double longestMs() const { return static_cast<double>(m_longest) / 1e6; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
    ThreadTimes m_times;
};

ProviderSim& catalogueSim() {
    static ProviderSim sim = [] {
        return ProviderSim(
            ProviderSimConfig{.liveCount = 50'000, .movieCount = 100'000, .seriesCount = 20'000});
    }();
    static const bool started = [] {
        const bool ok = sim.start();
        sim.prerender();
        return ok;
    }();
    (void)started;
    return sim;
}

ProviderSim& m3uSim() {
    static ProviderSim sim(
        ProviderSimConfig{.liveCount = 60'000, .movieCount = 120'000, .seriesCount = 20'000});
    static const bool started = [] {
        const bool ok = sim.start();
        sim.prerender();
        return ok;
    }();
    (void)started;
    return sim;
}

struct Run {
    QTemporaryDir dir;
    std::unique_ptr<DatabaseHelper> store;
    std::unique_ptr<PlaylistImportNotifier> notifier;

    Run() {
        store = std::make_unique<DatabaseHelper>(dir.filePath(QStringLiteral("iptv_data.db")));
        QCoro::waitFor(store->database());
        notifier = std::make_unique<PlaylistImportNotifier>(*store);
    }
};

// Times `body` (which imports or refreshes through `run`) with the stall probe armed.
template <typename Prepare, typename Body>
void measure(benchmark::State& state, Prepare prepare, Body body) {
    double longestStall = 0;
    double before = 0;
    bool ok = true;
    // The provider's rendered answers are not the importer's memory.
    benchutil::resetPeakRss();
    for (auto _ : state) {
        state.PauseTiming();
        auto run = std::make_unique<Run>();
        prepare(*run);
        // A refresh's figure is its own, not the import that set it up; `rss_before` is what the
        // process held when it began (the in-process provider's answers included).
        before = benchutil::currentRssMb();
        benchutil::resetPeakRss();
        StallProbe probe;
        probe.start();
        state.ResumeTiming();
        ok = body(*run) && ok;
        state.PauseTiming();
        probe.stop();
        longestStall = std::max(longestStall, probe.longestMs());
        run.reset();
        state.ResumeTiming();
    }
    if (!ok) {
        state.SkipWithError("the import failed");
    }
    state.counters["peak_rss__MB"] = benchutil::peakRssMb();
    state.counters["rss_before__MB"] = before;
    state.counters["max_ui_stall__ms"] = longestStall;
}

bool importXtream(Run& run) {
    const QString base = QString::fromStdString(catalogueSim().baseUrl());
    return QCoro::waitFor(run.notifier->importXtream("Bench", "user", "pass", base, {}));
}

void xtream_import(benchmark::State& state) {
    (void)catalogueSim();
    measure(
        state, [](Run&) {}, importXtream);
}
BENCHMARK(xtream_import)->Unit(benchmark::kMillisecond);

void m3u_import(benchmark::State& state) {
    const QString url = QString::fromStdString(m3uSim().baseUrl() + "/playlist.m3u");
    measure(
        state, [](Run&) {},
        [&url](Run& run) { return QCoro::waitFor(run.notifier->importM3u("Bench", url, {})); });
}
BENCHMARK(m3u_import)->Unit(benchmark::kMillisecond);

// The same catalogue again, over 1 000 favourites and 500 rows with watch progress.
void playlist_refresh(benchmark::State& state) {
    (void)catalogueSim();
    Record playlist;
    measure(
        state,
        [&playlist](Run& run) {
            importXtream(run);
            playlist = *QCoro::waitFor(run.store->getActivePlaylist());
            const qint64 first = 1;
            for (qint64 i = 0; i < 1000; ++i) {
                QCoro::waitFor(run.store->toggleFavorite(first + i * 150, true));
            }
            for (qint64 i = 0; i < 500; ++i) {
                QCoro::waitFor(
                    run.store->updateWatchProgress(first + 75 + i * 300, 60'000, 5'400'000));
            }
        },
        [&playlist](Run& run) { return QCoro::waitFor(run.notifier->refreshPlaylist(playlist)); });
}
BENCHMARK(playlist_refresh)->Unit(benchmark::kMillisecond);

// The M3U playlist again over the one imported from it, with 1 000 favourites: its peak memory
// is the parsed entries and one slice of records, not the whole playlist as records.
void m3u_refresh(benchmark::State& state) {
    const QString url = QString::fromStdString(m3uSim().baseUrl() + "/playlist.m3u");
    Record playlist;
    measure(
        state,
        [&url, &playlist](Run& run) {
            QCoro::waitFor(run.notifier->importM3u("Bench", url, {}));
            playlist = *QCoro::waitFor(run.store->getActivePlaylist());
            for (qint64 i = 0; i < 1000; ++i) {
                QCoro::waitFor(run.store->toggleFavorite(1 + i * 150, true));
            }
        },
        [&playlist](Run& run) { return QCoro::waitFor(run.notifier->refreshPlaylist(playlist)); });
}
BENCHMARK(m3u_refresh)->Unit(benchmark::kMillisecond);

// A provider of 500 000 entries (100 000 live, 300 000 movies, 100 000 series) in a process of
// its own, so that its rendered answers count in neither figure of the importer's memory.
class LargeProvider {
public:
    LargeProvider() {
        m_process.setProgram(QCoreApplication::applicationDirPath() +
                             QStringLiteral("/provider-sim"));
        m_process.setArguments({"--port", "0", "--live", "100000", "--movies", "300000", "--series",
                                "100000", "--prerender"});
        m_process.start();
        QByteArray seen;
        while (!seen.contains("catalogue ready") && m_process.waitForReadyRead(120'000)) {
            seen += m_process.readAllStandardOutput();
        }
        const qsizetype at = seen.indexOf("listening on ");
        if (at >= 0 && seen.contains("catalogue ready")) {
            m_base = QString::fromUtf8(seen.mid(at + 13).split('\n').value(0)).trimmed();
        }
    }
    ~LargeProvider() {
        m_process.kill();
        m_process.waitForFinished();
    }
    LargeProvider(const LargeProvider&) = delete;
    LargeProvider& operator=(const LargeProvider&) = delete;

    [[nodiscard]] QString baseUrl() const { return m_base; }

private:
    QProcess m_process;
    QString m_base;
};

// The 500 000-entry account imported into a fresh store: the time, the peak memory, and what the
// process still holds once the import is over (`rss_after`) beside what it held with the empty
// store open before it (`rss_before`); the difference is what the import left behind.
void xtream_import_500k(benchmark::State& state) {
    LargeProvider provider;
    if (provider.baseUrl().isEmpty()) {
        state.SkipWithError("the provider did not start");
        return;
    }
    double before = 0;
    double after = 0;
    double stall = 0;
    bool ok = true;
    for (auto _ : state) {
        state.PauseTiming();
        Run run;
        before = benchutil::currentRssMb();
        benchutil::resetPeakRss();
        StallProbe probe;
        probe.start();
        state.ResumeTiming();
        ok = QCoro::waitFor(
                 run.notifier->importXtream("Bench", "user", "pass", provider.baseUrl(), {})) &&
             ok;
        state.PauseTiming();
        probe.stop();
        stall = std::max(stall, probe.longestMs());
        // The search index is filled in steps after the import; what they and the import hand
        // back to the system is handed back on a worker.
        QCoro::waitFor(run.store->searchIndexSettled());
        QCoreApplication::processEvents();
        QThreadPool::globalInstance()->waitForDone(5000);
        after = benchutil::currentRssMb();
        state.ResumeTiming();
    }
    if (!ok) {
        state.SkipWithError("the import failed");
    }
    state.counters["peak_rss__MB"] = benchutil::peakRssMb();
    state.counters["rss_before__MB"] = before;
    state.counters["rss_after__MB"] = after;
    state.counters["max_ui_stall__ms"] = stall;
}
BENCHMARK(xtream_import_500k)->Unit(benchmark::kMillisecond)->Iterations(1);

// The store benchmark's 200 000 rows in 500-row slices, the way an import writes them: inside a
// bulk write, so that slices share transactions (compare insert_channels_batch).
void insert_channels_bulk(benchmark::State& state) {
    InsertWorkload::measure(state, InsertWorkload::rows(),
                            [](DatabaseHelper& store, const RecordList& rows) {
                                QCoro::waitFor(store.beginBulkWrite());
                                InsertWorkload::writeInSlices(store, rows);
                                QCoro::waitFor(store.endBulkWrite());
                            });
}
BENCHMARK(insert_channels_bulk)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // The allocator as the app sets it up, so that the memory figures are the app's.
    MemoryRelease::limitPools();
    StallLoggingApp app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
