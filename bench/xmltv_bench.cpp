// Guide parsing and lookup figures: xmltv_parse (+ _peak_rss, _programmes) and the per-call
// time of a guide lookup by id, by display name and by the containment search.
#include "ProviderSim.h"
#include "core/services/CustomEpgService.h"
#include "core/services/XmltvScanner.h"
#include "core/utils/LargeBuffer.h"
#include "support/BenchUtil.h"
#include "support/XmltvWorkloadGenerator.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <QCoroTask>
#include <QRegularExpression>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// The generated file, the ids and the display names looked up below all derive from these same
// options, which is what lets a lookup match the guide. The first two values are also spelled out
// in the file name in guidePath, so they have to change together.
const XmltvWorkloadGenerator::Options kWorkload{5000, 7, 42};
// Noon of the third day counted from 1735689600, which comes to 1735905600 (3 January 2025, 12:00
// UTC).
constexpr qint64 kGuideNoon = 1735689600 + 2 * 86400 + 12 * 3600;

// An override wins over the generated workload and is returned as given, so the guide in use may
// not hold the generated channels; runLookups allows for that.
QString guidePath() {
    const QString custom = benchutil::inputOverride("LUMORA_BENCH_XMLTV");
    if (!custom.isEmpty()) {
        return custom;
    }
    const QString path =
        QDir(benchutil::dataDirectory()).filePath(QStringLiteral("guide_5000ch_7d.xml"));
    if (!XmltvWorkloadGenerator::ensureFile(path, kWorkload)) {
        qFatal("cannot write the guide workload to %s", qPrintable(path));
    }
    return path;
}

// A file that cannot be opened ends the process, while a read that yields no value gives an empty
// text.
QByteArray readGuide() {
    QFile file(guidePath());
    if (!file.open(QIODevice::ReadOnly)) {
        qFatal("cannot read %s", qPrintable(file.fileName()));
    }
    // Read the way the app reads its cached guide, so the parse meets the same memory.
    return LargeBuffer::readAll(file).value_or(QByteArray());
}

// Returns a reference to the static pointer so that lookupService can fill it. It starts null, and
// the guide stays alive until the process ends.
std::shared_ptr<const EpgGuide>& sharedGuide() {
    static std::shared_ptr<const EpgGuide> guide;
    return guide;
}

// The text is loaded ahead of the loop, so disk time stays out of the figure. The guide is a local
// of the loop body, so releasing it is timed along with the parse.
void xmltv_parse(benchmark::State& state) {
    const QByteArray text = readGuide();
    benchutil::resetPeakRss();
    qint64 programmes = 0;
    for (auto _ : state) {
        EpgGuide guide = CustomEpgService::parseXmltvFast(text);
        programmes = guide.entryCount();
        benchmark::DoNotOptimize(programmes);
    }
    state.counters["peak_rss__MB"] = benchutil::peakRssMb();
    state.counters["programmes"] = double(programmes);
    state.counters["input_MB"] = double(text.size()) / 1048576.0;
}

// Built once, on the first call, because the library may run a benchmark function several times to
// settle its iteration count. The service is kept for the whole process and shared by the three
// lookup benchmarks.
CustomEpgService& lookupService() {
    static CustomEpgService* service = [] {
        auto* s = new CustomEpgService();
        if (!sharedGuide()) {
            sharedGuide() =
                std::make_shared<const EpgGuide>(CustomEpgService::parseXmltvFast(readGuide()));
        }
        s->installGuide(sharedGuide());
        // A fixed clock keeps the answers independent of the day the benchmark is run.
        s->setClock([] { return kGuideNoon; });
        return s;
    }();
    return service[0];
}

// The service is fetched before the loop, so parsing the guide on first use is not counted as
// lookup time.
void runLookups(benchmark::State& state, const Record& channel) {
    CustomEpgService& service = lookupService();
    bool found = true;
    for (auto _ : state) {
        auto result = service.getEpgForChannel(channel);
        // One miss is enough to turn this false for good, yet the lookup above still runs in each
        // iteration.
        found = found && result.has_value();
        benchmark::DoNotOptimize(result);
    }
    // A miss is an error only with the generated guide; one supplied through the variable need not
    // contain these channels.
    if (!found && qEnvironmentVariableIsEmpty("LUMORA_BENCH_XMLTV")) {
        state.SkipWithError("lookup found nothing");
    }
}

void get_epg_for_channel_by_id(benchmark::State& state) {
    Record channel;
    channel.insert(QStringLiteral("name"), QStringLiteral("Anything"));
    // Channel 2500 sits in the middle of the 5000. The name above is a placeholder, so the id has
    // to make the match.
    channel.insert(QStringLiteral("tvg_id"), XmltvWorkloadGenerator::channelId(kWorkload, 2500));
    runLookups(state, channel);
}

void get_epg_for_channel_by_name(benchmark::State& state) {
    Record channel;
    // No id is set, which leaves the name as the only thing to match on.
    channel.insert(QStringLiteral("name"), XmltvWorkloadGenerator::displayName(kWorkload, 2500));
    runLookups(state, channel);
}

void get_epg_for_channel_fuzzy(benchmark::State& state) {
    // A fragment of a late channel's id: no exact key, found by walking most of the keys.
    const QString id = XmltvWorkloadGenerator::channelId(kWorkload, 4000);
    Record channel;
    // Drops the first and last character: an id of 10 characters leaves the 8 in between.
    channel.insert(QStringLiteral("name"), id.mid(1, id.size() - 2));
    runLookups(state, channel);
}

// The whole sync of a large gzip guide from the simulated provider: download over loopback,
// inflate, parse, install and the cache-file rule.
void xmltv_sync_gzip(benchmark::State& state) {
    // 5000 guided channels over 7 days ahead plus the past day the provider always includes.
    ProviderSim sim{ProviderSimConfig{.liveCount = 5000,
                                      .movieCount = 1,
                                      .seriesCount = 1,
                                      .guideDays = 6,
                                      .guideChannelLimit = 5000,
                                      .guideStart = 1735689600}};
    if (!sim.start()) {
        state.SkipWithError("provider-sim did not start");
        return;
    }
    sim.prerender();
    const double xmlMb = double(sim.guide().xmltv()->size()) / 1048576.0;
    const double gzMb = double(sim.guide().xmltvGzip()->size()) / 1048576.0;
    QTemporaryDir dataDir;
    // Set before the first service is made. The variable applies to the whole process and outlasts
    // this function, so the start-up benchmark sets a folder of its own.
    qputenv("LUMORA_DATA_DIR", dataDir.path().toUtf8());
    const QString url = QString::fromStdString(sim.baseUrl()) + QStringLiteral("/epg/guide.xml.gz");
    benchutil::resetPeakRss();
    bool ok = true;
    int keys = 0;
    for (auto _ : state) {
        CustomEpgService service;
        service.setSettingReader(
            [](QString) -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; });
        // waitFor runs an event loop until the coroutine ends, which relies on the application
        // object made in main. After one failure the short circuit skips further syncs, and the
        // run is reported as failed.
        ok = ok && QCoro::waitFor(service.syncCustomEpg(url));
        keys = service.mappedChannelCount();
    }
    state.counters["peak_rss__MB"] = benchutil::peakRssMb();
    state.counters["xml_MB"] = xmlMb;
    state.counters["gzip_MB"] = gzMb;
    state.counters["keys"] = keys;
    if (!ok) {
        state.SkipWithError("sync failed");
    }
}

// From a 20 MB cached guide on disk to the first answer of a fresh service.
void custom_epg_startup_20mb(benchmark::State& state) {
    QTemporaryDir dataDir;
    qputenv("LUMORA_DATA_DIR", dataDir.path().toUtf8());
    const XmltvWorkloadGenerator::Options small{420, 7, 42};
    // The guide has to be in place before the first init, and its path is asked for only once the
    // data folder is set.
    XmltvWorkloadGenerator::writeFile(CustomEpgService::cacheFilePath(), small);
    Record channel;
    channel.insert(QStringLiteral("tvg_id"), XmltvWorkloadGenerator::channelId(small, 200));
    bool ok = true;
    for (auto _ : state) {
        // A new service in each iteration makes init start without a guide in memory.
        CustomEpgService service;
        QCoro::waitFor(service.init());
        ok = ok && service.getEpgForChannel(channel).has_value();
    }
    state.counters["cache_MB"] =
        double(QFileInfo(CustomEpgService::cacheFilePath()).size()) / 1048576.0;
    if (!ok) {
        state.SkipWithError("no guide after start-up");
    }
}

} // namespace

BENCHMARK(xmltv_parse)->Unit(benchmark::kMillisecond);
BENCHMARK(get_epg_for_channel_by_id)->Unit(benchmark::kMillisecond);
BENCHMARK(get_epg_for_channel_by_name)->Unit(benchmark::kMillisecond);
BENCHMARK(get_epg_for_channel_fuzzy)->Unit(benchmark::kMillisecond);
BENCHMARK(xmltv_sync_gzip)->Unit(benchmark::kMillisecond);
BENCHMARK(custom_epg_startup_20mb)->Unit(benchmark::kMillisecond);

namespace {

// `xmltv_bench --peer FILE RUNS`: the side-by-side protocol of the peer comparison (JSON lines:
// start, one line per run with its parse time and counts, done).
int runAsPeer(const QString& path, int runs) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return 1;
    }
    const QByteArray text = file.readAll();
    std::printf("{\"ev\":\"start\",\"rss_read_mb\":%.1f}\n", benchutil::peakRssMb());
    // Output to a pipe is buffered in blocks, so flushing lets the reading process see the line at
    // once.
    std::fflush(stdout);
    // Counted once and outside the timer, so it adds nothing to the parse times.
    const qsizetype channels = XmltvScanner::channelNames(text).size();
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        const EpgGuide guide = CustomEpgService::parseXmltvFast(text);
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        qint64 rawEntity = 0;
        qint64 amp = 0;
        // Static, so the pattern is compiled once for all runs. Ignoring case also accepts forms
        // such as &#X1F;.
        static const QRegularExpression entity(
            QStringLiteral("&(amp|lt|gt|quot|apos|#\\d+|#x[0-9a-f]+);"),
            QRegularExpression::CaseInsensitiveOption);
        for (quint32 e = 0; e < quint32(guide.entryCount()); ++e) {
            const EpgEntry& entry = guide.entry(e);
            const QByteArrayView title(entry.title, entry.titleSize);
            // This cheap byte test spares most work: only titles with an ampersand are decoded and
            // matched. "Tom &amp; Jerry" then counts as a raw entity, "Tom & Jerry" as a plain
            // ampersand.
            if (!title.contains('&')) {
                continue;
            }
            if (QString::fromUtf8(title).contains(entity)) {
                ++rawEntity;
            } else {
                ++amp;
            }
        }
        std::printf("{\"ev\":\"run\",\"i\":%d,\"ms\":%.1f,\"counts\":{\"programmes\":%lld,"
                    "\"channels\":%lld,\"title_raw_entity\":%lld,\"title_amp\":%lld}}\n",
                    i, ms, static_cast<long long>(guide.entryCount()),
                    static_cast<long long>(channels), static_cast<long long>(rawEntity),
                    static_cast<long long>(amp));
        std::fflush(stdout);
    }
    std::printf("{\"ev\":\"done\"}\n");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Checked before the benchmark library reads the arguments, so it does not meet this option. A
    // RUNS that is not a number becomes 0, which prints just the start and done lines.
    if (argc == 4 && std::string(argv[1]) == "--peer") {
        return runAsPeer(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]));
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
