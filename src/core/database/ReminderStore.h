#pragma once

#include "core/database/Reminder.h"
#include "core/utils/Record.h"

#include <QList>

#include <optional>

namespace SQLite {
class Database;
}

// The reminders table: one row per programme the user asked to be reminded of, per playlist.
// Database thread only; storage errors are thrown.
class ReminderStore {
public:
    // Adds the table to any file that lacks it; like the channel groups it leaves the file's
    // version as it is.
    static void ensure(SQLite::Database& db);

    // The new row's id.
    [[nodiscard]] static qint64 add(SQLite::Database& db, const Reminder& reminder);
    static void remove(SQLite::Database& db, qint64 id);
    // The playlist's reminders, earliest first.
    [[nodiscard]] static QList<Reminder> list(SQLite::Database& db, qint64 playlistId);
    // The programme moved in the guide: the reminder follows it.
    static void move(SQLite::Database& db, qint64 id, qint64 start, qint64 stop);

    // The reminder's channel as a channels row: the row it was set on, else (the catalogue was
    // imported anew since) the playlist's live channel of the same guide id or name.
    [[nodiscard]] static std::optional<Record> channel(SQLite::Database& db,
                                                       const Reminder& reminder);
};
