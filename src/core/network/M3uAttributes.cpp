#include "core/network/M3uAttributes.h"

#include "core/network/M3uText.h"

#include <QVarLengthArray>

#include <cstring>
#include <string_view>

namespace {

// Which attribute `name` is, or null; a playlist has millions of attributes, so its length picks
// the few names worth comparing.
[[gnu::always_inline]] inline M3uAttributes::Attribute* attributeNamed(QByteArrayView name,
                                                                      M3uAttributes& a) {
    const auto is = [&name](std::string_view lower) {
        return name.size() == qsizetype(lower.size()) && M3uText::hasAt(name, 0, lower);
    };
    // url-tvg and x-tvg-url both name guides; whichever comes second is kept as well.
    M3uAttributes::Attribute* guide = a.guideUrl.found ? &a.guideUrlOther : &a.guideUrl;
    switch (name.size()) {
    case 6:
        return is("tvg-id") ? &a.tvgId : nullptr;
    case 7:
        return is("catchup")   ? &a.catchup
               : is("url-tvg") ? guide
               : is("referer") ? &a.referrer
               : is("tvg-rec") ? &a.tvgRec
                               : nullptr;
    case 8:
        return is("tvg-name")   ? &a.name
               : is("tvg-logo") ? &a.logo
               : is("referrer") ? &a.referrer
                                : nullptr;
    case 9:
        return is("tvg-shift")   ? &a.tvgShift
               : is("x-tvg-url") ? guide
               : is("timeshift") ? &a.timeshift
                                 : nullptr;
    case 10:
        return is("user-agent") ? &a.userAgent : nullptr;
    case 11:
        return is("group-title") ? &a.group : is("http-origin") ? &a.origin : nullptr;
    case 12:
        return is("catchup-days") ? &a.catchupDays : is("catchup-type") ? &a.catchupType : nullptr;
    case 13:
        return is("http-referrer") ? &a.referrer : nullptr;
    case 14:
        return is("catchup-source") ? &a.catchupSource : nullptr;
    case 15:
        return is("http-user-agent") ? &a.userAgent : nullptr;
    default:
        return nullptr;
    }
}

// Which attribute the name that ends at `eq` (the "=" before a quote) is, or null. The name is
// the run of characters back to a blank or a quote.
M3uAttributes::Attribute* attributeAt(const char* lineBegin, const char* eq, M3uAttributes& a) {
    const char* nameBegin = eq;
    while (nameBegin > lineBegin && nameBegin[-1] != ' ' && nameBegin[-1] != '"' &&
           nameBegin[-1] != '\t' && nameBegin[-1] != ':' && eq - nameBegin < 16) {
        --nameBegin;
    }
    return attributeNamed(QByteArrayView(nameBegin, eq - nameBegin), a);
}

// Whether [b, e), text outside double quotes, holds an "=" that the quick scan cannot read: one
// not directly before a double quote (`name='x'`, `name=x`, `name = "x"`).
bool hasUnusualEquals(const char* b, const char* e, const char* quote) {
    for (const char* p = b; p < e;) {
        const auto* eq = static_cast<const char*>(std::memchr(p, '=', size_t(e - p)));
        if (!eq) {
            return false;
        }
        if (eq + 1 != quote) {
            return true;
        }
        p = eq + 1;
    }
    return false;
}

} // namespace

qsizetype M3uAttributes::scan(QByteArrayView line) {
    if (line.isEmpty()) {
        return -1; // an empty view may have no data at all, which memchr must not be given
    }
    const char* begin = line.data();
    const char* end = begin + line.size();
    struct Open {
        Attribute* attribute;
        const char* quote;
    };
    QVarLengthArray<Open, 12> opens;
    qsizetype titleComma = -1;
    bool inside = false;
    bool unusual = false;
    const char* outsideFrom = begin; // start of the text outside quotes not yet searched
    const char* p = begin;
    while (p < end) {
        const auto* q = static_cast<const char*>(std::memchr(p, '"', size_t(end - p)));
        if (!q) {
            break;
        }
        if (!inside && titleComma < 0) {
            const char* segmentEnd = q;
            if (const auto* comma = static_cast<const char*>(
                    std::memchr(outsideFrom, ',', size_t(q - outsideFrom)))) {
                titleComma = comma - begin;
                segmentEnd = comma;
            }
            // The usual text between two values ("\" tvg-name=") has its one "=" right before
            // the quote; any other is a form the quick reading cannot take. Such text is short:
            // a second attribute in it (an unquoted one) makes it longer than any one name with
            // its quote and blank, so only longer text is searched.
            const char* last = segmentEnd == q ? q - 1 : segmentEnd;
            constexpr qsizetype kOneName = 16;
            unusual = unusual || (last - outsideFrom > kOneName &&
                                  std::memchr(outsideFrom, '=', size_t(last - outsideFrom)));
        }
        // "name = \"value\"": blanks between the "=" and the quote.
        unusual = unusual || (!inside && titleComma < 0 && q > begin && q[-1] == ' ' &&
                              q - 2 >= begin && (q[-2] == '=' || q[-2] == ' '));
        inside = !inside;
        outsideFrom = q + 1;
        if (q > begin && q[-1] == '=') {
            Attribute* attribute = attributeAt(begin, q - 1, *this);
            if (attribute && !attribute->found) {
                attribute->found = true; // claimed: a later occurrence does not count
                opens.append({attribute, q});
            }
        }
        p = q + 1;
    }
    if (titleComma < 0) {
        if (inside) {
            titleComma = line.indexOf(',');
        } else if (const auto* comma = static_cast<const char*>(
                       std::memchr(outsideFrom, ',', size_t(end - outsideFrom)))) {
            titleComma = comma - begin;
            unusual = unusual || hasUnusualEquals(outsideFrom, comma, nullptr);
        } else {
            unusual = unusual || hasUnusualEquals(outsideFrom, end, nullptr);
        }
    }
    unclosed = inside;
    if (unusual) {
        return scanGeneral(line);
    }
    for (const Open& open : opens) {
        const char* valueBegin = open.quote + 1;
        const auto* close =
            static_cast<const char*>(std::memchr(valueBegin, '"', size_t(end - valueBegin)));
        open.attribute->found = close != nullptr;
        if (close) {
            open.attribute->set(QByteArrayView(valueBegin, close - valueBegin));
        }
    }
    return titleComma;
}

qsizetype M3uAttributes::scanGeneral(QByteArrayView line) {
    const bool wasUnclosed = unclosed;
    *this = M3uAttributes{};
    unclosed = wasUnclosed;
    const char* begin = line.data();
    const char* end = begin + line.size();
    const char* p = begin;
    // After "#EXTINF:" (or "#EXTM3U") come the duration and the attributes, then the title.
    if (const auto* colon = static_cast<const char*>(std::memchr(begin, ':', size_t(end - begin)))) {
        p = colon + 1;
    } else if (line.startsWith("#EXTM3U")) {
        p = begin + 7;
    }
    auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    while (p < end) {
        while (p < end && isBlank(*p)) {
            ++p;
        }
        if (p >= end) {
            break;
        }
        if (*p == ',') {
            return p - begin;
        }
        const char* nameBegin = p;
        while (p < end && !isBlank(*p) && *p != '=' && *p != ',') {
            ++p;
        }
        const QByteArrayView name(nameBegin, p - nameBegin);
        const char* afterName = p;
        while (p < end && isBlank(*p)) {
            ++p;
        }
        if (p >= end || *p != '=') {
            p = afterName; // a bare word (the duration): the next token starts after it
            continue;
        }
        ++p;
        while (p < end && isBlank(*p)) {
            ++p;
        }
        QByteArrayView value;
        bool closed = true;
        if (p < end && (*p == '"' || *p == '\'')) {
            const char quote = *p;
            const auto* close =
                static_cast<const char*>(std::memchr(p + 1, quote, size_t(end - p - 1)));
            if (!close) {
                closed = false;
                value = QByteArrayView(p + 1, end - p - 1);
                p = end;
            } else {
                value = QByteArrayView(p + 1, close - p - 1);
                p = close + 1;
            }
        } else {
            const char* valueBegin = p;
            while (p < end && !isBlank(*p) && *p != ',') {
                ++p;
            }
            value = QByteArrayView(valueBegin, p - valueBegin);
        }
        Attribute* attribute = attributeNamed(name, *this);
        if (attribute && !attribute->found && closed) {
            attribute->found = true;
            attribute->set(value);
        }
        if (!closed) {
            // A value that never closes: the title falls back to the line's first comma.
            return line.indexOf(',');
        }
    }
    return -1;
}

qsizetype M3uAttributes::scanJoined(QByteArrayView& line, const char*& rest, const char* end,
                                    char lineBreak) {
    const qsizetype comma = scan(line);
    if (!unclosed || line.isEmpty()) {
        return comma;
    }
    const char* q = rest;
    for (int joined = 0; joined < 2 && q < end; ++joined) {
        const auto* more = static_cast<const char*>(std::memchr(q, lineBreak, size_t(end - q)));
        const char* moreEnd = more ? more : end;
        const QByteArrayView following = M3uText::trimmed(QByteArrayView(q, moreEnd - q));
        if (!following.isEmpty() && following[0] == '#') {
            break; // the next directive
        }
        const QByteArrayView longer =
            M3uText::trimmed(QByteArrayView(line.data(), moreEnd - line.data()));
        M3uAttributes again;
        const qsizetype againComma = again.scan(longer);
        q = more ? more + 1 : end;
        if (!again.unclosed) {
            *this = again;
            line = longer;
            rest = q;
            return againComma;
        }
    }
    return comma;
}
