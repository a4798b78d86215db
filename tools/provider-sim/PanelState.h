#pragma once

#include "SimAnswer.h"

#include <QJsonArray>
#include <QString>

#include <mutex>
#include <string>

// The web panel: the device's playlist list, kept in memory, with the device lookup, add and
// delete calls. Tests set and read the list directly.
class PanelState {
public:
    static constexpr const char* kLookupPath = "/device/lookup";
    static constexpr const char* kAddPath = "/device/add-playlist";
    static constexpr const char* kDeletePath = "/device/delete-playlist";

    // Only this device may call; an empty id accepts every device.
    void setDevice(const QString& deviceId, const QString& deviceKey);
    void setPlaylists(const QJsonArray& playlists);
    [[nodiscard]] QJsonArray playlists() const;

    // `path` is one of the three paths above (without any base prefix).
    [[nodiscard]] SimAnswer handle(const std::string& path, const std::string& body);

private:
    QString m_deviceId;
    QString m_deviceKey;
    QJsonArray m_playlists;
    qint64 m_nextId = 1;
    mutable std::mutex m_mutex;
};
