/*
 * Gathers condition texts and their values in two lists and runs them as one prepared SELECT.
 * Values are bound in the order they were added.
 */
#include "core/database/SqlFilter.h"

#include "core/database/SqlRow.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

// A condition with OR at its top level needs its own parentheses, since AND binds tighter in the
// joined text.
SqlFilter& SqlFilter::where(const QString& condition, const QVariantList& values) {
    m_conditions.append(condition);
    m_values.append(values);
    return *this;
}

// Two types give "IN (?,?)"; an empty list gives "IN ()", which SQLite accepts and which matches
// no row.
SqlFilter& SqlFilter::typeIn(const QStringList& types) {
    QVariantList values;
    for (const QString& type : types) {
        values.append(type);
    }
    return where(QStringLiteral("stream_type IN (%1)").arg(SqlRow::placeholders(types.size())),
                 values);
}

SqlFilter& SqlFilter::playlist(std::optional<qint64> playlistId) {
    if (playlistId) {
        where(QStringLiteral("playlist_id = ?"), {QVariant::fromValue<qint64>(*playlistId)});
    }
    return *this;
}

QString SqlFilter::clause() const {
    if (m_conditions.isEmpty()) {
        return {};
    }
    return QStringLiteral(" WHERE ") + m_conditions.join(QStringLiteral(" AND "));
}

RecordList SqlFilter::select(SQLite::Database& db, const QString& head, const QString& tail,
                             const QVariantList& extra) const {
    SQLite::Statement query(db, (head + clause() + tail).toStdString());
    // Parameters count from 1 by their place in the text, so a question mark in `head` would shift
    // them all.
    int index = 1;
    for (const QVariant& value : m_values) {
        SqlRow::bind(query, index++, value);
    }
    for (const QVariant& value : extra) {
        SqlRow::bind(query, index++, value);
    }
    return SqlRow::readAll(query);
}
