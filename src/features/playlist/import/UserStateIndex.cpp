/*
 * Keeps user state across a replacement of playlist rows by indexing the old rows under text keys
 * and looking the new rows up with the same keys. The constructor fills one hash, `restore` reads
 * it, and both must build keys through `key` or nothing matches. `seriesKeys` is independent of
 * that hash and works straight from the captured rows.
 */
#include "features/playlist/import/UserStateIndex.h"

namespace {

// The marker in the middle lets both sorts of key share one hash: type "movie" and name "Heat"
// give "movie_name_Heat", apart from anything under "movie_url_".
QString key(const QString& type, QLatin1String kind, const QString& value) {
    return type + kind + value;
}

const QLatin1String kByUrl("_url_");
const QLatin1String kByName("_name_");

} // namespace

UserStateIndex::UserStateIndex(const RecordList& captured) {
    for (const Record& row : captured) {
        const QString type = record::textOf(row, QStringLiteral("stream_type"));
        const QString url = record::textOf(row, QStringLiteral("stream_url"));
        const QString name = record::textOf(row, QStringLiteral("name"));
        // An empty address is not indexed, otherwise unrelated rows of one type without an address
        // would match each other.
        if (!url.isEmpty()) {
            m_rows.insert(key(type, kByUrl, url), row);
        }
        if (!name.isEmpty()) {
            m_rows.insert(key(type, kByName, name), row);
        }
    }
}

void UserStateIndex::restore(RecordList& rows) const {
    if (m_rows.isEmpty()) {
        return;
    }
    static const QString fields[] = {
        QStringLiteral("is_favorite"), QStringLiteral("progress_position"),
        QStringLiteral("progress_duration"), QStringLiteral("last_watched_at")};
    for (Record& row : rows) {
        const QString type = record::textOf(row, QStringLiteral("stream_type"));
        auto found =
            m_rows.constFind(key(type, kByUrl, record::textOf(row, QStringLiteral("stream_url"))));
        // A new row with an empty address also lands here, since no captured row was stored under
        // one.
        if (found == m_rows.cend()) {
            found =
                m_rows.constFind(key(type, kByName, record::textOf(row, QStringLiteral("name"))));
        }
        if (found == m_rows.cend()) {
            continue;
        }
        // A match overwrites all four fields, whatever the new row held.
        for (const QString& field : fields) {
            row.insert(field, record::intOf(*found, field));
        }
    }
}

QList<std::pair<qint64, QString>> UserStateIndex::seriesKeys(const RecordList& captured) {
    QList<std::pair<qint64, QString>> keys;
    for (const Record& row : captured) {
        if (record::textOf(row, QStringLiteral("stream_type")) != QLatin1String("series")) {
            continue;
        }
        // Id 0 is skipped, as it identifies no old row to map from.
        const qint64 id = record::intOf(row, QStringLiteral("id"));
        if (id == 0) {
            continue;
        }
        const QString url = record::textOf(row, QStringLiteral("stream_url"));
        keys.append({id, url.isEmpty() ? record::textOf(row, QStringLiteral("name")) : url});
    }
    return keys;
}
