#pragma once

#include <string>
#include <vector>

namespace SQLite {
class Database;
}

// Takes the catalogue indices keyed by category, and the search index's triggers, off `channels`
// while a large write runs, and builds them again before that write's transaction commits. Every
// row written into those indices one at a time lands on a random page of each, so a large import
// rewrites most of their pages over and over; one sorted build at the end writes each page once.
//
// Only ever inside an open transaction: the drop and the rebuild commit together or not at all,
// so a file never reaches the disk without its indices, even when the process dies in between.
// Database thread only.
class DeferredIndexBuild {
public:
    // Drops the indices the file has (an upgraded file may lack some), remembering their
    // definitions as the file holds them; with `search`, the search index's triggers too, and
    // restore() then refills that index from the table.
    void suspend(SQLite::Database& db, bool search);
    enum class Search { Now, Later };
    // Builds again what suspend() dropped; nothing when nothing is suspended. With
    // Search::Later a suspended search index is not refilled here but emptied for
    // SearchIndex::buildStep() to fill after the commit; returns whether it was.
    bool restore(SQLite::Database& db, Search search = Search::Now);
    // The transaction rolled back, which brought the indices back by itself.
    void forget() {
        m_definitions.clear();
        m_searchSuspended = false;
    }
    [[nodiscard]] bool active() const { return !m_definitions.empty(); }

    // True when writing `incoming` rows next to `kept` existing ones is cheaper with the indices
    // built afterwards: a rebuild sorts every row of the table, a live index pays a random page
    // for each new one.
    [[nodiscard]] static bool worthIt(long long incoming, long long kept);
    // The same for the search index, given every row written or deleted.
    [[nodiscard]] static bool searchWorthIt(long long changed, long long kept);

private:
    std::vector<std::string> m_definitions;
    // The search index's triggers are among the definitions; the index is refilled at restore.
    bool m_searchSuspended = false;
};
