#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLibrary>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <clocale>
#include <cstdio>

// The application library's entry point: it receives the running application object and returns
// the process exit code once the window is closed.
using LumoraAppMain = int (*)(QGuiApplication*);

int main(int argc, char** argv) {
    // The video item renders through OpenGL inside the scene graph; this must be chosen before
    // the application object exists.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    // libmpv refuses to start with a numeric locale other than "C".
    std::setlocale(LC_NUMERIC, "C");
    QCoreApplication::setOrganizationName(QStringLiteral("Lumora"));
    QCoreApplication::setApplicationName(QStringLiteral("Lumora"));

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
    return entry(&app);
}
