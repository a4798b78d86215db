#pragma once

#include "features/vod/presentation/MoviesState.h"

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

class AppContainer;
class DatabaseHelper;

// The state behind the movies area: categories, the Home rows, the paged movies of the selected
// category and the focused movie. Reads the local store only.
//
// A load that is overtaken by a newer selection drops its result, so rows of one category never
// land under another. A store error ends the operation with the state it started from (no longer
// loading) and reaches the caller.
class MoviesNotifier : public QObject {
    Q_OBJECT

public:
    static inline const QString kStreamType = QStringLiteral("movie");

    explicit MoviesNotifier(AppContainer& container);
    explicit MoviesNotifier(DatabaseHelper& store);

    [[nodiscard]] const MoviesState& state() const { return m_state; }

    QCoro::Task<> refresh();
    QCoro::Task<> loadMovies(QString category);
    QCoro::Task<> loadMore();
    void selectMovie(const Record& record);
    QCoro::Task<> toggleFavorite(Record record);

signals:
    void stateChanged();

private:
    QCoro::Task<> _loadCategories();
    QCoro::Task<RecordList> _fetchMoviesChunk(QString category, int offset);
    void setState(MoviesState state);

    DatabaseHelper* m_store;
    MoviesState m_state;
    // Bumped by every new selection; a load whose number is no longer current is stale.
    quint64 m_generation = 0;
};
