/*
 * Keeps one deflate stream open across pack() calls, so the results joined in call order form a
 * single gzip file. If the stream could not be opened, pack() returns empty strings.
 */
#include "GzipStream.h"

#include <zlib.h>

namespace {
constexpr int kStreamWindow = 15 + 16; // 15-bit window, gzip header and trailer
} // namespace

GzipStream::GzipStream() : m_stream(std::make_unique<z_stream_s>()) {
    m_open = deflateInit2(m_stream.get(), Z_BEST_SPEED, Z_DEFLATED, kStreamWindow, 8,
                          Z_DEFAULT_STRATEGY) == Z_OK;
}

GzipStream::~GzipStream() {
    if (m_open) {
        deflateEnd(m_stream.get());
    }
}

std::string GzipStream::pack(std::string_view piece, bool last) {
    std::string out;
    if (!m_open) {
        return out;
    }
    z_stream_s& zs = *m_stream;
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(piece.data()));
    zs.avail_in = static_cast<uInt>(piece.size());
    char buffer[1 << 16];
    do {
        zs.next_out = reinterpret_cast<Bytef*>(buffer);
        zs.avail_out = sizeof buffer;
        // Without a flush zlib may hold input back, so a small piece can return nothing and come
        // out with a later call.
        deflate(&zs, last ? Z_FINISH : Z_NO_FLUSH);
        out.append(buffer, sizeof buffer - zs.avail_out);
    } while (zs.avail_out == 0);
    return out;
}
