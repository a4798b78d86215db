/*
 * Recognises a packed body by its leading bytes and unpacks it layer by layer in memory until
 * plain bytes remain. unpack() asks packingOf() before each layer, sends gzip and zlib to
 * XmltvText::gunzip and the other packings to libarchive, and feeds the result into the next
 * round. A failed layer ends the whole attempt with nothing, and `tooLarge` tells an exceeded
 * bound from broken data.
 */
#include "core/services/GuideUnpacker.h"

#include "core/services/XmltvText.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <memory>

namespace {

bool startsWith(QByteArrayView body, std::initializer_list<unsigned char> magic) {
    if (body.size() < qsizetype(magic.size())) {
        return false;
    }
    qsizetype i = 0;
    for (const unsigned char m : magic) {
        // Plain char may be signed: 0x8B would then compare as -117 and never equal 139.
        if (static_cast<unsigned char>(body[i++]) != m) {
            return false;
        }
    }
    return true;
}

using ArchivePtr = std::unique_ptr<archive, decltype(&archive_read_free)>;

// Where a zip is read: the first regular file named *.xml, else the first regular file.
bool seekGuideEntry(archive* a, bool zip) {
    archive_entry* entry = nullptr;
    if (!zip) {
        // The raw format presents the whole decompressed stream as one entry, so a single header
        // is read.
        return archive_read_next_header(a, &entry) == ARCHIVE_OK;
    }
    // The names come from the archive: they pick an entry and are never used as a path.
    while (archive_read_next_header(a, &entry) == ARCHIVE_OK) {
        if (archive_entry_filetype(entry) == AE_IFREG &&
            QByteArray(archive_entry_pathname(entry)).toLower().endsWith(".xml")) {
            return true;
        }
    }
    return false; // no XML by name; the caller reopens for the fallback
}

// One layer of xz, bzip2 or zip through libarchive, under the same bounds as gzip.
std::optional<QByteArray> unpackArchive(const QByteArray& body, bool zip, bool* tooLarge,
                                        qsizetype maxBytes) {
    // An archive handle only reads forward, so the second search through a zip needs a freshly
    // opened one. libarchive reads straight from the memory of `body`, which must outlive the
    // handle.
    auto open = [&body, zip]() {
        ArchivePtr a(archive_read_new(), &archive_read_free);
        if (zip) {
            archive_read_support_format_zip(a.get());
        } else {
            archive_read_support_filter_xz(a.get());
            archive_read_support_filter_bzip2(a.get());
            archive_read_support_format_raw(a.get());
        }
        if (archive_read_open_memory(a.get(), body.constData(), size_t(body.size())) !=
            ARCHIVE_OK) {
            a.reset();
        }
        return a;
    };
    ArchivePtr a = open();
    if (!a) {
        return std::nullopt;
    }
    if (!seekGuideEntry(a.get(), zip)) {
        if (!zip) {
            return std::nullopt;
        }
        // No entry named .xml: take the first regular file.
        a = open();
        archive_entry* entry = nullptr;
        bool found = false;
        while (a && archive_read_next_header(a.get(), &entry) == ARCHIVE_OK) {
            if (archive_entry_filetype(entry) == AE_IFREG) {
                found = true;
                break;
            }
        }
        if (!found) {
            return std::nullopt;
        }
    }
    QByteArray out;
    qsizetype produced = 0;
    constexpr qsizetype kStep = qsizetype(1) << 20;
    while (true) {
        // The ratio counts only past 64 MiB, so small, highly repetitive guides are not refused.
        // At 70 MiB unpacked from 1 MiB the ratio is 70. Both bounds are tested before each read,
        // including the one that reports the end, so finished output has passed them.
        const bool overRatio =
            produced > (qsizetype(64) << 20) &&
            produced / std::max<qsizetype>(body.size(), 1) > XmltvText::kMaxInflateRatio;
        if (produced > maxBytes || overRatio) {
            if (tooLarge) {
                *tooLarge = true;
            }
            return std::nullopt;
        }
        if (out.size() - produced < kStep) {
            // Keeps at least 1 MiB free for the next read while growing by half, which limits
            // copying: an empty buffer becomes 1 MiB, a full one of 4 MiB becomes 6 MiB.
            out.resize(std::max(out.size() + out.size() / 2, produced + kStep));
        }
        const la_ssize_t n =
            archive_read_data(a.get(), out.data() + produced, size_t(out.size() - produced));
        if (n < 0) {
            return std::nullopt;
        }
        if (n == 0) {
            break;
        }
        produced += n;
    }
    // The buffer is larger than what was read: the unused tail is cut off, then the spare capacity
    // is given back.
    out.truncate(produced);
    out.squeeze();
    return out;
}

} // namespace

GuideUnpacker::Packing GuideUnpacker::packingOf(QByteArrayView body) {
    if (startsWith(body, {0x1F, 0x8B})) {
        return Packing::Gzip;
    }
    if (startsWith(body, {0xFD, '7', 'z', 'X', 'Z', 0x00})) {
        return Packing::Xz;
    }
    // Three letters could begin ordinary text, so the block-size digit is required as well.
    if (startsWith(body, {'B', 'Z', 'h'}) && body.size() > 3 && body[3] >= '1' && body[3] <= '9') {
        return Packing::Bzip2;
    }
    if (startsWith(body, {'P', 'K', 0x03, 0x04})) {
        return Packing::Zip;
    }
    // A zlib header: deflate with a window of at most 32 KiB, and a check over both bytes.
    if (body.size() >= 2) {
        const auto cmf = static_cast<unsigned char>(body[0]);
        const auto flg = static_cast<unsigned char>(body[1]);
        // For 0x78 0x9C the low four bits are 8, the high four are 7, and 120 * 256 + 156 = 30876
        // is 996 * 31, so it passes. A stream that needs a preset dictionary (0x20) is left out.
        // XML starting with "<" (0x3C) fails the first test.
        if ((cmf & 0x0F) == 8 && (cmf >> 4) <= 7 && (cmf * 256 + flg) % 31 == 0 &&
            (flg & 0x20) == 0) {
            return Packing::Zlib;
        }
    }
    return Packing::None;
}

std::optional<QByteArray> GuideUnpacker::unpack(const QByteArray& body, bool* tooLarge,
                                                qsizetype maxBytes) {
    if (tooLarge) {
        *tooLarge = false;
    }
    // A negative bound, the default argument, selects the general limit.
    if (maxBytes < 0) {
        maxBytes = XmltvText::kMaxInflatedBytes;
    }
    // Gzip over gzip is seen; more layers than this are not a guide.
    constexpr int kMaxLayers = 3;
    QByteArray current = body;
    // Gzip over gzip unpacks in rounds 0 and 1, and round 2 finds plain bytes and returns them.
    // The bounds apply to each layer on its own.
    for (int layer = 0; layer < kMaxLayers; ++layer) {
        std::optional<QByteArray> next;
        switch (packingOf(current)) {
        case Packing::None:
            return current;
        case Packing::Gzip:
        case Packing::Zlib:
            next = XmltvText::gunzip(current, tooLarge, maxBytes);
            break;
        case Packing::Xz:
        case Packing::Bzip2:
            next = unpackArchive(current, false, tooLarge, maxBytes);
            break;
        case Packing::Zip:
            next = unpackArchive(current, true, tooLarge, maxBytes);
            break;
        }
        if (!next) {
            return std::nullopt;
        }
        current = std::move(*next);
    }
    // Reached after three unpacked layers: the result counts only if it is not packed yet again.
    return packingOf(current) == Packing::None ? std::optional<QByteArray>(current) : std::nullopt;
}
