#include "ProviderSim.h"
#include "core/player/MpvPlayerAdapter.h"
#include "core/player/PlayerEngine.h"
#include "support/BenchClip.h"
#include "support/WindowBench.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <clocale>
#include <memory>

namespace {

using windowbench::spinUntil;

// The 10 s clip and the address the simulated provider serves it at.
QString clip(std::string& error) {
    static const QString path = benchclip::make(QStringLiteral("player-clip.mkv"), 10);
    if (path.isEmpty()) {
        error = "ffmpeg could not make the benchmark clip";
        return {};
    }
    // Served over HTTP on loopback, as a provider would serve a movie.
    static ProviderSim sim;
    static const bool serving = [] {
        sim.setMediaFile(path.toStdString());
        return sim.start();
    }();
    if (!serving) {
        error = "the simulated provider could not start";
        return {};
    }
    return QString::fromStdString(sim.baseUrl()) + QStringLiteral("/movie/user/pass/1.mkv");
}

// CPU time this process has used so far, in seconds.
double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// From `open` until the engine shows the first picture (playback has started after the
// initial buffering), for one buffering profile.
void playerFirstFrame(benchmark::State& state, BufferProfile profile) {
    std::string error;
    const QString media = clip(error);
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto player = std::make_unique<MpvPlayerAdapter>(profile);
        bool started = false;
        bool shown = false;
        QObject::connect(player.get(), &UnifiedPlayerController::bufferingChanged,
                         [&](bool buffering) {
                             started = started || buffering;
                             shown = shown || (started && !buffering);
                         });
        state.ResumeTiming();
        player->open(media);
        if (!spinUntil([&] { return shown; }, 15000)) {
            state.SkipWithError("no picture within 15 s");
            return;
        }
        state.PauseTiming();
        player->dispose();
        player.reset();
        state.ResumeTiming();
    }
}

// CPU the process spends while a player sits paused, as a share of one core.
void player_idle_cpu_paused(benchmark::State& state) {
    std::string error;
    const QString media = clip(error);
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    MpvPlayerAdapter player(BufferProfile::balanced);
    player.open(media);
    if (!spinUntil([&] { return player.state().position.count() > 500; }, 15000)) {
        state.SkipWithError("the clip did not play");
        return;
    }
    player.pause();
    spinUntil([&] { return !player.state().playing; }, 5000);
    spinUntil([] { return false; }, 500); // let decoding settle
    double share = 0;
    for (auto _ : state) {
        const double cpu0 = cpuSeconds();
        QElapsedTimer wall;
        wall.start();
        spinUntil([] { return false; }, 3000);
        share = (cpuSeconds() - cpu0) / (double(wall.nsecsElapsed()) / 1e9);
    }
    state.counters["cpu__percent"] = share * 100.0;
    player.dispose();
}
BENCHMARK(player_idle_cpu_paused)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Players read their settings from the store; never the user's.
    QTemporaryDir dataDir;
    if (qEnvironmentVariableIsEmpty("LUMORA_DATA_DIR")) {
        qputenv("LUMORA_DATA_DIR", dataDir.path().toUtf8());
    }
    std::setlocale(LC_NUMERIC, "C");
    PlayerEngine::ensureInitialized({QStringLiteral("null"), QStringLiteral("null")});
    for (const auto& record : bufferProfiles::all()) {
        benchmark::RegisterBenchmark(
            ("player_first_frame_" + record.name).toStdString().c_str(),
            [profile = record.value](benchmark::State& state) { playerFirstFrame(state, profile); })
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
