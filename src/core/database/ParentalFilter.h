#pragma once

#include <QString>

namespace SQLite {
class Database;
}
class SqlFilter;

// Leaves adult categories and their streams out of catalogue reads while the parental lock is on
// with adult blocking. Read from the settings on every query, so a change applies to the next
// list a screen loads without anybody being told. Database thread only.
class ParentalFilter {
public:
    // The SQL function the filter's condition calls: 1 for an adult category name.
    static inline const char* const kFunction = "lumora_adult_category";

    [[nodiscard]] static bool isActive(SQLite::Database& db);
    // Adds "the row's category is not adult" to `filter` when blocking is active.
    static void restrict(SQLite::Database& db, SqlFilter& filter);
    // " AND NOT ..." for hand-written statements, or "" when blocking is off.
    [[nodiscard]] static QString andCondition(SQLite::Database& db);
};
