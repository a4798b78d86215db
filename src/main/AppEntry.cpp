#include "core/platform/PluginRegistry.h"
#include "core/utils/LogFormat.h"
#include "core/utils/MemoryRelease.h"
#include "main/AppShell.h"

#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLocale>
#include <QQuickWindow>

namespace {

// Roboto and the Material icon font come from Debian packages; the app looks for them where the
// packages install them so nothing is bundled twice.
void loadFonts() {
    const QStringList folders = {
        QStringLiteral("/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF"),
        QStringLiteral("/usr/share/fonts/truetype/roboto/hinted"),
        QStringLiteral("/usr/share/fonts/truetype/material-design-icons-iconfont"),
    };
    for (const QString& folder : folders) {
        const QDir dir(folder);
        for (const QString& file : dir.entryList({QStringLiteral("*.ttf")}, QDir::Files)) {
            QFontDatabase::addApplicationFont(dir.filePath(file));
        }
    }
}

} // namespace

// Entry point the host resolves by name after loading libApp: it receives the running
// application, the host's window (not yet shown) and the native plug-ins, and returns the exit
// code once the window is closed.
extern "C" Q_DECL_EXPORT int lumoraAppMain(QGuiApplication* app, QQuickWindow* window,
                                           PluginRegistry* plugins) {
    PluginRegistry::current() = plugins;
    LogFormat::install();
    MemoryRelease::limitPools();
    loadFonts();
    QGuiApplication::setFont(QFont(QStringLiteral("Roboto")));
    // One locale for every text and number the app formats.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));

    AppShell::Options options;
    options.fullScreen = !QCoreApplication::arguments().contains(QStringLiteral("--windowed"));
    AppShell shell(window, plugins, options);
    QObject::connect(
        &shell, &AppShell::failed, app, [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    shell.start();
    const int code = app->exec();
    PluginRegistry::current() = nullptr;
    return code;
}
