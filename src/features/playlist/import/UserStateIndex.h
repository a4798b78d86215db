#pragma once

#include "core/utils/Record.h"

#include <QHash>
#include <QList>
#include <QString>

#include <utility>

// The user's state on a playlist's rows (favourite, progress, last watched), captured before a
// refresh replaces the rows and copied onto the new ones. A row is found by its type and
// address, else by its type and name.
class UserStateIndex {
public:
    UserStateIndex() = default;
    // From the rows that carry state; a later row with the same key replaces an earlier one.
    explicit UserStateIndex(const RecordList& captured);

    [[nodiscard]] bool isEmpty() const { return m_rows.isEmpty(); }
    // Sets is_favorite, progress_position, progress_duration and last_watched_at on each new
    // row that matches a captured one.
    void restore(RecordList& rows) const;

    // Old series row id -> its address, or its name when the address is empty: the key under
    // which the series' new row is found.
    [[nodiscard]] static QList<std::pair<qint64, QString>> seriesKeys(const RecordList& captured);

private:
    QHash<QString, Record> m_rows;
};
