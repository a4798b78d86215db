#include "features/playlist/presentation/XtreamAccountAnswer.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

XtreamAccountAnswer XtreamAccountAnswer::read(const QByteArray& body) {
    XtreamAccountAnswer answer;
    answer.rejected = body.contains(QByteArrayView("403 Forbidden")) ||
                      body.contains(QByteArrayView("401 Unauthorized"));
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
        answer.expDate = QString::number(exp.toInteger());
    }
    const QJsonValue status = user.value(QStringLiteral("status"));
    if (status.isString()) {
        answer.status = status.toString();
    }
    const QJsonValue auth = user.value(QStringLiteral("auth"));
    const bool authZero = auth.isDouble() && auth.toDouble() == 0.0;
    answer.refused = authZero || answer.status == QLatin1String("Banned") ||
                     answer.status == QLatin1String("Disabled") ||
                     answer.status == QLatin1String("Expired");
    return answer;
}
