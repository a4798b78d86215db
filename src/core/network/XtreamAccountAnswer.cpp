/*
 * Turns the body of an account check into a plain record, so that callers need not touch JSON.
 * Reading searches the raw text for a refusal, parses it with one retry, then takes the fields
 * under user_info. It stops at the first level that is missing, and what was set before that stays
 * in the record.
 */
#include "core/network/XtreamAccountAnswer.h"

#include "core/utils/JsonRepair.h"

#include "core/network/ProviderRejection.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

namespace {

// Matched exactly, case included. Both the refusal and its wording rest on this list.
bool isBlockingStatus(const QString& status) {
    return status == QLatin1String("Banned") || status == QLatin1String("Disabled") ||
           status == QLatin1String("Expired");
}

} // namespace

XtreamAccountAnswer XtreamAccountAnswer::read(const QByteArray& body) {
    XtreamAccountAnswer answer;
    // Searched before parsing, so a web page can come back both rejected and unreadable.
    answer.rejected = ProviderRejection::inBody(body);
    QJsonDocument doc = QJsonDocument::fromJson(body);
    if (!doc.isObject()) {
        // A byte order mark or a server's warning line before the answer.
        if (const std::optional<QByteArray> bare = JsonRepair::withoutPreamble(body)) {
            doc = QJsonDocument::fromJson(*bare);
        }
    }
    if (!doc.isObject()) {
        answer.unreadable = true;
        return answer;
    }
    const QJsonValue info = doc.object().value(QStringLiteral("user_info"));
    // Readable JSON without an account in it: unreadable and hasUserInfo both stay false.
    if (!info.isObject()) {
        return answer;
    }
    answer.hasUserInfo = true;
    const QJsonObject user = info.toObject();
    const QJsonValue exp = user.value(QStringLiteral("exp_date"));
    // Accepts "1700000000" and 1700000000 alike; null or a missing value leaves expDate unset.
    if (exp.isString()) {
        answer.expDate = exp.toString();
    } else if (exp.isDouble()) {
        answer.expDate = QString::number(exp.toInteger());
    }
    const QJsonValue status = user.value(QStringLiteral("status"));
    if (status.isString()) {
        answer.status = status.toString();
    }
    answer.refused = isRefused(user);
    return answer;
}

QString XtreamAccountAnswer::refusalReason() const {
    if (status.isEmpty()) {
        return QStringLiteral("Account is inactive. Please contact your provider.");
    }
    if (isBlockingStatus(status)) {
        return QStringLiteral("Account is %1. Please contact your provider.").arg(status);
    }
    return QStringLiteral("Account is not authorised. Please contact your provider.");
}

bool XtreamAccountAnswer::isRefused(const QJsonObject& userInfo) {
    const QJsonValue auth = userInfo.value(QStringLiteral("auth"));
    // Only a JSON number counts here: auth as "0", or no auth at all, leaves the decision to the
    // status.
    if (auth.isDouble() && auth.toDouble() == 0.0) {
        return true;
    }
    return isBlockingStatus(userInfo.value(QStringLiteral("status")).toString());
}
