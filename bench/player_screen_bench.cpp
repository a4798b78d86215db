#include "ProviderSim.h"
#include "core/database/DatabaseHelper.h"
#include "core/player/MpvPlayerAdapter.h"
#include "core/player/MpvVideoItem.h"
#include "core/player/PlayerEngine.h"
#include "core/app/AppContainer.h"
#include "core/ui/QmlView.h"
#include "core/utils/Clock.h"
#include "features/player/VideoPlayerScreen.h"
#include "support/BenchClip.h"
#include "support/BenchUtil.h"
#include "support/MpvCommandLine.h"
#include "support/WindowBench.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

// The full-screen player as the user meets it, in a real window (an X display with OpenGL, e.g.
// Xvfb + Mesa): "/player" with its view over a one-minute 720p movie that provider-sim serves with
// Range. Every figure is from the user's action (or the screen's own resume decision) to the
// first frame drawn in the window. Beside each, the engine's own command-line player does the
// same on the same address in the same run: `<figure>_mpv_floor` in ms and `<figure>_floor_ratio`
// (ours over the floor).
namespace {

using std::chrono::milliseconds;
using windowbench::findItem;
using windowbench::spinUntil;
using windowbench::untilNextFrame;

constexpr int kClipSeconds = 60;
constexpr qint64 kTargetMs = 30'000;
constexpr int kFloorRuns = 5;
// A seek lands on the key frame before its target at worst (one every two seconds).
constexpr qint64 kBeforeTargetMs = 2100;
constexpr qint64 kAfterTargetMs = 1500;

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

class PlayerRig : public windowbench::SharedRig<PlayerRig> {
    friend class windowbench::SharedRig<PlayerRig>;

public:
    ~PlayerRig() {
        close();
        m_floor.reset();
        m_sim.stop();
    }

    [[nodiscard]] const QString& url() const { return m_url; }
    [[nodiscard]] VideoPlayerScreen* screen() { return m_screen.get(); }

    // What pressing select on a movie card does: the route's screen and its view are made and
    // the screen starts.
    void open(const Record& arguments, BufferProfile profile) {
        close();
        m_screen = std::make_unique<VideoPlayerScreen>(
            ScreenContext{m_container.get(), nullptr, &Clock::system(), "/player", arguments},
            VideoPlayerScreen::Services{&DatabaseHelper::instance(), [profile] {
                                            return std::make_unique<MpvPlayerAdapter>(profile);
                                        }});
        QQmlComponent component(&m_engine,
                                qmlView("features/player/VideoPlayerScreenView.qml"));
        m_view.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(
            {{"screen", QVariant::fromValue<QObject*>(m_screen.get())}})));
        if (!m_view) {
            m_error = component.errorString().toStdString();
            return;
        }
        m_view->setParentItem(m_window.contentItem());
        m_view->setSize(QSizeF(1920, 1080));
        m_screen->start();
    }

    void close() {
        m_view.reset();
        m_screen.reset();
    }

    [[nodiscard]] Record movie(qint64 savedMs = 0) const {
        Record arguments{
            {"stream_url", m_url}, {"name", "Bench Movie"}, {"id", 1}, {"stream_type", "movie"}};
        if (savedMs > 0) {
            arguments.insert("progress_position", savedMs);
            arguments.insert("progress_duration", qint64(kClipSeconds) * 1000);
        }
        return arguments;
    }

    // Runs `action` and waits until the engine has the first frame after an open or a seek (at
    // `targetMs` when given; only a restart while `armed` holds counts) and the window has drawn
    // it; false after 15 s.
    bool untilFrameDrawn(const std::function<void()>& action,
                         std::optional<qint64> targetMs = std::nullopt,
                         const std::function<bool()>& armed = {}) {
        bool restarted = false;
        QMetaObject::Connection restart;
        const auto listen = [&] {
            auto* player = qobject_cast<MpvPlayerAdapter*>(m_screen ? m_screen->player() : nullptr);
            if (player && !restart) {
                restart = QObject::connect(player, &MpvPlayerAdapter::playbackRestarted,
                                           [&] { restarted = restarted || !armed || armed(); });
            }
        };
        listen();
        action();
        listen();
        const auto frames = [this] {
            auto* item = findItem<MpvVideoItem>(m_window.contentItem());
            return item ? item->framesRendered() : qint64(-1);
        };
        const bool ok = untilNextFrame(frames, [&] {
            UnifiedPlayerController* player = m_screen->player();
            if (!player || !restarted) {
                return false;
            }
            const qint64 at = player->state().position.count();
            return !targetMs ||
                   (at >= *targetMs - kBeforeTargetMs && at <= *targetMs + kAfterTargetMs);
        });
        QObject::disconnect(restart);
        return ok;
    }

    // Lets playback run past `ms` (not timed).
    bool playPast(qint64 ms) {
        return spinUntil(
            [&] {
                UnifiedPlayerController* player = m_screen ? m_screen->player() : nullptr;
                return player && player->state().position.count() > ms;
            },
            15000);
    }

    // The command-line player, started on first use so that it is not running beside the app's
    // player while that one is timed.
    MpvCommandLine& floor() {
        if (!m_floor) {
            m_floor = std::make_unique<MpvCommandLine>();
        }
        return *m_floor;
    }

private:
    PlayerRig() {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) {
            m_error = "needs an X display with OpenGL (run under xvfb-run)";
            return;
        }
        const QString media = benchclip::make(QStringLiteral("player-clip-60s.mkv"), kClipSeconds);
        if (media.isEmpty()) {
            m_error = "ffmpeg could not make the clip";
            return;
        }
        m_sim.setMediaFile(media.toStdString());
        if (!m_sim.start()) {
            m_error = "provider-sim could not start";
            return;
        }
        m_url = QString::fromStdString(m_sim.baseUrl()) + QStringLiteral("/movie/user/pass/1.mkv");
        m_container = std::make_unique<AppContainer>(Clock::system());
        m_engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        m_window.resize(1920, 1080);
        m_window.show();
        if (!spinUntil([&] { return m_window.isExposed(); }, 5000)) {
            m_error = "the window was never shown";
        }
    }

    ProviderSim m_sim{ProviderSimConfig{.liveCount = 1, .movieCount = 1, .seriesCount = 1}};
    QString m_url;
    std::unique_ptr<AppContainer> m_container;
    QQmlEngine m_engine;
    QQuickWindow m_window;
    std::unique_ptr<VideoPlayerScreen> m_screen;
    std::unique_ptr<QQuickItem> m_view;
    std::unique_ptr<MpvCommandLine> m_floor;
};

// The command-line player's times for `measure`, run kFloorRuns times from a stopped player.
std::vector<double>
floorTimes(PlayerRig& rig, const std::function<std::optional<double>(MpvCommandLine&)>& measure) {
    std::vector<double> times;
    for (int i = 0; i < kFloorRuns; ++i) {
        if (const auto ms = measure(rig.floor())) {
            times.push_back(*ms);
        }
        rig.floor().stop();
    }
    return times;
}

// Reports the floor beside a figure whose iterations took `ours` (ms each).
void reportFloor(benchmark::State& state, const std::vector<double>& ours,
                 const std::vector<double>& floor) {
    if (floor.empty()) {
        return;
    }
    state.counters["mpv_floor__ms"] = median(floor);
    state.counters["floor_ratio__x"] = median(ours) / median(floor);
}

// Select on a movie → "/player" made → the movie's first frame in the window, per buffering
// profile; the floor is the command-line player opening the same address.
void playerOpenFirstFrame(benchmark::State& state, BufferProfile profile) {
    WINDOWBENCH_RIG_OR_SKIP(PlayerRig, state)
    std::vector<double> ours;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        if (!rig.untilFrameDrawn([&] { rig.open(rig.movie(), profile); })) {
            state.SkipWithError("no picture within 15 s");
            return;
        }
        ours.push_back(double(clock.nsecsElapsed()) / 1e6);
        state.SetIterationTime(ours.back() / 1e3);
        rig.close();
    }
    reportFloor(state, ours, floorTimes(rig, [&](MpvCommandLine& mpv) {
                    return mpv.openToFirstFrame(rig.url());
                }));
}

// A committed smart seek (Right three times, then select) → the first frame at the new position;
// the floor is the command-line player's absolute seek to the same point.
void player_seek_first_frame(benchmark::State& state) {
    WINDOWBENCH_RIG_OR_SKIP(PlayerRig, state)
    rig.open(rig.movie(), BufferProfile::balanced);
    std::vector<double> ours;
    std::vector<double> targets;
    for (auto _ : state) {
        // Each seek starts from the movie's first seconds, so that it goes forward by the same.
        if (!rig.untilFrameDrawn([&] { (void)rig.screen()->player()->seek(milliseconds(0)); }) ||
            !rig.playPast(1000)) {
            state.SkipWithError("the movie did not play");
            return;
        }
        TvVideoControlsState* controls = rig.screen()->controls();
        for (int i = 0; i < 3; ++i) {
            controls->handleSmartSeek(+1);
        }
        const qint64 target = controls->seekTargetMs();
        QElapsedTimer clock;
        clock.start();
        if (!rig.untilFrameDrawn([&] { controls->commitSeek(); }, target)) {
            state.SkipWithError("no picture at the new position within 15 s");
            return;
        }
        ours.push_back(double(clock.nsecsElapsed()) / 1e6);
        targets.push_back(double(target) / 1e3);
        state.SetIterationTime(ours.back() / 1e3);
    }
    rig.close();
    std::vector<double> floor;
    if (rig.floor().openToFirstFrame(rig.url())) {
        for (int i = 0; i < kFloorRuns; ++i) {
            if (const auto ms = rig.floor().seekToFirstFrame(targets.front())) {
                floor.push_back(*ms);
            }
            rig.floor().seekToFirstFrame(0);
        }
    }
    rig.floor().stop();
    reportFloor(state, ours, floor);
}

// A movie left at half way is opened: from the screen's resume decision (the duration is known
// and the saved point lies inside it) to the first frame at the resume point. The floor is the
// command-line player's seek to that point in the open file.
void player_resume_first_frame(benchmark::State& state) {
    WINDOWBENCH_RIG_OR_SKIP(PlayerRig, state)
    std::vector<double> ours;
    for (auto _ : state) {
        QElapsedTimer clock;
        bool decided = false;
        QMetaObject::Connection decision;
        const bool ok = rig.untilFrameDrawn(
            [&] {
                rig.open(rig.movie(kTargetMs), BufferProfile::balanced);
                // Connected after the screen's own listener, so it runs just after the decision.
                decision = QObject::connect(rig.screen()->player(),
                                            &UnifiedPlayerController::durationChanged, [&] {
                                                if (!decided && rig.screen()->resumeDone()) {
                                                    decided = true;
                                                    clock.start();
                                                }
                                            });
            },
            kTargetMs, [&] { return decided; });
        QObject::disconnect(decision);
        if (!ok || !decided) {
            state.SkipWithError("no picture at the resume point within 15 s");
            return;
        }
        ours.push_back(double(clock.nsecsElapsed()) / 1e6);
        state.SetIterationTime(ours.back() / 1e3);
        rig.close();
    }
    reportFloor(state, ours, floorTimes(rig, [&](MpvCommandLine& mpv) -> std::optional<double> {
                    if (!mpv.openToFirstFrame(rig.url())) {
                        return std::nullopt;
                    }
                    return mpv.seekToFirstFrame(double(kTargetMs) / 1e3);
                }));
}

// 200 movies opened to their first frame and closed again, as a night of browsing does: what
// the process holds afterwards beyond what it held after the first 10.
void soak_player(benchmark::State& state) {
    WINDOWBENCH_RIG_OR_SKIP(PlayerRig, state)
    constexpr int kOpens = 200;
    constexpr int kWarmUp = 10;
    double before = 0;
    double after = 0;
    for (auto _ : state) {
        for (int i = 0; i < kOpens; ++i) {
            if (i == kWarmUp) {
                before = benchutil::settledRssMb();
            }
            if (!rig.untilFrameDrawn([&] { rig.open(rig.movie(), BufferProfile::balanced); })) {
                state.SkipWithError("no picture within 15 s");
                return;
            }
            rig.close();
        }
        // Players are disposed of on a worker; what they free must have been freed.
        spinUntil([] { return false; }, 500);
        after = benchutil::settledRssMb();
    }
    state.counters["rss_growth__MB"] = after - before;
}
BENCHMARK(soak_player)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

BENCHMARK(player_seek_first_frame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(8);
BENCHMARK(player_resume_first_frame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(8);

} // namespace

int main(int argc, char** argv) {
    return windowbench::run(
        argc, argv, [] { PlayerRig::shutdown(); },
        [] {
            PlayerEngine::ensureInitialized({QStringLiteral("libmpv"), QStringLiteral("null")});
            for (const auto& record : bufferProfiles::all()) {
                benchmark::RegisterBenchmark(
                    ("player_open_first_frame_" + record.name).toStdString().c_str(),
                    [profile = record.value](benchmark::State& state) {
                        playerOpenFirstFrame(state, profile);
                    })
                    ->Unit(benchmark::kMillisecond)
                    ->UseManualTime()
                    ->Iterations(8);
            }
        });
}
