#include "core/network/M3uAttributes.h"

#include "core/network/M3uText.h"

#include <QVarLengthArray>

#include <cstring>
#include <string_view>

namespace {

// Which attribute the name that ends at `eq` (the "=" before a quote) is, or null. The name is
// the run of characters back to a blank or a quote; a playlist has millions of attributes, so
// its length picks the few names worth comparing.
M3uAttributes::Attribute* attributeAt(const char* lineBegin, const char* eq, M3uAttributes& a) {
    const char* nameBegin = eq;
    while (nameBegin > lineBegin && nameBegin[-1] != ' ' && nameBegin[-1] != '"' &&
           nameBegin[-1] != '\t' && nameBegin[-1] != ':' && eq - nameBegin < 16) {
        --nameBegin;
    }
    const QByteArrayView name(nameBegin, eq - nameBegin);
    const auto is = [&name](std::string_view lower) {
        return name.size() == qsizetype(lower.size()) && M3uText::hasAt(name, 0, lower);
    };
    switch (name.size()) {
    case 6:
        return is("tvg-id") ? &a.tvgId : nullptr;
    case 7:
        return is("catchup")   ? &a.catchup
               : is("url-tvg") ? &a.guideUrl
               : is("referer") ? &a.referrer
                               : nullptr;
    case 8:
        return is("tvg-name")   ? &a.name
               : is("tvg-logo") ? &a.logo
               : is("referrer") ? &a.referrer
                                : nullptr;
    case 9:
        return is("tvg-shift") ? &a.tvgShift : is("x-tvg-url") ? &a.guideUrl : nullptr;
    case 10:
        return is("user-agent") ? &a.userAgent : nullptr;
    case 11:
        return is("group-title") ? &a.group : is("http-origin") ? &a.origin : nullptr;
    case 12:
        return is("catchup-days") ? &a.catchupDays : nullptr;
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
    const char* outsideFrom = begin; // start of the text outside quotes not yet searched
    const char* p = begin;
    while (p < end) {
        const auto* q = static_cast<const char*>(std::memchr(p, '"', size_t(end - p)));
        if (!q) {
            break;
        }
        if (!inside && titleComma < 0) {
            if (const auto* comma = static_cast<const char*>(
                    std::memchr(outsideFrom, ',', size_t(q - outsideFrom)))) {
                titleComma = comma - begin;
            }
        }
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
        }
    }
    for (const Open& open : opens) {
        const char* valueBegin = open.quote + 1;
        const auto* close =
            static_cast<const char*>(std::memchr(valueBegin, '"', size_t(end - valueBegin)));
        open.attribute->found = close != nullptr;
        if (close) {
            open.attribute->value = QByteArrayView(valueBegin, close - valueBegin);
        }
    }
    return titleComma;
}
