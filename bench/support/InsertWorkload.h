#pragma once

#include "core/utils/Record.h"

#include <benchmark/benchmark.h>

#include <functional>

class DatabaseHelper;

// The bulk-insert workload the store and import figures share: 200 000 movie rows over 300
// categories, written in the 500-row slices the importers use, each run into a fresh store.
class InsertWorkload {
public:
    InsertWorkload() = delete;

    static constexpr int kRows = 200'000;
    static constexpr int kSlice = 500;

    // The rows in provider order (categories interleaved), or grouped category by category.
    [[nodiscard]] static RecordList rows(bool grouped = false);

    // Consecutive slices, each awaited before the next.
    static void writeInSlices(DatabaseHelper& store, const RecordList& rows);

    // Times `write` putting `rows` into a fresh store on every iteration and reports the rate as
    // rows_per_s (from wall time: the work happens on the store's thread, not this one).
    static void measure(benchmark::State& state, const RecordList& rows,
                        const std::function<void(DatabaseHelper&, const RecordList&)>& write);
};
