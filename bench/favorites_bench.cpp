// The favourites screen with 2 000 favourites, in a real window (an X display, e.g. Xvfb): from
// opening the route to the first frame that shows the favourites.
#include "core/database/DatabaseHelper.h"
#include "core/router/AppRouter.h"
#include "core/app/AppContainer.h"
#include "core/ui/QmlView.h"
#include "core/app/StoreAccess.h"
#include "core/utils/Clock.h"
#include "features/favorites/FavoritesScreen.h"
#include "shared/channels/ChannelFontSizeNotifier.h"
#include "main/AppRoutes.h"
#include "support/WindowBench.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <qcoro/qcorotask.h>

#include <atomic>
#include <memory>
#include <vector>

namespace {

using windowbench::spinUntil;

// Also the exact total that openAndPaint() requires before a round counts as good.
constexpr int kFavorites = 2'000;

// Owns the store, router, window and current view for the favourites benchmark. Setup happens once
// in the constructor, and each round then replaces only the route's view. If error() is set after
// construction, members may still be null, so it has to be checked before openAndPaint().
class FavoritesRig {
public:
    static FavoritesRig& get() {
        if (!s_rig) {
            s_rig.reset(new FavoritesRig);
        }
        return *s_rig;
    }
    // Before the application goes: the window and the view need it to the end.
    static void shutdown() { s_rig.reset(); }
    // The view holds a pointer to the router's screen, so it is dropped before the router.
    ~FavoritesRig() {
        m_view.reset();
        m_router.reset();
    }

    [[nodiscard]] const std::string& error() const { return m_error; }

    // Opens "/favorites" afresh and waits for the first frame drawn once its rows are in.
    bool openAndPaint() {
        // The old view goes before the router moves, so it is not left bound to a screen that
        // navigation replaces.
        m_view.reset();
        m_router->go(QStringLiteral("/favorites"));
        // Null when the route yields no screen or one of another type. That failure leaves m_error
        // empty, so the benchmark reports its general message.
        auto* screen = qobject_cast<FavoritesScreen*>(m_router->currentScreen());
        if (!screen) {
            return false;
        }
        QQmlComponent component(&m_engine,
                                qmlView("features/favorites/FavoritesScreenView.qml"));
        m_view.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(
            {{"screen", QVariant::fromValue<QObject*>(screen)}})));
        // Covers a component that failed to load as well as one that created something other than
        // an item.
        if (!m_view) {
            m_error = component.errorString().toStdString();
            return false;
        }
        m_view->setParentItem(m_window.contentItem());
        m_view->setSize(QSizeF(1920, 1080));
        // Atomic because the handler below has no receiver object and runs on whichever thread
        // emits the signal, which is the render thread under Qt's threaded render loop.
        std::atomic<bool> painted{false};
        bool loaded = false;
        const auto c = QObject::connect(&m_window, &QQuickWindow::frameSwapped, [&] {
            // Frames swapped while the rows are still loading do not count.
            if (loaded) {
                painted = true;
            }
        });
        const bool ok = spinUntil(
            [&] {
                // The condition also acts, once: on the first check that finds loading over, it
                // opens the gate for the handler and asks for a frame, since none may otherwise be
                // due.
                if (!loaded && !screen->loading()) {
                    loaded = true;
                    m_window.update();
                }
                return painted.load();
            },
            15000);
        // The handler captures locals by reference, so it must be gone before this function
        // returns.
        QObject::disconnect(c);
        // A frame alone is not enough: a list that loaded with too few or too many rows fails the
        // round.
        return ok && screen->browser()->totalCount() == kFavorites;
    }

private:
    FavoritesRig() {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) {
            m_error = "needs an X display (run under xvfb-run)";
            return;
        }
        // The store lives in a temporary folder, so each process starts from an empty file. m_dir
        // is declared before m_store and is therefore removed after the store has closed.
        m_store = std::make_unique<DatabaseHelper>(m_dir.filePath("iptv_data.db"));
        const qint64 playlist = QCoro::waitFor(m_store->insertPlaylist(
            {{"name", "Bench"}, {"type", "M3U"}, {"url", "http://127.0.0.1:9/list.m3u"}}));
        RecordList rows;
        for (int i = 0; i < kFavorites; ++i) {
            // Of every four rows one is live, one a series and two are movies: 500, 500 and 1 000
            // in total.
            const QString type = i % 4 == 0 ? "live" : i % 4 == 1 ? "series" : "movie";
            rows << Record{{"playlist_id", playlist},
                           {"name", QStringLiteral("Favourite %1 of the bench").arg(i)},
                           {"stream_url", QStringLiteral("http://127.0.0.1:9/%1.ts").arg(i)},
                           {"group_title", QStringLiteral("Category %1").arg(i % 40)},
                           {"stream_type", type},
                           {"is_favorite", 1}};
        }
        QCoro::waitFor(m_store->insertChannelsBatch(rows));

        m_container = std::make_unique<AppContainer>(Clock::system());
        // The factories capture this plain pointer; it stays valid because m_store is declared
        // before the container and so outlives it.
        DatabaseHelper* store = m_store.get();
        m_container->provide<StoreAccess>(
            [store](AppContainer&) { return std::make_unique<StoreAccess>(*store); });
        m_container->provide<ChannelFontSizeNotifier>(
            [store](AppContainer&) { return std::make_unique<ChannelFontSizeNotifier>(*store); });
        m_router =
            std::make_unique<AppRouter>(AppRoutes::table(), m_container.get(), &Clock::system());
        // The two refer to each other: the router is built with the container, which can learn of
        // the router only afterwards.
        m_container->setRouter(m_router.get());

        m_engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        m_window.resize(1920, 1080);
        m_window.show();
        // Until the window is exposed Qt has no reason to render it, and the wait for a swapped
        // frame could run out.
        if (!spinUntil([&] { return m_window.isExposed(); }, 5000)) {
            m_error = "the window was never shown";
        }
    }

    static inline std::unique_ptr<FavoritesRig> s_rig;
    std::string m_error;
    QTemporaryDir m_dir;
    std::unique_ptr<DatabaseHelper> m_store;
    std::unique_ptr<AppContainer> m_container;
    std::unique_ptr<AppRouter> m_router;
    QQmlEngine m_engine;
    QQuickWindow m_window;
    std::unique_ptr<QQuickItem> m_view;
};

// Nothing is paused here, so each figure also includes dropping the previous round's view.
void favorites_first_paint(benchmark::State& state) {
    FavoritesRig& rig = FavoritesRig::get();
    if (!rig.error().empty()) {
        state.SkipWithError(rig.error().c_str());
        return;
    }
    for (auto _ : state) {
        if (!rig.openAndPaint()) {
            // A QML failure has its own text; a timeout, a wrong screen or a wrong count has none
            // and gets the general message.
            state.SkipWithError(rig.error().empty() ? "the favourites never showed"
                                                    : rig.error().c_str());
            return;
        }
    }
}
// Measured in real time, since waiting for the load and the frame uses little CPU time of this
// thread.
BENCHMARK(favorites_first_paint)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return windowbench::run(argc, argv, [] { FavoritesRig::shutdown(); });
}
