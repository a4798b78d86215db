/*
 * Builds the records that poster tiles are drawn from. Each source record is copied and extended
 * with ready-made display values under "tile..." keys, so its own fields stay available beside
 * them.
 */
#include "features/vod/VodTile.h"

#include "features/vod/MovieMetaHelper.h"

#include <algorithm>

namespace {
const QString kTitle = QStringLiteral("tileTitle");
const QString kRating = QStringLiteral("tileRating");
const QString kQuality = QStringLiteral("tileQuality");
const QString kProgress = QStringLiteral("tileProgress");
const QString kPoster = QStringLiteral("tilePoster");
} // namespace

// These names must match the keys tile() inserts. "id" is the exception: it is not added there but
// comes with the source record.
QStringList VodTile::roles() {
    return {QStringLiteral("id"), kTitle, kRating, kQuality, kProgress, kPoster};
}

double VodTile::watchedShare(const Record& record) {
    const qint64 position = record::intOf(record, QStringLiteral("progress_position"));
    const qint64 duration = record::intOf(record, QStringLiteral("progress_duration"));
    if (position < 1 || duration <= 0) {
        return -1.0;
    }
    // A position past the end, such as 130 of 120, gives 1.0.
    return std::clamp(static_cast<double>(position) / static_cast<double>(duration), 0.0, 1.0);
}

Record VodTile::tile(const Record& record) {
    Record t = record;
    // The tile reads "Unknown Movie" in both areas: it is the same tile.
    const QString title = MovieMetaHelper::titleOf(record);
    // Trimming serves only the blank test; a title with other text keeps its outer spaces.
    t.insert(kTitle, title.trimmed().isEmpty() ? QStringLiteral("Unknown Movie") : title);
    t.insert(kRating, MovieMetaHelper::ratingLabel(record));
    t.insert(kQuality, MovieMetaHelper::qualityLabel(record));
    t.insert(kProgress, watchedShare(record));
    t.insert(kPoster, record::textOf(record, QStringLiteral("logo_url")).trimmed());
    return t;
}

RecordList VodTile::tiles(const RecordList& records) {
    RecordList out;
    out.reserve(records.size());
    for (const Record& r : records) {
        out.append(tile(r));
    }
    return out;
}
