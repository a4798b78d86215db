/*
 * Adds up and empties the two places that hold images, and turns a byte count into display text.
 * The folder walks run on a thread pool while the coroutine is suspended; the memory cache is
 * handled directly by the coroutine.
 */
#include "shared/widgets/ImageCacheStorage.h"

#include "core/utils/AppPaths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

#include <algorithm>
#include <cmath>

ImageCacheStorage::ImageCacheStorage() : ImageCacheStorage(defaultFolder(), ImageCache::shared()) {}

ImageCacheStorage::ImageCacheStorage(QString folder, ImageCache& memory)
    : m_folder(std::move(folder)), m_memory(&memory) {}

QString ImageCacheStorage::defaultFolder() {
    return AppPaths::dataFile(QStringLiteral("image_cache"));
}

QCoro::Task<qint64> ImageCacheStorage::measure() {
    // The walk captures its own copy of the path, so the pool thread does not touch this object's
    // members.
    const QString folder = m_folder;
    QFuture<qint64> walk = QtConcurrent::run([folder] {
        qint64 total = 0;
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            total += it.fileInfo().size();
        }
        return total;
    });
    const qint64 onDisk = co_await walk;
    // Read after the suspension, so this object and its memory cache must outlive the walk.
    co_return onDisk + m_memory->bytes();
}

QCoro::Task<> ImageCacheStorage::clear() {
    m_memory->clear();
    const QString folder = m_folder;
    QFuture<void> removal = QtConcurrent::run([folder] {
        // Lists files only, so the folder and its subfolders remain in place.
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile::remove(it.next());
        }
    });
    co_await removal;
}

QString ImageCacheStorage::label(qint64 bytes) {
    constexpr double kMiB = 1024.0 * 1024.0;
    const double mib = static_cast<double>(std::max<qint64>(bytes, 0)) / kMiB;
    // Units are binary: 1536 MiB reads "1.5 GB".
    if (mib >= 1024.0) {
        return QString::number(mib / 1024.0, 'f', 1) + QStringLiteral(" GB");
    }
    // A cache of a few kilobytes is not nothing: it reads "1 MB" until it is really empty.
    const qint64 whole = bytes > 0 ? std::max<qint64>(1, std::llround(mib)) : 0;
    return QString::number(whole) + QStringLiteral(" MB");
}
