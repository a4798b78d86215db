#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace SQLite {
class Database;
}

// The key/value rows of app_settings. Both operations make sure the table exists first, so
// settings keep working on a file whose upgrade never created it. Database thread only.
class SettingsStore {
public:
    // The stored value, or nothing when the key is absent or its value is null. Throws on
    // storage errors; the public getter turns those into the caller's default.
    [[nodiscard]] static std::optional<QString> get(SQLite::Database& db, const QString& key);
    // The stored values of `keys` (absent and null ones left out), with one statement.
    [[nodiscard]] static QMap<QString, QString> getMany(SQLite::Database& db,
                                                        const QStringList& keys);
    static void set(SQLite::Database& db, const QString& key, const QString& value);
};
