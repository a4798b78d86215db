/*
 * Pipelines the building and storing of rows inside a bulk write that begin() opens and end()
 * closes, with write() called in between. While one slice is being inserted a worker already
 * builds the next.
 */
#include "features/playlist/import/CatalogueSliceWriter.h"

#include "core/database/DatabaseHelper.h"
#include "core/utils/FutureResult.h"

#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <algorithm>
#include <utility>

QCoro::Task<> CatalogueSliceWriter::begin() {
    auto begin = m_db.beginBulkWrite();
    co_await std::move(begin);
    m_open = true;
}

QCoro::Task<> CatalogueSliceWriter::end() {
    if (!m_open) {
        co_return;
    }
    // Cleared before the wait, so if the commit throws, a second end() does not try it again.
    m_open = false;
    auto end = m_db.endBulkWrite();
    co_await std::move(end);
}

// A total of 1200 gives the slices [0, 500), [500, 1000) and [1000, 1200). A total of 0 builds one
// empty range and writes nothing.
QCoro::Task<> CatalogueSliceWriter::write(qsizetype total, SliceBuilder build) {
    // The next slice's records are made on a worker while the current one is written.
    auto make = [&build, total](qsizetype from) {
        // The job holds its own copy of `build`, so it can outlast a write() that ended by an
        // exception.
        return QtConcurrent::run(
            [build, from, total] { return build(from, std::min(from + kSliceRows, total)); });
    };
    QFuture<RecordList> next = make(0);
    for (qsizetype from = 0; from < total; from += kSliceRows) {
        QFuture<RecordList> current = std::move(next);
        auto taking = takeResult(std::move(current));
        RecordList slice = co_await std::move(taking);
        if (from + kSliceRows < total) {
            next = make(from + kSliceRows);
        }
        if (m_observer) {
            m_observer(slice.size());
        }
        auto write = m_db.insertChannelsBatch(std::move(slice));
        co_await std::move(write);
    }
}
