#pragma once

#include "features/vod/presentation/SeriesState.h"

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

class AppContainer;
class DatabaseHelper;

// The state behind the series area: categories, the Home rows, the paged series of the selected
// category and the focused series. Reads the local store only.
//
// A load that is overtaken by a newer selection drops its result, so rows of one category never
// land under another. A store error ends the operation with the state it started from (no longer
// loading) and reaches the caller.
class SeriesNotifier : public QObject {
    Q_OBJECT

public:
    static inline const QString kStreamType = QStringLiteral("series");

    explicit SeriesNotifier(AppContainer& container);
    explicit SeriesNotifier(DatabaseHelper& store);

    [[nodiscard]] const SeriesState& state() const { return m_state; }

    QCoro::Task<> refresh();
    QCoro::Task<> loadSeries(QString category);
    QCoro::Task<> loadMore();
    void selectSeries(const Record& record);
    QCoro::Task<> toggleFavorite(Record record);

signals:
    void stateChanged();

private:
    QCoro::Task<> _loadCategories();
    QCoro::Task<RecordList> _fetchSeriesChunk(QString category, int offset);
    void setState(SeriesState state);

    DatabaseHelper* m_store;
    SeriesState m_state;
    // Bumped by every new selection; a load whose number is no longer current is stale.
    quint64 m_generation = 0;
};
