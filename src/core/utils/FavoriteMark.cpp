/*
 * Rebuilds a list with is_favorite set to 1 or 0 on matching records, or with those records left
 * out; the caller's rows stay unchanged.
 */
#include "core/utils/FavoriteMark.h"

Record FavoriteMark::markedCopy(Record record, bool flag) {
    record.insert(QStringLiteral("is_favorite"), QVariant::fromValue<qint64>(flag ? 1 : 0));
    return record;
}

RecordList FavoriteMark::withFavorite(const RecordList& rows, qint64 id, bool flag,
                                      bool dropUnmarked) {
    RecordList out;
    out.reserve(rows.size());
    for (const Record& row : rows) {
        // A record without a readable id counts as 0 here.
        if (record::intOf(row, QStringLiteral("id")) != id) {
            out.append(row);
        } else if (flag || !dropUnmarked) {
            out.append(markedCopy(row, flag));
        }
    }
    return out;
}
