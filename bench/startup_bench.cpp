// Cold start of the real program: from launching build/bin/Lumora to the first frame of the
// splash screen, and to the playlist manager ("/auth") on an empty data folder. Runs the program
// on the current display (use xvfb-run for a headless machine) or, without one, offscreen.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QString lumoraPath() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Lumora");
}

// Milliseconds until `line` appears on the program's error output; -1 when it never does.
double msUntil(QProcess& process, const QElapsedTimer& clock, const QByteArray& line,
               QByteArray& seen) {
    while (!seen.contains(line)) {
        if (!process.waitForReadyRead(10000)) {
            return -1;
        }
        seen += process.readAll();
    }
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

void BM_ColdStart(benchmark::State& state) {
    double firstFrame = 0;
    double auth = 0;
    for (auto _ : state) {
        QTemporaryDir data;
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LUMORA_DATA_DIR"), data.path());
        if (!env.contains(QStringLiteral("DISPLAY"))) {
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        }
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::MergedChannels);
        QElapsedTimer clock;
        clock.start();
        process.start(lumoraPath(), {});
        QByteArray seen;
        const double frame = msUntil(process, clock, "[Lumora] first frame", seen);
        const double reached = msUntil(process, clock, "[Router] go /auth", seen);
        process.kill();
        process.waitForFinished();
        if (frame < 0 || reached < 0) {
            state.SkipWithError("Lumora did not start");
            return;
        }
        firstFrame += frame;
        auth += reached;
        state.SetIterationTime(frame / 1000.0);
    }
    state.counters["first_frame_ms"] =
        benchmark::Counter(firstFrame, benchmark::Counter::kAvgIterations);
    state.counters["auth_ms"] = benchmark::Counter(auth, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ColdStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
