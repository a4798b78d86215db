#pragma once

#include <QByteArray>
#include <QString>

// Helpers every benchmark program shares. Figures: each benchmark's name is a figure in
// milliseconds; a user counter named `<suffix>__<unit>` is the figure `<name>_<suffix>` in that
// unit (scripts/bench turns the output into figures that way).
namespace benchutil {

// Highest resident set size of this process so far, in MB (VmHWM), or -1 when unknown.
[[nodiscard]] double peakRssMb();

// Resident set size of this process now, in MB (VmRSS), or -1 when unknown.
[[nodiscard]] double currentRssMb();

// The resident size once the allocator has handed its free pages back, so that two readings
// compare what is held rather than what happens to be cached.
[[nodiscard]] double settledRssMb();

// Forgets the high-water mark so far, so that the peak belongs to what runs next (for example
// not to generating a workload). Returns false where the kernel does not allow it.
bool resetPeakRss();

// Folder for generated workloads: $LUMORA_BENCH_DATA when set, else `bench-data` next to the
// build's bin folder. Created when missing.
[[nodiscard]] QString dataDirectory();

// The whole file, or a null QByteArray when it cannot be read.
[[nodiscard]] QByteArray readFile(const QString& path);

// The value of an environment variable naming an input file, or empty.
[[nodiscard]] QString inputOverride(const char* variable);

} // namespace benchutil
