#pragma once

#include "core/utils/Record.h"

#include <qcoro/qcorotask.h>

#include <functional>

class DatabaseHelper;

// Writes a new playlist's catalogue into the store: one bulk write around all its rows, which
// are made on a worker and written a slice at a time, so that only a few slices are ever held
// however large the catalogue.
class CatalogueSliceWriter {
public:
    // Rows [start, end) of what is being written; runs on a worker.
    using SliceBuilder = std::function<RecordList(qsizetype start, qsizetype end)>;
    // Told the size of each slice just before it is written.
    using SliceObserver = std::function<void(qsizetype rows)>;

    static constexpr qsizetype kSliceRows = 500;

    explicit CatalogueSliceWriter(DatabaseHelper& db) : m_db(db) {}

    void setSliceObserver(SliceObserver observer) { m_observer = std::move(observer); }

    QCoro::Task<> begin();
    // Writes `total` rows made by `build`, a slice at a time, inside the bulk write.
    QCoro::Task<> write(qsizetype total, SliceBuilder build);
    // Commits the bulk write begin() opened; nothing when none is open, so a failed import may
    // always call it.
    QCoro::Task<> end();

private:
    DatabaseHelper& m_db;
    SliceObserver m_observer;
    bool m_open = false;
};
