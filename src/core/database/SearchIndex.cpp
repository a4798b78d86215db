#include "core/database/SearchIndex.h"

#include "core/utils/LogCategories.h"

#include <SQLiteCpp/Column.h>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Savepoint.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <QDebug>
#include <QElapsedTimer>
#include <QSet>
#include <QStringList>

#include <string>
#include <vector>

namespace {

// Positions are not kept (detail 'none'): the index answers which rows hold every sequence, the
// LIKE then checks their order. That halves the cost of keeping it against full detail. Nothing
// ranks by relevance, so no column sizes are kept either (a sixth less to build; an index made
// before with them works the same).
constexpr const char* kCreate =
    "CREATE VIRTUAL TABLE IF NOT EXISTS channels_search USING fts5(name, group_title, kind, "
    "content='channels_search_source', content_rowid='id', tokenize='trigram', detail='none', "
    "columnsize=0)";

constexpr const char* kTriggerNames[SearchIndex::kTriggerCount] = {
    "channels_search_insert", "channels_search_delete", "channels_search_update"};

// The marker of a row's type as SQL over `column`. The markers are three characters, one token
// each, so a search of one type never walks the rows of the others; a name that happens to hold
// one only becomes a candidate the LIKE turns down.
std::string kindOf(const std::string& column) {
    std::string sql = "CASE " + column;
    for (const char* type : {"movie", "series", "live"}) {
        sql += std::string(" WHEN '") + type + "' THEN '" +
               SearchIndex::kindMarker(QLatin1String(type)).toStdString() + "'";
    }
    return sql + " ELSE '' END";
}

// What the index reads for each channel: its name, its category and its type's marker.
std::string createSource() {
    return "CREATE VIEW IF NOT EXISTS channels_search_source AS SELECT id, name, group_title, " +
           kindOf("stream_type") + " AS kind FROM channels";
}

// The statement that adds (or, as 'delete', takes out) the index entry of trigger row `row`.
std::string entryOf(const char* row, bool remove) {
    const QString columns =
        remove ? QStringLiteral("channels_search, rowid") : QStringLiteral("rowid");
    const QString first = remove ? QStringLiteral("'delete', %1.id").arg(QLatin1String(row))
                                 : QStringLiteral("%1.id").arg(QLatin1String(row));
    return QStringLiteral("INSERT INTO channels_search(%1, name, group_title, kind) VALUES (%2, "
                          "%3.name, %3.group_title, %4);")
        .arg(columns, first, QLatin1String(row),
             QString::fromStdString(kindOf(std::string(row) + ".stream_type")))
        .toStdString();
}

std::vector<std::string> triggers() {
    return {"CREATE TRIGGER IF NOT EXISTS channels_search_insert AFTER INSERT ON channels BEGIN " +
                entryOf("new", false) + " END",
            "CREATE TRIGGER IF NOT EXISTS channels_search_delete AFTER DELETE ON channels BEGIN " +
                entryOf("old", true) + " END",
            "CREATE TRIGGER IF NOT EXISTS channels_search_update AFTER UPDATE OF name, "
            "group_title, stream_type ON channels BEGIN " +
                entryOf("old", true) + " " + entryOf("new", false) + " END"};
}

// The filled part of an index being built: every row up to `upto`. The triggers below keep that
// part in step; rows above it are read when the build reaches them.
constexpr const char* kBuildState =
    "CREATE TEMP TABLE IF NOT EXISTS channels_search_build (upto INTEGER NOT NULL)";
constexpr const char* kBuildUpto = "(SELECT upto FROM temp.channels_search_build)";

std::vector<std::string> buildTriggers() {
    const std::string upto = kBuildUpto;
    return {"CREATE TEMP TRIGGER IF NOT EXISTS channels_search_build_insert AFTER INSERT ON "
            "main.channels WHEN new.id <= " +
                upto + " BEGIN " + entryOf("new", false) + " END",
            "CREATE TEMP TRIGGER IF NOT EXISTS channels_search_build_delete AFTER DELETE ON "
            "main.channels WHEN old.id <= " +
                upto + " BEGIN " + entryOf("old", true) + " END",
            "CREATE TEMP TRIGGER IF NOT EXISTS channels_search_build_update AFTER UPDATE OF "
            "name, group_title, stream_type ON main.channels WHEN old.id <= " +
                upto + " BEGIN " + entryOf("old", true) + " " + entryOf("new", false) + " END"};
}

constexpr const char* kBuildTriggerNames[] = {"channels_search_build_insert",
                                              "channels_search_build_delete",
                                              "channels_search_build_update"};

void endBuild(SQLite::Database& db) {
    for (const char* name : kBuildTriggerNames) {
        db.exec(std::string("DROP TRIGGER IF EXISTS temp.\"") + name + "\"");
    }
    db.exec("DROP TABLE IF EXISTS temp.channels_search_build");
}

// A long text needs no more sequences than this to narrow the rows to a handful; each one more
// is another list the index merges.
constexpr int kMaxSequences = 8;

int standing(SQLite::Database& db) {
    SQLite::Statement query(db, "SELECT count(*) FROM sqlite_master WHERE (type = 'table' AND "
                                "name = 'channels_search') OR (type = 'view' AND name = "
                                "'channels_search_source') OR (type = 'trigger' AND name IN "
                                "('channels_search_insert', 'channels_search_delete', "
                                "'channels_search_update'))");
    return query.executeStep() ? query.getColumn(0).getInt() : 0;
}

// The three-character sequences that narrow a literal run: one every three characters and the
// last one, so every character is covered with few lists for the index to merge.
QList<qsizetype> sequenceStarts(qsizetype runStart, qsizetype runEnd) {
    QList<qsizetype> starts;
    for (qsizetype start = runStart; start + 3 <= runEnd; start += 3) {
        starts.append(start);
    }
    if (runEnd - runStart >= 3 && starts.last() != runEnd - 3) {
        starts.append(runEnd - 3);
    }
    return starts;
}

QString quoted(const QString& sequence) {
    // A quoted string is taken literally by the query syntax; only its quote is doubled.
    QString text = sequence;
    text.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace

const char* const* SearchIndex::triggerNames() {
    return kTriggerNames;
}

bool SearchIndex::ready(SQLite::Database& db) {
    return standing(db) == 2 + kTriggerCount;
}

void SearchIndex::rebuild(SQLite::Database& db) {
    db.exec("INSERT INTO channels_search(channels_search) VALUES ('rebuild')");
}

void SearchIndex::ensure(SQLite::Database& db) {
    try {
        if (ready(db)) {
            return;
        }
        QElapsedTimer timer;
        timer.start();
        SQLite::Transaction transaction(db);
        // Whatever part stands was written without the rest, so it is made again from nothing.
        endBuild(db);
        for (const char* name : kTriggerNames) {
            db.exec(std::string("DROP TRIGGER IF EXISTS \"") + name + "\"");
        }
        db.exec("DROP TABLE IF EXISTS channels_search");
        db.exec("DROP VIEW IF EXISTS channels_search_source");
        db.exec(createSource());
        db.exec(kCreate);
        for (const std::string& trigger : triggers()) {
            db.exec(trigger);
        }
        rebuild(db);
        transaction.commit();
        qCInfo(lcDatabase).noquote()
            << "[Database] Search index built in" << timer.elapsed() << "ms";
    } catch (const std::exception& e) {
        qCInfo(lcDatabase).noquote()
            << "[Database] Search index not available, searches read every row:"
            << QString::fromUtf8(e.what());
    }
}

void SearchIndex::startBuild(SQLite::Database& db) {
    // A savepoint works inside an import's open transaction as well as on its own.
    SQLite::Savepoint savepoint(db, "search_build");
    for (const char* name : kTriggerNames) {
        db.exec(std::string("DROP TRIGGER IF EXISTS \"") + name + "\"");
    }
    endBuild(db);
    db.exec("DROP TABLE IF EXISTS channels_search");
    db.exec("DROP VIEW IF EXISTS channels_search_source");
    db.exec(createSource());
    db.exec(kCreate);
    db.exec(kBuildState);
    db.exec("INSERT INTO temp.channels_search_build (upto) VALUES (0)");
    for (const std::string& trigger : buildTriggers()) {
        db.exec(trigger);
    }
    savepoint.release();
}

bool SearchIndex::building(SQLite::Database& db) {
    SQLite::Statement query(db, "SELECT count(*) FROM temp.sqlite_master WHERE type = 'table' "
                                "AND name = 'channels_search_build'");
    return query.executeStep() && query.getColumn(0).getInt() > 0;
}

bool SearchIndex::buildStep(SQLite::Database& db, int rows) {
    if (!building(db)) {
        return true;
    }
    SQLite::Savepoint savepoint(db, "search_build");
    qint64 upto = 0;
    {
        SQLite::Statement state(db, "SELECT upto FROM temp.channels_search_build");
        upto = state.executeStep() ? state.getColumn(0).getInt64() : 0;
    }
    qint64 last = upto;
    int found = 0;
    {
        SQLite::Statement range(db, "SELECT count(*), max(id) FROM (SELECT id FROM channels "
                                    "WHERE id > ? ORDER BY id LIMIT ?)");
        range.bind(1, static_cast<int64_t>(upto));
        range.bind(2, rows);
        if (range.executeStep()) {
            found = range.getColumn(0).getInt();
            last = found > 0 ? range.getColumn(1).getInt64() : upto;
        }
    }
    if (found > 0) {
        SQLite::Statement fill(db, "INSERT INTO channels_search (rowid, name, group_title, kind) "
                                   "SELECT id, name, group_title, kind FROM "
                                   "channels_search_source WHERE id > ? AND id <= ?");
        fill.bind(1, static_cast<int64_t>(upto));
        fill.bind(2, static_cast<int64_t>(last));
        fill.exec();
        SQLite::Statement advance(db, "UPDATE temp.channels_search_build SET upto = ?");
        advance.bind(1, static_cast<int64_t>(last));
        advance.exec();
    }
    const bool done = found < rows;
    if (done) {
        endBuild(db);
        for (const std::string& trigger : triggers()) {
            db.exec(trigger);
        }
    }
    savepoint.release();
    return done;
}

std::optional<QString> SearchIndex::matchExpression(const QString& text,
                                                    const QString& streamType) {
    // Sequences are of characters, not UTF-16 units, as the tokenizer counts them.
    const QList<uint> characters = text.toUcs4();
    QStringList terms;
    QSet<QString> seen;
    qsizetype runStart = 0;
    for (qsizetype i = 0; i <= characters.size(); ++i) {
        if (i < characters.size() && characters[i] != '%' && characters[i] != '_') {
            continue;
        }
        for (const qsizetype start : sequenceStarts(runStart, i)) {
            const QString sequence = QString::fromUcs4(
                reinterpret_cast<const char32_t*>(characters.constData() + start), 3);
            const QString folded = sequence.toCaseFolded();
            if (terms.size() < kMaxSequences && !seen.contains(folded)) {
                seen.insert(folded);
                terms.append(quoted(sequence));
            }
        }
        runStart = i + 1;
    }
    if (terms.isEmpty()) {
        return std::nullopt;
    }
    const QString marker = kindMarker(streamType);
    if (!marker.isEmpty()) {
        terms.append(quoted(marker));
    }
    return terms.join(QLatin1String(" AND "));
}

QString SearchIndex::kindMarker(const QString& streamType) {
    if (streamType == QLatin1String("movie")) {
        return QStringLiteral("\u2039m\u203a");
    }
    if (streamType == QLatin1String("series")) {
        return QStringLiteral("\u2039s\u203a");
    }
    if (streamType == QLatin1String("live")) {
        return QStringLiteral("\u2039l\u203a");
    }
    return {};
}
