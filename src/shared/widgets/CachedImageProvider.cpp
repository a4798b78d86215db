#include "shared/widgets/CachedImageProvider.h"

#include "core/utils/AppPaths.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPointer>
#include <QQuickTextureFactory>
#include <QSaveFile>
#include <QThread>
#include <QtConcurrent>
#include <qcoro/qcorofuture.h>

namespace {

// A picture that shows nothing: a pixel or a line of them, or nothing but transparency (the
// stand-in some providers serve for a logo they do not have). The box shows its fallback instead.
bool showsNothing(const QImage& image) {
    if (image.width() < 2 || image.height() < 2) {
        return true;
    }
    if (!image.hasAlphaChannel()) {
        return false;
    }
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(line[x]) != 0) {
                return false;
            }
        }
    }
    return true;
}

// Decodes `bytes` scaled to fit `bounds`; a null image when the bytes are no image (an HTML
// error page, a truncated file) or a picture that shows nothing.
QImage decodeBounded(const QByteArray& bytes, const QSize& bounds) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isValid()) {
        reader.setScaledSize(CachedImageProvider::boundedSize(size, bounds));
    }
    QImage image = reader.read();
    if (!image.isNull() && !size.isValid()) {
        const QSize target = CachedImageProvider::boundedSize(image.size(), bounds);
        if (target != image.size()) {
            image = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
    }
    return showsNothing(image) ? QImage() : image;
}

QByteArray encodeForDisk(const QImage& image) {
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    // Posters are photos; logos need transparency, which JPEG cannot keep.
    const bool alpha = image.hasAlphaChannel();
    // The test is on the pixel format, so an opaque picture stored with an alpha channel also
    // becomes a PNG.
    QImageWriter writer(&buffer, alpha ? "png" : "jpg");
    if (!alpha) {
        writer.setQuality(88);
    }
    // Empty bytes mean the encoding failed; the caller then writes no file.
    return writer.write(image) ? out : QByteArray();
}

class CachedImageResponse : public QQuickImageResponse {
public:
    // The image and error must be set before finished() is emitted, because the QML engine reads
    // them in answer to that signal.
    void finishWith(const QImage& image, const QString& error) {
        m_image = image;
        m_error = error;
        emit finished();
    }
    [[nodiscard]] QQuickTextureFactory* textureFactory() const override {
        return QQuickTextureFactory::textureFactoryForImage(m_image);
    }
    [[nodiscard]] QString errorString() const override { return m_error; }

private:
    QImage m_image;
    QString m_error;
};

} // namespace

// Lives on the UI thread: holds the fetcher (HTTP clients belong to the thread that made them).
class CachedImageProvider::Worker : public QObject {
public:
    Worker(QString folder, Fetcher fetcher, ImageCache& cache)
        : m_folder(std::move(folder)), m_fetcher(std::move(fetcher)), m_cache(cache) {}

    // The hash gives a file name of fixed length without characters a path cannot hold. The ending
    // is the same for PNG and JPEG, as the reader tells them apart by content.
    QString diskPath(const QString& address) const {
        const QByteArray hash =
            QCryptographicHash::hash(address.toUtf8(), QCryptographicHash::Sha1).toHex();
        return QDir(m_folder).filePath(QString::fromLatin1(hash) + QStringLiteral(".img"));
    }

    QCoro::Task<> load(QString address, QPointer<CachedImageResponse> response) {
        const QString key = address;
        const QString path = diskPath(address);
        // 1. A copy on disk: decode it off this thread.
        // (Futures are made before co_await: g++ 12 mangles lambdas inside co_await expressions.)
        QFuture<QImage> fromDisk = QtConcurrent::run([path] {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? decodeBounded(file.readAll(), kDecodeSize)
                                                  : QImage();
        });
        QImage image = co_await fromDisk;
        if (image.isNull()) {
            // 2. Fetch, then downscale, store and decode off this thread.
            FetchResult fetched;
            if (m_fetcher) {
                fetched = co_await m_fetcher(QUrl(address), requestHeaders());
            } else {
                fetched.error = QStringLiteral("no image fetcher");
            }
            if (fetched.ok && fetched.body.size() > kMaxBodyBytes) {
                fetched = {false, {}, QStringLiteral("image too large")};
            }
            if (!fetched.ok) {
                finish(response, {},
                       fetched.error.isEmpty() ? QStringLiteral("download failed") : fetched.error);
                co_return;
            }
            const QString folder = m_folder;
            QFuture<QImage> stored =
                QtConcurrent::run([body = std::move(fetched.body), path, folder] {
                    const QImage scaled = decodeBounded(body, kDiskSize);
                    if (scaled.isNull()) {
                        return QImage();
                    }
                    // A folder that cannot be written only costs the disk copy.
                    AppPaths::makePrivateFolder(folder);
                    QSaveFile file(path);
                    const QByteArray encoded = encodeForDisk(scaled);
                    if (!encoded.isEmpty() && file.open(QIODevice::WriteOnly)) {
                        file.setPermissions(AppPaths::kPrivateFile);
                        file.write(encoded);
                        file.commit();
                    }
                    const QSize target = boundedSize(scaled.size(), kDecodeSize);
                    return target == scaled.size() ? scaled
                                                   : scaled.scaled(target, Qt::IgnoreAspectRatio,
                                                                   Qt::SmoothTransformation);
                });
            image = co_await stored;
            if (image.isNull()) {
                finish(response, {}, QStringLiteral("not an image"));
                co_return;
            }
        }
        m_cache.insert(key, image);
        finish(response, image, {});
    }

    static void finish(const QPointer<CachedImageResponse>& response, const QImage& image,
                       const QString& error) {
        // The pointer is null once the response has been deleted; the loaded image is in the cache
        // by then and serves the next request.
        if (response) {
            response->finishWith(image, error);
        }
    }

    QString m_folder;
    Fetcher m_fetcher;
    ImageCache& m_cache;
};

// The worker belongs to the thread that constructs the provider, and load() is queued to that
// thread.
CachedImageProvider::CachedImageProvider(QString cacheFolder, Fetcher fetcher, ImageCache& cache)
    : m_worker(std::make_shared<Worker>(std::move(cacheFolder), std::move(fetcher), cache)) {}

CachedImageProvider::~CachedImageProvider() = default;

QQuickImageResponse* CachedImageProvider::requestImageResponse(const QString& id,
                                                               const QSize& /*requestedSize*/) {
    auto* response = new CachedImageResponse;
    const QString address = QUrl::fromPercentEncoding(id.toUtf8()).trimmed();
    // Answers known at once are still delivered from the event loop, after the loader has
    // connected to the response.
    const auto finishLater = [response](const QImage& image, const QString& error) {
        QMetaObject::invokeMethod(
            response, [response, image, error] { response->finishWith(image, error); },
            Qt::QueuedConnection);
        return response;
    };
    if (isBlankAddress(address)) {
        // Never requested: the element shows its fallback box.
        return finishLater({}, QStringLiteral("no address"));
    }
    if (!isWebAddress(address)) {
        // A provider's logo or a guide's icon must not read this machine's files (file:, qrc:)
        // or decode whatever a data: address holds: only pictures from the web are shown.
        return finishLater({}, QStringLiteral("not a web address"));
    }
    QImage cached;
    if (m_worker->m_cache.lookup(address, &cached)) {
        return finishLater(cached, {});
    }
    // The response is created on the image loader's thread; the work runs on the worker's.
    response->moveToThread(m_worker->thread());
    QPointer<CachedImageResponse> guard(response);
    std::weak_ptr<Worker> weak = m_worker;
    QMetaObject::invokeMethod(
        m_worker.get(),
        [weak, address, guard] {
            if (auto worker = weak.lock()) {
                worker->load(address, guard);
            } else if (guard) {
                guard->finishWith({}, QStringLiteral("image cache closed"));
            }
        },
        Qt::QueuedConnection);
    return response;
}

CachedImageProvider::Headers CachedImageProvider::requestHeaders() {
    return {{QByteArrayLiteral("User-Agent"),
             QByteArrayLiteral("REZAZiduzoreViv/3.1.5 (Linux; Android TV)")},
            {QByteArrayLiteral("Accept"),
             QByteArrayLiteral("image/webp,image/apng,image/*,*/*;q=0.8")}};
}

bool CachedImageProvider::isBlankAddress(const QString& address) {
    const QString t = address.trimmed();
    // The whole text is compared: " NULL " counts as blank, "null.png" does not.
    return t.isEmpty() || t.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0;
}

bool CachedImageProvider::isWebAddress(const QString& address) {
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

QString CachedImageProvider::diskPath(const QString& address) const {
    // Trimmed as in requestImageResponse(), otherwise the hash would name another file.
    return m_worker->diskPath(address.trimmed());
}

QSize CachedImageProvider::boundedSize(const QSize& size, const QSize& bounds) {
    if (size.width() <= bounds.width() && size.height() <= bounds.height()) {
        return size;
    }
    // 400x200 in bounds of 100x100 becomes 100x50. A strip of 4000x1 would round to 100x0, an
    // empty size, so each side is raised to at least 1.
    return size.scaled(bounds, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}
