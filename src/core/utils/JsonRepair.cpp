/*
 * Mends JSON text in one pass over its bytes, tracking only whether the position is inside a
 * string; bytes outside strings are copied as they are. Untouched stretches are copied in bulk,
 * and no output is built until the first mend. withoutPreamble works apart from that pass: it
 * looks for the place where a list or object opens and returns a copy from there. Neither function
 * checks that the result is valid JSON.
 */
#include "core/utils/JsonRepair.h"

#include <cstdint>

namespace {

// The length of the well-formed UTF-8 sequence at `at` (shortest form, no surrogates, at most
// U+10FFFF), or 0 when the bytes there are not one.
int utf8Length(QByteArrayView text, qsizetype at) {
    const auto byte = [&](qsizetype i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(at);
    int length = 0;
    std::uint32_t min = 0;
    std::uint32_t code = 0;
    // 0xC0 and 0xC1 could only begin overlong forms, and leads above 0xF4 would exceed U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, min = 0x80, code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, min = 0x800, code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, min = 0x10000, code = lead & 0x07;
    } else {
        return 0;
    }
    if (at + length > text.size()) {
        return 0;
    }
    for (int i = 1; i < length; ++i) {
        const std::uint8_t next = byte(at + i);
        if ((next & 0xC0) != 0x80) {
            return 0;
        }
        code = (code << 6) | (next & 0x3F);
    }
    // The lead byte alone does not rule out overlong forms: E0 80 80 decodes to 0, below the
    // three-byte minimum of 0x800.
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return 0;
    }
    return length;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// The code unit of the "\uXXXX" escape at `at`, or -1.
int escapedUnit(QByteArrayView text, qsizetype at) {
    // The length test must come first, because the caller also asks about the position after an
    // escape, which can lie past the end.
    if (at + 6 > text.size() || text[at] != '\\' || text[at + 1] != 'u') {
        return -1;
    }
    int unit = 0;
    for (int i = 2; i < 6; ++i) {
        const int digit = hexValue(text[at + i]);
        if (digit < 0) {
            return -1;
        }
        unit = unit * 16 + digit;
    }
    return unit;
}

} // namespace

std::optional<QByteArray> JsonRepair::repaired(QByteArrayView json) {
    QByteArray out;
    bool changed = false;
    bool inString = false;
    qsizetype copiedTo = 0; // json[copiedTo, i) still has to be copied to `out`
    // Replaces json[from, to) and first flushes the untouched bytes before it, so calls must go
    // forward through the text. For a raw tab at index 2, it copies bytes 0 and 1, appends the
    // two-character escape and sets copiedTo to 3.
    const auto mend = [&](qsizetype from, qsizetype to, QByteArrayView with) {
        if (!changed) {
            out.reserve(json.size() + json.size() / 16 + 16);
            changed = true;
        }
        out.append(json.sliced(copiedTo, from - copiedTo));
        out.append(with);
        copiedTo = to;
    };
    static constexpr char kHex[] = "0123456789abcdef";
    for (qsizetype i = 0; i < json.size();) {
        const auto c = static_cast<std::uint8_t>(json[i]);
        if (!inString) {
            inString = c == '"';
            ++i;
            continue;
        }
        if (c == '"') {
            inString = false;
            ++i;
        } else if (c == '\\') {
            // NUL stands for the end of input, so a final backslash is doubled like one that
            // escapes nothing.
            const char next = i + 1 < json.size() ? json[i + 1] : '\0';
            if (next == 'u') {
                const int unit = escapedUnit(json, i);
                if (unit < 0) {
                    mend(i, i + 1, "\\\\"); // a "\u" without four digits: the backslash is text
                    ++i;
                } else if (unit >= 0xD800 && unit <= 0xDBFF) {
                    // A high surrogate is kept only with a low one right after it, and the 12
                    // bytes are passed together. Otherwise just its own 6 bytes are replaced, and
                    // whatever follows is examined afresh.
                    const int low = escapedUnit(json, i + 6);
                    if (low >= 0xDC00 && low <= 0xDFFF) {
                        i += 12;
                    } else {
                        mend(i, i + 6, "\\ufffd");
                        i += 6;
                    }
                } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
                    mend(i, i + 6, "\\ufffd");
                    i += 6;
                } else {
                    i += 6;
                }
            } else if (next != '\0' && QByteArrayView("\"\\/bfnrt").contains(next)) {
                // Both bytes are passed at once, so an escaped quote does not end the string and
                // an escaped backslash does not start another escape.
                i += 2;
            } else {
                mend(i, i + 1, "\\\\"); // a backslash that escapes nothing is itself
                ++i;
            }
        } else if (c < 0x20) {
            const char escaped[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
            switch (c) {
            case '\n':
                mend(i, i + 1, "\\n");
                break;
            case '\r':
                mend(i, i + 1, "\\r");
                break;
            case '\t':
                mend(i, i + 1, "\\t");
                break;
            default:
                mend(i, i + 1, QByteArrayView(escaped, sizeof escaped));
                break;
            }
            ++i;
        } else if (c >= 0x80) {
            const int length = utf8Length(json, i);
            if (length > 0) {
                i += length;
            } else {
                // Most such bytes are Latin-1 (the provider's panel stored names in it): Latin-1
                // letters keep their letter, anything else becomes the replacement character.
                if (c >= 0xA0) {
                    // Latin-1 codes equal their Unicode code points, so two UTF-8 bytes suffice:
                    // 0xE9 becomes 0xC3 0xA9.
                    const char latin1[] = {char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F))};
                    mend(i, i + 1, QByteArrayView(latin1, 2));
                } else {
                    mend(i, i + 1, "\xEF\xBF\xBD");
                }
                // Only one byte is consumed, so a valid sequence starting right after a stray byte
                // is still recognised.
                ++i;
            }
        } else {
            ++i;
        }
    }
    if (!changed) {
        return std::nullopt;
    }
    out.append(json.sliced(copiedTo));
    return out;
}

std::optional<QByteArray> JsonRepair::withoutPreamble(QByteArrayView json) {
    qsizetype at = 0;
    if (json.startsWith("\xEF\xBB\xBF")) {
        at = 3;
    }
    // Line feeds are not skipped, so an empty first line counts as preamble and the search moves
    // to the next line.
    auto opensJson = [&json](qsizetype i) {
        while (i < json.size() && (json[i] == ' ' || json[i] == '\t' || json[i] == '\r')) {
            ++i;
        }
        return i < json.size() && (json[i] == '[' || json[i] == '{');
    };
    if (!opensJson(at)) {
        // A warning takes a line or a few; the answer starts on a line of its own after it.
        constexpr qsizetype kPreambleLimit = 64 * 1024;
        qsizetype line = json.indexOf('\n', at);
        // The limit applies to the line break before the answer, not to the answer's length. With
        // "Notice", a line feed and "{", the break is at 6 and the answer starts at 7.
        while (line >= 0 && line < kPreambleLimit && !opensJson(line + 1)) {
            line = json.indexOf('\n', line + 1);
        }
        if (line < 0 || line >= kPreambleLimit) {
            return std::nullopt;
        }
        at = line + 1;
    }
    if (at == 0) {
        return std::nullopt;
    }
    return json.sliced(at).toByteArray();
}
