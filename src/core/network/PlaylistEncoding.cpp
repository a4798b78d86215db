#include "core/network/PlaylistEncoding.h"

#include <QStringDecoder>

#include <simdjson.h>

#include <algorithm>

namespace {

// How much of the start is looked at: enough for a few hundred names.
constexpr qsizetype kSample = 64 * 1024;

} // namespace

PlaylistEncoding::Encoding PlaylistEncoding::guess(QByteArrayView content) {
    if (content.size() >= 2 && uchar(content[0]) == 0xFF && uchar(content[1]) == 0xFE) {
        return Encoding::Utf16LE;
    }
    if (content.size() >= 2 && uchar(content[0]) == 0xFE && uchar(content[1]) == 0xFF) {
        return Encoding::Utf16BE;
    }
    const qsizetype n = std::min(content.size(), kSample);
    // UTF-16 without a mark: text of ASCII letters leaves every other byte zero (which UTF-8
    // text never has, though the bytes may well be valid UTF-8).
    qsizetype zeroEven = 0;
    qsizetype zeroOdd = 0;
    for (qsizetype i = 0; i + 1 < n; i += 2) {
        zeroEven += content[i] == 0 ? 1 : 0;
        zeroOdd += content[i + 1] == 0 ? 1 : 0;
    }
    const qsizetype pairs = std::max<qsizetype>(1, n / 2);
    if (zeroOdd * 10 > pairs * 4 && zeroEven * 20 < pairs) {
        return Encoding::Utf16LE;
    }
    if (zeroEven * 10 > pairs * 4 && zeroOdd * 20 < pairs) {
        return Encoding::Utf16BE;
    }
    if (simdjson::validate_utf8(content.data(), size_t(content.size()))) {
        return Encoding::Utf8;
    }
    // Mostly UTF-8 with a few broken bytes (a cut download, one bad name) stays UTF-8: reading
    // it as a code page would spoil every name that is right.
    qsizetype valid = 0;
    qsizetype invalid = 0;
    for (qsizetype i = 0; i < n;) {
        const auto c = uchar(content[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        const int extra = c >= 0xF0 && c < 0xF5 ? 3 : c >= 0xE0 ? 2 : c >= 0xC2 && c < 0xE0 ? 1 : 0;
        int k = 1;
        while (extra > 0 && k <= extra && i + k < n && (uchar(content[i + k]) & 0xC0) == 0x80) {
            ++k;
        }
        if (extra > 0 && k == extra + 1) {
            ++valid;
            i += k;
        } else {
            ++invalid;
            ++i;
        }
    }
    if (valid >= invalid) {
        return Encoding::Utf8;
    }
    // A single-byte code page. In Cyrillic text most letters are bytes above 0x7F; in Western
    // text only the odd accented one is.
    qsizetype ascii = 0;
    qsizetype high = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const auto c = uchar(content[i]);
        if ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') {
            ++ascii;
        } else if (c >= 0xC0) {
            ++high;
        }
    }
    return high * 10 > (ascii + high) * 3 ? Encoding::Windows1251 : Encoding::Windows1252;
}

QByteArray PlaylistEncoding::toUtf8(QByteArray content) {
    const Encoding encoding = guess(content);
    switch (encoding) {
    case Encoding::Utf8:
        return content;
    case Encoding::Utf16LE:
    case Encoding::Utf16BE: {
        const bool marked = content.size() >= 2 && (uchar(content[0]) == 0xFF || uchar(content[0]) == 0xFE) &&
                            (uchar(content[1]) == 0xFE || uchar(content[1]) == 0xFF);
        QStringDecoder decode(encoding == Encoding::Utf16LE ? QStringConverter::Utf16LE
                                                            : QStringConverter::Utf16BE);
        return QString(decode(QByteArrayView(content).sliced(marked ? 2 : 0))).toUtf8();
    }
    case Encoding::Windows1251:
    case Encoding::Windows1252: {
        QStringDecoder decode(encoding == Encoding::Windows1251 ? "windows-1251" : "windows-1252");
        if (!decode.isValid()) {
            return QString::fromLatin1(content).toUtf8();
        }
        return QString(decode(content)).toUtf8();
    }
    }
    return content;
}
