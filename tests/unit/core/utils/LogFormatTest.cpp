/*
 * Logs one message from an own category and one from a foreign one, and checks how LogFormat
 * passes them on to the handler below it.
 */
#include "core/utils/LogCategories.h"
#include "core/utils/LogFormat.h"

#include <QLoggingCategory>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// A message handler is a plain function and cannot capture, so the messages go to a variable at
// file scope.
QStringList s_seen;

void capture(QtMsgType, const QMessageLogContext& context, const QString& message) {
    s_seen << QString::fromUtf8(context.category ? context.category : "") + QLatin1Char('|') +
                  message;
}

Q_LOGGING_CATEGORY(lcForeign, "qt.lumora.testarea")

} // namespace

TEST(LogFormat, OwnAreasLoseTheirCategoryPrefixAndOthersKeepIt) {
    if (qEnvironmentVariableIsSet("QT_MESSAGE_PATTERN")) {
        GTEST_SKIP() << "a pattern set by the user is left alone";
    }
    s_seen.clear();
    // Goes in before LogFormat so that it receives the formatted result; removal runs in reverse.
    const QtMessageHandler before = qInstallMessageHandler(&capture);
    LogFormat::install();
    qCInfo(lcRouter) << "[Router] go /";
    qCWarning(lcForeign) << "something of Qt's";
    LogFormat::uninstall();
    qInstallMessageHandler(before);

    EXPECT_EQ(s_seen, (QStringList{QStringLiteral("default|[Router] go /"),
                                   QStringLiteral("qt.lumora.testarea|something of Qt's")}));
}
