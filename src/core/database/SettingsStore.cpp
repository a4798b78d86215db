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

void SettingsStore::set(SQLite::Database& db, const QString& key, const QString& value) {
    DatabaseSchema::ensureSettingsTable(db);
    SQLite::Statement insert(db, "INSERT OR REPLACE INTO app_settings (key, value) VALUES (?, ?)");
    SqlRow::bindText(insert, 1, key);
    SqlRow::bindText(insert, 2, value);
    insert.exec();
}
