/*
 * Turns a panel reply into a list of JSON objects and reads their values as text, so that a newly
 * added playlist can be found by plain string comparison.
 */
#include "core/services/WebPanelAnswer.h"

#include "core/utils/JsonText.h"

#include <QJsonArray>
#include <QJsonDocument>

std::optional<QList<QJsonObject>> WebPanelAnswer::playlists(const QByteArray& body) {
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    if (!doc.isObject()) {
        return std::nullopt;
    }
    QList<QJsonObject> out;
    // A missing or non-array value gives an empty list, which callers can tell apart from the
    // nullopt of an unreadable body.
    const QJsonArray list = doc.object().value(QStringLiteral("playlists")).toArray();
    for (const QJsonValue& v : list) {
        if (v.isObject()) {
            out.append(v.toObject());
        }
    }
    return out;
}

QString WebPanelAnswer::field(const QJsonObject& entry, const QString& key) {
    const QJsonValue v = entry.value(key);
    if (v.isBool()) {
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    }
    return jsontext::scalar(v);
}

QString WebPanelAnswer::addedId(const QList<QJsonObject>& playlists, const QString& url,
                                const QString& username) {
    // The fallback's last() must not be called on an empty list.
    if (playlists.isEmpty()) {
        return {};
    }
    for (const QJsonObject& entry : playlists) {
        // The first match wins, so entries sharing a link are told apart only when a username is
        // given.
        if (field(entry, QStringLiteral("url")) == url &&
            (username.isEmpty() || field(entry, QStringLiteral("username")) == username)) {
            return field(entry, QStringLiteral("id"));
        }
    }
    return field(playlists.last(), QStringLiteral("id"));
}
