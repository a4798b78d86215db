/*
 * Sets up and runs a benchmark program that draws in a window, and gives its figures the waits and
 * item searches they use. run() settles the display, the data folder and the locale first, since a
 * restart under Xvfb must come before Qt starts, then hands over to the benchmark library. The
 * waits turn the event loop on the calling thread, so drawing and loading go on while a figure
 * waits.
 */
#include "support/WindowBench.h"

#include "core/utils/MemoryRelease.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTemporaryDir>
#include <QTimer>

#include <clocale>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace windowbench {

int run(int argc, char** argv, const std::function<void()>& shutdown,
        const std::function<void()>& prepare) {
    if (qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("LUMORA_BENCH_IN_XVFB")) {
        // Set before the exec so that the new process inherits it and does not start itself again.
        qputenv("LUMORA_BENCH_IN_XVFB", "1");
        std::vector<char*> args{const_cast<char*>("xvfb-run"), const_cast<char*>("-a"),
                                const_cast<char*>("-s"),
                                const_cast<char*>("-screen 0 1920x1080x24")};
        std::error_code error;
        static std::string self = std::filesystem::read_symlink("/proc/self/exe", error).string();
        args.push_back(self.empty() ? argv[0] : self.data());
        for (int i = 1; i < argc; ++i) {
            args.push_back(argv[i]);
        }
        args.push_back(nullptr);
        // Returns only when it fails; the code below then goes on in this same process.
        execvp("xvfb-run", args.data());
    }
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QTemporaryDir dataDir;
    if (qEnvironmentVariableIsEmpty("LUMORA_DATA_DIR")) {
        qputenv("LUMORA_DATA_DIR", dataDir.path().toUtf8());
    }
    // The allocator set up as the app sets it up, so that memory figures are the app's.
    MemoryRelease::limitPools();
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    // Comes after the application object, because on Unix its constructor takes the locale from
    // the environment.
    std::setlocale(LC_NUMERIC, "C");
    if (prepare) {
        prepare();
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    // Runs while `app` is still alive, as windows must be destroyed before it.
    shutdown();
    benchmark::Shutdown();
    return 0;
}

bool spinUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer t;
    t.start();
    QTimer tick; // wakes the loop so the time limit is noticed
    tick.start(5);
    while (!done()) {
        if (t.elapsed() > timeoutMs) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

bool untilNextFrame(const std::function<qint64()>& frames, const std::function<bool()>& ready,
                    int timeoutMs) {
    qint64 mark = -1;
    return spinUntil(
        [&] {
            const qint64 drawn = frames();
            if (drawn < 0 || !ready()) {
                return false;
            }
            // The first count seen once ready is the baseline: with 7 frames drawn then, the wait
            // ends at 8.
            if (mark < 0) {
                mark = drawn;
            }
            return drawn > mark;
        },
        timeoutMs);
}

QQuickItem* findNamed(QQuickItem* root, const QString& name) {
    if (root->objectName() == name) {
        return root;
    }
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* hit = findNamed(child, name)) {
            return hit;
        }
    }
    return nullptr;
}

} // namespace windowbench
