/*
 * Builds the SQL condition that keeps adult categories out of catalogue queries, backed by a C++
 * rule the engine calls with a row's group_title. restrict() and andCondition() follow the same
 * order: check the settings, register the function on the connection, then hand out the condition.
 * A statement that names an unregistered function cannot be prepared, so registration has to come
 * first.
 */
#include "core/database/ParentalFilter.h"

#include "core/database/SettingKeys.h"
#include "core/database/StoredSettings.h"
#include "core/database/SettingsStore.h"
#include "core/database/SqlFilter.h"
#include "core/utils/AdultCategoryRule.h"

#include <SQLiteCpp/Database.h>
#include <sqlite3.h>

namespace {

void adultCategory(sqlite3_context* context, int, sqlite3_value** values) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(values[0]));
    // Read after sqlite3_value_text(), which may convert the value to UTF-8; the length then
    // counts the bytes of that text.
    const int length = sqlite3_value_bytes(values[0]);
    sqlite3_result_int(context, AdultCategoryRule::isAdultUtf8(text, length) ? 1 : 0);
}

// Registering again on the same connection only replaces the same function.
void ensureFunction(SQLite::Database& db) {
    db.createFunction(ParentalFilter::kFunction, 1, true, nullptr, &adultCategory);
}

QString condition() {
    return QStringLiteral("NOT %1(group_title)").arg(QLatin1String(ParentalFilter::kFunction));
}

} // namespace

bool ParentalFilter::isActive(SQLite::Database& db) {
    try {
        if (SettingsStore::get(db, settingkeys::kParentalLock) != QStringLiteral("On")) {
            return false;
        }
        return StoredSettings::isTrue(
            SettingsStore::get(db, settingkeys::kBlockAdult).value_or(QString()));
    } catch (const std::exception&) {
        return false;
    }
}

void ParentalFilter::restrict(SQLite::Database& db, SqlFilter& filter) {
    if (isActive(db)) {
        ensureFunction(db);
        filter.where(condition());
    }
}

QString ParentalFilter::andCondition(SQLite::Database& db) {
    if (!isActive(db)) {
        return {};
    }
    ensureFunction(db);
    return QStringLiteral(" AND ") + condition();
}
