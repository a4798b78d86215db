#include "core/network/M3uParser.h"

#include "core/network/M3uAttributes.h"
#include "core/network/M3uText.h"

#include <QStringDecoder>
#include <QUrl>

#include <cstring>
#include <string_view>

namespace {

constexpr QByteArrayView kUnknownChannel("Unknown Channel");
constexpr QByteArrayView kUncategorized("Uncategorized");
constexpr QByteArrayView kExtInf("#EXTINF:");
constexpr QByteArrayView kExtGrp("#EXTGRP:");
constexpr QByteArrayView kExtM3u("#EXTM3U");

bool containsIgnoringCase(QByteArrayView hay, std::string_view lowerNeedle) {
    const auto n = qsizetype(lowerNeedle.size());
    const auto first = uchar(lowerNeedle[0]);
    for (qsizetype i = 0; i + n <= hay.size(); ++i) {
        if (M3uText::asciiLower(uchar(hay[i])) != first) {
            continue;
        }
        qsizetype k = 1;
        while (k < n && M3uText::asciiLower(uchar(hay[i + k])) == uchar(lowerNeedle[size_t(k)])) {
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
        (M3uText::hasAt(path, n - 3, "mp4") || M3uText::hasAt(path, n - 3, "mkv") ||
         M3uText::hasAt(path, n - 3, "avi"))) {
        return T::Movie;
    }
    bool series = false;
    for (qsizetype i = 0; i < url.size(); ++i) {
        if (url[i] == '/') {
            if (M3uText::hasAt(url, i + 1, "movie/")) {
                return T::Movie;
            }
            series = series || M3uText::hasAt(url, i + 1, "series/");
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

// A group that is missing, empty or only blanks files the channel under "Uncategorized", where
// the category list can reach it.
QByteArrayView groupOrDefault(QByteArrayView group) {
    const QByteArrayView value = M3uText::trimmed(group);
    return value.isEmpty() ? kUncategorized : group;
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

    const char lineBreak = M3uText::lineBreakOf(content);
    const char* p = content.data();
    const char* const end = p + content.size();
    while (p < end) {
        const auto* nl = static_cast<const char*>(std::memchr(p, lineBreak, size_t(end - p)));
        const char* lineEnd = nl ? nl : end;
        const QByteArrayView line = M3uText::trimmed(QByteArrayView(p, lineEnd - p));
        p = nl ? nl + 1 : end;
        if (line.isEmpty()) {
            continue;
        }
        if (line[0] == '#') {
            if (line.startsWith(kExtInf)) {
                M3uAttributes a;
                const qsizetype comma = a.scan(line);
                next.hasLogo = a.logo.found;
                next.logoUrl = a.logo.value;
                next.groupTitle = a.group.found ? groupOrDefault(a.group.value) : kUncategorized;
                if (comma >= 0 && comma < line.size() - 1) {
                    next.name = M3uText::trimmed(line.sliced(comma + 1));
                } else if (a.name.found && !M3uText::trimmed(a.name.value).isEmpty()) {
                    next.name = a.name.value;
                } else {
                    // An empty tvg-name would leave the channel without any visible title.
                    next.name = kUnknownChannel;
                }
                info = line;
                pending = true;
            } else if (line.startsWith(kExtGrp)) {
                next.groupTitle = groupOrDefault(M3uText::trimmed(line.sliced(kExtGrp.size())));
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

QByteArrayView M3uParser::headerLine(QByteArrayView content) {
    const char lineBreak = M3uText::lineBreakOf(content);
    for (QByteArrayView rest = content; !rest.isEmpty();) {
        const qsizetype at = rest.indexOf(lineBreak);
        const QByteArrayView line = M3uText::trimmed(at < 0 ? rest : rest.first(at));
        rest = at < 0 ? QByteArrayView() : rest.sliced(at + 1);
        if (!line.isEmpty()) {
            return line.startsWith(kExtM3u) ? line : QByteArrayView();
        }
    }
    return {};
}

QStringList M3uParser::guideAddresses(QByteArrayView content) {
    const QByteArray wide =
        M3uText::startsUtf16(content) ? asUtf8(content.toByteArray()) : QByteArray();
    const QByteArrayView line = headerLine(wide.isNull() ? content : QByteArrayView(wide));
    QStringList out;
    M3uAttributes a;
    (void)a.scan(line);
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
    if (!M3uText::startsUtf16(content)) {
        return content;
    }
    const bool little = uchar(content[0]) == 0xFF;
    QStringDecoder decode(little ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
    const QString text = decode(QByteArrayView(content).sliced(2));
    return text.toUtf8();
}
