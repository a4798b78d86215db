#include "core/services/XmltvText.h"

#include "core/utils/LargeBuffer.h"

#include <QStringDecoder>

#include <algorithm>

#include <zlib.h>

std::optional<QByteArray> XmltvText::gunzip(QByteArrayView data, bool* tooLarge,
                                            qsizetype maxBytes) {
    if (tooLarge) {
        *tooLarge = false;
    }
    if (data.isEmpty()) {
        return std::nullopt;
    }
    // A single-member file names its inflated size (modulo 4 GiB) in its last four bytes; when
    // that is plausible, start there, else guess eight to one, and grow by halves.
    qsizetype expected = data.size() * 8;
    if (data.size() >= 18) {
        const auto* tail = reinterpret_cast<const unsigned char*>(data.data() + data.size() - 4);
        const qsizetype named = qsizetype(tail[0]) | qsizetype(tail[1]) << 8 |
                                qsizetype(tail[2]) << 16 | qsizetype(tail[3]) << 24;
        if (named >= data.size() / 2 && named <= data.size() * 1100) {
            expected = named + 1;
        }
    }
    // Past the bounds the answer is refused, so no buffer ever grows beyond them (plus the
    // 64 KiB the last step may need).
    const qsizetype ceiling = maxBytes + 64 * 1024;
    const qsizetype plausible =
        std::max<qsizetype>(qsizetype(64) << 20, data.size() * kMaxInflateRatio);
    QByteArray out = LargeBuffer::allocate(std::min<qsizetype>(
        std::max<qsizetype>(std::min(expected, plausible), 64 * 1024), ceiling));
    z_stream zs{};
    if (inflateInit2(&zs, 15 + 32) != Z_OK) {
        return std::nullopt;
    }
    qsizetype produced = 0;
    qsizetype consumed = 0;
    bool ok = false;
    while (true) {
        const auto inChunk = std::min<qsizetype>(data.size() - consumed, 1 << 30);
        const bool overRatio = produced > (qsizetype(64) << 20) &&
                               produced / std::max<qsizetype>(consumed, 1) > kMaxInflateRatio;
        if (produced > maxBytes || overRatio) {
            if (tooLarge) {
                *tooLarge = true;
            }
            break;
        }
        if (out.size() - produced < 64 * 1024) {
            out.resize(std::min(out.size() + out.size() / 2, ceiling));
        }
        // In steps of 16 MiB at most, so that the bounds are checked as the stream unpacks.
        const auto outChunk = std::min<qsizetype>(out.size() - produced, 16 << 20);
        zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data() + consumed));
        zs.avail_in = uInt(inChunk);
        zs.next_out = reinterpret_cast<Bytef*>(out.data() + produced);
        zs.avail_out = uInt(outChunk);
        const int rc = inflate(&zs, Z_NO_FLUSH);
        consumed += inChunk - qsizetype(zs.avail_in);
        produced += outChunk - qsizetype(zs.avail_out);
        if (rc == Z_STREAM_END) {
            // Concatenated members form one file; trailing zero padding ends it.
            const bool moreMember = data.size() - consumed >= 2 &&
                                    static_cast<unsigned char>(data[consumed]) == 0x1F &&
                                    static_cast<unsigned char>(data[consumed + 1]) == 0x8B;
            if (!moreMember) {
                ok = true;
                break;
            }
            if (inflateReset(&zs) != Z_OK) {
                break;
            }
            continue;
        }
        if (rc == Z_OK || (rc == Z_BUF_ERROR && zs.avail_out == 0)) {
            if (consumed >= data.size() && zs.avail_out != 0) {
                break; // input ended before the stream did
            }
            continue;
        }
        break; // data error, memory error or a stream that stops short
    }
    inflateEnd(&zs);
    if (!ok) {
        return std::nullopt;
    }
    out.truncate(produced);
    out.squeeze();
    return out;
}

qsizetype XmltvText::textLength(QByteArrayView utf8, qsizetype limit, bool* malformed) {
    // Every UTF-16 unit comes from at most three bytes.
    if (utf8.size() >= limit * 3) {
        return limit;
    }
    // The decoder keeps its state between chunks, so a character cut by a 4 MiB boundary is
    // completed by the next chunk.
    QStringDecoder decoder(QStringDecoder::Utf8);
    qsizetype length = 0;
    constexpr qsizetype kChunk = qsizetype(4) << 20;
    QString buffer;
    for (qsizetype at = 0; at < utf8.size(); at += kChunk) {
        buffer = decoder(utf8.sliced(at, std::min(kChunk, utf8.size() - at)));
        length += buffer.size();
        if (length >= limit) {
            return limit;
        }
    }
    // Written only after a full count; both early returns leave the caller's value untouched.
    if (malformed) {
        *malformed = decoder.hasError();
    }
    return length;
}

QByteArray XmltvText::toUtf8(const QByteArray& text) {
    // UTF-16 is told by its byte order mark; the declaration inside then names the encoding
    // the text no longer has.
    const bool wide = text.size() >= 2 && ((uchar(text[0]) == 0xFF && uchar(text[1]) == 0xFE) ||
                                           (uchar(text[0]) == 0xFE && uchar(text[1]) == 0xFF));
    QByteArray converted;
    if (wide) {
        const bool little = uchar(text[0]) == 0xFF;
        QStringDecoder decode(little ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        converted = QString(decode(QByteArrayView(text).sliced(2))).toUtf8();
    }
    const QByteArray& source = wide ? converted : text;
    // The declaration counts only at the very first byte; after a UTF-16 body this returns the
    // converted text.
    if (!source.startsWith("<?xml")) {
        return source;
    }
    const qsizetype declarationEnd = source.indexOf("?>");
    if (declarationEnd < 0 || declarationEnd > 400) {
        return source;
    }
    // Lower-casing keeps the length, so positions found in this copy also fit source.
    const QByteArray declaration = source.left(declarationEnd).toLower();
    const qsizetype at = declaration.indexOf("encoding");
    if (at < 0) {
        return source;
    }
    qsizetype p = at + 8;
    while (p < declaration.size() && (declaration[p] == ' ' || declaration[p] == '=')) {
        ++p;
    }
    if (p >= declaration.size() || (declaration[p] != '"' && declaration[p] != '\'')) {
        return source;
    }
    const qsizetype valueEnd = declaration.indexOf(declaration[p], p + 1);
    if (valueEnd < 0) {
        return source;
    }
    const QByteArray encoding = declaration.mid(p + 1, valueEnd - p - 1).trimmed();
    if (encoding == "utf-8" || encoding == "utf8") {
        return source;
    }
    // With <?xml version="1.0" encoding="ISO-8859-1"?> the opening quote is at 29 and the closing
    // one at 40, so 30 bytes are kept, the name is swapped, and the closing quote follows. The
    // rest starts at "?>".
    const QByteArray head =
        source.left(p + 1) + "UTF-8" + source.mid(valueEnd, declarationEnd - valueEnd);
    const QByteArrayView rest = QByteArrayView(source).sliced(declarationEnd);
    // These bytes are UTF-8 already, so only the label changes; decoding them again would garble
    // them.
    if (wide) {
        return head + rest.toByteArray();
    }
    if (encoding == "iso-8859-1" || encoding == "latin1" || encoding == "latin-1" ||
        encoding == "iso_8859-1") {
        return head + QString::fromLatin1(rest).toUtf8();
    }
    // Windows-1252, ISO-8859-15, Windows-1251 and the like; an encoding nobody knows is read as
    // UTF-8, as before.
    QStringDecoder decode(encoding.constData());
    if (!decode.isValid()) {
        return source;
    }
    return head + QString(decode(rest)).toUtf8();
}

// The tag is sought without its ">", so "</tv >" counts too, and text may follow it. The match is
// case-sensitive.
bool XmltvText::isWhole(QByteArrayView utf8) {
    return utf8.lastIndexOf(QByteArrayView("</tv")) >= 0;
}
