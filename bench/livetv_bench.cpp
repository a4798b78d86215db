#include "ProviderSim.h"
#include "TestMedia.h"
#include "core/database/DatabaseHelper.h"
#include "core/player/MpvPlayerAdapter.h"
#include "core/player/MpvVideoItem.h"
#include "core/player/PlayerEngine.h"
#include "core/app/AppContainer.h"
#include "core/ui/KeyPress.h"
#include "core/ui/QmlView.h"
#include "core/utils/Clock.h"
#include "shared/channels/ChannelFontSizeNotifier.h"
#include "features/live_tv/LiveTvNotifier.h"
#include "features/live_tv/LiveTvScreen.h"
#include "support/BenchUtil.h"
#include "support/WindowBench.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <qcoro/qcorotask.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <numeric>
#include <vector>

// Live TV as the user drives it, in a real window (an X display with OpenGL, e.g. Xvfb + Mesa):
// the screen, its view and its player over a store with a small category of playable channels
// served by provider-sim and one category of 20 000 channels.
namespace {

using windowbench::findItem;
using windowbench::spinUntil;
using windowbench::untilNextFrame;

constexpr int kPlayable = 6;
constexpr int kHuge = 20'000;
const QString kPlayableCategory = QStringLiteral("Playable");
const QString kHugeCategory = QStringLiteral("Huge");

QQuickItem* findByCount(QQuickItem* root, int count) {
    // The channel list: the ListView whose model holds `count` rows.
    if (root->inherits("QQuickListView") && root->property("count").toInt() == count) {
        return root;
    }
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* hit = findByCount(child, count)) {
            return hit;
        }
    }
    return nullptr;
}

class LiveTvRig : public windowbench::SharedRig<LiveTvRig> {
    friend class windowbench::SharedRig<LiveTvRig>;

public:
    ~LiveTvRig() {
        m_view.reset();
        m_screen.reset();
        m_sim.stop();
    }

    [[nodiscard]] LiveTvScreen& screen() { return *m_screen; }
    [[nodiscard]] QQuickWindow& window() { return m_window; }
    [[nodiscard]] LiveTvNotifier& liveTv() { return *m_liveTv; }

    [[nodiscard]] MpvVideoItem* video() { return findItem<MpvVideoItem>(m_window.contentItem()); }
    [[nodiscard]] std::function<qint64()> framesDrawn() {
        return [this] {
            MpvVideoItem* item = video();
            return item ? item->framesRendered() : qint64(-1);
        };
    }

    void openCategory(const QString& name) {
        auto load = m_liveTv->loadChannels(name);
        QCoro::waitFor(std::move(load));
    }

    void key(int k) { (void)m_screen->handleKey(KeyPress{k, Qt::NoModifier, {}, false}); }

    // Lets the playing stream run past its first second, so that the next stream's start shows
    // as the position going back (not timed: call it between measurements).
    void settle() {
        auto* player = m_screen->player();
        spinUntil([&] { return player->state().position >= std::chrono::milliseconds(1200); },
                  5000);
    }

    // Full screen on the first playable channel, to its first frame.
    bool enterFullscreen() {
        openCategory(kPlayableCategory);
        settle();
        return untilFirstFrame([&] { m_screen->doubleTapChannelRow(0); });
    }

    // Runs `action` (which opens another stream) and waits until the engine has the new
    // stream's first frame and the window has drawn it. Needs no settling between calls.
    bool untilRestartDrawn(const std::function<void()>& action) {
        auto* player = qobject_cast<MpvPlayerAdapter*>(m_screen->player());
        if (!player) {
            return false;
        }
        bool restarted = false;
        const QMetaObject::Connection c = QObject::connect(
            player, &MpvPlayerAdapter::playbackRestarted, [&] { restarted = true; });
        action();
        const bool ok = untilNextFrame(framesDrawn(), [&] { return restarted; });
        QObject::disconnect(c);
        return ok;
    }

    // Runs `action` (which opens another stream) and waits for the first frame drawn after the
    // new stream started: its position restarts below the old one's.
    bool untilFirstFrame(const std::function<void()>& action) {
        auto* player = m_screen->player();
        if (!player) {
            return false;
        }
        const auto old = player->state().position;
        bool started = false;
        const QMetaObject::Connection c = QObject::connect(
            player, &UnifiedPlayerController::positionChanged,
            [&](std::chrono::milliseconds position) {
                started = started || (position < old && position < std::chrono::seconds(1));
            });
        action();
        const bool ok = untilNextFrame(framesDrawn(), [&] { return started; });
        QObject::disconnect(c);
        return ok;
    }

private:
    LiveTvRig() {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) {
            m_error = "needs an X display with OpenGL (run under xvfb-run)";
            return;
        }
        const QString media = QDir(benchutil::dataDirectory()).filePath("livetv-clip.mkv");
        if (!QFileInfo::exists(media) && !TestMedia::generate(media.toStdString(), 20)) {
            m_error = "ffmpeg could not make the clip";
            return;
        }
        m_sim.setMediaFile(media.toStdString());
        if (!m_sim.start()) {
            m_error = "provider-sim could not start";
            return;
        }
        const QString base = QString::fromStdString(m_sim.baseUrl());
        DatabaseHelper& store = DatabaseHelper::instance();
        auto add = store.insertPlaylist(
            Record{{"name", "Bench"}, {"type", "M3U"}, {"url", base + "/get.php"}});
        const qint64 playlist = QCoro::waitFor(std::move(add));
        QCoro::waitFor(store.setActivePlaylistId(playlist));
        RecordList rows;
        for (int i = 1; i <= kPlayable; ++i) {
            rows << Record{{"playlist_id", playlist},
                           {"name", QStringLiteral("Playable %1").arg(i)},
                           {"stream_url", base + QStringLiteral("/live/user/pass/%1.ts").arg(i)},
                           {"logo_url", base + QStringLiteral("/images/live/%1.png").arg(i)},
                           {"group_title", kPlayableCategory},
                           {"stream_type", "live"}};
        }
        for (int i = 1; i <= kHuge; ++i) {
            rows << Record{{"playlist_id", playlist},
                           {"name", QStringLiteral("Channel %1 HD").arg(i)},
                           {"stream_url", base + QStringLiteral("/live/user/pass/%1.ts").arg(i)},
                           {"logo_url", base + QStringLiteral("/images/live/%1.png").arg(i)},
                           {"group_title", kHugeCategory},
                           {"stream_type", "live"}};
            if (rows.size() == 500) {
                QCoro::waitFor(store.insertChannelsBatch(rows));
                rows.clear();
            }
        }
        QCoro::waitFor(store.insertChannelsBatch(rows));

        m_container = std::make_unique<AppContainer>(Clock::system());
        m_liveTv = std::make_unique<LiveTvNotifier>(
            store, Clock::system(), [](const Record&) { return std::optional<RecordList>(); });
        spinUntil([&] { return !m_liveTv->state().isLoading; }, 10000);
        m_fontSize = std::make_unique<ChannelFontSizeNotifier>(store);
        m_screen = std::make_unique<LiveTvScreen>(
            ScreenContext{m_container.get(), nullptr, &Clock::system(), "/live-tv", {}},
            LiveTvScreen::Services{
                &store,
                m_liveTv.get(),
                m_fontSize.get(),
                [] { return std::make_unique<MpvPlayerAdapter>(BufferProfile::fastStart); },
                {}});
        m_screen->start();

        m_engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&m_engine,
                                qmlView("features/live_tv/LiveTvScreenView.qml"));
        if (!component.isReady()) {
            m_error = component.errorString().toStdString();
            return;
        }
        m_view.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(
            {{"screen", QVariant::fromValue<QObject*>(m_screen.get())}})));
        m_window.resize(1920, 1080);
        m_view->setParentItem(m_window.contentItem());
        m_view->setSize(QSizeF(1920, 1080));
        m_window.show();
        if (!spinUntil([&] { return m_window.isExposed(); }, 5000)) {
            m_error = "the window was never shown";
            return;
        }
        openCategory(kPlayableCategory);
        // The first channel makes the player and its engine: that is start-up, not a select.
        m_screen->selectChannelRow(0);
        if (!spinUntil([&] { return video() && video()->framesRendered() > 0; }, 15000)) {
            m_error = "the first channel never showed a picture";
        }
    }

    ProviderSim m_sim{ProviderSimConfig{.liveCount = 1, .movieCount = 1, .seriesCount = 1}};
    std::unique_ptr<AppContainer> m_container;
    std::unique_ptr<LiveTvNotifier> m_liveTv;
    std::unique_ptr<ChannelFontSizeNotifier> m_fontSize;
    std::unique_ptr<LiveTvScreen> m_screen;
    QQmlEngine m_engine;
    QQuickWindow m_window;
    std::unique_ptr<QQuickItem> m_view;
};

// Select on a channel row → first frame of that channel in the preview (fast-start buffering).
void livetv_preview_first_frame(benchmark::State& state) {
    WINDOWBENCH_RIG_OR_SKIP(LiveTvRig, state)
    if (rig.screen().isFullscreen()) {
        rig.key(Qt::Key_Escape);
    }
    for (auto _ : state) {
        state.PauseTiming();
        rig.openCategory(kPlayableCategory);
        // The row after the playing one: a select on the playing row would open full screen.
        const RecordList& rows = rig.liveTv().state().channels;
        int row = 0;
        for (int i = 0; i < rows.size(); ++i) {
            if (rows.at(i).value("id").toString() == rig.screen().playingId()) {
                row = (i + 1) % int(rows.size());
            }
        }
        rig.screen().setFocus(QStringLiteral("channels"), row);
        rig.settle();
        state.ResumeTiming();
        if (!rig.untilFirstFrame([&] { rig.key(Qt::Key_Return); })) {
            state.SkipWithError("no picture within 15 s");
            return;
        }
    }
}
BENCHMARK(livetv_preview_first_frame)->Unit(benchmark::kMillisecond)->UseRealTime();

// Zapping in full screen: the next channel's switch → its first frame.
void livetv_zap_first_frame(benchmark::State& state) {
    WINDOWBENCH_RIG_OR_SKIP(LiveTvRig, state)
    if (!rig.enterFullscreen()) {
        state.SkipWithError("no picture within 15 s");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        rig.settle();
        state.ResumeTiming();
        if (!rig.untilFirstFrame([&] { rig.screen().runControl(LiveTvScreen::FsNext); })) {
            state.SkipWithError("no picture within 15 s");
            return;
        }
    }
    rig.key(Qt::Key_Escape);
}
BENCHMARK(livetv_zap_first_frame)->Unit(benchmark::kMillisecond)->UseRealTime();

// Choosing the category of 20 000 channels → its rows drawn in the window.
void livetv_category_20k_shown(benchmark::State& state) {
    WINDOWBENCH_RIG_OR_SKIP(LiveTvRig, state)
    const int huge = int(rig.screen().categories().indexOf(kHugeCategory));
    for (auto _ : state) {
        state.PauseTiming();
        rig.openCategory(kPlayableCategory);
        spinUntil([] { return false; }, 100);
        state.ResumeTiming();
        std::atomic<bool> swapped{false};
        rig.screen().setFocus(QStringLiteral("categories"), huge);
        rig.key(Qt::Key_Return);
        const bool ok = spinUntil(
            [&] { return findByCount(rig.window().contentItem(), kHuge) != nullptr; }, 15000);
        auto c =
            QObject::connect(&rig.window(), &QQuickWindow::frameSwapped, [&] { swapped = true; });
        rig.window().update();
        spinUntil([&] { return swapped.load(); }, 5000);
        QObject::disconnect(c);
        if (!ok) {
            state.SkipWithError("the rows never arrived");
            return;
        }
    }
    // What the rows look like, for whoever runs this by hand.
    if (const QString dir = qEnvironmentVariable("LUMORA_SHOTS_DIR"); !dir.isEmpty()) {
        rig.window().grabWindow().save(QDir(dir).filePath("livetv-20k-category.png"));
    }
}
BENCHMARK(livetv_category_20k_shown)->Unit(benchmark::kMillisecond)->UseRealTime();

// Holding Down in the 20 000-row list (a key every 33 ms, a remote's repeat rate) for 3 s: the
// intervals between the window's swapped frames.
void livetv_scroll_20k_frame_time(benchmark::State& state) {
    WINDOWBENCH_RIG_OR_SKIP(LiveTvRig, state)
    rig.openCategory(kHugeCategory);
    spinUntil([&] { return findByCount(rig.window().contentItem(), kHuge) != nullptr; }, 15000);
    std::vector<double> intervals;
    std::mutex mutex; // frames are swapped on the render thread
    for (auto _ : state) {
        rig.screen().setFocus(QStringLiteral("channels"), 0);
        spinUntil([] { return false; }, 300);
        QElapsedTimer clock;
        clock.start();
        qint64 last = -1;
        auto c = QObject::connect(&rig.window(), &QQuickWindow::frameSwapped, [&] {
            const qint64 now = clock.nsecsElapsed();
            const std::lock_guard lock(mutex);
            if (last >= 0) {
                intervals.push_back(double(now - last) / 1e6);
            }
            last = now;
        });
        QTimer repeat;
        QObject::connect(&repeat, &QTimer::timeout, [&] { rig.key(Qt::Key_Down); });
        repeat.start(33);
        spinUntil([] { return false; }, 3000);
        repeat.stop();
        QObject::disconnect(c);
        spinUntil([] { return false; }, 100);
    }
    const std::lock_guard lock(mutex);
    if (intervals.empty()) {
        state.SkipWithError("no frames were swapped");
        return;
    }
    std::sort(intervals.begin(), intervals.end());
    const double mean =
        std::accumulate(intervals.begin(), intervals.end(), 0.0) / double(intervals.size());
    state.counters["mean__ms"] = mean;
    state.counters["p95__ms"] =
        intervals[std::min(intervals.size() - 1, size_t(double(intervals.size()) * 0.95))];
    state.counters["max__ms"] = intervals.back();
    state.counters["rows_moved__rows"] = rig.screen().focusIndex();
}
BENCHMARK(livetv_scroll_20k_frame_time)->Unit(benchmark::kMillisecond)->UseRealTime();

// A long evening of zapping: 1 000 channel switches in full screen, each waited to its first
// frame. Figures: what the process holds after them beyond what it held after the first 20
// (which fill the caches once), and the 95th percentile of the switch times.
void soak_zap(benchmark::State& state) {
    WINDOWBENCH_RIG_OR_SKIP(LiveTvRig, state)
    // LUMORA_SOAK_ZAPS shortens or lengthens the run, to see how the growth scales.
    const int kZaps = qEnvironmentVariableIntValue("LUMORA_SOAK_ZAPS") > 20
                          ? qEnvironmentVariableIntValue("LUMORA_SOAK_ZAPS")
                          : 1000;
    constexpr int kWarmUp = 20;
    if (!rig.enterFullscreen()) {
        state.SkipWithError("no picture within 15 s");
        return;
    }
    std::vector<double> times;
    double before = 0;
    double after = 0;
    for (auto _ : state) {
        for (int i = 0; i < kZaps; ++i) {
            if (i == kWarmUp) {
                before = benchutil::settledRssMb();
            }
            QElapsedTimer clock;
            clock.start();
            if (!rig.untilRestartDrawn([&] { rig.screen().runControl(LiveTvScreen::FsNext); })) {
                state.SkipWithError("a zap showed no picture within 15 s");
                return;
            }
            times.push_back(double(clock.nsecsElapsed()) / 1e6);
        }
        after = benchutil::settledRssMb();
    }
    rig.key(Qt::Key_Escape);
    std::sort(times.begin(), times.end());
    state.counters["rss_growth__MB"] = after - before;
    state.counters["first_frame_p95__ms"] =
        times[std::min(times.size() - 1, size_t(double(times.size()) * 0.95))];
}
BENCHMARK(soak_zap)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    return windowbench::run(
        argc, argv, [] { LiveTvRig::shutdown(); },
        [] {
            PlayerEngine::ensureInitialized({QStringLiteral("libmpv"), QStringLiteral("null")});
        });
}
