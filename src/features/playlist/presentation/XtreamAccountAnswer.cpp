/*
 * Turns the body of an account check into an XtreamAccountAnswer without reporting errors:
 * whatever cannot be read leaves the defaults in place. read looks for a rejection in the raw body
 * first, so that flag is set even when the body is not JSON, then goes down to user_info and takes
 * the verdict from isRefused.
 */
#include "features/playlist/presentation/XtreamAccountAnswer.h"

#include "features/playlist/presentation/ProviderRejection.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

XtreamAccountAnswer XtreamAccountAnswer::read(const QByteArray& body) {
    XtreamAccountAnswer answer;
    answer.rejected = ProviderRejection::inBody(body);
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    if (!doc.isObject()) {
        return answer;
    }
    const QJsonValue info = doc.object().value(QStringLiteral("user_info"));
    if (!info.isObject()) {
        return answer;
    }
    answer.hasUserInfo = true;
    const QJsonObject user = info.toObject();
    const QJsonValue exp = user.value(QStringLiteral("exp_date"));
    if (exp.isString()) {
        answer.expDate = exp.toString();
    } else if (exp.isDouble()) {
        // Going through an integer keeps plain digits: 1735689600 becomes "1735689600", where the
        // default text of a double would be "1.73569e+09".
        answer.expDate = QString::number(exp.toInteger());
    }
    const QJsonValue status = user.value(QStringLiteral("status"));
    if (status.isString()) {
        answer.status = status.toString();
    }
    answer.refused = isRefused(user);
    return answer;
}

bool XtreamAccountAnswer::isRefused(const QJsonObject& userInfo) {
    const QJsonValue auth = userInfo.value(QStringLiteral("auth"));
    // The text "0" does not count, nor does a missing auth; both leave the decision to the status.
    if (auth.isDouble() && auth.toDouble() == 0.0) {
        return true;
    }
    const QString status = userInfo.value(QStringLiteral("status")).toString();
    return status == QLatin1String("Banned") || status == QLatin1String("Disabled") ||
           status == QLatin1String("Expired");
}
