/*
 * Keeps reminders in their own SQLite table and leads each one back to a row of `channels`.
 * ensure() has to have created the table before rows are added, listed, moved or removed. No state
 * is held between calls: each prepares its statements on the caller's connection and opens no
 * transaction itself. A reminder stores both the channel's row id and its name and guide id, so
 * the channel lookup can try the id first and fall back on the other two.
 */
#include "core/database/ReminderStore.h"

#include "core/database/SqlRow.h"

#include <SQLiteCpp/Column.h>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

namespace {

// AUTOINCREMENT keeps the id of a deleted reminder from being given out again, so a stale id
// cannot reach a newer row. Only tvg_id may be NULL.
constexpr const char* kCreateReminders = "CREATE TABLE IF NOT EXISTS reminders ("
                                         "id INTEGER PRIMARY KEY AUTOINCREMENT,"
                                         "playlist_id INTEGER NOT NULL,"
                                         "channel_id INTEGER NOT NULL,"
                                         "channel_name TEXT NOT NULL,"
                                         "tvg_id TEXT,"
                                         "title TEXT NOT NULL,"
                                         "start INTEGER NOT NULL,"
                                         "stop INTEGER NOT NULL)";
// Serves list(): equality on playlist_id, then start order; SQLite ends index entries with the
// rowid, which settles equal starts by id.
constexpr const char* kIdxRemindersPlaylist =
    "CREATE INDEX IF NOT EXISTS idx_reminders_playlist ON reminders(playlist_id, start)";

// A NULL column becomes a null QString; other text is read as UTF-8.
QString reminderText(SQLite::Statement& statement, int column) {
    return statement.getColumn(column).isNull()
               ? QString()
               : QString::fromUtf8(statement.getColumn(column).getText());
}

} // namespace

void ReminderStore::ensure(SQLite::Database& db) {
    db.exec(kCreateReminders);
    db.exec(kIdxRemindersPlaylist);
}

qint64 ReminderStore::add(SQLite::Database& db, const Reminder& reminder) {
    SQLite::Statement insert(db, "INSERT INTO reminders (playlist_id, channel_id, channel_name, "
                                 "tvg_id, title, start, stop) VALUES (?, ?, ?, ?, ?, ?, ?)");
    insert.bind(1, static_cast<int64_t>(reminder.playlistId));
    insert.bind(2, static_cast<int64_t>(reminder.channelId));
    SqlRow::bindText(insert, 3, reminder.channelName);
    SqlRow::bindText(insert, 4, reminder.tvgId);
    SqlRow::bindText(insert, 5, reminder.title);
    insert.bind(6, static_cast<int64_t>(reminder.start));
    insert.bind(7, static_cast<int64_t>(reminder.stop));
    insert.exec();
    // Must directly follow the insert, since another insert on this connection would change the
    // value.
    return db.getLastInsertRowid();
}

void ReminderStore::remove(SQLite::Database& db, qint64 id) {
    SQLite::Statement drop(db, "DELETE FROM reminders WHERE id = ?");
    drop.bind(1, static_cast<int64_t>(id));
    drop.exec();
}

QList<Reminder> ReminderStore::list(SQLite::Database& db, qint64 playlistId) {
    SQLite::Statement query(db, "SELECT id, playlist_id, channel_id, channel_name, tvg_id, title, "
                                "start, stop FROM reminders WHERE playlist_id = ? "
                                "ORDER BY start, id");
    query.bind(1, static_cast<int64_t>(playlistId));
    QList<Reminder> out;
    while (query.executeStep()) {
        Reminder r;
        r.id = query.getColumn(0).getInt64();
        r.playlistId = query.getColumn(1).getInt64();
        r.channelId = query.getColumn(2).getInt64();
        r.channelName = reminderText(query, 3);
        r.tvgId = reminderText(query, 4);
        r.title = reminderText(query, 5);
        r.start = query.getColumn(6).getInt64();
        r.stop = query.getColumn(7).getInt64();
        out.append(r);
    }
    return out;
}

// Only the times change; an id that matches no row updates nothing and raises no error.
void ReminderStore::move(SQLite::Database& db, qint64 id, qint64 start, qint64 stop) {
    SQLite::Statement update(db, "UPDATE reminders SET start = ?, stop = ? WHERE id = ?");
    update.bind(1, static_cast<int64_t>(start));
    update.bind(2, static_cast<int64_t>(stop));
    update.bind(3, static_cast<int64_t>(id));
    update.exec();
}

std::optional<Record> ReminderStore::channel(SQLite::Database& db, const Reminder& reminder) {
    {
        SQLite::Statement byId(db, "SELECT * FROM channels WHERE id = ? AND playlist_id = ?");
        // Both id and playlist must match, so a row of another playlist is never returned here.
        byId.bind(1, static_cast<int64_t>(reminder.channelId));
        byId.bind(2, static_cast<int64_t>(reminder.playlistId));
        if (auto row = SqlRow::readOne(byId)) {
            return row;
        }
    }
    // A new import gave every row a new id; the guide id names the channel best, then its name.
    SQLite::Statement again(db, "SELECT * FROM channels WHERE playlist_id = ? AND "
                                "stream_type = 'live' AND ((? <> '' AND tvg_id = ?) OR name = ?) "
                                "ORDER BY (? <> '' AND tvg_id = ?) DESC, id LIMIT 1");
    again.bind(1, static_cast<int64_t>(reminder.playlistId));
    // Placeholders 2, 3, 5 and 6 take the guide id, 4 the name. If row 7 matches by name alone and
    // row 9 by guide id, row 9 wins; among equals the lowest id does. An empty guide id matches
    // nothing, leaving the name to decide.
    for (int i : {2, 3, 5, 6}) {
        SqlRow::bindText(again, i, reminder.tvgId);
    }
    SqlRow::bindText(again, 4, reminder.channelName);
    return SqlRow::readOne(again);
}
