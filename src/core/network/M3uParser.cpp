#include "core/network/M3uParser.h"

#include <QStringDecoder>
#include <QUrl>
#include <QVarLengthArray>

#include <cstring>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

constexpr QByteArrayView kUnknownChannel("Unknown Channel");
constexpr QByteArrayView kUncategorized("Uncategorized");
constexpr QByteArrayView kExtInf("#EXTINF:");
constexpr QByteArrayView kExtGrp("#EXTGRP:");
constexpr QByteArrayView kExtM3u("#EXTM3U");

// Attribute names are matched in any case. The folding is plain ASCII so that the result never
// depends on the process locale.
constexpr uchar asciiLower(uchar c) {
    return (c >= 'A' && c <= 'Z') ? uchar(c + ('a' - 'A')) : c;
}

constexpr bool isAsciiSpace(uchar c) {
    return c == ' ' || (c >= 0x09 && c <= 0x0D);
}

// The Unicode white space that text trimming removes elsewhere in the app, plus U+FEFF so that a
// byte order mark in front of the first line (or of any line, in concatenated files) goes too.
constexpr bool isWideSpace(char32_t c) {
    return c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 ||
           c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

constexpr bool isContinuation(uchar c) {
    return (c & 0xC0) == 0x80;
}

// Length of the white space character at the start of [p, end), or 0. Every white space code
// point above ASCII is encoded in two or three bytes.
qsizetype leadingSpaceLength(const uchar* p, const uchar* end) {
    const uchar c = *p;
    if (c < 0x80) {
        return isAsciiSpace(c) ? 1 : 0;
    }
    if ((c & 0xE0) == 0xC0 && end - p >= 2 && isContinuation(p[1])) {
        return isWideSpace(char32_t((c & 0x1F) << 6 | (p[1] & 0x3F))) ? 2 : 0;
    }
    if ((c & 0xF0) == 0xE0 && end - p >= 3 && isContinuation(p[1]) && isContinuation(p[2])) {
        return isWideSpace(char32_t((c & 0x0F) << 12 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F))) ? 3 : 0;
    }
    return 0;
}

// Length of the white space character that ends [begin, end), or 0.
qsizetype trailingSpaceLength(const uchar* begin, const uchar* end) {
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

QByteArrayView trimmed(QByteArrayView v) {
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

bool hasAt(QByteArrayView hay, qsizetype at, std::string_view lowerNeedle) {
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

struct Attribute {
    QByteArrayView value;
    bool found = false;
};

// The attributes an #EXTINF line (or the #EXTM3U header) is read for.
struct Attributes {
    Attribute name;
    Attribute group;
    Attribute logo;
    Attribute tvgId;
    Attribute userAgent;
    Attribute referrer;
    Attribute tvgShift;
    Attribute catchup;
    Attribute catchupDays;
    Attribute catchupSource;
    Attribute guideUrl;
};

// Which attribute the name that ends at `eq` (the "=" before a quote) is, or null. The name is
// the run of characters back to a blank or a quote; a playlist has millions of attributes, so
// its length picks the few names worth comparing.
Attribute* attributeAt(const char* lineBegin, const char* eq, Attributes& a) {
    const char* nameBegin = eq;
    while (nameBegin > lineBegin && nameBegin[-1] != ' ' && nameBegin[-1] != '"' &&
           nameBegin[-1] != '\t' && nameBegin[-1] != ':' && eq - nameBegin < 16) {
        --nameBegin;
    }
    const QByteArrayView name(nameBegin, eq - nameBegin);
    const auto is = [&name](std::string_view lower) {
        return name.size() == qsizetype(lower.size()) && hasAt(name, 0, lower);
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
        return is("group-title") ? &a.group : nullptr;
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

// Finds the first `name="…"` of each known attribute of a line, each on its own: the first
// occurrence of an attribute wins even when it sits inside another attribute's value. An opening
// without a closing quote matches nothing, and then no later occurrence can match either, since
// its closing quote would have to come later still. Returns where the title starts: after the
// first comma outside double quotes, since attribute values ("The Good, the Bad and the Ugly",
// "Action, Adventure", data: logos) hold commas of their own; a line whose quotes never close
// falls back to its first comma. -1 when there is no comma.
qsizetype scanAttributes(QByteArrayView line, Attributes& a) {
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
            Attribute* attribute = attributeAt(begin, q - 1, a);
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

QByteArrayView valueOr(const Attribute& attribute, QByteArrayView fallback) {
    return attribute.found && !trimmed(attribute.value).isEmpty() ? trimmed(attribute.value)
                                                                  : fallback;
}

// The value of a "#EXTVLCOPT:http-user-agent=…" style option, when the line is that option.
std::optional<QByteArrayView> vlcOption(QByteArrayView line, std::string_view lowerName) {
    constexpr QByteArrayView kOption("#EXTVLCOPT:");
    if (!line.startsWith(kOption)) {
        return std::nullopt;
    }
    const QByteArrayView rest = trimmed(line.sliced(kOption.size()));
    const auto n = qsizetype(lowerName.size());
    if (rest.size() <= n || rest[n] != '=' || !hasAt(rest, 0, lowerName)) {
        return std::nullopt;
    }
    return trimmed(rest.sliced(n + 1));
}

bool containsIgnoringCase(QByteArrayView hay, std::string_view lowerNeedle) {
    const auto n = qsizetype(lowerNeedle.size());
    const auto first = uchar(lowerNeedle[0]);
    for (qsizetype i = 0; i + n <= hay.size(); ++i) {
        if (asciiLower(uchar(hay[i])) != first) {
            continue;
        }
        qsizetype k = 1;
        while (k < n && asciiLower(uchar(hay[i + k])) == uchar(lowerNeedle[size_t(k)])) {
            ++k;
        }
        if (k == n) {
            return true;
        }
    }
    return false;
}

// The address path without its query, fragment or the request headers some playlists append
// after a "|".
QByteArrayView addressPath(QByteArrayView url) {
    for (qsizetype i = 0; i < url.size(); ++i) {
        const char c = url[i];
        if (c == '?' || c == '#' || c == '|') {
            return url.first(i);
        }
    }
    return url;
}

M3uEntry::StreamType classify(QByteArrayView url, QByteArrayView group) {
    using T = M3uEntry::StreamType;
    // The address decides first: a path that ends in a video file extension, or a /movie/ folder
    // anywhere in it, means a movie whatever the category says; then a /series/ folder means a
    // series. An extension inside the path ("/name.mp4/index.m3u8") belongs to a live stream
    // that a packager named after its source.
    const QByteArrayView path = addressPath(url);
    const qsizetype n = path.size();
    if (n >= 4 && path[n - 4] == '.' &&
        (hasAt(path, n - 3, "mp4") || hasAt(path, n - 3, "mkv") || hasAt(path, n - 3, "avi"))) {
        return T::Movie;
    }
    bool series = false;
    for (qsizetype i = 0; i < url.size(); ++i) {
        if (url[i] == '/') {
            if (hasAt(url, i + 1, "movie/")) {
                return T::Movie;
            }
            series = series || hasAt(url, i + 1, "series/");
        }
    }
    if (series) {
        return T::Series;
    }
    for (std::string_view word : {"movie", "vod", "film", "cinema"}) {
        if (containsIgnoringCase(group, word)) {
            return T::Movie;
        }
    }
    for (std::string_view word : {"series", "show"}) {
        if (containsIgnoringCase(group, word)) {
            return T::Series;
        }
    }
    return T::Live;
}

// The byte that ends lines: a line feed, or a carriage return in files written with CR alone
// (the CR of a CRLF pair is trimmed away with the other blanks). The first line end decides.
char lineBreakOf(QByteArrayView content) {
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

bool startsUtf16(QByteArrayView content) {
    return content.size() >= 2 && ((uchar(content[0]) == 0xFF && uchar(content[1]) == 0xFE) ||
                                   (uchar(content[0]) == 0xFE && uchar(content[1]) == 0xFF));
}

// A group that is missing, empty or only blanks files the channel under "Uncategorized", where
// the category list can reach it.
QByteArrayView groupOrDefault(QByteArrayView group) {
    const QByteArrayView value = trimmed(group);
    return value.isEmpty() ? kUncategorized : group;
}

std::string_view toStd(QByteArrayView v) {
    return {v.data(), size_t(v.size())};
}

} // namespace

QList<M3uEntry> M3uParser::parseEntries(QByteArrayView content) {
    QList<M3uEntry> entries;
    if (content.isEmpty()) {
        return entries;
    }
    bool pending = false; // an #EXTINF line is waiting for its address
    M3uEntry next;
    QByteArrayView info;
    // Entries are a few hundred bytes of text apart; room reserved beyond what they need costs
    // address space only, while growing the list copies every entry again.
    entries.reserve(content.size() / 160 + 16);

    const char lineBreak = lineBreakOf(content);
    const char* p = content.data();
    const char* const end = p + content.size();
    while (p < end) {
        const auto* nl = static_cast<const char*>(std::memchr(p, lineBreak, size_t(end - p)));
        const char* lineEnd = nl ? nl : end;
        const QByteArrayView line = trimmed(QByteArrayView(p, lineEnd - p));
        p = nl ? nl + 1 : end;
        if (line.isEmpty()) {
            continue;
        }
        if (line[0] == '#') {
            if (line.startsWith(kExtInf)) {
                Attributes a;
                const qsizetype comma = scanAttributes(line, a);
                next.hasLogo = a.logo.found;
                next.logoUrl = a.logo.value;
                next.groupTitle = a.group.found ? groupOrDefault(a.group.value) : kUncategorized;
                if (comma >= 0 && comma < line.size() - 1) {
                    next.name = trimmed(line.sliced(comma + 1));
                } else if (a.name.found && !trimmed(a.name.value).isEmpty()) {
                    next.name = a.name.value;
                } else {
                    // An empty tvg-name would leave the channel without any visible title.
                    next.name = kUnknownChannel;
                }
                info = line;
                pending = true;
            } else if (line.startsWith(kExtGrp)) {
                next.groupTitle = groupOrDefault(trimmed(line.sliced(kExtGrp.size())));
            }
            if (pending) {
                info = QByteArrayView(info.data(), line.data() + line.size() - info.data());
            }
            continue;
        }
        if (pending) {
            next.streamUrl = line;
            next.info = info;
            next.streamType = classify(line, next.groupTitle);
            entries.append(next);
        }
        pending = false;
        next = M3uEntry{};
    }
    return entries;
}

namespace {

const QString kPlaylistIdKey = QStringLiteral("playlist_id");
const QString kNameKey = QStringLiteral("name");
const QString kStreamUrlKey = QStringLiteral("stream_url");
const QString kLogoUrlKey = QStringLiteral("logo_url");
const QString kGroupTitleKey = QStringLiteral("group_title");
const QString kStreamTypeKey = QStringLiteral("stream_type");

// The per-channel details, in the order of their catalogue columns.
enum Detail { TvgId, UserAgent, Referrer, TvgShift, Catchup, CatchupDays, CatchupSource, kDetails };
const QString kDetailKeys[kDetails] = {
    QStringLiteral("tvg_id"),        QStringLiteral("http_user_agent"),
    QStringLiteral("http_referrer"), QStringLiteral("tvg_shift"),
    QStringLiteral("catchup"),       QStringLiteral("catchup_days"),
    QStringLiteral("catchup_source")};

// An address with request headers appended after a "|" ("…/1.ts|User-Agent=X&Referer=Y"): the
// address alone, and the headers it names (percent-encoded values decoded).
struct SplitAddress {
    QByteArrayView url;
    QByteArray userAgent;
    QByteArray referrer;
};

SplitAddress splitAddress(QByteArrayView url) {
    SplitAddress out{url, {}, {}};
    const qsizetype bar = url.indexOf('|');
    if (bar < 0 || !url.sliced(bar + 1).contains('=')) {
        return out;
    }
    out.url = trimmed(url.first(bar));
    for (QByteArrayView rest = url.sliced(bar + 1); !rest.isEmpty();) {
        const qsizetype amp = rest.indexOf('&');
        const QByteArrayView pair = amp < 0 ? rest : rest.first(amp);
        rest = amp < 0 ? QByteArrayView() : rest.sliced(amp + 1);
        const qsizetype eq = pair.indexOf('=');
        if (eq <= 0) {
            continue;
        }
        const QByteArrayView name = trimmed(pair.first(eq));
        const QByteArray value = QByteArray::fromPercentEncoding(pair.sliced(eq + 1).toByteArray());
        if (name.compare("user-agent", Qt::CaseInsensitive) == 0) {
            out.userAgent = value;
        } else if (name.compare("referer", Qt::CaseInsensitive) == 0 ||
                   name.compare("referrer", Qt::CaseInsensitive) == 0) {
            out.referrer = value;
        }
    }
    return out;
}

struct EntryDetails {
    QByteArrayView url;
    QByteArrayView values[kDetails];
    QByteArray addressHeaders[2]; // user agent and referrer from the address, when it has them
};

// The details of an entry: its own attributes and "#EXTVLCOPT:" options, else what the
// playlist's header (already read into `header`) gives every entry; request headers appended to
// the address win over both.
EntryDetails detailsOf(const M3uEntry& e, const Attributes& header) {
    EntryDetails d;
    Attributes a;
    QByteArrayView optionAgent;
    QByteArrayView optionReferrer;
    const char lineBreak = lineBreakOf(e.info);
    bool first = true;
    for (QByteArrayView rest = e.info; !rest.isEmpty();) {
        const qsizetype at = rest.indexOf(lineBreak);
        const QByteArrayView line = trimmed(at < 0 ? rest : rest.first(at));
        rest = at < 0 ? QByteArrayView() : rest.sliced(at + 1);
        if (first) {
            (void)scanAttributes(line, a);
            first = false;
        } else if (const auto agent = vlcOption(line, "http-user-agent")) {
            optionAgent = *agent;
        } else if (const auto referrer = vlcOption(line, "http-referrer")) {
            optionReferrer = *referrer;
        }
    }
    SplitAddress split = splitAddress(e.streamUrl);
    d.url = split.url;
    d.addressHeaders[0] = std::move(split.userAgent);
    d.addressHeaders[1] = std::move(split.referrer);
    d.values[TvgId] = valueOr(a.tvgId, {});
    d.values[UserAgent] = !d.addressHeaders[0].isEmpty() ? QByteArrayView(d.addressHeaders[0])
                          : !optionAgent.isEmpty()       ? optionAgent
                                                         : valueOr(a.userAgent, {});
    d.values[Referrer] = !d.addressHeaders[1].isEmpty() ? QByteArrayView(d.addressHeaders[1])
                         : !optionReferrer.isEmpty()    ? optionReferrer
                                                        : valueOr(a.referrer, {});
    d.values[TvgShift] = valueOr(a.tvgShift, valueOr(header.tvgShift, {}));
    d.values[Catchup] = valueOr(a.catchup, valueOr(header.catchup, {}));
    d.values[CatchupDays] = valueOr(a.catchupDays, valueOr(header.catchupDays, {}));
    d.values[CatchupSource] = valueOr(a.catchupSource, valueOr(header.catchupSource, {}));
    return d;
}

Record makeRecord(const M3uEntry& e, const EntryDetails& d, qint64 playlistId, const QString& group,
                  const bool (&detailKeys)[kDetails]) {
    Record r;
    r.insert(kPlaylistIdKey, QVariant(playlistId));
    r.insert(kNameKey, QString::fromUtf8(e.name));
    r.insert(kStreamUrlKey, QString::fromUtf8(d.url));
    r.insert(kLogoUrlKey, e.hasLogo ? QVariant(QString::fromUtf8(e.logoUrl)) : QVariant());
    r.insert(kGroupTitleKey, group);
    r.insert(kStreamTypeKey, M3uEntry::streamTypeText(e.streamType));
    // Rows of one batch share their keys, so that one prepared insert serves them all: a
    // detail that some entry of the batch has is a key (null where absent) on every row.
    for (int k = 0; k < kDetails; ++k) {
        if (detailKeys[k]) {
            r.insert(kDetailKeys[k],
                     d.values[k].isEmpty() ? QVariant() : QVariant(QString::fromUtf8(d.values[k])));
        }
    }
    return r;
}

// Records of [begin, end) with one shape; `groupText` decodes a category.
template <typename GroupText>
RecordList makeRecords(const M3uEntry* begin, const M3uEntry* end, qint64 playlistId,
                       QByteArrayView headerLine, GroupText groupText) {
    Attributes header;
    if (!headerLine.isEmpty()) {
        (void)scanAttributes(headerLine, header);
    }
    std::vector<EntryDetails> details;
    details.reserve(size_t(end - begin));
    bool keys[kDetails] = {};
    for (const M3uEntry* e = begin; e != end; ++e) {
        details.push_back(detailsOf(*e, header));
        for (int k = 0; k < kDetails; ++k) {
            keys[k] = keys[k] || !details.back().values[k].isEmpty();
        }
    }
    RecordList records;
    records.reserve(end - begin);
    for (const M3uEntry* e = begin; e != end; ++e) {
        records.append(
            makeRecord(*e, details[size_t(e - begin)], playlistId, groupText(e->groupTitle), keys));
    }
    return records;
}

} // namespace

Record M3uParser::toRecord(const M3uEntry& entry, qint64 playlistId) {
    return makeRecords(&entry, &entry + 1, playlistId, {},
                       [](QByteArrayView group) { return QString::fromUtf8(group); })
        .first();
}

RecordList M3uParser::toRecords(const M3uEntry* begin, const M3uEntry* end, qint64 playlistId,
                                QByteArrayView header) {
    return makeRecords(begin, end, playlistId, header,
                       [](QByteArrayView group) { return QString::fromUtf8(group); });
}

QByteArrayView M3uParser::headerLine(QByteArrayView content) {
    const char lineBreak = lineBreakOf(content);
    for (QByteArrayView rest = content; !rest.isEmpty();) {
        const qsizetype at = rest.indexOf(lineBreak);
        const QByteArrayView line = trimmed(at < 0 ? rest : rest.first(at));
        rest = at < 0 ? QByteArrayView() : rest.sliced(at + 1);
        if (!line.isEmpty()) {
            return line.startsWith(kExtM3u) ? line : QByteArrayView();
        }
    }
    return {};
}

QStringList M3uParser::guideAddresses(QByteArrayView content) {
    const QByteArray wide = startsUtf16(content) ? asUtf8(content.toByteArray()) : QByteArray();
    const QByteArrayView line = headerLine(wide.isNull() ? content : QByteArrayView(wide));
    QStringList out;
    Attributes a;
    (void)scanAttributes(line, a);
    if (!a.guideUrl.found) {
        return out;
    }
    for (const QString& part : QString::fromUtf8(a.guideUrl.value).split(u',')) {
        const QString address = part.trimmed();
        if (!address.isEmpty() && !out.contains(address)) {
            out.append(address);
        }
    }
    return out;
}

QByteArray M3uParser::asUtf8(QByteArray content) {
    if (!startsUtf16(content)) {
        return content;
    }
    const bool little = uchar(content[0]) == 0xFF;
    QStringDecoder decode(little ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
    const QString text = decode(QByteArrayView(content).sliced(2));
    return text.toUtf8();
}

RecordList M3uParser::parse(QByteArrayView content, qint64 playlistId) {
    const QByteArray wide = startsUtf16(content) ? asUtf8(content.toByteArray()) : QByteArray();
    const QList<M3uEntry> entries = parseEntries(wide.isNull() ? content : QByteArrayView(wide));
    // A playlist has a few hundred categories for its many thousand entries: decoding each
    // category once lets every record share one string.
    std::unordered_map<std::string_view, QString> groups;
    return makeRecords(entries.constData(), entries.constData() + entries.size(), playlistId,
                       headerLine(wide.isNull() ? content : QByteArrayView(wide)),
                       [&groups](QByteArrayView group) {
                           auto it = groups.find(toStd(group));
                           if (it == groups.end()) {
                               it = groups.emplace(toStd(group), QString::fromUtf8(group)).first;
                           }
                           return it->second;
                       });
}
