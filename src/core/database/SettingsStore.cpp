#include "core/database/SettingsStore.h"

#include "core/database/DatabaseSchema.h"
#include "core/database/SqlRow.h"

#include <SQLiteCpp/Column.h>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

std::optional<QString> SettingsStore::get(SQLite::Database& db, const QString& key) {
    DatabaseSchema::ensureSettingsTable(db);
    SQLite::Statement query(db, "SELECT value FROM app_settings WHERE key = ? LIMIT 1");
    SqlRow::bindText(query, 1, key);
    if (!query.executeStep() || query.getColumn(0).isNull()) {
        return std::nullopt;
    }
    const SQLite::Column value = query.getColumn(0);
    return QString::fromUtf8(value.getText(), value.getBytes());
}

QMap<QString, QString> SettingsStore::getMany(SQLite::Database& db, const QStringList& keys) {
    QMap<QString, QString> values;
    if (keys.isEmpty()) {
        return values;
    }
    DatabaseSchema::ensureSettingsTable(db);
    SQLite::Statement query(db, "SELECT value FROM app_settings WHERE key = ? LIMIT 1");
    for (const QString& key : keys) {
        query.reset();
        SqlRow::bindText(query, 1, key);
        if (query.executeStep() && !query.getColumn(0).isNull()) {
            const SQLite::Column value = query.getColumn(0);
            values.insert(key, QString::fromUtf8(value.getText(), value.getBytes()));
        }
    }
    return values;
}

void SettingsStore::set(SQLite::Database& db, const QString& key, const QString& value) {
    DatabaseSchema::ensureSettingsTable(db);
    SQLite::Statement insert(db, "INSERT OR REPLACE INTO app_settings (key, value) VALUES (?, ?)");
    SqlRow::bindText(insert, 1, key);
    SqlRow::bindText(insert, 2, value);
    insert.exec();
}
