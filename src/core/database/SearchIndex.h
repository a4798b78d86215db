#pragma once

#include <QString>

#include <optional>

namespace SQLite {
class Database;
}

// The substring index behind the catalogue search: every three-character sequence of each
// channel's name and category, and a marker of its type, kept in step with `channels` by triggers
// inside the same transactions that write the rows. It only narrows the rows a search reads; the
// LIKE the search always applied still decides, so results are the same with or without it.
//
// The index table is not part of the schema's version: a file that lacks it (written before it
// existed, or by a build without the trigram tokenizer) gets it when the store opens, and a
// search falls back to reading every row while it is missing. Database thread only.
class SearchIndex {
public:
    static constexpr const char* kTable = "channels_search";

    // Creates the table and its triggers when any of them is missing and fills the table from
    // the catalogue, all in one transaction. A failure is logged and leaves the file as it was.
    static void ensure(SQLite::Database& db);
    // The table and every trigger stand, so the index holds exactly the catalogue's rows.
    [[nodiscard]] static bool ready(SQLite::Database& db);
    // Fills the table again from the catalogue (after a write that ran without the triggers).
    static void rebuild(SQLite::Database& db);

    // Filling the index for a whole new catalogue takes seconds (two for 500 000 rows), so an
    // import leaves it to steps that run after it, between other work. startBuild() empties the
    // index and takes its triggers off, so that searches read every row until it is whole;
    // temporary triggers (gone with the connection) keep the part already filled in step with
    // any write meanwhile. Each buildStep() adds the next `rows` catalogue rows in id order, in
    // a transaction of its own; the last puts the triggers back and returns true. A process that
    // stops half way leaves a file without the triggers, and ensure() builds the index whole at
    // the next open. Both run inside the caller's transaction or open their own.
    static void startBuild(SQLite::Database& db);
    [[nodiscard]] static bool buildStep(SQLite::Database& db, int rows);
    // Whether a build is under way on this connection.
    [[nodiscard]] static bool building(SQLite::Database& db);

    // The index query for a LIKE pattern body (`%` and `_` keep their wildcard meaning): quoted
    // three-character sequences covering its literal runs, joined by AND, and with a type
    // ("movie", "series" or "live") that type's marker. Nothing when no run is three characters
    // long: such a text is searched without the index.
    [[nodiscard]] static std::optional<QString> matchExpression(const QString& text,
                                                                const QString& streamType = {});
    // The token the index holds for rows of `streamType`; empty for types it does not mark.
    [[nodiscard]] static QString kindMarker(const QString& streamType);

    // The trigger names and definitions, for writes that take them off while they run.
    [[nodiscard]] static const char* const* triggerNames();
    static constexpr int kTriggerCount = 3;
};
