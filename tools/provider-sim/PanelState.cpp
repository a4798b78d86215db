/*
 * Answers the panel's JSON calls from a playlist list held in memory. handle() parses the body,
 * checks the device and then picks the action by path. One mutex covers the list, the device and
 * the id counter, so calls from several threads see whole changes.
 */
#include "PanelState.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

std::string compact(const QJsonObject& o) {
    return QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString();
}

// Ids may arrive as numbers or as text; in this form 7 and "7" compare equal.
QString idText(const QJsonValue& v) {
    return v.isDouble() ? QString::number(v.toInteger()) : v.toString();
}

} // namespace

void PanelState::setDevice(const QString& deviceId, const QString& deviceKey) {
    const std::lock_guard lock(m_mutex);
    m_deviceId = deviceId;
    m_deviceKey = deviceKey;
}

void PanelState::setPlaylists(const QJsonArray& playlists) {
    const std::lock_guard lock(m_mutex);
    m_playlists = playlists;
    for (const auto& p : playlists) {
        // Keeps new ids above those already listed: with ids 3 and "8" the next is 9. The counter
        // never goes down, and text that is not a number counts as 0.
        m_nextId = std::max(m_nextId, idText(p.toObject().value("id")).toLongLong() + 1);
    }
}

QJsonArray PanelState::playlists() const {
    const std::lock_guard lock(m_mutex);
    return m_playlists;
}

SimAnswer PanelState::handle(const std::string& path, const std::string& body) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(body), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        return SimAnswer::json(R"({"success":false,"message":"Invalid JSON body"})", 400);
    }
    const QJsonObject req = doc.object();
    const std::lock_guard lock(m_mutex);
    const QString deviceId = req.value("device_id").toString();
    // An empty device_id is refused even when no device is set; the key is compared only when one
    // is.
    if (deviceId.isEmpty() ||
        (!m_deviceId.isEmpty() &&
         (deviceId != m_deviceId || req.value("device_key").toString() != m_deviceKey))) {
        return SimAnswer::json(R"({"success":false,"message":"Device not found"})", 404);
    }
    if (path == kLookupPath) {
        return SimAnswer::json(compact({{"success", true},
                                        {"device", QJsonObject{{"device_id", deviceId}}},
                                        {"playlists", m_playlists}}));
    }
    if (path == kAddPath) {
        QJsonObject entry{{"id", m_nextId++}};
        for (const char* key : {"name", "type", "url", "username", "password", "epg_url"}) {
            // A field missing from the request becomes an empty string, so added entries share the
            // same keys.
            entry.insert(key, req.value(key).toString());
        }
        m_playlists.append(entry);
        return SimAnswer::json(compact({{"success", true}, {"playlists", m_playlists}}));
    }
    if (path == kDeletePath) {
        const QString id = idText(req.value("playlist_id"));
        QJsonArray kept;
        for (const auto& p : m_playlists) {
            if (idText(p.toObject().value("id")) != id) {
                kept.append(p);
            }
        }
        m_playlists = kept;
        // An id that matches no entry leaves the list as it was and gets the same answer.
        return SimAnswer::json(R"({"success":true})");
    }
    return SimAnswer::json(R"({"success":false,"message":"Not found"})", 404);
}
