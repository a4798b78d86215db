#pragma once

#include "core/utils/Record.h"

#include <QString>
#include <QVariant>

#include <optional>

namespace SQLite {
class Statement;
}

// Moves values between SQLite statements and Records: INTEGER columns become qint64, TEXT
// becomes QString, NULL becomes an invalid QVariant. Only ever used on the database thread.
class SqlRow {
public:
    // The current row of `statement` keyed by column name.
    [[nodiscard]] static Record read(SQLite::Statement& statement);
    // Every remaining row of `statement`.
    [[nodiscard]] static RecordList readAll(SQLite::Statement& statement);
    // The first row, or nothing when the statement yields none.
    [[nodiscard]] static std::optional<Record> readOne(SQLite::Statement& statement);

    // Binds a value by the same rules in reverse (1-based index).
    static void bind(SQLite::Statement& statement, int index, const QVariant& value);
    static void bindText(SQLite::Statement& statement, int index, const QString& text);

    // "?,?,?" with `count` placeholders.
    [[nodiscard]] static QString placeholders(qsizetype count);
};
