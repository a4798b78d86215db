/*
 * Creates large byte buffers and asks the kernel for huge pages before their contents are written,
 * as the advice helps most on untouched memory. readAll fills such a buffer from a device.
 */
#include "core/utils/LargeBuffer.h"

#include <QIODevice>

#include <cstdint>

#include <sys/mman.h>

namespace {
constexpr std::uintptr_t kHugePage = std::uintptr_t(2) << 20;
}

void LargeBuffer::preferHugePages(void* data, std::size_t size) {
#if defined(MADV_HUGEPAGE)
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    // Rounds the start up and the end down: a buffer spanning 1 MB to 7 MB is advised from 2 MB to
    // 6 MB.
    const std::uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t last = (begin + size) & ~(kHugePage - 1);
    if (last > first) {
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
    }
#else
    Q_UNUSED(data);
    Q_UNUSED(size);
#endif
}

QByteArray LargeBuffer::allocate(qsizetype size) {
    QByteArray out(size, Qt::Uninitialized);
    preferHugePages(out.data(), std::size_t(out.size()));
    return out;
}

std::optional<QByteArray> LargeBuffer::readAll(QIODevice& device) {
    // A sequential device has no known total size to allocate for.
    if (device.isSequential()) {
        return device.readAll();
    }
    const qint64 left = device.size() - device.pos();
    QByteArray out = allocate(qsizetype(left));
    qint64 got = 0;
    while (got < left) {
        const qint64 n = device.read(out.data() + got, left - got);
        if (n < 0) {
            return std::nullopt;
        }
        if (n == 0) {
            // The device ended early; truncating below drops the uninitialised tail.
            break;
        }
        got += n;
    }
    out.truncate(qsizetype(got));
    return out;
}
