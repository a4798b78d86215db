#include "core/network/M3uParser.h"

#include <cstring>
#include <string_view>
#include <unordered_map>

namespace {

constexpr QByteArrayView kUnknownChannel("Unknown Channel");
constexpr QByteArrayView kUncategorized("Uncategorized");
constexpr QByteArrayView kExtInf("#EXTINF:");
constexpr QByteArrayView kExtGrp("#EXTGRP:");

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

// True when the bytes just before `at` spell `lowerName`, ignoring ASCII case.
bool endsWithName(const char* lineBegin, const char* at, std::string_view lowerName) {
    const auto n = qsizetype(lowerName.size());
    if (at - lineBegin < n) {
        return false;
    }
    const char* s = at - n;
    for (qsizetype i = 0; i < n; ++i) {
        if (asciiLower(uchar(s[i])) != uchar(lowerName[size_t(i)])) {
            return false;
        }
    }
    return true;
}

struct Attribute {
    QByteArrayView value;
    bool found = false;
};

// Finds the first `tvg-name="…"`, `group-title="…"` and `tvg-logo="…"` of a line, each on its
// own: the first occurrence of an attribute wins even when it sits inside another attribute's
// value. An opening without a closing quote matches nothing, and then no later occurrence can
// match either, since its closing quote would have to come later still.
void scanAttributes(QByteArrayView line, Attribute& name, Attribute& group, Attribute& logo) {
    const char* begin = line.data();
    const char* end = begin + line.size();
    const char* nameOpen = nullptr;
    const char* groupOpen = nullptr;
    const char* logoOpen = nullptr;
    const char* p = begin;
    while (p < end && !(nameOpen && groupOpen && logoOpen)) {
        const auto* q = static_cast<const char*>(std::memchr(p, '"', size_t(end - p)));
        if (!q) {
            break;
        }
        if (q > begin && q[-1] == '=') {
            const char* eq = q - 1;
            if (!nameOpen && endsWithName(begin, eq, "tvg-name")) {
                nameOpen = q;
            } else if (!logoOpen && endsWithName(begin, eq, "tvg-logo")) {
                logoOpen = q;
            } else if (!groupOpen && endsWithName(begin, eq, "group-title")) {
                groupOpen = q;
            }
        }
        p = q + 1;
    }
    const auto capture = [end](const char* open, Attribute& out) {
        if (!open) {
            return;
        }
        const char* valueBegin = open + 1;
        const auto* close =
            static_cast<const char*>(std::memchr(valueBegin, '"', size_t(end - valueBegin)));
        if (close) {
            out.value = QByteArrayView(valueBegin, close - valueBegin);
            out.found = true;
        }
    };
    capture(nameOpen, name);
    capture(groupOpen, group);
    capture(logoOpen, logo);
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

M3uEntry::StreamType classify(QByteArrayView url, QByteArrayView group) {
    using T = M3uEntry::StreamType;
    // The address decides first: a video file extension or a /movie/ folder anywhere in it
    // means a movie whatever the category says, then a /series/ folder means a series.
    bool series = false;
    for (qsizetype i = 0; i < url.size(); ++i) {
        const char c = url[i];
        if (c == '.') {
            if (hasAt(url, i + 1, "mp4") || hasAt(url, i + 1, "mkv") || hasAt(url, i + 1, "avi")) {
                return T::Movie;
            }
        } else if (c == '/') {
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

    const char* p = content.data();
    const char* const end = p + content.size();
    while (p < end) {
        const auto* nl = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
        const char* lineEnd = nl ? nl : end;
        const QByteArrayView line = trimmed(QByteArrayView(p, lineEnd - p));
        p = nl ? nl + 1 : end;
        if (line.isEmpty()) {
            continue;
        }
        if (line[0] == '#') {
            if (line.startsWith(kExtInf)) {
                Attribute name;
                Attribute group;
                Attribute logo;
                scanAttributes(line, name, group, logo);
                next.hasLogo = logo.found;
                next.logoUrl = logo.value;
                next.groupTitle = group.found ? group.value : kUncategorized;
                const qsizetype comma = line.indexOf(',');
                if (comma >= 0 && comma < line.size() - 1) {
                    next.name = trimmed(line.sliced(comma + 1));
                } else if (name.found && !trimmed(name.value).isEmpty()) {
                    next.name = name.value;
                } else {
                    // An empty tvg-name would leave the channel without any visible title.
                    next.name = kUnknownChannel;
                }
                pending = true;
            } else if (line.startsWith(kExtGrp)) {
                next.groupTitle = trimmed(line.sliced(kExtGrp.size()));
            }
            continue;
        }
        if (pending) {
            next.streamUrl = line;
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

Record makeRecord(const M3uEntry& e, qint64 playlistId, const QString& group) {
    Record r;
    r.insert(kPlaylistIdKey, QVariant(playlistId));
    r.insert(kNameKey, QString::fromUtf8(e.name));
    r.insert(kStreamUrlKey, QString::fromUtf8(e.streamUrl));
    r.insert(kLogoUrlKey, e.hasLogo ? QVariant(QString::fromUtf8(e.logoUrl)) : QVariant());
    r.insert(kGroupTitleKey, group);
    r.insert(kStreamTypeKey, M3uEntry::streamTypeText(e.streamType));
    return r;
}

} // namespace

Record M3uParser::toRecord(const M3uEntry& entry, qint64 playlistId) {
    return makeRecord(entry, playlistId, QString::fromUtf8(entry.groupTitle));
}

RecordList M3uParser::parse(QByteArrayView content, qint64 playlistId) {
    const QList<M3uEntry> entries = parseEntries(content);
    RecordList records;
    records.reserve(entries.size());
    // A playlist has a few hundred categories for its many thousand entries: decoding each
    // category once lets every record share one string.
    std::unordered_map<std::string_view, QString> groups;
    for (const M3uEntry& e : entries) {
        auto it = groups.find(toStd(e.groupTitle));
        if (it == groups.end()) {
            it = groups.emplace(toStd(e.groupTitle), QString::fromUtf8(e.groupTitle)).first;
        }
        records.append(makeRecord(e, playlistId, it->second));
    }
    return records;
}
