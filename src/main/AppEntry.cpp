#include <QGuiApplication>
#include <QQmlApplicationEngine>

// Entry point the host resolves by name after loading libApp.
extern "C" Q_DECL_EXPORT int lumoraAppMain(QGuiApplication* app) {
    QQmlApplicationEngine engine;
    engine.loadData(QByteArrayLiteral(
        "import QtQuick\n"
        "Window { visible: true; width: 1280; height: 720; color: \"#0B0F17\"; title: \"Lumora\" }\n"));
    if (engine.rootObjects().isEmpty()) {
        return 1;
    }
    return app->exec();
}
