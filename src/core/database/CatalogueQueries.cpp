#include "core/database/CatalogueQueries.h"

#include "core/database/CategoryScan.h"
#include "core/database/ParentalFilter.h"
#include "core/database/PlaylistStore.h"
#include "core/database/SearchIndex.h"
#include "core/database/SqlFilter.h"
#include "core/database/SqlRow.h"
#include "core/utils/AdultCategoryRule.h"

#include <SQLiteCpp/Column.h>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <algorithm>
#include <limits>

namespace {

constexpr int kSearchChannelsLimit = 6;
constexpr int kMasterSearchLimit = 80;

QVariant integerValue(qint64 value) {
    return QVariant::fromValue<qint64>(value);
}

QString likePattern(const QString& text) {
    return QLatin1Char('%') + text + QLatin1Char('%');
}

// " LIMIT ? OFFSET ?" for optional paging; SQLite wants a LIMIT before any OFFSET.
QString paging(std::optional<int> limit, std::optional<int> offset, QVariantList& values) {
    if (!limit && !offset) {
        return {};
    }
    values.append(integerValue(limit.value_or(-1)));
    values.append(integerValue(offset.value_or(0)));
    return QStringLiteral(" LIMIT ? OFFSET ?");
}

// Up to `limit` newest matches of each of the three types.
class TypeBuckets {
public:
    explicit TypeBuckets(int limit) : m_limit(limit) {}

    void offer(const QString& type, const Record& row) {
        for (int i = 0; i < 3; ++i) {
            if (type == kTypes[i] && m_found[i].size() < m_limit) {
                m_found[i].append(row);
                m_empty = false;
                if (m_found[i].size() == m_limit) {
                    ++m_full;
                }
            }
        }
    }
    [[nodiscard]] bool full() const { return m_full == 3; }
    // Whether a row of `type` would still be kept.
    [[nodiscard]] bool wants(const QString& type) const {
        for (int i = 0; i < 3; ++i) {
            if (type == kTypes[i]) {
                return m_found[i].size() < m_limit;
            }
        }
        return false;
    }
    [[nodiscard]] bool empty() const { return m_empty; }
    [[nodiscard]] QMap<QString, RecordList> result() const {
        return {{QStringLiteral("movies"), m_found[0]},
                {QStringLiteral("series"), m_found[1]},
                {QStringLiteral("live"), m_found[2]}};
    }

    static inline const QString kTypes[3] = {QStringLiteral("movie"), QStringLiteral("series"),
                                             QStringLiteral("live")};

private:
    int m_limit;
    RecordList m_found[3];
    int m_full = 0;
    bool m_empty = true;
};

// Where a walk over matching rows stopped.
struct Walk {
    // Every row was seen, or no list could take another.
    bool done = true;
    // The id of the last row seen.
    qint64 lastId = 0;
};

// Walks `rows` (newest first) into the active playlist's lists and, for when it has none,
// everybody's, reading at most `maxRows`. With `onlyType`, the rows are all of that type and the
// walk ends once its lists can take no more. A whole row is read only when a list still wants
// it: a common text matches tens of thousands of rows of a type whose list is long full.
Walk collect(SQLite::Statement& rows, std::optional<qint64> activeId, TypeBuckets& active,
             TypeBuckets& everyone, const QString& onlyType = {},
             qint64 maxRows = std::numeric_limits<qint64>::max()) {
    const int idColumn = rows.getColumnIndex("id");
    const int typeColumn = rows.getColumnIndex("stream_type");
    const int playlistColumn = rows.getColumnIndex("playlist_id");
    const auto wanted = [&] {
        if (onlyType.isEmpty()) {
            return !active.full() && !(!activeId && everyone.full());
        }
        return (activeId && active.wants(onlyType)) || (active.empty() && everyone.wants(onlyType));
    };
    Walk walk;
    for (qint64 seen = 0; wanted(); ++seen) {
        if (seen == maxRows) {
            walk.done = false;
            return walk;
        }
        if (!rows.executeStep()) {
            return walk;
        }
        walk.lastId = rows.getColumn(idColumn).getInt64();
        const QString type = QString::fromUtf8(rows.getColumn(typeColumn).getText());
        const bool toActive = activeId && rows.getColumn(playlistColumn).getInt64() == *activeId &&
                              active.wants(type);
        if (!toActive && !(active.empty() && everyone.wants(type))) {
            continue;
        }
        const Record row = SqlRow::read(rows);
        if (toActive) {
            active.offer(type, row);
        }
        if (active.empty()) {
            everyone.offer(type, row);
        }
    }
    return walk;
}

// The rows the search index holds for a MATCH expression (first value) below a row id (second),
// newest first when ordered by found.hit DESC. Only `found.hit` is added to the row's columns,
// so the conditions after it name the catalogue's columns as they always did.
const QString kIndexedRows = QStringLiteral(
    "SELECT channels.* FROM (SELECT rowid AS hit FROM channels_search WHERE channels_search "
    "MATCH ? AND rowid < ?) AS found CROSS JOIN channels ON channels.id = found.hit");

// Rows one walk over the search index's candidates reads before the types still short of
// results go on with queries of their own: a text common in one type but rare in another would
// otherwise walk every candidate of the first to fill the second.
constexpr qint64 kWalkBeforeSplit = 1000;

// Newest matches per type of the active playlist, or everybody's when it has none.
//
// Through the search index: it hands over only rows holding every three-character piece of the
// text, newest first, and the LIKE still decides, so the answer is the one reading every row
// gives. Without the index (or for a text too short for it) one pass over all rows: a text
// pattern cannot use a b-tree index, and one pass saves a second one when the active playlist
// has no match.
QMap<QString, RecordList> searchAllTypes(SQLite::Database& db, const QString& text,
                                         std::optional<qint64> activeId, int limit) {
    const QString pattern = likePattern(text);
    const QString parental = ParentalFilter::andCondition(db);
    TypeBuckets active(limit);
    TypeBuckets everyone(limit);
    const std::optional<QString> match =
        SearchIndex::ready(db) ? SearchIndex::matchExpression(text) : std::nullopt;
    if (match) {
        const QString found = kIndexedRows + QStringLiteral(" WHERE ");
        const QString matching = QStringLiteral("(name LIKE ? OR group_title LIKE ?)") + parental +
                                 QStringLiteral(" ORDER BY found.hit DESC");
        SQLite::Statement all(db, (found + matching).toStdString());
        SqlRow::bindText(all, 1, *match);
        all.bind(2, std::numeric_limits<int64_t>::max());
        SqlRow::bindText(all, 3, pattern);
        SqlRow::bindText(all, 4, pattern);
        const Walk walk = collect(all, activeId, active, everyone, {}, kWalkBeforeSplit);
        if (!walk.done) {
            SQLite::Statement ofType(
                db, (found + QStringLiteral("stream_type = ? AND ") + matching).toStdString());
            for (const QString& type : TypeBuckets::kTypes) {
                ofType.reset();
                SqlRow::bindText(ofType, 1, *SearchIndex::matchExpression(text, type));
                ofType.bind(2, static_cast<int64_t>(walk.lastId));
                SqlRow::bindText(ofType, 3, type);
                SqlRow::bindText(ofType, 4, pattern);
                SqlRow::bindText(ofType, 5, pattern);
                collect(ofType, activeId, active, everyone, type);
            }
        }
    } else {
        const QString sql =
            QStringLiteral("SELECT * FROM channels WHERE (name LIKE ? OR group_title LIKE ?)") +
            parental + QStringLiteral(" ORDER BY id DESC");
        SQLite::Statement rows(db, sql.toStdString());
        SqlRow::bindText(rows, 1, pattern);
        SqlRow::bindText(rows, 2, pattern);
        collect(rows, activeId, active, everyone);
    }
    // Better something from another playlist than an empty screen.
    return activeId && !active.empty() ? active.result() : everyone.result();
}

// Whether any channel is filed under `category` as an extra group. Asked first so that the
// usual catalogue, which has none, keeps its plain indexed read of the category.
bool hasExtraMembers(SQLite::Database& db, const QString& category) {
    try {
        SQLite::Statement query(db, "SELECT 1 FROM channel_groups WHERE group_title = ? LIMIT 1");
        SqlRow::bindText(query, 1, category);
        return query.executeStep();
    } catch (const SQLite::Exception&) {
        return false; // a file without the side table
    }
}

} // namespace

QStringList CatalogueQueries::streamTypeVariants(const QString& streamType) {
    const QString lower = streamType.toLower();
    if (lower == QLatin1String("live") || lower == QLatin1String("live_tv")) {
        return {QStringLiteral("live"), QStringLiteral("live_tv")};
    }
    if (lower == QLatin1String("movie") || lower == QLatin1String("movies") ||
        lower == QLatin1String("vod")) {
        return {QStringLiteral("movie"), QStringLiteral("movies"), QStringLiteral("vod")};
    }
    if (lower == QLatin1String("series") || lower == QLatin1String("tv")) {
        return {QStringLiteral("series"), QStringLiteral("tv")};
    }
    return {streamType};
}

RecordList CatalogueQueries::getChannelsByCategory(SQLite::Database& db, const QString& category,
                                                   const QString& streamType,
                                                   std::optional<int> limit,
                                                   std::optional<int> offset) {
    SqlFilter filter;
    if (hasExtraMembers(db, category)) {
        filter.where(QStringLiteral("(group_title = ? OR id IN (SELECT channel_id FROM "
                                    "channel_groups WHERE group_title = ?))"),
                     {category, category});
    } else {
        filter.where(QStringLiteral("group_title = ?"), {category});
    }
    filter.typeIn(streamTypeVariants(streamType))
        .playlist(PlaylistStore::activePlaylistId(db));
    ParentalFilter::restrict(db, filter);
    QVariantList extra;
    const QString tail = QStringLiteral(" ORDER BY id ASC") + paging(limit, offset, extra);
    return filter.select(db, QStringLiteral("SELECT * FROM channels"), tail, extra);
}

RecordList CatalogueQueries::getChannelsByType(SQLite::Database& db, const QString& streamType,
                                               qint64 playlistId) {
    SqlFilter filter;
    filter.where(QStringLiteral("stream_type = ?"), {streamType}).playlist(playlistId);
    return filter.select(db, QStringLiteral("SELECT * FROM channels"));
}

RecordList CatalogueQueries::getRecentlyAddedChannels(SQLite::Database& db,
                                                      const QString& streamType, int limit,
                                                      int offset) {
    SqlFilter filter;
    filter.typeIn(streamTypeVariants(streamType)).playlist(PlaylistStore::activePlaylistId(db));
    ParentalFilter::restrict(db, filter);
    return filter.select(db, QStringLiteral("SELECT * FROM channels"),
                         QStringLiteral(" ORDER BY id DESC LIMIT ? OFFSET ?"),
                         {integerValue(limit), integerValue(offset)});
}

RecordList CatalogueQueries::getLiveChannels(SQLite::Database& db) {
    SqlFilter filter;
    filter.typeIn(streamTypeVariants(QStringLiteral("live")));
    ParentalFilter::restrict(db, filter);
    return filter.select(db, QStringLiteral("SELECT * FROM channels"));
}

RecordList CatalogueQueries::searchChannels(SQLite::Database& db, const QString& streamType,
                                            const std::optional<QString>& titleKeyword,
                                            const std::optional<QString>& groupKeyword) {
    SqlFilter filter;
    filter.typeIn(streamTypeVariants(streamType)).playlist(PlaylistStore::activePlaylistId(db));
    if (titleKeyword) {
        filter.where(QStringLiteral("name LIKE ?"), {likePattern(*titleKeyword)});
    }
    if (groupKeyword) {
        filter.where(QStringLiteral("group_title LIKE ?"), {likePattern(*groupKeyword)});
    }
    ParentalFilter::restrict(db, filter);
    return filter.select(db, QStringLiteral("SELECT * FROM channels"),
                         QStringLiteral(" ORDER BY id DESC LIMIT ?"),
                         {integerValue(kSearchChannelsLimit)});
}

RecordList CatalogueQueries::searchVod(SQLite::Database& db, const QString& streamType,
                                       const QString& text, int limit) {
    const QString pattern = likePattern(text);
    // Through the search index when it stands and the text has a three-character run; the LIKE
    // still decides, as in the scan below.
    if (const std::optional<QString> match = SearchIndex::ready(db)
                                                 ? SearchIndex::matchExpression(text, streamType)
                                                 : std::nullopt) {
        SQLite::Statement rows(
            db,
            (kIndexedRows +
             QStringLiteral(" WHERE stream_type = ? AND (name LIKE ? OR group_title LIKE ?)") +
             ParentalFilter::andCondition(db) + QStringLiteral(" ORDER BY found.hit DESC LIMIT ?"))
                .toStdString());
        SqlRow::bindText(rows, 1, *match);
        rows.bind(2, std::numeric_limits<int64_t>::max());
        SqlRow::bindText(rows, 3, streamType);
        SqlRow::bindText(rows, 4, pattern);
        SqlRow::bindText(rows, 5, pattern);
        rows.bind(6, limit);
        return SqlRow::readAll(rows);
    }
    // "+stream_type" keeps the engine off the type index: a type is a large share of the
    // catalogue, and walking rows newest first lets the LIMIT end the scan early.
    SqlFilter filter;
    filter.where(QStringLiteral("+stream_type = ?"), {streamType})
        .where(QStringLiteral("(name LIKE ? OR group_title LIKE ?)"), {pattern, pattern});
    ParentalFilter::restrict(db, filter);
    return filter.select(db, QStringLiteral("SELECT * FROM channels"),
                         QStringLiteral(" ORDER BY id DESC LIMIT ?"), {integerValue(limit)});
}

RecordList CatalogueQueries::searchLiveChannels(SQLite::Database& db, const QString& text,
                                                int limit) {
    const std::optional<qint64> activeId = PlaylistStore::activePlaylistId(db);
    if (!activeId) {
        return {};
    }
    const QStringList types = streamTypeVariants(QStringLiteral("live"));
    const QString typeList = SqlRow::placeholders(types.size());
    // A category's place is that of its first row, as getCategories orders them.
    const QString sql =
        QStringLiteral("WITH cats AS (SELECT TRIM(group_title) AS name, MIN(id) AS first "
                       "FROM channels WHERE playlist_id = ? AND stream_type IN (%1) GROUP BY 1) "
                       "SELECT channels.* FROM channels LEFT JOIN cats "
                       "ON cats.name = TRIM(channels.group_title) "
                       "WHERE playlist_id = ? AND stream_type IN (%1) "
                       "AND (channels.name LIKE ? OR group_title LIKE ?) "
                       "AND TRIM(COALESCE(group_title, '')) NOT IN (SELECT category_name FROM "
                       "hidden_categories WHERE stream_type = 'live' AND playlist_id = ?)")
            .arg(typeList) +
        ParentalFilter::andCondition(db) +
        QStringLiteral(" ORDER BY COALESCE(cats.first, channels.id), channels.id LIMIT ?");
    SQLite::Statement rows(db, sql.toStdString());
    int at = 1;
    const QVariant playlist = integerValue(*activeId);
    SqlRow::bind(rows, at++, playlist);
    for (const QString& type : types) {
        SqlRow::bindText(rows, at++, type);
    }
    SqlRow::bind(rows, at++, playlist);
    for (const QString& type : types) {
        SqlRow::bindText(rows, at++, type);
    }
    const QString pattern = likePattern(text);
    SqlRow::bindText(rows, at++, pattern);
    SqlRow::bindText(rows, at++, pattern);
    SqlRow::bind(rows, at++, playlist);
    rows.bind(at, limit);
    return SqlRow::readAll(rows);
}

QMap<QString, RecordList> CatalogueQueries::masterSearch(SQLite::Database& db,
                                                         const QString& text) {
    QMap<QString, RecordList> result{{QStringLiteral("movies"), {}},
                                     {QStringLiteral("series"), {}},
                                     {QStringLiteral("live"), {}}};
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return result;
    }
    return searchAllTypes(db, trimmed, PlaylistStore::activePlaylistId(db), kMasterSearchLimit);
}

QStringList CatalogueQueries::getCategories(SQLite::Database& db, const QString& streamType) {
    const std::optional<qint64> activeId = PlaylistStore::activePlaylistId(db);
    QList<CategoryScan::Category> categories =
        CategoryScan::run(db, streamTypeVariants(streamType), activeId, false);
    // In the order the import first wrote them.
    std::stable_sort(categories.begin(), categories.end(),
                     [](const CategoryScan::Category& a, const CategoryScan::Category& b) {
                         return a.firstId != b.firstId ? a.firstId < b.firstId
                                                       : !a.extra && b.extra;
                     });
    const QSet<QString> hidden = getHiddenCategories(db, streamType, activeId, true);
    const bool hideAdult = ParentalFilter::isActive(db);
    QStringList names;
    QSet<QString> seen;
    for (const CategoryScan::Category& category : categories) {
        const QString name = category.groupTitle.trimmed();
        // Titles that differ only in surrounding blanks are one category on screen.
        if (name.isEmpty() || hidden.contains(name) || seen.contains(name) ||
            (hideAdult && AdultCategoryRule::isAdult(name))) {
            continue;
        }
        seen.insert(name);
        names.append(name);
    }
    return names;
}

RecordList CatalogueQueries::getCategoriesWithStats(SQLite::Database& db,
                                                    const QString& streamType) {
    const std::optional<qint64> activeId = PlaylistStore::activePlaylistId(db);
    const QSet<QString> hidden = getHiddenCategories(db, streamType, activeId, true);
    const QList<CategoryScan::Category> categories =
        CategoryScan::run(db, streamTypeVariants(streamType), activeId, true);
    const bool hideAdult = ParentalFilter::isActive(db);
    RecordList stats;
    QHash<QString, qsizetype> positions;
    for (const CategoryScan::Category& category : categories) {
        const QString name = category.groupTitle.trimmed();
        if (name.isEmpty() || (hideAdult && AdultCategoryRule::isAdult(name))) {
            continue;
        }
        // Titles that differ only in surrounding blanks are one category on screen.
        if (const auto it = positions.constFind(name); it != positions.cend()) {
            Record& merged = stats[*it];
            merged[QStringLiteral("count")] = QVariant::fromValue<qint64>(
                record::intOf(merged, QStringLiteral("count")) + category.count);
            continue;
        }
        positions.insert(name, stats.size());
        stats.append(Record{{QStringLiteral("name"), name},
                            {QStringLiteral("count"), QVariant::fromValue<qint64>(category.count)},
                            {QStringLiteral("is_hidden"), hidden.contains(name)}});
    }
    return stats;
}

QSet<QString> CatalogueQueries::getHiddenCategories(SQLite::Database& db, const QString& streamType,
                                                    std::optional<qint64> playlistId,
                                                    bool usePlaylistId) {
    if (!usePlaylistId) {
        playlistId = PlaylistStore::activePlaylistId(db);
    }
    SqlFilter filter;
    filter.where(QStringLiteral("stream_type = ?"), {streamType}).playlist(playlistId);
    QSet<QString> names;
    for (const Record& row :
         filter.select(db, QStringLiteral("SELECT category_name FROM hidden_categories"))) {
        names.insert(record::textOf(row, QStringLiteral("category_name")));
    }
    return names;
}

void CatalogueQueries::setCategoryVisibility(SQLite::Database& db, const QString& streamType,
                                             const QStringList& names, bool hide) {
    const std::optional<qint64> activeId = PlaylistStore::activePlaylistId(db);
    SQLite::Transaction transaction(db);
    if (hide) {
        SQLite::Statement insert(db, "INSERT OR REPLACE INTO hidden_categories "
                                     "(stream_type, category_name, playlist_id) VALUES (?, ?, ?)");
        for (const QString& name : names) {
            insert.reset();
            SqlRow::bindText(insert, 1, streamType);
            SqlRow::bindText(insert, 2, name);
            SqlRow::bind(insert, 3, activeId ? integerValue(*activeId) : QVariant());
            insert.exec();
        }
    } else {
        std::string sql =
            "DELETE FROM hidden_categories WHERE stream_type = ? AND category_name = ?";
        if (activeId) {
            sql += " AND playlist_id = ?";
        }
        SQLite::Statement erase(db, sql);
        for (const QString& name : names) {
            erase.reset();
            SqlRow::bindText(erase, 1, streamType);
            SqlRow::bindText(erase, 2, name);
            if (activeId) {
                erase.bind(3, static_cast<int64_t>(*activeId));
            }
            erase.exec();
        }
    }
    transaction.commit();
}

QMap<QString, qint64> CatalogueQueries::getDatabaseStats(SQLite::Database& db) {
    struct Count {
        const char* key;
        const char* sql;
    };
    static constexpr Count kCounts[] = {
        {"playlists", "SELECT COUNT(*) FROM playlists"},
        {"live", "SELECT COUNT(*) FROM channels WHERE stream_type = 'live'"},
        {"movies", "SELECT COUNT(*) FROM channels WHERE stream_type = 'movie'"},
        {"series", "SELECT COUNT(*) FROM channels WHERE stream_type = 'series'"},
        {"history", "SELECT COUNT(*) FROM episode_watch_history"},
    };
    QMap<QString, qint64> stats;
    for (const Count& count : kCounts) {
        stats.insert(QString::fromLatin1(count.key), 0);
    }
    try {
        for (const Count& count : kCounts) {
            SQLite::Statement query(db, count.sql);
            query.executeStep();
            stats[QString::fromLatin1(count.key)] = query.getColumn(0).getInt64();
        }
    } catch (const std::exception&) {
        // The counts read so far stand; the screen shows zeros for the rest.
    }
    return stats;
}
