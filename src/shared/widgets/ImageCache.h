#pragma once

#include <QHash>
#include <QImage>
#include <QMutex>
#include <QString>

#include <list>

// The decoded-image memory cache behind every AppCachedImage: least recently used images leave
// first once either limit (image count, bytes) is passed. Lite mode lowers the limits through
// setLimits(); lowering them evicts at once. Thread-safe: image loads finish on worker threads.
class ImageCache {
public:
    static constexpr int kDefaultMaxCount = 1500;
    static constexpr qint64 kDefaultMaxBytes = 256LL * 1024 * 1024;

    ImageCache() = default;

    // The one cache of the process.
    [[nodiscard]] static ImageCache& shared();

    void setLimits(int maxCount, qint64 maxBytes);
    [[nodiscard]] int maxCount() const;
    [[nodiscard]] qint64 maxBytes() const;

    [[nodiscard]] bool lookup(const QString& key, QImage* image);
    void insert(const QString& key, const QImage& image);
    void clear();

    [[nodiscard]] int count() const;
    [[nodiscard]] qint64 bytes() const;

private:
    void evictLocked();

    mutable QMutex m_mutex;
    int m_maxCount = kDefaultMaxCount;
    qint64 m_maxBytes = kDefaultMaxBytes;
    qint64 m_bytes = 0;
    // Most recently used at the front.
    std::list<std::pair<QString, QImage>> m_order;
    QHash<QString, std::list<std::pair<QString, QImage>>::iterator> m_index;
};
