#include "core/network/M3uParser.h"

#include "core/network/M3uAttributes.h"
#include "core/network/M3uText.h"
#include "core/network/PlaylistEncoding.h"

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
    // Then the category's words, in one pass over it: a film word anywhere wins over a series
    // word.
    bool seriesWord = false;
    for (qsizetype i = 0; i < group.size(); ++i) {
        switch (M3uText::asciiLower(uchar(group[i]))) {
        case 'm':
            if (M3uText::hasAt(group, i, "movie")) {
                return T::Movie;
            }
            break;
        case 'v':
            if (M3uText::hasAt(group, i, "vod")) {
                return T::Movie;
            }
            break;
        case 'f':
            if (M3uText::hasAt(group, i, "film")) {
                return T::Movie;
            }
            break;
        case 'c':
            if (M3uText::hasAt(group, i, "cinema")) {
                return T::Movie;
            }
            break;
        case 's':
            seriesWord = seriesWord || M3uText::hasAt(group, i, "series") ||
                         M3uText::hasAt(group, i, "show");
            break;
        default:
            break;
        }
    }
    return seriesWord ? T::Series : T::Live;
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
    // An #EXTGRP line before the #EXTINF it belongs to (some writers put it first).
    QByteArrayView groupBefore;
    // Entries are a few hundred bytes of text apart; room reserved beyond what they need costs
    // address space only, while growing the list copies every entry again.
    entries.reserve(content.size() / 160 + 16);

    const char lineBreak = M3uText::lineBreakOf(content);
    const char* p = content.data();
    const char* const end = p + content.size();
    while (p < end) {
        const auto* nl = static_cast<const char*>(std::memchr(p, lineBreak, size_t(end - p)));
        const char* lineEnd = nl ? nl : end;
        QByteArrayView line = M3uText::trimmed(QByteArrayView(p, lineEnd - p));
        p = nl ? nl + 1 : end;
        if (line.isEmpty()) {
            continue;
        }
        if (line[0] == '#') {
            if (line.startsWith(kExtInf)) {
                M3uAttributes a;
                const char* before = p;
                const qsizetype comma = a.scanJoined(line, p, end, lineBreak);
                next.multiline = p != before;
                next.hasLogo = a.logo.found;
                next.logoUrl = a.logo.value();
                next.groupTitle = a.group.found    ? groupOrDefault(a.group.value())
                                  : !groupBefore.isEmpty() ? groupBefore
                                                           : kUncategorized;
                groupBefore = {};
                if (comma >= 0 && comma < line.size() - 1) {
                    next.name = M3uText::trimmed(line.sliced(comma + 1));
                } else if (a.name.found && !M3uText::trimmed(a.name.value()).isEmpty()) {
                    next.name = a.name.value();
                } else {
                    // An empty tvg-name would leave the channel without any visible title.
                    next.name = kUnknownChannel;
                }
                info = line;
                pending = true;
            } else if (line.startsWith(kExtGrp)) {
                const QByteArrayView group =
                    groupOrDefault(M3uText::trimmed(line.sliced(kExtGrp.size())));
                if (pending) {
                    next.groupTitle = group;
                } else {
                    groupBefore = group;
                }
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
        groupBefore = {};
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
        PlaylistEncoding::guess(content) == PlaylistEncoding::Encoding::Utf8
            ? QByteArray()
            : asUtf8(content.toByteArray());
    const QByteArrayView text = wide.isNull() ? content : QByteArrayView(wide);
    QStringList out;
    auto add = [&out](const M3uAttributes::Attribute& attribute) {
        if (!attribute.found) {
            return;
        }
        for (const QString& part : QString::fromUtf8(attribute.value()).split(u',')) {
            const QString address = part.trimmed();
            if (!address.isEmpty() && !out.contains(address)) {
                out.append(address);
            }
        }
    };
    // The header names them (x-tvg-url, url-tvg, or both); playlists joined from two keep a
    // second #EXTM3U line further down that may name more.
    const char lineBreak = M3uText::lineBreakOf(text);
    for (qsizetype at = text.indexOf(kExtM3u); at >= 0; at = text.indexOf(kExtM3u, at + 1)) {
        if (at > 0 && text[at - 1] != lineBreak && !M3uText::isAsciiSpace(uchar(text[at - 1])) &&
            uchar(text[at - 1]) != 0xBF) {
            continue; // not at the start of a line
        }
        const qsizetype lineEnd = text.indexOf(lineBreak, at);
        const QByteArrayView line =
            M3uText::trimmed(text.sliced(at, (lineEnd < 0 ? text.size() : lineEnd) - at));
        M3uAttributes a;
        (void)a.scan(line);
        add(a.guideUrl);
        add(a.guideUrlOther);
    }
    return out;
}

QByteArray M3uParser::asUtf8(QByteArray content) {
    return PlaylistEncoding::toUtf8(std::move(content));
}
