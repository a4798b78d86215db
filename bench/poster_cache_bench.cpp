// Memory while a grid scrolls through 1 000 posters: every poster goes through the cached image
// provider (fetched, stored downscaled on disk, decoded into the memory cache). Reports what the
// memory cache holds afterwards against its limits (1 500 images, 256 MiB) and the process's
// peak resident memory.
#include "shared/widgets/CachedImageProvider.h"

#include <QBuffer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace {

// Encodes one 600x900 picture in memory, which then serves as the body of each poster. The three
// channels follow different patterns, so the pixel at x=300, y=2 is (44, 2, 88) and the JPEG is
// not one flat colour.
QByteArray posterJpeg() {
    QImage image(600, 900, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            image.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
        }
    }
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "jpg", 85);
    return out;
}

// Takes the number out of the VmHWM line and turns kB into MiB: "VmHWM:  204800 kB" is cut to
// "204800 kB", then "204800", giving 200. Returns 0 when the file or the line is missing.
double peakRssMiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    // Read in one go because files under /proc report a size of 0, which makes a loop on atEnd()
    // unreliable.
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) {
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
        }
    }
    return 0;
}

void BM_ScrollThousandPosters(benchmark::State& state) {
    const QByteArray body = posterJpeg();
    for (auto _ : state) {
        QTemporaryDir dir;
        ImageCache cache;
        CachedImageProvider provider(
            dir.filePath(QStringLiteral("images")),
            [&body](QUrl,
                    CachedImageProvider::Headers) -> QCoro::Task<CachedImageProvider::FetchResult> {
                // Answers without a network. The body is captured by reference and outlives the
                // provider, being declared before the loop.
                co_return CachedImageProvider::FetchResult{true, body, {}};
            },
            cache);
        for (int i = 0; i < 1000; ++i) {
            const QString id = QStringLiteral("http%3A%2F%2Fposters%2F") + QString::number(i);
            std::unique_ptr<QQuickImageResponse> response(provider.requestImageResponse(id, {}));
            QEventLoop loop;
            // Queued, so that a finish signalled before exec() starts still ends the loop; a
            // direct quit() at that point would be lost.
            QObject::connect(response.get(), &QQuickImageResponse::finished, &loop,
                             &QEventLoop::quit, Qt::QueuedConnection);
            // Limits the wait for one poster to 10 s, after which the scroll moves on to the next.
            QTimer::singleShot(10000, &loop, &QEventLoop::quit);
            loop.exec();
        }
        state.counters["cached_images"] = cache.count();
        state.counters["cached_MiB"] = static_cast<double>(cache.bytes()) / (1024.0 * 1024.0);
        state.counters["limit_MiB"] = static_cast<double>(cache.maxBytes()) / (1024.0 * 1024.0);
    }
    // The peak covers the whole life of the process, including the encoding of the source picture.
    state.counters["peak_rss_MiB"] = peakRssMiB();
}
BENCHMARK(BM_ScrollThousandPosters)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    // Has to be set before the application object exists, because the platform plugin is chosen in
    // its constructor.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
