/*
 * Turns result rows into Records and binds variants back into statements. readAll() and readOne()
 * step the statement themselves and leave each row to read(), which needs a statement already
 * standing on a row. In the other direction bind() picks the SQLite type from the variant and
 * hands whatever is left to bindText().
 */
#include "core/database/SqlRow.h"

#include <SQLiteCpp/Column.h>
#include <SQLiteCpp/Statement.h>
#include <sqlite3.h>

#include <QByteArray>

Record SqlRow::read(SQLite::Statement& statement) {
    Record row;
    const int columns = statement.getColumnCount();
    for (int i = 0; i < columns; ++i) {
        const SQLite::Column column = statement.getColumn(i);
        const QString name = QString::fromUtf8(statement.getColumnName(i));
        // The type is that of the stored value, not of the declared column, so one column can give
        // different variant types from row to row.
        switch (column.getType()) {
        case SQLITE_INTEGER:
            row.insert(name, QVariant::fromValue<qint64>(column.getInt64()));
            break;
        case SQLITE_FLOAT:
            row.insert(name, column.getDouble());
            break;
        case SQLITE_TEXT:
            row.insert(name, QString::fromUtf8(column.getText(), column.getBytes()));
            break;
        case SQLITE_BLOB:
            // QByteArray copies the bytes, which it must: SQLite's pointer does not outlive the
            // next step.
            row.insert(name,
                       QByteArray(static_cast<const char*>(column.getBlob()), column.getBytes()));
            break;
        default:
            row.insert(name, QVariant());
            break;
        }
    }
    return row;
}

RecordList SqlRow::readAll(SQLite::Statement& statement) {
    RecordList rows;
    // Steps before it reads, so a row the caller has already stepped to is left out.
    while (statement.executeStep()) {
        rows.append(read(statement));
    }
    return rows;
}

std::optional<Record> SqlRow::readOne(SQLite::Statement& statement) {
    if (statement.executeStep()) {
        return read(statement);
    }
    return std::nullopt;
}

void SqlRow::bind(SQLite::Statement& statement, int index, const QVariant& value) {
    if (record::isNull(value)) {
        statement.bind(index);
        return;
    }
    if (record::holdsInteger(value)) {
        statement.bind(index, static_cast<int64_t>(value.toLongLong()));
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
        statement.bind(index, value.toBool() ? 1 : 0);
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        statement.bind(index, value.toDouble());
        return;
    default:
        bindText(statement, index, value.toString());
        return;
    }
}

// A null QString is stored as empty text, not as NULL; bind() is the way to write a NULL.
void SqlRow::bindText(SQLite::Statement& statement, int index, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    // The text form of bind() copies the bytes, so the temporary buffer may go away afterwards.
    statement.bind(index, utf8.constData());
}

QString SqlRow::placeholders(qsizetype count) {
    QString out;
    // Room for a mark and a comma each: three marks need 5 of the 6 characters reserved.
    out.reserve(count * 2);
    for (qsizetype i = 0; i < count; ++i) {
        out += i == 0 ? QStringLiteral("?") : QStringLiteral(",?");
    }
    return out;
}
