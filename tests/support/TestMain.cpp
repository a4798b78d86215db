#include <QGuiApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <clocale>

// Tests run inside a real Qt application so that coroutines, timers, networking and image code
// behave as in the app; no window is ever shown.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Anything that reaches the process-wide store or caches without its own folder lands here,
    // never in the user's data.
    QTemporaryDir dataDir;
    if (qEnvironmentVariableIsEmpty("LUMORA_DATA_DIR")) {
        qputenv("LUMORA_DATA_DIR", dataDir.path().toUtf8());
    }
    QGuiApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
