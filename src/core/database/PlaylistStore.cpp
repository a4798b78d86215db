/*
 * Stores playlists and the channel rows that belong to them, on a connection the caller passes in.
 * Edits of a playlist are built from checked column names; catalogue writes share one path that
 * checks rows, prepares a statement per row shape and puts extra groups in a side table. Deleting
 * a playlist and replacing its catalogue open their own transaction and may take indices off
 * inside it, so no transaction may be open when they are called. A batch insert uses a savepoint
 * instead and can join one. The active playlist and the mark of an unfinished import live in the
 * settings.
 */
#include "core/database/PlaylistStore.h"

#include "core/database/CatalogueColumns.h"
#include "core/database/DeferredIndexBuild.h"
#include "core/database/SettingKeys.h"
#include "core/database/SettingsStore.h"
#include "core/database/SqlRow.h"
#include "core/database/StorageError.h"
#include "core/utils/LogCategories.h"

#include <SQLiteCpp/Column.h>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <QDebug>
#include <QFuture>
#include <QHash>
#include <QStringEncoder>
#include <QStringList>
#include <QtConcurrent/QtConcurrentRun>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Column names are the only part of a statement built from caller data, so they must come
// from these fixed lists.
const QStringList& playlistColumns() {
    static const QStringList columns = {
        QStringLiteral("name"),     QStringLiteral("type"),     QStringLiteral("url"),
        QStringLiteral("username"), QStringLiteral("password"), QStringLiteral("server_id"),
        QStringLiteral("epg_url"),  QStringLiteral("exp_date"),
    };
    return columns;
}

// The columns of `channels` a row may fill. kExtraGroups is not among them: its values go to
// channel_groups, so checkChannelRows() accepts that key separately.
const QStringList& channelColumns() {
    static const QStringList names = {
        columns::kPlaylistId,
        columns::kName,
        columns::kStreamUrl,
        columns::kLogoUrl,
        columns::kGroupTitle,
        columns::kStreamType,
        columns::kIsFavorite,
        columns::kProgressPosition,
        columns::kProgressDuration,
        columns::kLastWatchedAt,
        columns::kTvgId,
        columns::kHttpUserAgent,
        columns::kHttpReferrer,
        columns::kTvgShift,
        columns::kCatchup,
        columns::kCatchupDays,
        columns::kCatchupSource,
        columns::kTvArchive,
        columns::kTvArchiveDuration,
        columns::kHttpOrigin,
    };
    return names;
}

// The names go into the statement text as they are, so callers check them against the fixed lists
// first. Values are bound afterwards, in the order of `columns`.
std::string insertSql(const char* table, const QStringList& columns) {
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(QString::fromLatin1(table), columns.join(QLatin1Char(',')),
             SqlRow::placeholders(columns.size()))
        .toStdString();
}

// Compares in iteration order without building a key list for the row; `columns` must therefore
// come from keys() of another row. The size check keeps at(i) in range.
bool sameKeys(const Record& row, const QStringList& columns) {
    if (row.size() != columns.size()) {
        return false;
    }
    qsizetype i = 0;
    for (auto it = row.cbegin(); it != row.cend(); ++it, ++i) {
        if (it.key() != columns.at(i)) {
            return false;
        }
    }
    return true;
}

// Checks every row before writing any, so a bad row leaves nothing written.
void checkChannelRows(const RecordList& rows) {
    // Importers send rows of one shape: a shape already checked needs no second look.
    QStringList checked;
    for (const Record& row : rows) {
        if (!checked.isEmpty() && sameKeys(row, checked)) {
            continue;
        }
        for (auto it = row.cbegin(); it != row.cend(); ++it) {
            if (!channelColumns().contains(it.key()) && it.key() != columns::kExtraGroups) {
                throw StorageError(QStringLiteral("Unknown catalogue field \"%1\".").arg(it.key()));
            }
        }
        // Set only once the whole row has passed. Just the latest shape is remembered, so rows
        // that alternate between two shapes are looked at again each time.
        checked = row.keys();
    }
}

// Text is bound from a buffer kept per column and reused row after row: the engine reads it
// during exec() only, and a catalogue has hundreds of thousands of rows of six texts each.
void bindChannelValue(SQLite::Statement& insert, int index, const QVariant& value,
                      std::string& buffer) {
    // The cast below is valid only for a variant that really holds a QString; numbers, nulls and
    // the rest take the general binding.
    if (value.typeId() != QMetaType::QString || record::isNull(value)) {
        SqlRow::bind(insert, index, value);
        return;
    }
    const QString& text = *static_cast<const QString*>(value.constData());
    // UTF-8 needs at most three bytes per UTF-16 unit (a surrogate pair is two units and four
    // bytes), so a text of 10 units gets room for 30. The second resize cuts the buffer to what
    // was written, because its size is the length that gets bound.
    buffer.resize(static_cast<std::size_t>(text.size()) * 3);
    QStringEncoder encoder(QStringEncoder::Utf8);
    char* end = encoder.appendToBuffer(buffer.data(), text);
    buffer.resize(static_cast<std::size_t>(end - buffer.data()));
    // The statement keeps a pointer into the buffer, not a copy: the buffer must stay untouched
    // until exec() has run, and two columns of a row cannot share one.
    insert.bindNoCopy(index, buffer);
}

// The side rows of one channel row, when it names extra groups. The statement is made on the
// first such row; a file without the table (it could not be added) keeps the own group only.
class ExtraGroupWriter {
public:
    explicit ExtraGroupWriter(SQLite::Database& db) : m_db(db) {}

    void write(const QVariant& groups, qint64 channelId, const QVariant& playlistId) {
        if (record::isNull(groups) || m_unavailable) {
            return;
        }
        const QStringList names = groups.toStringList();
        if (names.isEmpty()) {
            return;
        }
        if (!m_insert) {
            // Only preparing the statement is guarded. When that fails, the writer gives up on
            // extra groups for the rest of its life and the channels are still written; an insert
            // that fails further down throws and fails the caller's whole write.
            try {
                m_insert.emplace(m_db, "INSERT INTO channel_groups (channel_id, playlist_id, "
                                       "group_title) VALUES (?, ?, ?)");
            } catch (const std::exception& e) {
                m_unavailable = true;
                qCInfo(lcDatabase).noquote()
                    << "[Database] Extra groups not kept:" << QString::fromUtf8(e.what());
                return;
            }
        }
        for (const QString& name : names) {
            m_insert->reset();
            m_insert->bind(1, static_cast<int64_t>(channelId));
            // The playlist id is repeated in each side row, so clearChannelsForPlaylist() can
            // delete them by it without looking at `channels`.
            SqlRow::bind(*m_insert, 2, playlistId);
            SqlRow::bindText(*m_insert, 3, name);
            m_insert->exec();
        }
    }

private:
    SQLite::Database& m_db;
    std::optional<SQLite::Statement> m_insert;
    bool m_unavailable = false;
};

// Inside the caller's transaction.
void writeChannelRows(SQLite::Database& db, const RecordList& rows) {
    // Importers send rows of one shape, so one prepared statement usually serves the slice.
    QStringList currentKeys;
    std::optional<SQLite::Statement> insert;
    std::vector<std::string> buffers;
    ExtraGroupWriter extraGroups(db);
    for (const Record& row : rows) {
        if (!insert || !sameKeys(row, currentKeys)) {
            // The old statement goes before the buffers are resized, since its bindings still
            // point into them.
            insert.reset();
            currentKeys = row.keys();
            QStringList written = currentKeys;
            written.removeAll(columns::kExtraGroups);
            insert.emplace(db, insertSql("channels", written));
            buffers.resize(static_cast<std::size_t>(written.size()));
        } else {
            insert->reset();
        }
        int index = 1;
        for (auto it = row.cbegin(); it != row.cend(); ++it) {
            // This key has no placeholder, so `index` must not advance for it: of three keys with
            // this one in the middle, the outer two bind at 1 and 2 and use buffers 0 and 1.
            if (it.key() == columns::kExtraGroups) {
                continue;
            }
            bindChannelValue(*insert, index, it.value(),
                             buffers[static_cast<std::size_t>(index - 1)]);
            ++index;
        }
        insert->exec();
        // The row id is taken before write() runs, because each side row it inserts becomes the
        // connection's last insert in turn.
        if (const auto groups = row.constFind(columns::kExtraGroups); groups != row.cend()) {
            extraGroups.write(*groups, db.getLastInsertRowid(), row.value(columns::kPlaylistId));
        }
    }
}

// The playlist's own rows and everyone else's, which decide how a large write keeps indices.
std::pair<qint64, qint64> countRows(SQLite::Database& db, qint64 playlistId) {
    // Both counts come from one pass, and ?1 is bound once for its two uses. With 300 rows of
    // playlist 7 and 900 of others, asking for 7 gives {300, 900}.
    SQLite::Statement count(db, "SELECT count(*) FILTER (WHERE playlist_id = ?1), "
                                "count(*) FILTER (WHERE playlist_id <> ?1) FROM channels");
    count.bind(1, static_cast<int64_t>(playlistId));
    if (!count.executeStep()) {
        return {0, 0};
    }
    return {count.getColumn(0).getInt64(), count.getColumn(1).getInt64()};
}

std::optional<Record> newestPlaylist(SQLite::Database& db) {
    SQLite::Statement query(db, "SELECT * FROM playlists ORDER BY id DESC LIMIT 1");
    return SqlRow::readOne(query);
}

} // namespace

qint64 PlaylistStore::insertPlaylist(SQLite::Database& db, const Record& playlist) {
    QStringList columns;
    QVariantList values;
    for (auto it = playlist.cbegin(); it != playlist.cend(); ++it) {
        if (it.key() == QLatin1String("id")) {
            continue; // the engine assigns ids
        }
        if (!playlistColumns().contains(it.key())) {
            throw StorageError(QStringLiteral("Unknown playlist field \"%1\".").arg(it.key()));
        }
        columns.append(it.key());
        values.append(it.value());
    }
    SQLite::Statement insert(db, insertSql("playlists", columns));
    for (qsizetype i = 0; i < values.size(); ++i) {
        SqlRow::bind(insert, static_cast<int>(i + 1), values.at(i));
    }
    insert.exec();
    return db.getLastInsertRowid();
}

RecordList PlaylistStore::getPlaylists(SQLite::Database& db) {
    SQLite::Statement query(db, "SELECT * FROM playlists ORDER BY id DESC");
    return SqlRow::readAll(query);
}

std::optional<Record> PlaylistStore::getPlaylist(SQLite::Database& db, qint64 id) {
    SQLite::Statement query(db, "SELECT * FROM playlists WHERE id = ? LIMIT 1");
    query.bind(1, static_cast<int64_t>(id));
    return SqlRow::readOne(query);
}

// Takes the playlist named in the settings when the id parses and its row still exists, otherwise
// the newest one. The fallback is not written back to the settings, and the result is empty only
// when there are no playlists.
std::optional<Record> PlaylistStore::activePlaylist(SQLite::Database& db) {
    try {
        const std::optional<QString> stored =
            SettingsStore::get(db, settingkeys::kActivePlaylistId);
        if (stored) {
            bool ok = false;
            const qint64 id = stored->toLongLong(&ok);
            if (ok) {
                if (std::optional<Record> row = getPlaylist(db, id)) {
                    return row;
                }
            }
        }
    } catch (const std::exception&) {
        // A broken setting must not hide the playlists; the newest one stands in.
    }
    return newestPlaylist(db);
}

std::optional<qint64> PlaylistStore::activePlaylistId(SQLite::Database& db) {
    const std::optional<Record> active = activePlaylist(db);
    if (!active) {
        return std::nullopt;
    }
    return record::intOf(*active, QStringLiteral("id"));
}

void PlaylistStore::setActivePlaylistId(SQLite::Database& db, qint64 id) {
    SettingsStore::set(db, settingkeys::kActivePlaylistId, QString::number(id));
}

void PlaylistStore::updatePlaylistServerId(SQLite::Database& db, qint64 id,
                                           const QString& serverId) {
    SQLite::Statement update(db, "UPDATE playlists SET server_id = ? WHERE id = ?");
    SqlRow::bindText(update, 1, serverId);
    update.bind(2, static_cast<int64_t>(id));
    update.exec();
}

// Changes only the fields given. Names are checked before any statement is built, so one unknown
// field leaves the row untouched.
void PlaylistStore::updatePlaylist(SQLite::Database& db, qint64 id, const Record& fields) {
    QStringList assignments;
    QVariantList values;
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        // Skipped before the check, as "id" is not in the column list: a record read from the
        // table can be passed back whole, and the id argument alone picks the row.
        if (it.key() == QLatin1String("id")) {
            continue;
        }
        if (!playlistColumns().contains(it.key())) {
            throw StorageError(QStringLiteral("Unknown playlist field \"%1\".").arg(it.key()));
        }
        assignments.append(it.key() + QStringLiteral(" = ?"));
        values.append(it.value());
    }
    if (assignments.isEmpty()) {
        return;
    }
    SQLite::Statement update(db, QStringLiteral("UPDATE playlists SET %1 WHERE id = ?")
                                     .arg(assignments.join(QStringLiteral(", ")))
                                     .toStdString());
    // After the loop `index` stands at the placeholder of the WHERE clause: with two fields, they
    // bind at 1 and 2 and the id at 3.
    int index = 1;
    for (const QVariant& value : values) {
        SqlRow::bind(update, index++, value);
    }
    update.bind(index, static_cast<int64_t>(id));
    update.exec();
}

// Tries the update, and on a failure adds the column, which an older file may lack, and tries once
// more. If the column was there already, ALTER TABLE fails too and the second attempt is not made.
// Failures are logged, not thrown, so the caller cannot tell that the date was not saved.
void PlaylistStore::updatePlaylistExpDate(SQLite::Database& db, qint64 id, const QString& expDate) {
    const auto attempt = [&] {
        SQLite::Statement update(db, "UPDATE playlists SET exp_date = ? WHERE id = ?");
        SqlRow::bindText(update, 1, expDate);
        update.bind(2, static_cast<int64_t>(id));
        update.exec();
    };
    try {
        attempt();
    } catch (const std::exception&) {
        try {
            db.exec("ALTER TABLE playlists ADD COLUMN exp_date TEXT");
            attempt();
        } catch (const std::exception& e) {
            qCInfo(lcDatabase).noquote()
                << "[Database] Expiry date not saved:" << QString::fromUtf8(e.what());
        }
    }
}

// The playlist and its mark are committed together, so an import cut short at any later point
// leaves a mark that dropUnfinishedImport() can find. markImportFinished() takes the mark away
// again.
qint64 PlaylistStore::insertPlaylistForImport(SQLite::Database& db, const Record& playlist) {
    SQLite::Transaction transaction(db);
    const qint64 id = insertPlaylist(db, playlist);
    SettingsStore::set(db, settingkeys::kUnfinishedImport, QString::number(id));
    transaction.commit();
    return id;
}

// Matches the value as well as the key, so finishing or deleting one playlist leaves the mark of
// another in place.
void PlaylistStore::markImportFinished(SQLite::Database& db, qint64 id) {
    SQLite::Statement clear(db, "DELETE FROM app_settings WHERE key = ? AND value = ?");
    clear.bind(1, settingkeys::kUnfinishedImport.toStdString());
    clear.bind(2, QString::number(id).toStdString());
    clear.exec();
}

// Deletes the playlist whose import was marked but not finished, with the rows it had so far.
// Returns true when a mark with a readable id was acted on, false when there was nothing to drop.
bool PlaylistStore::dropUnfinishedImport(SQLite::Database& db) {
    const std::optional<QString> marked = SettingsStore::get(db, settingkeys::kUnfinishedImport);
    if (!marked || marked->isEmpty()) {
        return false;
    }
    bool ok = false;
    const qint64 id = marked->toLongLong(&ok);
    if (!ok) {
        // A mark that is not a number can name no playlist; it is emptied so that the next call
        // stops at the check above.
        SettingsStore::set(db, settingkeys::kUnfinishedImport, QString());
        return false;
    }
    // This also removes the mark, in the same transaction as the playlist, so a failed delete
    // keeps the mark for another try.
    deletePlaylist(db, id);
    return true;
}

// Removes the playlist, its import mark and its channels in one transaction, then points the
// active setting elsewhere if it named this playlist.
void PlaylistStore::deletePlaylist(SQLite::Database& db, qint64 id) {
    {
        SQLite::Transaction transaction(db);
        markImportFinished(db, id);
        SQLite::Statement dropPlaylist(db, "DELETE FROM playlists WHERE id = ?");
        dropPlaylist.bind(1, static_cast<int64_t>(id));
        dropPlaylist.exec();
        // Removing most of the catalogue costs less as a rebuild of what stays.
        const auto [removed, kept] = countRows(db, id);
        DeferredIndexBuild deferred;
        // The two choices are separate. Removing 1000 rows and keeping 4000 suspends the category
        // indices (1000 * 4 >= 4000) but leaves the search triggers live, as 4000 * 2 is more than
        // 1000.
        if (DeferredIndexBuild::worthIt(removed, kept)) {
            deferred.suspend(db, DeferredIndexBuild::searchWorthIt(removed, kept));
        }
        clearChannelsForPlaylist(db, id);
        // Has to come before the commit, or the file would be left without its indices. When
        // nothing was suspended this does nothing.
        deferred.restore(db);
        transaction.commit();
    }
    // Runs after the commit, so a failure here is only logged and the delete stands. A setting
    // that still names the deleted playlist does no lasting harm: activePlaylist() finds no row
    // for it and takes the newest.
    try {
        const std::optional<QString> active =
            SettingsStore::get(db, settingkeys::kActivePlaylistId);
        if (active && *active == QString::number(id)) {
            if (const std::optional<Record> next = newestPlaylist(db)) {
                setActivePlaylistId(db, record::intOf(*next, QStringLiteral("id")));
            } else {
                SettingsStore::set(db, settingkeys::kActivePlaylistId, QString());
            }
        }
    } catch (const std::exception& e) {
        qCInfo(lcDatabase).noquote() << "[Database] Active playlist not updated after delete:"
                                     << QString::fromUtf8(e.what());
    }
}

// Deletes the side rows and the channel rows of one playlist. It opens no transaction itself; its
// callers here run it inside theirs, so that both deletes hold together.
void PlaylistStore::clearChannelsForPlaylist(SQLite::Database& db, qint64 id) {
    try {
        SQLite::Statement groups(db, "DELETE FROM channel_groups WHERE playlist_id = ?");
        groups.bind(1, static_cast<int64_t>(id));
        groups.exec();
    } catch (const SQLite::Exception& e) {
        // Only a file without the table gets here (it could not be added): nothing to drop.
        if (std::string_view(e.what()).find("no such table") == std::string_view::npos) {
            throw;
        }
    }
    SQLite::Statement erase(db, "DELETE FROM channels WHERE playlist_id = ?");
    erase.bind(1, static_cast<int64_t>(id));
    erase.exec();
}

// Adds rows to what is already there and leaves the indices alone. All rows are checked before the
// savepoint is opened, so an unknown field costs no rollback.
void PlaylistStore::insertChannelsBatch(SQLite::Database& db, const RecordList& rows) {
    if (rows.isEmpty()) {
        return;
    }
    checkChannelRows(rows);
    // A savepoint rather than a transaction, so that the slice can also join a bulk write's
    // open transaction; either way it lands whole or not at all.
    db.exec("SAVEPOINT channel_batch");
    try {
        writeChannelRows(db, rows);
    } catch (...) {
        try {
            // ROLLBACK TO undoes the rows but leaves the savepoint open; RELEASE then takes it off
            // the stack, so an enclosing transaction can go on.
            db.exec("ROLLBACK TO channel_batch");
            db.exec("RELEASE channel_batch");
        } catch (const std::exception&) {
            // The engine already rolled the transaction back.
        }
        throw;
    }
    // With no transaction around it, releasing the savepoint commits the rows; inside one, they
    // wait for the outer commit.
    db.exec("RELEASE channel_batch");
}

void PlaylistStore::replaceChannelsForPlaylist(SQLite::Database& db, qint64 playlistId,
                                               const RecordList& rows,
                                               const QList<std::pair<qint64, QString>>& oldSeries) {
    // Checks all rows up front, so a bad one is refused before the old catalogue is touched. The
    // slices are checked again as they are written.
    checkChannelRows(rows);
    replaceChannelsInSlices(
        db, playlistId, rows.size(),
        [&rows](qsizetype start, qsizetype end) { return rows.mid(start, end - start); },
        oldSeries);
}

// Replaces a playlist's whole catalogue, making one slice on a pool thread while this thread
// writes the one before it. `slice` is thus called away from the database thread and must not use
// the connection. A `total` of zero just clears the playlist.
void PlaylistStore::replaceChannelsInSlices(SQLite::Database& db, qint64 playlistId,
                                            qsizetype total, const SliceSource& slice,
                                            const QList<std::pair<qint64, QString>>& oldSeries) {
    // Clearing, writing and moving the episode history are one unit: whatever fails (a slice
    // that cannot be made or written included) leaves the old catalogue and the user's state
    // exactly as they were.
    SQLite::Transaction transaction(db);
    const auto [replaced, kept] = countRows(db, playlistId);
    DeferredIndexBuild deferred;
    // The search choice counts deleted rows too. Replacing 5000 rows by 5000 next to 4000 others
    // suspends both: 5000 * 4 >= 4000, and 4000 * 2 <= 10000.
    if (DeferredIndexBuild::worthIt(total, kept)) {
        deferred.suspend(db, DeferredIndexBuild::searchWorthIt(total + replaced, kept));
    }
    clearChannelsForPlaylist(db, playlistId);
    constexpr qsizetype kSliceRows = 2000;
    // Ranges are half open and the last may be short: 4500 rows give 0 to 2000, 2000 to 4000 and
    // 4000 to 4500.
    const auto make = [&slice, total](qsizetype from) {
        return QtConcurrent::run(
            [&slice, from, total] { return slice(from, std::min(from + kSliceRows, total)); });
    };
    std::optional<QFuture<RecordList>> next;
    if (total > 0) {
        next = make(0);
    }
    for (qsizetype from = 0; from < total; from += kSliceRows) {
        // Waits for the slice and empties `next`, so that `next` holds a future only while a
        // further slice is under way. The following slice starts once this one is finished, so
        // calls to `slice` do not overlap and at most two slices are held at a time.
        const RecordList rows = std::exchange(next, std::nullopt)->result();
        if (from + kSliceRows < total) {
            next = make(from + kSliceRows);
        }
        try {
            checkChannelRows(rows);
            writeChannelRows(db, rows);
        } catch (...) {
            // The worker may still be making a slice from `slice`, which the caller owns.
            if (next) {
                next->waitForFinished();
            }
            throw;
        }
    }
    // Only after the last slice, so that the indices are built once over all rows, and before the
    // commit, which must not leave the file without them.
    deferred.restore(db);
    if (!oldSeries.isEmpty()) {
        SQLite::Statement query(
            db, "SELECT id, name, stream_url FROM channels WHERE playlist_id = ? AND "
                "stream_type = 'series'");
        query.bind(1, static_cast<int64_t>(playlistId));
        // The new rows have new ids, so a series is found again by its stream URL or its name,
        // both in one table. When two rows share a key, the one read later wins.
        QHash<QString, qint64> newIds;
        while (query.executeStep()) {
            const qint64 id = query.getColumn(0).getInt64();
            const QString name = QString::fromUtf8(query.getColumn(1).getText());
            const QString url = QString::fromUtf8(query.getColumn(2).getText());
            newIds.insert(url, id);
            newIds.insert(name, id);
        }
        SQLite::Statement move(
            db, "UPDATE episode_watch_history SET series_id = ? WHERE series_id = ?");
        for (const auto& [oldId, key] : oldSeries) {
            const auto found = newIds.constFind(key);
            // A series that is gone from the new catalogue keeps its history under the old id, and
            // one whose id did not change needs no update.
            if (found == newIds.cend() || *found == oldId) {
                continue;
            }
            move.reset();
            move.bind(1, static_cast<int64_t>(*found));
            move.bind(2, static_cast<int64_t>(oldId));
            move.exec();
        }
    }
    // Leaving earlier by an exception skips this, and the transaction's destructor rolls
    // everything back, dropped indices included.
    transaction.commit();
}
