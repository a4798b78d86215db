#include "SingleInstance.h"
#include "core/platform/PluginRegistry.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDir>
#include <QGuiApplication>
#include <QLibrary>
#include <QProcess>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QStandardPaths>
#include <QSysInfo>

#include <clocale>
#include <cstdio>
#include <optional>

// The application library's entry point: it receives the running application object, the one
// window and the native plug-ins, and returns the process exit code once the window is closed.
using LumoraAppMain = int (*)(QGuiApplication*, QQuickWindow*, PluginRegistry*);

namespace {

// Asks the desktop's screen saver not to start while Lumora runs. Without a session bus or a
// screen-saver service this quietly does nothing: keeping awake is a courtesy, not a need.
std::optional<QVariant> keepAwake(const QString& method, const QVariantMap&) {
    if (method != QLatin1String("enable")) {
        return std::nullopt;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return QVariant(false);
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.ScreenSaver"),
        QStringLiteral("/org/freedesktop/ScreenSaver"),
        QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("Inhibit"));
    call << QStringLiteral("Lumora") << QStringLiteral("Playing video");
    // Not awaited: the answer (a cookie, or an error) changes nothing for the app.
    bus.asyncCall(call);
    return QVariant(true);
}

// "launchExternalPlayer": hands a stream to an installed desktop player. Arguments go to the
// program as a list (never through a shell), and "--" ends its options so an address can never
// be read as one. Answers false when no player is installed or it cannot start.
std::optional<QVariant> deviceInfo(const QString& method, const QVariantMap& arguments) {
    if (method == QLatin1String("launchExternalPlayer")) {
        const QString url = arguments.value(QStringLiteral("url")).toString();
        const QString title = arguments.value(QStringLiteral("title")).toString();
        const QString player = QStandardPaths::findExecutable(QStringLiteral("mpv"));
        if (url.isEmpty() || player.isEmpty()) {
            return QVariant(false);
        }
        QStringList args;
        if (!title.isEmpty()) {
            args << QStringLiteral("--force-media-title=") + title;
        }
        args << QStringLiteral("--") << url;
        return QVariant(QProcess::startDetached(player, args));
    }
    if (method == QLatin1String("machineId")) {
        return QVariant(QString::fromLatin1(QSysInfo::machineUniqueId()));
    }
    return std::nullopt;
}

std::optional<QVariant> packageInfo(const QString& method, const QVariantMap&) {
    if (method == QLatin1String("info")) {
        return QVariantMap{{QStringLiteral("appName"), QCoreApplication::applicationName()},
                           {QStringLiteral("version"), QCoreApplication::applicationVersion()}};
    }
    return std::nullopt;
}

// The native services, in the order the library expects them.
void registerPlugins(PluginRegistry& registry) {
    registry.registerPlugin(QStringLiteral("device_info"), Plugins::kDeviceInfoChannel, deviceInfo);
    // The media engine and its video output are linked into the library itself (libmpv and the
    // scene graph's OpenGL); their entries only record that the host provides them.
    registry.registerPlugin(QStringLiteral("media_engine_libraries"));
    registry.registerPlugin(QStringLiteral("media_engine_video_output"));
    registry.registerPlugin(QStringLiteral("package_info"), QStringLiteral("lumora/package_info"),
                            packageInfo);
    registry.registerPlugin(QStringLiteral("sqlite"));
    registry.registerPlugin(QStringLiteral("platform_video_player"));
    registry.registerPlugin(QStringLiteral("keep_awake"), Plugins::kKeepAwakeChannel, keepAwake);
}

// Video is drawn with OpenGL inside the scene graph; anything else means a black player.
void checkGraphics(QQuickWindow& window) {
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        std::fprintf(stderr, "[Lumora] warning: the offscreen platform cannot render video\n");
        return;
    }
    QObject::connect(
        &window, &QQuickWindow::sceneGraphInitialized, &window,
        [&window] {
            const auto api = window.rendererInterface()->graphicsApi();
            if (api != QSGRendererInterface::OpenGL) {
                std::fprintf(
                    stderr,
                    "[Lumora] warning: the window does not render with OpenGL; video cannot "
                    "be shown\n");
            }
        },
        Qt::DirectConnection);
}

} // namespace

int main(int argc, char** argv) {
    // The video item renders through OpenGL inside the scene graph; this must be chosen before
    // the application object exists.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    // libmpv refuses to start with a numeric locale other than "C".
    std::setlocale(LC_NUMERIC, "C");
    QCoreApplication::setOrganizationName(QStringLiteral("Lumora"));
    QCoreApplication::setApplicationName(QStringLiteral("Lumora"));
    QCoreApplication::setApplicationVersion(QStringLiteral(LUMORA_VERSION));
    QGuiApplication::setQuitOnLastWindowClosed(true);

    // The same folder the library keeps its store in.
    QString dataFolder = qEnvironmentVariable("LUMORA_DATA_DIR");
    if (dataFolder.isEmpty()) {
        dataFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    }
    SingleInstance instance(QDir(dataFolder).absolutePath());
    if (instance.handOverToRunning()) {
        std::fprintf(stderr, "[Lumora] already running; raised the running window\n");
        return 0;
    }

    QLibrary library(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("App")));
    library.setLoadHints(QLibrary::ExportExternalSymbolsHint);
    if (!library.load()) {
        std::fprintf(stderr, "[Lumora] cannot load the application library: %s\n",
                     qPrintable(library.errorString()));
        return 1;
    }
    auto entry = reinterpret_cast<LumoraAppMain>(library.resolve("lumoraAppMain"));
    if (!entry) {
        std::fprintf(stderr, "[Lumora] the application library has no entry point\n");
        return 1;
    }

    PluginRegistry plugins;
    registerPlugins(plugins);

    int code = 0;
    {
        QQuickWindow window;
        window.setTitle(QStringLiteral("Lumora"));
        window.setColor(QColor(0x07, 0x08, 0x0C));
        window.resize(1280, 720);
        window.setMinimumSize(QSize(640, 360));
        checkGraphics(window);
        instance.raiseOnKnock(&window);
        code = entry(&app, &window, &plugins);
    }
    return code;
}
