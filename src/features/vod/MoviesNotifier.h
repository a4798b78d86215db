#pragma once

#include "features/vod/MoviesState.h"
#include "features/vod/VodCatalogueNotifier.h"

#include <QString>

class AppContainer;
class DatabaseHelper;

// The state behind the movies area: the catalogue holder over stream type "movie", with the
// movies area's own names for loading a category and focusing a record.
class MoviesNotifier : public VodCatalogueNotifier<MoviesFields> {
    Q_OBJECT

public:
    static inline const QString kStreamType = QStringLiteral("movie");

    explicit MoviesNotifier(AppContainer& container);
    explicit MoviesNotifier(DatabaseHelper& store);

    QCoro::Task<> loadMovies(QString category) { return loadCategory(std::move(category)); }
    void selectMovie(const Record& record) { select(record); }
};
