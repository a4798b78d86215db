/*
 * Prepares one fixed set of rows and times how fast a given write function puts it into an empty
 * store. The rows are built once by the caller and passed to the measurement, so generating them
 * is not part of the rate. Opening and closing each store also stay outside the clock.
 */
#include "support/InsertWorkload.h"

#include "core/database/DatabaseHelper.h"
#include "support/CatalogueGenerator.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <qcoro/qcorotask.h>

#include <algorithm>
#include <memory>

RecordList InsertWorkload::rows(bool grouped) {
    CatalogueGenerator generator(7);
    RecordList rows =
        generator.rows(1, QStringLiteral("movie"), kRows, 300, QStringLiteral("Movies"));
    if (grouped) {
        // A stable sort keeps provider order inside each category. Names compare as text, so
        // "Movies 10" comes before "Movies 2".
        std::stable_sort(rows.begin(), rows.end(), [](const Record& a, const Record& b) {
            return a.value("group_title").toString() < b.value("group_title").toString();
        });
    }
    return rows;
}

void InsertWorkload::writeInSlices(DatabaseHelper& store, const RecordList& rows) {
    // mid() shortens the last slice when fewer rows remain; 200 000 rows make 400 batches.
    for (qsizetype start = 0; start < rows.size(); start += kSlice) {
        QCoro::waitFor(store.insertChannelsBatch(rows.mid(start, kSlice)));
    }
}

void InsertWorkload::measure(benchmark::State& state, const RecordList& rows,
                             const std::function<void(DatabaseHelper&, const RecordList&)>& write) {
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        auto store = std::make_unique<DatabaseHelper>(dir.filePath(QStringLiteral("bench.db")));
        // Awaited before the clock starts, so this work is not charged to the first write.
        QCoro::waitFor(store->database());
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        write(*store, rows);
        seconds += static_cast<double>(timer.nsecsElapsed()) / 1e9;
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
    // All iterations count together: three passes of 200 000 rows in 6 s give 100 000 rows/s.
    state.counters["rows_per_s__rows/s"] =
        static_cast<double>(rows.size()) * static_cast<double>(state.iterations()) / seconds;
}
