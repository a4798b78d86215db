/*
 * Measures three things a user does in the movies area: opening a large category, scrolling its
 * poster grid and opening a series. The figures share one rig, built on first use, which seeds the
 * store from a simulated provider and then sets up the container, the router, the QML engine and a
 * window. A figure navigates with the router, has the rig build the view for the screen now
 * current, and runs the event loop until data and a frame have arrived. The rig has to be gone
 * before the application ends, so main hands its shutdown to the window runner.
 */
#include "ProviderSim.h"
#include "core/database/DatabaseHelper.h"
#include "core/router/AppRouter.h"
#include "core/app/AppContainer.h"
#include "core/ui/KeyPress.h"
#include "core/ui/QmlView.h"
#include "core/app/StoreAccess.h"
#include "core/utils/Clock.h"
#include "features/vod/MoviesNotifier.h"
#include "features/vod/SeriesDetailsScreen.h"
#include "features/vod/VodBrowseScreen.h"
#include "shared/widgets/CachedImageHttpFetcher.h"
#include "shared/widgets/CachedImageProvider.h"
#include "support/BenchUtil.h"
#include "support/WindowBench.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <qcoro/qcorotask.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

// The movies area as the user drives it, in a real window (an X display with OpenGL, e.g. Xvfb
// + Mesa): the browsing screen and its view over a store with one category of 20 000 movies
// whose posters provider-sim serves, and a series whose details the provider answers in 50 ms.
namespace {

using windowbench::spinUntil;

constexpr int kHuge = 20'000;
const QString kHugeCategory = QStringLiteral("Huge");
const QString kSmallCategory = QStringLiteral("Small");

// Connects before asking for the repaint, so the swap it causes cannot be missed. The wait gives
// up after five seconds without telling the caller. The handler writes to a local, so it must be
// disconnected before returning.
void waitFrame(QQuickWindow& window) {
    bool swapped = false;
    auto c = QObject::connect(&window, &QQuickWindow::frameSwapped, [&] { swapped = true; });
    window.update();
    spinUntil([&] { return swapped; }, 5000);
    QObject::disconnect(c);
}

class VodRig {
public:
    // A rig whose setup failed is kept too, so later figures report the same reason instead of
    // repeating the setup.
    static VodRig& get() {
        if (!s_rig) {
            s_rig.reset(new VodRig);
        }
        return *s_rig;
    }
    static void shutdown() { s_rig.reset(); }
    // Views go first because they are bound to screens reached through the router. The router goes
    // next, while the container whose pointer it was given is still alive; the container itself
    // falls to member destruction afterwards.
    ~VodRig() {
        m_views.clear();
        m_router.reset();
        m_sim.stop();
    }

    [[nodiscard]] const std::string& error() const { return m_error; }
    [[nodiscard]] QQuickWindow& window() { return m_window; }
    [[nodiscard]] AppRouter& router() { return *m_router; }
    // Needs the container, which a failed setup may not have created, so check error() first.
    [[nodiscard]] MoviesNotifier& movies() { return m_container->get<MoviesNotifier>(); }
    [[nodiscard]] Record series() const { return m_series; }
    [[nodiscard]] ProviderSim& sim() { return m_sim; }

    // Shows the current route's screen in the window with its view.
    template <class S> S* show(const QString& view) {
        // Gives null when the current route shows another kind of screen, so navigation must come
        // before this call.
        auto* screen = qobject_cast<S*>(m_router->currentScreen());
        if (!screen) {
            return nullptr;
        }
        QQmlComponent component(&m_engine, qmlView(view));
        if (!component.isReady()) {
            // The message stays in the rig, so figures that run after a failed load are skipped
            // with it as well.
            m_error = component.errorString().toStdString();
            return nullptr;
        }
        // The screen is passed as an initial property, so bindings in the view already see it when
        // they are first evaluated.
        std::unique_ptr<QQuickItem> item(qobject_cast<QQuickItem*>(
            component.createWithInitialProperties({{"screen", QVariant::fromValue(screen)}})));
        // This sets only the visual parent; ownership stays with the unique pointer that moves
        // into m_views.
        item->setParentItem(m_window.contentItem());
        item->setSize(QSizeF(1920, 1080));
        // Clearing first means the window holds one view at a time.
        m_views.clear();
        m_views.push_back(std::move(item));
        return screen;
    }

private:
    VodRig() {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) {
            m_error = "needs an X display with OpenGL (run under xvfb-run)";
            return;
        }
        if (!m_sim.start()) {
            m_error = "provider-sim could not start";
            return;
        }
        const QString base = QString::fromStdString(m_sim.baseUrl());
        DatabaseHelper& store = DatabaseHelper::instance();
        auto add = store.insertPlaylist(Record{{"name", "Bench"},
                                               {"type", "Xtream"},
                                               {"url", base},
                                               {"username", "user"},
                                               {"password", "pass"}});
        const qint64 playlist = QCoro::waitFor(std::move(add));
        QCoro::waitFor(store.setActivePlaylistId(playlist));
        RecordList rows;
        // Waits for the batch to be stored before emptying the rows, which the loop then fills
        // again.
        const auto flush = [&] {
            QCoro::waitFor(store.insertChannelsBatch(rows));
            rows.clear();
        };
        // Movies 1 to 12 go to the small category and the other 19 988 to the big one. The poster
        // number is i % 400, so movies 5, 405 and 805 share a picture and each picture serves 50
        // movies.
        for (int i = 1; i <= kHuge; ++i) {
            // A handful of distinct posters, as a provider's catalogue reuses artwork.
            rows << Record{{"playlist_id", playlist},
                           {"name", QStringLiteral("Movie %1 (1999)").arg(i)},
                           {"stream_url", base + QStringLiteral("/movie/user/pass/%1.mp4").arg(i)},
                           {"logo_url", base + QStringLiteral("/images/movie/%1.png").arg(i % 400)},
                           {"group_title", i <= 12 ? kSmallCategory : kHugeCategory},
                           {"stream_type", "movie"}};
            // 20 000 is a multiple of 500, so the last full slice leaves no rows behind and the
            // flush after the loop writes the series row alone.
            if (rows.size() == 500) {
                flush();
            }
        }
        m_series = Record{{"playlist_id", playlist},
                          {"name", "Bench Show"},
                          {"stream_url", base + "/series/user/pass/2"},
                          {"logo_url", base + "/images/series/2.png"},
                          {"group_title", "Shows"},
                          {"stream_type", "series"}};
        rows << m_series;
        flush();
        // Swaps the handmade row for the one read back, so the details route gets the record as
        // the store returns it.
        m_series = QCoro::waitFor(store.getChannelsByCategory("Shows", "series")).first();
        m_sim.faults().parse("get_series_info=slow:50");

        m_container = std::make_unique<AppContainer>(Clock::system());
        m_router = std::make_unique<AppRouter>(
            QList<RouteDefinition>{
                {"/movies", PageKind::Default, 0, QUrl(),
                 [this](const ScreenContext& c) -> Screen* {
                     // The notifier is looked up when the route is opened, not while this table is
                     // built.
                     return new VodBrowseScreen(c, VodArea::movies(),
                                                VodCatalogueAccess::over(movies()),
                                                DatabaseHelper::instance());
                 }},
                {"/series-details", PageKind::Fade, 0, QUrl(),
                 [](const ScreenContext& c) -> Screen* { return new SeriesDetailsScreen(c); }},
                {"/movie-details", PageKind::Fade, 0, QUrl(),
                 [](const ScreenContext& c) -> Screen* { return new Screen(c); }}},
            m_container.get(), &Clock::system());
        // The router needs the container to be constructed, so the link back can only be made
        // here.
        m_container->setRouter(m_router.get());
        spinUntil([&] { return !movies().state().isLoading; }, 20000);

        m_engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        // The engine takes ownership of the provider. Its folder is temporary, so a new run starts
        // with no cached posters.
        m_engine.addImageProvider(QStringLiteral("cached"),
                                  new CachedImageProvider(QDir(m_data.path()).filePath("images"),
                                                          cachedImageHttpFetcher()));
        m_window.resize(1920, 1080);
        m_window.show();
        // A window that is not exposed draws nothing, and the figures all wait for frames.
        if (!spinUntil([&] { return m_window.isExposed(); }, 5000)) {
            m_error = "the window was never shown";
        }
    }

    static inline std::unique_ptr<VodRig> s_rig;
    std::string m_error;
    // Member order matters: destruction runs backwards, so views go before the window and the
    // engine, and the image folder outlives the engine that reads from it.
    QTemporaryDir m_data;
    ProviderSim m_sim{ProviderSimConfig{.liveCount = 1, .movieCount = 400, .seriesCount = 4}};
    std::unique_ptr<AppContainer> m_container;
    std::unique_ptr<AppRouter> m_router;
    Record m_series;
    QQmlEngine m_engine;
    QQuickWindow m_window;
    std::vector<std::unique_ptr<QQuickItem>> m_views;
};

// Declares `rig` in the calling function and may return from it, so use it as a plain statement at
// the top of a void function.
#define RIG_OR_SKIP(state)                                                                         \
    VodRig& rig = VodRig::get();                                                                   \
    if (!rig.error().empty()) {                                                                    \
        (state).SkipWithError(rig.error().c_str());                                                \
        return;                                                                                    \
    }

VodBrowseScreen* openMovies(VodRig& rig) {
    rig.router().go("/movies");
    return rig.show<VodBrowseScreen>("features/vod/VodBrowseScreenView.qml");
}

// Select on the 20 000-movie category → its first page of posters drawn.
void movies_first_page(benchmark::State& state) {
    RIG_OR_SKIP(state)
    VodBrowseScreen* screen = openMovies(rig);
    if (!screen) {
        state.SkipWithError("the movies view did not load");
        return;
    }
    const int huge = int(screen->categories().indexOf(kHugeCategory));
    const int small = int(screen->categories().indexOf(kSmallCategory));
    for (auto _ : state) {
        // Going back to the small category is untimed. It makes the next selection a real change,
        // and waiting for its frame keeps that drawing out of the measured part.
        state.PauseTiming();
        screen->selectCategoryRow(small);
        spinUntil([&] { return !rig.movies().state().isLoading; }, 10000);
        waitFrame(rig.window());
        state.ResumeTiming();
        // Focus plus Return sends the selection through the screen's key handling, as a user's
        // press would.
        screen->setFocus(QStringLiteral("categories"), huge);
        (void)screen->dispatchKey(KeyPress{Qt::Key_Return, Qt::NoModifier, {}, false});
        const bool ok = spinUntil(
            [&] { return !rig.movies().state().isLoading && screen->grid()->count() > 0; }, 15000);
        waitFrame(rig.window());
        if (!ok) {
            state.SkipWithError("the first page never arrived");
            return;
        }
    }
}
// Wall time is used because much of the span is spent waiting for the store, posters and frames,
// which this thread's CPU time would miss.
BENCHMARK(movies_first_page)->Unit(benchmark::kMillisecond)->UseRealTime();

// Down pressed every 33 ms (a remote's repeat rate) through 2 000 posters of the big category,
// pages loading on the way: the intervals between swapped frames, and the peak memory with the
// posters decoded.
void movies_grid_scroll(benchmark::State& state) {
    RIG_OR_SKIP(state)
    VodBrowseScreen* screen = openMovies(rig);
    if (!screen) {
        state.SkipWithError("the movies view did not load");
        return;
    }
    screen->selectCategoryRow(int(screen->categories().indexOf(kHugeCategory)));
    spinUntil([&] { return !rig.movies().state().isLoading; }, 15000);
    // Called after seeding and the first load, so the reported peak belongs to the scroll.
    benchutil::resetPeakRss();
    std::vector<double> intervals;
    // With a threaded render loop frameSwapped is emitted on the render thread, and a handler
    // connected without a context object runs there. The lock guards the intervals and the time of
    // the last frame.
    std::mutex mutex;
    // One press moves down a row, so the tile target is divided by the column count.
    const int presses = 2000 / VodBrowseScreen::kColumns;
    for (auto _ : state) {
        screen->setFocus(QStringLiteral("grid"), 0);
        // The condition never holds, so this simply runs the event loop for 300 ms and lets the
        // grid settle before frames are counted.
        spinUntil([] { return false; }, 300);
        QElapsedTimer clock;
        clock.start();
        // Negative means no frame seen yet: the first swap only sets the starting point and adds
        // no interval.
        qint64 last = -1;
        auto c = QObject::connect(&rig.window(), &QQuickWindow::frameSwapped, [&] {
            const qint64 now = clock.nsecsElapsed();
            const std::lock_guard lock(mutex);
            if (last >= 0) {
                intervals.push_back(double(now - last) / 1e6);
            }
            last = now;
        });
        int pressed = 0;
        QTimer repeat;
        QObject::connect(&repeat, &QTimer::timeout, [&] {
            (void)screen->dispatchKey(KeyPress{Qt::Key_Down, Qt::NoModifier, {}, false});
            ++pressed;
        });
        repeat.start(33);
        spinUntil([&] { return pressed >= presses; }, 60000);
        repeat.stop();
        // The handler refers to locals of this iteration, so it must be disconnected before they
        // go out of scope.
        QObject::disconnect(c);
        spinUntil([] { return false; }, 200);
    }
    const std::lock_guard lock(mutex);
    if (intervals.empty()) {
        state.SkipWithError("no frames were swapped");
        return;
    }
    std::sort(intervals.begin(), intervals.end());
    // Picks the 95th percentile by position in the sorted list: 250 intervals give 237.5, cut to
    // index 237, the 238th smallest. The minimum keeps the index inside the list.
    state.counters["frame_p95__ms"] =
        intervals[std::min(intervals.size() - 1, size_t(double(intervals.size()) * 0.95))];
    state.counters["peak_rss__MB"] = benchutil::peakRssMb();
    // Focus started at index 0, so the final index is also the number of tiles passed.
    state.counters["tiles_passed__tiles"] = screen->focusIndex();
}
BENCHMARK(movies_grid_scroll)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// Select on a series tile → its seasons drawn, the provider answering in 50 ms.
void series_details_first_paint(benchmark::State& state) {
    RIG_OR_SKIP(state)
    for (auto _ : state) {
        state.PauseTiming();
        // Returns to the movies route off the clock, so each push starts from the same place.
        rig.router().go("/movies");
        state.ResumeTiming();
        auto pushed = rig.router().push("/series-details", rig.series());
        auto* screen =
            rig.show<SeriesDetailsScreen>("features/vod/SeriesDetailsScreenView.qml");
        if (!screen) {
            state.SkipWithError("the series view did not load");
            return;
        }
        // Loading must have ended and episodes must be listed; the frame awaited next then falls
        // inside the measured time.
        const bool ok = spinUntil(
            [&] { return !screen->isLoading() && screen->episodes()->count() > 0; }, 15000);
        waitFrame(rig.window());
        if (!ok || screen->seasons().isEmpty()) {
            state.SkipWithError("the seasons never arrived");
            return;
        }
    }
}
BENCHMARK(series_details_first_paint)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return windowbench::run(argc, argv, [] { VodRig::shutdown(); });
}
