#pragma once

#include <QtGlobal>

// Lines of the app's own areas print as "[Router] go /", as they always have: the area tag in the
// text already says where a line comes from, and the end-to-end checks and anyone reading a log
// look for it. Qt's default pattern would put the category in front ("lumora.router: …"). Lines of
// other categories (Qt's own) keep their category. A QT_MESSAGE_PATTERN set by the user wins.
class LogFormat {
public:
    static void install();
    static void uninstall();

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message);
    static QtMessageHandler s_previous;
};
