#include "core/database/DeferredIndexBuild.h"

#include "core/database/SearchIndex.h"

#include <SQLiteCpp/Column.h>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <utility>

void DeferredIndexBuild::suspend(SQLite::Database& db, bool search) {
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
    // Only a complete search index is taken off: a file lacking part of it is mended when the
    // store opens.
    if (search && SearchIndex::ready(db)) {
        const char* const* names = SearchIndex::triggerNames();
        std::vector<std::string> triggers;
        for (int i = 0; i < SearchIndex::kTriggerCount; ++i) {
            SQLite::Statement query(db, "SELECT sql FROM sqlite_master WHERE type = 'trigger' "
                                        "AND name = ?");
            query.bind(1, names[i]);
            if (query.executeStep()) {
                std::string definition = query.getColumn(0).getString();
                if (definition.rfind("CREATE TRIGGER ", 0) != 0) {
                    return; // not as this build writes it: left alone, kept live
                }
                triggers.push_back(std::move(definition));
            }
        }
        for (int i = 0; i < SearchIndex::kTriggerCount; ++i) {
            db.exec(std::string("DROP TRIGGER \"") + names[i] + "\"");
        }
        m_definitions.insert(m_definitions.end(), triggers.begin(), triggers.end());
        m_searchSuspended = true;
    }
}

bool DeferredIndexBuild::restore(SQLite::Database& db, Search search) {
    const bool later = search == Search::Later && m_searchSuspended;
    // Kept until every index stands again, so a failure leaves the caller able to roll back.
    for (const std::string& definition : m_definitions) {
        // The build puts the search triggers back once the index is whole.
        if (later && definition.rfind("CREATE TRIGGER ", 0) == 0) {
            continue;
        }
        // Prepared, not executed as a script: one CREATE INDEX and nothing after it, whatever
        // else the file's schema text might hold.
        SQLite::Statement create(db, definition);
        create.exec();
    }
    if (later) {
        SearchIndex::startBuild(db);
    } else if (m_searchSuspended) {
        SearchIndex::rebuild(db);
    }
    m_definitions.clear();
    m_searchSuspended = false;
    return later;
}

bool DeferredIndexBuild::searchWorthIt(long long changed, long long kept) {
    // The search index pays one tokenizing pass per row written or deleted, live or rebuilt,
    // the rebuild somewhat less per row; it reads every kept row again, though.
    return changed > 0 && kept * 2 <= changed;
}

bool DeferredIndexBuild::worthIt(long long incoming, long long kept) {
    // A sorted build costs several times less per row than live maintenance.
    return incoming > 0 && incoming * 4 >= kept;
}
