/*
 * Packs and unpacks gzip data in memory with zlib. Each function sets up its own z_stream, runs it
 * and releases it, so calls share nothing. A run that does not reach Z_STREAM_END gives an empty
 * string instead of partial output.
 */
#include "Gzip.h"

#include <zlib.h>

#include <algorithm>

namespace {
constexpr int kGzipWindow = 15 + 16; // 15-bit window, gzip header and trailer
constexpr std::size_t kChunk = 1 << 16;
} // namespace

std::string Gzip::compress(std::string_view data) {
    z_stream zs{};
    if (deflateInit2(&zs, Z_BEST_SPEED, Z_DEFLATED, kGzipWindow, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        return {};
    }
    std::string out;
    // deflateBound() gives the worst-case size, which lets the single Z_FINISH call below complete
    // without a loop.
    out.resize(deflateBound(&zs, static_cast<uLong>(data.size())) + 32);
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    zs.avail_in = static_cast<uInt>(data.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    const int rc = deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return rc == Z_STREAM_END ? out : std::string();
}

std::string Gzip::decompress(std::string_view data) {
    z_stream zs{};
    if (inflateInit2(&zs, kGzipWindow) != Z_OK) {
        return {};
    }
    std::string out;
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    zs.avail_in = static_cast<uInt>(data.size());
    int rc = Z_OK;
    // Each round adds 64 KiB of room and trims it to what was written. Input cut short ends in
    // Z_BUF_ERROR and so gives an empty result; bytes after the first gzip member are not read.
    while (rc == Z_OK) {
        const std::size_t before = out.size();
        out.resize(before + kChunk);
        zs.next_out = reinterpret_cast<Bytef*>(out.data() + before);
        zs.avail_out = static_cast<uInt>(kChunk);
        rc = inflate(&zs, Z_NO_FLUSH);
        out.resize(before + kChunk - zs.avail_out);
        if (rc == Z_BUF_ERROR && zs.avail_in == 0) {
            break;
        }
    }
    inflateEnd(&zs);
    return rc == Z_STREAM_END ? out : std::string();
}

std::string Gzip::zeros(std::size_t count) {
    z_stream zs{};
    if (deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, kGzipWindow, 8, Z_DEFAULT_STRATEGY) !=
        Z_OK) {
        return {};
    }
    const std::string block(kChunk, '\0');
    std::string out;
    char buffer[kChunk];
    std::size_t left = count;
    int rc = Z_OK;
    // The body runs at least once, so a count of 0 still makes a valid gzip file. A count of
    // 100000 takes two rounds, 65536 and then 34464 bytes with Z_FINISH.
    do {
        const std::size_t n = std::min(left, kChunk);
        left -= n;
        zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(block.data()));
        zs.avail_in = static_cast<uInt>(n);
        const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        do {
            zs.next_out = reinterpret_cast<Bytef*>(buffer);
            zs.avail_out = sizeof buffer;
            rc = deflate(&zs, flush);
            out.append(buffer, sizeof buffer - zs.avail_out);
        } while (zs.avail_out == 0);
    } while (left > 0);
    deflateEnd(&zs);
    return rc == Z_STREAM_END ? out : std::string();
}
