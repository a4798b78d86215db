#pragma once

#include <QString>

namespace SQLite {
class Database;
}

// The shape of iptv_data.db: connection set-up, the current schema and the steps that bring an
// older file up to it. Database thread only.
class DatabaseSchema {
public:
    static constexpr int kVersion = 10;
    // Reads go through a mapping of the file, up to this much of it.
    static constexpr const char* kMmapPragma = "PRAGMA mmap_size = 268435456";

    // Connection set-up, then create or upgrade as the file's user version asks. Throws when the
    // file cannot be used.
    static void open(SQLite::Database& db);

    static void createDB(SQLite::Database& db);
    static void upgradeDB(SQLite::Database& db, int oldVersion);
    static void ensureSettingsTable(SQLite::Database& db);
    // Adds the per-channel detail columns (guide id, request headers, time shift, catch-up) to
    // a file that lacks them. The file's version stays: the columns are nullable additions that
    // builds which do not know them never name.
    static void ensureStreamDetails(SQLite::Database& db);

    // The side table of the groups a channel is filed under beyond its own, for new and old
    // files alike; like the detail columns it leaves the version as it is.
    static void ensureChannelGroups(SQLite::Database& db);
    // The reminders table, for new and old files alike, leaving the version as it is.
    static void ensureReminders(SQLite::Database& db);

    static void createEpisodeHistoryTable(SQLite::Database& db);
    [[nodiscard]] static int userVersion(SQLite::Database& db);

private:
    // Runs the connection settings in order, stopping at the first failure; returns its text.
    static QString applyPragmas(SQLite::Database& db);
};
