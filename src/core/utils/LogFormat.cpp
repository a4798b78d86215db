#include "core/utils/LogFormat.h"

#include <cstring>

QtMessageHandler LogFormat::s_previous = nullptr;

void LogFormat::install() {
    if (qEnvironmentVariableIsSet("QT_MESSAGE_PATTERN") || s_previous) {
        return;
    }
    s_previous = qInstallMessageHandler(&LogFormat::handle);
}

void LogFormat::uninstall() {
    if (s_previous) {
        qInstallMessageHandler(s_previous);
        s_previous = nullptr;
    }
}

void LogFormat::handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    // The previous handler is Qt's own (or a test's): it keeps the output, the pattern and
    // journald handling. Only the category our own lines carry is hidden from it.
    constexpr char ownPrefix[] = "lumora.";
    if (context.category && std::strncmp(context.category, ownPrefix, sizeof ownPrefix - 1) == 0) {
        const QMessageLogContext plain(context.file, context.line, context.function, "default");
        s_previous(type, plain, message);
        return;
    }
    s_previous(type, context, message);
}
