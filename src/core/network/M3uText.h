#pragma once

#include <QByteArrayView>
#include <QtGlobal>

#include <string_view>

// The byte-level text work of the M3U scan, shared by the parser and the attribute reader: white
// space, ASCII case and line ends, all read straight from the UTF-8 bytes without decoding them.
class M3uText {
public:
    // Attribute names are matched in any case. The folding is plain ASCII so that the result never
    // depends on the process locale.
    [[nodiscard]] static constexpr uchar asciiLower(uchar c) {
        return (c >= 'A' && c <= 'Z') ? uchar(c + ('a' - 'A')) : c;
    }

    [[nodiscard]] static constexpr bool isAsciiSpace(uchar c) {
        return c == ' ' || (c >= 0x09 && c <= 0x0D);
    }

    // The Unicode white space that text trimming removes elsewhere in the app, plus U+FEFF so that
    // a byte order mark in front of the first line (or of any line, in concatenated files) goes
    // too.
    [[nodiscard]] static constexpr bool isWideSpace(char32_t c) {
        return c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
               c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000 ||
               c == 0xFEFF;
    }

    [[nodiscard]] static constexpr bool isContinuation(uchar c) { return (c & 0xC0) == 0x80; }

    // Length of the white space character at the start of [p, end), or 0. Every white space code
    // point above ASCII is encoded in two or three bytes.
    [[nodiscard]] static qsizetype leadingSpaceLength(const uchar* p, const uchar* end) {
        const uchar c = *p;
        if (c < 0x80) {
            return isAsciiSpace(c) ? 1 : 0;
        }
        if ((c & 0xE0) == 0xC0 && end - p >= 2 && isContinuation(p[1])) {
            return isWideSpace(char32_t((c & 0x1F) << 6 | (p[1] & 0x3F))) ? 2 : 0;
        }
        if ((c & 0xF0) == 0xE0 && end - p >= 3 && isContinuation(p[1]) && isContinuation(p[2])) {
            return isWideSpace(char32_t((c & 0x0F) << 12 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F))) ? 3
                                                                                                : 0;
        }
        return 0;
    }

    // Length of the white space character that ends [begin, end), or 0.
    [[nodiscard]] static qsizetype trailingSpaceLength(const uchar* begin, const uchar* end) {
        const uchar c = end[-1];
        if (c < 0x80) {
            return isAsciiSpace(c) ? 1 : 0;
        }
        if (!isContinuation(c) || end - begin < 2) {
            return 0;
        }
        if ((end[-2] & 0xE0) == 0xC0) {
            return leadingSpaceLength(end - 2, end) == 2 ? 2 : 0;
        }
        if (end - begin >= 3 && (end[-3] & 0xF0) == 0xE0) {
            return leadingSpaceLength(end - 3, end) == 3 ? 3 : 0;
        }
        return 0;
    }

    [[nodiscard]] static QByteArrayView trimmed(QByteArrayView v) {
        auto* b = reinterpret_cast<const uchar*>(v.data());
        auto* e = b + v.size();
        while (b < e) {
            const qsizetype n = leadingSpaceLength(b, e);
            if (n == 0) {
                break;
            }
            b += n;
        }
        while (e > b) {
            const qsizetype n = trailingSpaceLength(b, e);
            if (n == 0) {
                break;
            }
            e -= n;
        }
        return {reinterpret_cast<const char*>(b), e - b};
    }

    [[nodiscard]] static bool hasAt(QByteArrayView hay, qsizetype at,
                                    std::string_view lowerNeedle) {
        const auto n = qsizetype(lowerNeedle.size());
        if (hay.size() - at < n) {
            return false;
        }
        for (qsizetype k = 0; k < n; ++k) {
            if (asciiLower(uchar(hay[at + k])) != uchar(lowerNeedle[size_t(k)])) {
                return false;
            }
        }
        return true;
    }

    // The byte that ends lines: a line feed, or a carriage return in files written with CR alone
    // (the CR of a CRLF pair is trimmed away with the other blanks). The first line end decides.
    [[nodiscard]] static char lineBreakOf(QByteArrayView content) {
        for (qsizetype i = 0; i < content.size(); ++i) {
            if (content[i] == '\n') {
                return '\n';
            }
            if (content[i] == '\r') {
                return i + 1 < content.size() && content[i + 1] != '\n' ? '\r' : '\n';
            }
        }
        return '\n';
    }

    [[nodiscard]] static bool startsUtf16(QByteArrayView content) {
        return content.size() >= 2 && ((uchar(content[0]) == 0xFF && uchar(content[1]) == 0xFE) ||
                                       (uchar(content[0]) == 0xFE && uchar(content[1]) == 0xFF));
    }
};
