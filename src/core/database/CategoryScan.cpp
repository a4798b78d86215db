#include "core/database/CategoryScan.h"

#include "core/database/SqlRow.h"

#include <SQLiteCpp/Column.h>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Statement.h>

#include <QByteArray>
#include <QHash>

#include <algorithm>
#include <optional>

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

// The groups channels are filed under beyond their own, with the same figures. Few catalogues
// have any, so one grouped pass over the side table is cheap.
std::string extraSql(bool filtered) {
    return std::string("SELECT cg.group_title, MIN(c.id), COUNT(*) FROM channel_groups cg "
                       "JOIN channels c ON c.id = cg.channel_id WHERE c.stream_type = ?1") +
           (filtered ? " AND c.playlist_id = ?2 AND cg.playlist_id = ?2" : "") +
           " AND cg.group_title > '' GROUP BY cg.group_title";
}

} // namespace

QList<CategoryScan::Category> CategoryScan::run(SQLite::Database& db,
                                                const QStringList& streamTypes,
                                                std::optional<qint64> playlistId, bool withCounts) {
    SQLite::Statement query(db, scanSql(playlistId.has_value(), withCounts));
    std::optional<SQLite::Statement> extra;
    try {
        extra.emplace(db, extraSql(playlistId.has_value()));
    } catch (const SQLite::Exception&) {
        // A file without the side table (it could not be added) has own groups only.
    }
    QHash<QByteArray, Category> merged;
    const auto take = [&merged, withCounts](SQLite::Statement& rows, bool extraRows) {
        while (rows.executeStep()) {
            const SQLite::Column name = rows.getColumn(0);
            const QByteArray key(name.getText(), name.getBytes());
            const qint64 firstId = rows.getColumn(1).getInt64();
            const qint64 count = withCounts ? rows.getColumn(2).getInt64() : 0;
            auto it = merged.find(key);
            if (it == merged.end()) {
                merged.insert(key, Category{QString::fromUtf8(key), firstId, count, extraRows});
            } else {
                if (firstId < it->firstId) {
                    it->extra = extraRows;
                } else if (firstId == it->firstId) {
                    it->extra = it->extra && extraRows;
                }
                it->firstId = std::min(it->firstId, firstId);
                it->count += count;
            }
        }
    };
    // One walk per type: a single IN over several types would lose the index order.
    for (const QString& type : streamTypes) {
        for (SQLite::Statement* rows : {&query, extra ? &*extra : nullptr}) {
            if (rows == nullptr) {
                continue;
            }
            rows->reset();
            SqlRow::bindText(*rows, 1, type);
            if (playlistId) {
                rows->bind(2, static_cast<int64_t>(*playlistId));
            }
            take(*rows, rows != &query);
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
