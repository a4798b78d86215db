/*
 * Finds the distinct category titles in the channels table with a recursive query that hops from
 * one title to the next larger one, once per stream type. The walks are merged in a hash keyed by
 * the raw UTF-8 title, so a title found under two types becomes one entry. The hash has no order,
 * so its keys are sorted before the result list is built.
 */
#include "core/database/CategoryScan.h"

#include "core/database/SqlRow.h"

#include <SQLiteCpp/Column.h>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <QByteArray>
#include <QHash>

#include <algorithm>

namespace {

// ?1 = stream type, ?2 = playlist id when filtered. Each step asks the index for the next title
// after the previous one.
std::string scanSql(bool filtered, bool withCounts) {
    const std::string range =
        filtered ? "stream_type = ?1 AND playlist_id = ?2" : "stream_type = ?1";
    // MIN over no rows gives NULL, and that ends the recursion: with titles A and B, g receives A,
    // B and then NULL, and the outer WHERE drops the NULL row. Starting above '' leaves out empty
    // and NULL titles.
    std::string sql = "WITH RECURSIVE g(name) AS ("
                      " SELECT (SELECT MIN(group_title) FROM channels WHERE " +
                      range +
                      " AND group_title > '')"
                      " UNION ALL"
                      " SELECT (SELECT MIN(group_title) FROM channels WHERE " +
                      range +
                      " AND group_title > g.name) FROM g WHERE g.name IS NOT NULL)"
                      " SELECT name, (SELECT MIN(id) FROM channels WHERE " +
                      range + " AND group_title = g.name)";
    if (withCounts) {
        sql += ", (SELECT COUNT(*) FROM channels WHERE " + range + " AND group_title = g.name)";
    }
    sql += " FROM g WHERE name IS NOT NULL";
    return sql;
}

} // namespace

QList<CategoryScan::Category> CategoryScan::run(SQLite::Database& db,
                                                const QStringList& streamTypes,
                                                std::optional<qint64> playlistId, bool withCounts) {
    SQLite::Statement query(db, scanSql(playlistId.has_value(), withCounts));
    QHash<QByteArray, Category> merged;
    // One walk per type: a single IN over several types would lose the index order.
    for (const QString& type : streamTypes) {
        // SQLite refuses new bindings on a stepped statement until it is reset, so the reset has
        // to come first.
        query.reset();
        SqlRow::bindText(query, 1, type);
        if (playlistId) {
            query.bind(2, static_cast<int64_t>(*playlistId));
        }
        while (query.executeStep()) {
            const SQLite::Column name = query.getColumn(0);
            const QByteArray key(name.getText(), name.getBytes());
            const qint64 firstId = query.getColumn(1).getInt64();
            const qint64 count = withCounts ? query.getColumn(2).getInt64() : 0;
            auto it = merged.find(key);
            if (it == merged.end()) {
                merged.insert(key, Category{QString::fromUtf8(key), firstId, count});
            } else {
                // The title was already seen under another type: first id 40 with 3 rows and first
                // id 12 with 5 rows merge into id 12 and count 8.
                it->firstId = std::min(it->firstId, firstId);
                it->count += count;
            }
        }
    }
    QList<QByteArray> keys = merged.keys();
    std::sort(keys.begin(), keys.end()); // byte order, as the engine's binary collation
    QList<Category> categories;
    categories.reserve(keys.size());
    for (const QByteArray& key : keys) {
        categories.append(merged.value(key));
    }
    return categories;
}
