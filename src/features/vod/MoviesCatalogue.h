#pragma once

#include "core/utils/Record.h"
#include "features/vod/MoviesHomeRows.h"

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

class DatabaseHelper;

// The catalogue reads the movies and the series areas share: the pseudo-categories, the Home
// rows and the pages of a category. Only the stream type differs between the two areas.
class MoviesCatalogue {
public:
    MoviesCatalogue() = delete;

    static constexpr int kPageSize = 60;

    static inline const QString kHome = QStringLiteral("Home");
    static inline const QString kFavorites = QStringLiteral("Favorites");
    static inline const QString kRecentlyAdded = QStringLiteral("Recently Added");
    static inline const QString kContinueWatching = QStringLiteral("Continue watching");

    // The entries that come before the real categories, in order.
    [[nodiscard]] static QStringList pseudoCategories();

    // One page of a category (never "Home").
    static QCoro::Task<RecordList> fetchChunk(DatabaseHelper& store, QString streamType,
                                              QString category, int offset);
    // The six Home queries, issued together, arranged into the Home rows; empty rows are left
    // out.
    static QCoro::Task<HomeRows> loadHome(DatabaseHelper& store, QString streamType);

    // The id a favourite toggle acts on: an integer id, else its text parsed, else 0.
    [[nodiscard]] static qint64 idOf(const Record& record);
};
