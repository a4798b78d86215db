/*
 * Measures how long the catch-up screen takes to show its rows and to switch to another day, with
 * each wait ending at a swapped frame. One shared rig holds the window, the QML engine and a store
 * filled once, while the screen and its view are rebuilt on every open. A benchmark opens the rig,
 * waits until the lists hold the expected rows and a further frame has been swapped, then closes
 * it. Setup failures are kept as text in the rig, and the benchmarks check that text before they
 * use the rest of it.
 */
#include "core/database/DatabaseHelper.h"
#include "core/app/AppContainer.h"
#include "core/ui/KeyPress.h"
#include "core/ui/QmlView.h"
#include "core/utils/Clock.h"
#include "features/live_tv/catchup/CatchupScreen.h"
#include "shared/channels/ChannelFontSizeNotifier.h"
#include "support/WindowBench.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <qcoro/qcorotask.h>

#include <memory>
#include <vector>

// Catch-up as the user meets it, in a real window (an X display with OpenGL, e.g. Xvfb + Mesa),
// over a store of 20 000 live channels in 40 categories.
namespace {

using windowbench::findNamed;
using windowbench::spinUntil;

constexpr int kChannels = 20'000;
constexpr int kCategories = 40;

class CatchupRig {
public:
    // Built on first use and then shared, so the 20 000 rows are written once. A failed setup is
    // not retried: the rig stays, with its error set.
    static CatchupRig& get() {
        if (!s_rig) {
            s_rig.reset(new CatchupRig);
        }
        return *s_rig;
    }
    static void shutdown() { s_rig.reset(); }
    ~CatchupRig() { close(); }

    [[nodiscard]] const std::string& error() const { return m_error; }
    [[nodiscard]] CatchupScreen* screen() const { return m_screen.get(); }

    // A new screen and view, as when the route opens; returns once they exist.
    void open() {
        // Closing first means two screens never share the window, and a caller may open again
        // without closing.
        close();
        m_screen = std::make_unique<CatchupScreen>(
            ScreenContext{m_container.get(), nullptr, &Clock::system(), "/catchup", {}},
            CatchupScreen::Services{&DatabaseHelper::instance(), m_fontSize.get(), {}});
        QQmlComponent component(&m_engine,
                                qmlView("features/live_tv/catchup/CatchupScreenView.qml"));
        // The error outlives this call, so later benchmarks are skipped as well.
        if (!component.isReady()) {
            m_error = component.errorString().toStdString();
            return;
        }
        // The view receives a bare pointer to the screen, which therefore has to outlive it.
        m_view.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(
            {{"screen", QVariant::fromValue<QObject*>(m_screen.get())}})));
        // This sets only the visual parent; m_view still owns the item and deletes it.
        m_view->setParentItem(m_window.contentItem());
        m_view->setSize(QSizeF(1920, 1080));
        // Started last, once the view is bound to the screen and has its size.
        m_screen->start();
    }

    // The view goes before the screen it points to. Repeating the call does nothing, which open()
    // and the destructor rely on.
    void close() {
        m_view.reset();
        if (m_screen) {
            m_screen->close();
        }
        m_screen.reset();
    }

    // Hands the key straight to the screen, past the window's own event delivery; a screen must be
    // open.
    void key(int k) { (void)m_screen->handleKey(KeyPress{k, Qt::NoModifier, {}, false}); }

    // Waits until `ready` holds, then for the next frame on screen.
    bool untilDrawn(const std::function<bool()>& ready) {
        if (!spinUntil(ready, 20000)) {
            return false;
        }
        // Set up only after `ready` holds, so a frame swapped earlier cannot end the wait.
        bool swapped = false;
        const auto c =
            QObject::connect(&m_window, &QQuickWindow::frameSwapped, [&] { swapped = true; });
        // Asks for a frame even when nothing in the scene has changed; without it an idle window
        // might never swap.
        m_window.update();
        const bool ok = spinUntil([&] { return swapped; }, 5000);
        QObject::disconnect(c);
        return ok;
    }

    // Gives -1 when there is no view or no item of that name, which keeps a missing list apart
    // from an empty one and fails both checks the benchmarks make.
    [[nodiscard]] int listCount(const QString& name) const {
        QQuickItem* list = m_view ? findNamed(m_view.get(), name) : nullptr;
        return list ? list->property("count").toInt() : -1;
    }

private:
    CatchupRig() {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) {
            m_error = "needs an X display with OpenGL (run under xvfb-run)";
            return;
        }
        DatabaseHelper& store = DatabaseHelper::instance();
        auto add = store.insertPlaylist(
            Record{{"name", "Bench"}, {"type", "Xtream"}, {"url", "http://127.0.0.1:9"}});
        const qint64 playlist = QCoro::waitFor(std::move(add));
        QCoro::waitFor(store.setActivePlaylistId(playlist));
        RecordList rows;
        // The remainders spread the rows evenly: each of Category 0 to Category 39 gets 500
        // channels, and every fiftieth channel is a favourite, 400 in all.
        for (int i = 1; i <= kChannels; ++i) {
            rows << Record{
                {"playlist_id", playlist},
                {"name", QStringLiteral("Channel %1 %2")
                             .arg(i)
                             .arg(QLatin1String(i % 3 ? "HD" : "Sports"))},
                {"stream_url", QStringLiteral("http://127.0.0.1:9/live/u/p/%1.ts").arg(i)},
                {"logo_url", QString()},
                {"group_title", QStringLiteral("Category %1").arg(i % kCategories)},
                {"stream_type", "live"},
                {"is_favorite", i % 50 == 0 ? 1 : 0}};
            if (rows.size() == 500) {
                QCoro::waitFor(store.insertChannelsBatch(rows));
                rows.clear();
            }
        }
        // Writes what is left after the last full batch. With 20 000 rows in batches of 500 that
        // is an empty list; it matters once kChannels is not a multiple of 500.
        QCoro::waitFor(store.insertChannelsBatch(rows));
        m_container = std::make_unique<AppContainer>(Clock::system());
        m_fontSize = std::make_unique<ChannelFontSizeNotifier>(store);
        m_engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        m_window.resize(1920, 1080);
        m_window.show();
        if (!spinUntil([&] { return m_window.isExposed(); }, 5000)) {
            m_error = "the window was never shown";
        }
    }

    static inline std::unique_ptr<CatchupRig> s_rig;
    std::string m_error;
    // Members are destroyed in reverse order, so the view and the screen go before the window, the
    // engine and the container they were built on.
    std::unique_ptr<AppContainer> m_container;
    std::unique_ptr<ChannelFontSizeNotifier> m_fontSize;
    QQmlEngine m_engine;
    QQuickWindow m_window;
    std::unique_ptr<CatchupScreen> m_screen;
    std::unique_ptr<QQuickItem> m_view;
};

// A macro because it declares `rig` in the caller and returns from it, so it fits only functions
// that return void.
#define RIG_OR_SKIP(state)                                                                         \
    CatchupRig& rig = CatchupRig::get();                                                           \
    if (!rig.error().empty()) {                                                                    \
        (state).SkipWithError(rig.error().c_str());                                                \
        return;                                                                                    \
    }

// Opening the screen → the channel rows of all 20 000 channels and today's cards drawn.
void catchup_first_paint(benchmark::State& state) {
    RIG_OR_SKIP(state)
    for (auto _ : state) {
        rig.open();
        if (!rig.error().empty()) {
            state.SkipWithError(rig.error().c_str());
            return;
        }
        // Rows and cards can arrive at different moments, so all three conditions must hold
        // together before the final frame is awaited.
        const bool ok = rig.untilDrawn([&] {
            return !rig.screen()->isLoading() && rig.listCount("channelList") == kChannels &&
                   rig.listCount("programmeList") > 0;
        });
        if (!ok) {
            state.SkipWithError("the rows never arrived");
            return;
        }
        // Teardown is left out of the figure.
        state.PauseTiming();
        rig.close();
        state.ResumeTiming();
    }
}
// Real time is used because much of the span is spent waiting, which CPU time would not show.
BENCHMARK(catchup_first_paint)->Unit(benchmark::kMillisecond)->UseRealTime();

// On a channel, Select on another day's chip → that day's cards drawn. Every round uses a channel
// not seen before, so no day comes from the screen's cache.
void catchup_day_switch(benchmark::State& state) {
    RIG_OR_SKIP(state)
    rig.open();
    if (!rig.untilDrawn([&] { return !rig.screen()->isLoading(); })) {
        state.SkipWithError("the screen never loaded");
        return;
    }
    // The count restarts whenever the library calls this function again, but the screen opened
    // above is new then too.
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++round;
        rig.screen()->selectChannel(round % kChannels);
        // Runs through 1 to 6 and never gives 0: round 1 picks day 2, round 5 day 6, round 6 day
        // 1.
        const int day = 1 + round % 6;
        rig.screen()->setFocus(QStringLiteral("days"), day);
        // Draws the new channel and focus before the clock resumes, so only the key press and its
        // effects are timed.
        rig.untilDrawn([] { return true; });
        state.ResumeTiming();
        rig.key(Qt::Key_Return);
        const bool ok = rig.untilDrawn([&] {
            return rig.screen()->selectedDay() == day && rig.listCount("programmeList") > 0;
        });
        if (!ok) {
            state.SkipWithError("the cards never arrived");
            return;
        }
    }
    rig.close();
}
BENCHMARK(catchup_day_switch)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return windowbench::run(argc, argv, [] { CatchupRig::shutdown(); });
}
