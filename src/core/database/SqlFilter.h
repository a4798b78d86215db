#pragma once

#include "core/utils/Record.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

namespace SQLite {
class Database;
}

// A WHERE clause assembled from fixed condition texts with every caller value bound as a
// parameter, plus the helpers that run it. Database thread only.
class SqlFilter {
public:
    // `condition` is fixed SQL with one "?" per value in `values`.
    SqlFilter& where(const QString& condition, const QVariantList& values = {});
    // stream_type IN (...) over the given set.
    SqlFilter& typeIn(const QStringList& types);
    // playlist_id = id when there is an id; nothing otherwise.
    SqlFilter& playlist(std::optional<qint64> playlistId);

    // " WHERE a AND b" (empty when there are no conditions).
    [[nodiscard]] QString clause() const;
    [[nodiscard]] const QVariantList& values() const { return m_values; }

    // Runs `head + clause() + tail` with the values bound, then `extra` after them.
    [[nodiscard]] RecordList select(SQLite::Database& db, const QString& head,
                                    const QString& tail = {}, const QVariantList& extra = {}) const;

private:
    QStringList m_conditions;
    QVariantList m_values;
};
