#include "core/network/M3uParser.h"
#include "support/BenchUtil.h"
#include "support/M3uWorkloadGenerator.h"

#include <benchmark/benchmark.h>

#include <QSet>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The playlist under test: $LUMORA_BENCH_M3U when set, else the generated reference playlist.
// Read once per process; reading is not part of any figure's time.
const QByteArray& playlist(std::string& error) {
    static QString source;
    static const QByteArray data = [] {
        source = benchutil::inputOverride("LUMORA_BENCH_M3U");
        if (source.isEmpty()) {
            source = M3uWorkloadGenerator::ensure();
        }
        // Generating the workload must not count towards the parser's peak memory.
        benchutil::resetPeakRss();
        return source.isEmpty() ? QByteArray() : benchutil::readFile(source);
    }();
    if (data.isNull()) {
        error = "cannot read the playlist " +
                (source.isEmpty() ? std::string("(not generated)") : source.toStdString());
    }
    return data;
}

// The scan alone: what an import that stores entries in slices pays.
void m3u_parse(benchmark::State& state) {
    std::string error;
    const QByteArray& data = playlist(error);
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    qsizetype entries = 0;
    for (auto _ : state) {
        const QList<M3uEntry> result = M3uParser::parseEntries(data);
        entries = result.size();
        benchmark::DoNotOptimize(result.constData());
    }
    state.counters["entries"] = double(entries);
    state.counters["peak_rss__MB"] = benchutil::peakRssMb();
    state.SetBytesProcessed(state.iterations() * data.size());
}
BENCHMARK(m3u_parse)->Unit(benchmark::kMillisecond);

// The scan plus every entry as a catalogue record, all held at once (the peak memory figure).
void m3u_parse_records(benchmark::State& state) {
    std::string error;
    const QByteArray& data = playlist(error);
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    qsizetype records = 0;
    for (auto _ : state) {
        RecordList result = M3uParser::parse(data, 1);
        records = result.size();
        benchmark::DoNotOptimize(result.constData());
        // Freeing 200 000 maps costs about as much as building them; the importer pays that
        // later, slice by slice, so it is not part of the parse time.
        state.PauseTiming();
        result = RecordList();
        state.ResumeTiming();
    }
    state.counters["entries"] = double(records);
    state.counters["peak_rss__MB"] = benchutil::peakRssMb();
}
BENCHMARK(m3u_parse_records)->Unit(benchmark::kMillisecond);

} // namespace

// Side-by-side runs with other parsers use a line protocol instead of Google Benchmark's output:
//   m3u_bench --ext entries|records FILE RUNS
// reads FILE, parses it RUNS times and prints one JSON object per line ({"ev":"start",...},
// {"ev":"run","i":..,"ms":..,"counts":{..}} per run, {"ev":"done"}).
int runExternalProtocol(const char* mode, const char* file, int runs) {
    const QByteArray data = benchutil::readFile(QString::fromLocal8Bit(file));
    if (data.isNull()) {
        std::fprintf(stderr, "cannot read %s\n", file);
        return 1;
    }
    const bool records = std::strcmp(mode, "records") == 0;
    std::printf("{\"ev\":\"start\",\"rss_read_mb\":%.1f}\n", benchutil::peakRssMb());
    for (int i = 0; i < runs; ++i) {
        QSet<QByteArrayView> groups;
        qsizetype items = 0;
        qsizetype logos = 0;
        const auto t0 = std::chrono::steady_clock::now();
        if (records) {
            const RecordList result = M3uParser::parse(data, 1);
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                    .count();
            QSet<QString> names;
            for (const Record& r : result) {
                names.insert(r.value(QStringLiteral("group_title")).toString());
                logos += r.value(QStringLiteral("logo_url")).isValid() ? 1 : 0;
            }
            items = result.size();
            std::printf("{\"ev\":\"run\",\"i\":%d,\"ms\":%.2f,\"counts\":{\"items\":%lld,"
                        "\"groups\":%lld,\"logos\":%lld}}\n",
                        i, ms, qint64(items), qint64(names.size()), qint64(logos));
        } else {
            const QList<M3uEntry> result = M3uParser::parseEntries(data);
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                    .count();
            for (const M3uEntry& e : result) {
                groups.insert(e.groupTitle);
                logos += e.hasLogo ? 1 : 0;
            }
            items = result.size();
            std::printf("{\"ev\":\"run\",\"i\":%d,\"ms\":%.2f,\"counts\":{\"items\":%lld,"
                        "\"groups\":%lld,\"logos\":%lld}}\n",
                        i, ms, qint64(items), qint64(groups.size()), qint64(logos));
        }
        std::fflush(stdout);
    }
    std::printf("{\"ev\":\"done\"}\n");
    return 0;
}

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "--ext") == 0) {
        return runExternalProtocol(argv[2], argv[3], std::atoi(argv[4]));
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
