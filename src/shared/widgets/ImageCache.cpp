/*
 * Keeps decoded images in a list ordered by use, with a hash from key to list node and a running
 * byte total. A lookup moves its node to the front, an insert adds there, and eviction takes from
 * the back until both limits hold. List, hash and total change together under one mutex.
 */
#include "shared/widgets/ImageCache.h"

#include <QMutexLocker>

ImageCache& ImageCache::shared() {
    static ImageCache cache;
    return cache;
}

void ImageCache::setLimits(int maxCount, qint64 maxBytes) {
    QMutexLocker lock(&m_mutex);
    m_maxCount = std::max(0, maxCount);
    m_maxBytes = std::max<qint64>(0, maxBytes);
    evictLocked();
}

int ImageCache::maxCount() const {
    QMutexLocker lock(&m_mutex);
    return m_maxCount;
}

qint64 ImageCache::maxBytes() const {
    QMutexLocker lock(&m_mutex);
    return m_maxBytes;
}

bool ImageCache::lookup(const QString& key, QImage* image) {
    QMutexLocker lock(&m_mutex);
    const auto it = m_index.constFind(key);
    if (it == m_index.constEnd()) {
        return false;
    }
    // splice() relinks the node without copying it, so the iterator stored in the index stays
    // valid.
    m_order.splice(m_order.begin(), m_order, it.value());
    *image = m_order.front().second;
    return true;
}

void ImageCache::insert(const QString& key, const QImage& image) {
    QMutexLocker lock(&m_mutex);
    // A replaced entry gives its bytes back first, so a repeated key is not counted twice. This
    // comes before the size check: a refused image still removes the old one under its key.
    if (const auto it = m_index.constFind(key); it != m_index.constEnd()) {
        m_bytes -= it.value()->second.sizeInBytes();
        m_order.erase(it.value());
        m_index.remove(key);
    }
    // An image larger than the whole budget would only push everything else out.
    if (image.sizeInBytes() > m_maxBytes || m_maxCount == 0) {
        return;
    }
    m_order.emplace_front(key, image);
    m_index.insert(key, m_order.begin());
    m_bytes += image.sizeInBytes();
    evictLocked();
}

void ImageCache::clear() {
    QMutexLocker lock(&m_mutex);
    m_order.clear();
    m_index.clear();
    m_bytes = 0;
}

int ImageCache::count() const {
    QMutexLocker lock(&m_mutex);
    return static_cast<int>(m_order.size());
}

qint64 ImageCache::bytes() const {
    QMutexLocker lock(&m_mutex);
    return m_bytes;
}

// The caller must already hold m_mutex. It is not recursive, so calling a public method such as
// count() from here would deadlock.
void ImageCache::evictLocked() {
    while (!m_order.empty() &&
           (static_cast<int>(m_order.size()) > m_maxCount || m_bytes > m_maxBytes)) {
        // Size and key are read from the node before pop_back() destroys it.
        m_bytes -= m_order.back().second.sizeInBytes();
        m_index.remove(m_order.back().first);
        m_order.pop_back();
    }
}
