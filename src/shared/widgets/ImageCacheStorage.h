#pragma once

#include "shared/widgets/ImageCache.h"

#include <QString>
#include <qcoro/qcorotask.h>

// Everything the image cache keeps: decoded images in memory and downscaled copies on disk. The
// settings screen measures and empties both; the folder walk runs off the UI thread.
class ImageCacheStorage {
public:
    // The app's own cache: the shared memory cache and the folder the image provider writes.
    ImageCacheStorage();
    ImageCacheStorage(QString folder, ImageCache& memory);

    [[nodiscard]] static QString defaultFolder();
    [[nodiscard]] QString folder() const { return m_folder; }

    // Bytes held in memory plus the size of the files on disk.
    QCoro::Task<qint64> measure();
    // Empties the memory cache and deletes the copies on disk; what could not be deleted (a file
    // being written right now) stays and is counted by the next measure().
    QCoro::Task<> clear();

    // "0 MB", "12 MB", "1.4 GB": what the cache card shows.
    [[nodiscard]] static QString label(qint64 bytes);

private:
    QString m_folder;
    ImageCache* m_memory;
};
