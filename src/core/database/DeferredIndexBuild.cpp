#include "core/database/DeferredIndexBuild.h"

#include <SQLiteCpp/Column.h>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <utility>

void DeferredIndexBuild::suspend(SQLite::Database& db) {
    if (active()) {
        return;
    }
    std::vector<std::pair<std::string, std::string>> found;
    {
        SQLite::Statement query(db, "SELECT name, sql FROM sqlite_master WHERE type = 'index' AND "
                                    "tbl_name = 'channels' AND name IN ('idx_channels_group', "
                                    "'idx_channels_composite', 'idx_channels_cat_lookup') "
                                    "AND sql IS NOT NULL ORDER BY name");
        while (query.executeStep()) {
            std::string definition = query.getColumn(1).getString();
            if (definition.rfind("CREATE INDEX ", 0) == 0) {
                found.emplace_back(query.getColumn(0).getString(), std::move(definition));
            }
        }
    }
    for (const auto& [name, definition] : found) {
        // The names come from the fixed list above, never from outside data.
        db.exec("DROP INDEX \"" + name + "\"");
        m_definitions.push_back(definition);
    }
}

void DeferredIndexBuild::restore(SQLite::Database& db) {
    // Kept until every index stands again, so a failure leaves the caller able to roll back.
    for (const std::string& definition : m_definitions) {
        // Prepared, not executed as a script: one CREATE INDEX and nothing after it, whatever
        // else the file's schema text might hold.
        SQLite::Statement create(db, definition);
        create.exec();
    }
    m_definitions.clear();
}

bool DeferredIndexBuild::worthIt(long long incoming, long long kept) {
    // A sorted build costs several times less per row than live maintenance.
    return incoming > 0 && incoming * 4 >= kept;
}
