#pragma once

#include "core/utils/Record.h"
#include "features/vod/VodCatalogueNotifierBase.h"
#include "features/vod/VodCatalogueState.h"

#include <QString>

#include <qcoro/qcorotask.h>

class DatabaseHelper;

// The state behind a catalogue area (movies or series): categories, the Home rows, the paged rows
// of the selected category and the focused record. Reads the local store only; the two areas
// differ only in their stream type and in the names of their rows (see VodCatalogueState).
//
// A load that is overtaken by a newer selection drops its result, so rows of one category never
// land under another. A store error ends the operation with the state it started from (no longer
// loading) and reaches the caller.
template <class Fields> class VodCatalogueNotifier : public VodCatalogueNotifierBase {
public:
    using State = VodCatalogueState<Fields>;

    [[nodiscard]] const State& state() const { return m_state; }

    QCoro::Task<> refresh();
    QCoro::Task<> loadMore();
    QCoro::Task<> toggleFavorite(Record record);

protected:
    // `area` only labels log lines.
    VodCatalogueNotifier(DatabaseHelper& store, QString streamType, QString area);

    QCoro::Task<> loadCategory(QString category);
    void select(const Record& record);

private:
    QCoro::Task<> _loadCategories();
    QCoro::Task<RecordList> _fetchChunk(QString category, int offset);
    void setState(State state);
    [[nodiscard]] const RecordList& rows() const { return m_state.*Fields::rows; }

    DatabaseHelper* m_store;
    QString m_streamType;
    QString m_area;
    State m_state;
    // Bumped by every new selection; a load whose number is no longer current is stale.
    quint64 m_generation = 0;
};
