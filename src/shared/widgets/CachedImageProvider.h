#pragma once

#include "shared/widgets/ImageCache.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QQuickAsyncImageProvider>
#include <QSize>
#include <QString>
#include <QUrl>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

// The "image://cached/<address>" provider behind AppCachedImage. An image is fetched once with
// the app's image headers, stored on disk downscaled to at most 720 x 480, and decoded into the
// shared memory cache at most 260 x 390 (aspect kept), so grids of hundreds of posters stay small.
// Decoding and disk work run off the UI thread; fetching runs on the thread that owns the
// provider's fetcher (the UI thread).
class CachedImageProvider : public QQuickAsyncImageProvider {
public:
    struct FetchResult {
        bool ok = false;
        QByteArray body;
        QString error;
    };
    using Headers = QList<QPair<QByteArray, QByteArray>>;
    using Fetcher = std::function<QCoro::Task<FetchResult>(QUrl url, Headers headers)>;

    static constexpr QSize kDiskSize{720, 480};
    static constexpr QSize kDecodeSize{260, 390};
    static constexpr qint64 kMaxBodyBytes = 16LL * 1024 * 1024;

    // `cacheFolder` is where downscaled copies live; `fetcher` downloads one address.
    CachedImageProvider(QString cacheFolder, Fetcher fetcher,
                        ImageCache& cache = ImageCache::shared());
    ~CachedImageProvider() override;

    QQuickImageResponse* requestImageResponse(const QString& id,
                                              const QSize& requestedSize) override;

    // The headers every image request carries.
    [[nodiscard]] static Headers requestHeaders();
    // True for addresses that are never requested: empty, blanks, or "null" in any case.
    [[nodiscard]] static bool isBlankAddress(const QString& address);
    // Only http and https addresses with a host are ever fetched.
    [[nodiscard]] static bool isWebAddress(const QString& address);
    // Where the downscaled copy of `address` is kept.
    [[nodiscard]] QString diskPath(const QString& address) const;
    // The size an image of `size` is scaled to so it fits in `bounds` (never enlarged).
    [[nodiscard]] static QSize boundedSize(const QSize& size, const QSize& bounds);

    class Worker;

private:
    std::shared_ptr<Worker> m_worker;
};
