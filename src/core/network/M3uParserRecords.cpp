// Entries as catalogue records: the per-channel details some playlists carry, request headers
// appended to addresses, and one shape for every record of a slice.
#include "core/network/M3uParser.h"

#include "core/database/CatalogueColumns.h"
#include "core/network/M3uAttributes.h"
#include "core/network/M3uText.h"
#include "core/network/PlaylistEncoding.h"
#include "core/utils/ProviderText.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <array>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

QByteArrayView valueOr(const M3uAttributes::Attribute& attribute, QByteArrayView fallback) {
    return attribute.found && !M3uText::trimmed(attribute.value()).isEmpty()
               ? M3uText::trimmed(attribute.value())
               : fallback;
}

// A value as players write it after "=": quotes of either kind around it removed.
QByteArrayView unquoted(QByteArrayView v) {
    v = M3uText::trimmed(v);
    if (v.size() >= 2 && (v[0] == '"' || v[0] == '\'') && v.back() == v[0]) {
        return M3uText::trimmed(v.sliced(1, v.size() - 2));
    }
    return v;
}

// The value of a "#EXTVLCOPT:http-user-agent=…" style option, when the line is that option and
// names one of `lowerNames`.
std::optional<QByteArrayView> vlcOption(QByteArrayView line,
                                        std::initializer_list<std::string_view> lowerNames) {
    constexpr QByteArrayView kOption("#EXTVLCOPT:");
    if (!line.startsWith(kOption)) {
        return std::nullopt;
    }
    const QByteArrayView rest = M3uText::trimmed(line.sliced(kOption.size()));
    for (const std::string_view lowerName : lowerNames) {
        const auto n = qsizetype(lowerName.size());
        if (rest.size() > n && rest[n] == '=' && M3uText::hasAt(rest, 0, lowerName)) {
            return unquoted(rest.sliced(n + 1));
        }
    }
    return std::nullopt;
}

std::string_view toStd(QByteArrayView v) {
    return {v.data(), size_t(v.size())};
}

constexpr QByteArrayView kNoGroup("Uncategorized");

// "News;Documentaries" files a channel under each group: the first is the row's own category,
// the others are kept beside it. Parts are trimmed; empty and repeated ones are dropped.
struct GroupParts {
    QByteArrayView own;
    QList<QByteArrayView> extras;
};

GroupParts splitGroups(QByteArrayView group) {
    if (!group.contains(';')) {
        return {group, {}};
    }
    GroupParts parts;
    for (qsizetype from = 0; from <= group.size();) {
        qsizetype to = group.indexOf(';', from);
        if (to < 0) {
            to = group.size();
        }
        const QByteArrayView part = M3uText::trimmed(group.sliced(from, to - from));
        from = to + 1;
        if (part.isEmpty()) {
            continue;
        }
        if (parts.own.isEmpty()) {
            parts.own = part;
        } else if (part != parts.own && !parts.extras.contains(part)) {
            parts.extras.append(part);
        }
    }
    if (parts.own.isEmpty()) {
        parts.own = kNoGroup;
    }
    return parts;
}

// The per-channel details, in the order of their catalogue columns.
enum Detail {
    TvgId,
    UserAgent,
    Referrer,
    TvgShift,
    Catchup,
    CatchupDays,
    CatchupSource,
    Origin,
    kDetails
};
const QString kDetailKeys[kDetails] = {
    columns::kTvgId,   columns::kHttpUserAgent, columns::kHttpReferrer,  columns::kTvgShift,
    columns::kCatchup, columns::kCatchupDays,   columns::kCatchupSource, columns::kHttpOrigin};

// The request headers an entry names, wherever it names them. Values are views into the
// playlist where they can be; only decoded values (percent-encoded, JSON) are kept here, and a
// QByteArray keeps its bytes where they are when the entry is moved.
struct Headers {
    enum Name { UserAgentHeader, ReferrerHeader, OriginHeader, kHeaders, Other = kHeaders };
    QByteArrayView values[kHeaders];
    // Rare (percent-encoded or JSON values), so kept apart: most entries carry no such storage.
    std::unique_ptr<std::array<QByteArray, kHeaders>> decoded;

    static Name nameOf(QByteArrayView name) {
        name = M3uText::trimmed(name);
        if (name.compare("user-agent", Qt::CaseInsensitive) == 0) {
            return UserAgentHeader;
        }
        if (name.compare("referer", Qt::CaseInsensitive) == 0 ||
            name.compare("referrer", Qt::CaseInsensitive) == 0) {
            return ReferrerHeader;
        }
        if (name.compare("origin", Qt::CaseInsensitive) == 0) {
            return OriginHeader;
        }
        return Other; // cookies and the like are not sent
    }
    void take(Name name, QByteArrayView value) {
        if (name != Other && !value.isEmpty()) {
            values[name] = value;
        }
    }
    void takeDecoded(Name name, QByteArray value) {
        if (name != Other && !value.isEmpty()) {
            if (!decoded) {
                decoded = std::make_unique<std::array<QByteArray, kHeaders>>();
            }
            (*decoded)[name] = std::move(value);
            values[name] = (*decoded)[name];
        }
    }
};

// Whether `rest` (what follows a '|') starts with a header pair, "Name=": a '|' inside an
// address's query ("?ch=1|2&q=hd") is not followed by one.
bool startsHeaderPair(QByteArrayView rest) {
    qsizetype i = 0;
    while (i < rest.size() && M3uText::isAsciiSpace(uchar(rest[i]))) {
        ++i;
    }
    const qsizetype nameBegin = i;
    while (i < rest.size() && ((rest[i] >= 'a' && rest[i] <= 'z') ||
                               (rest[i] >= 'A' && rest[i] <= 'Z') || rest[i] == '-' ||
                               (i > nameBegin && rest[i] >= '0' && rest[i] <= '9'))) {
        ++i;
    }
    if (i == nameBegin) {
        return false;
    }
    while (i < rest.size() && M3uText::isAsciiSpace(uchar(rest[i]))) {
        ++i;
    }
    return i < rest.size() && rest[i] == '=';
}

// Header pairs "Name=value" separated by '&' or '|'; a value in quotes may hold either.
// Unquoted values are percent-decoded, as the "|User-Agent=A%20B" form writes them.
void readHeaderPairs(QByteArrayView text, Headers& out) {
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype eq = text.indexOf('=', i);
        if (eq < 0) {
            return;
        }
        const QByteArrayView name = text.sliced(i, eq - i);
        qsizetype v = eq + 1;
        while (v < text.size() && M3uText::isAsciiSpace(uchar(text[v]))) {
            ++v;
        }
        qsizetype next = text.size();
        const Headers::Name header = Headers::nameOf(name);
        if (v < text.size() && (text[v] == '"' || text[v] == '\'')) {
            const qsizetype close = text.indexOf(text[v], v + 1);
            const qsizetype valueEnd = close < 0 ? text.size() : close;
            out.take(header, M3uText::trimmed(text.sliced(v + 1, valueEnd - v - 1)));
            next = close < 0 ? text.size() : close + 1;
            while (next < text.size() && text[next] != '&' && text[next] != '|') {
                ++next;
            }
        } else {
            qsizetype end = v;
            while (end < text.size() && text[end] != '&' && text[end] != '|') {
                ++end;
            }
            const QByteArrayView raw = M3uText::trimmed(text.sliced(v, end - v));
            if (raw.contains('%')) {
                out.takeDecoded(header, QByteArray::fromPercentEncoding(raw.toByteArray()));
            } else {
                out.take(header, raw);
            }
            next = end;
        }
        i = next + 1;
    }
}

// An address with request headers appended after a "|" ("…/1.ts|User-Agent=X&Referer=Y", or
// "…/1.ts|Referer="…"|User-Agent="…"|Origin="…""): the address alone, and the headers.
QByteArrayView splitAddress(QByteArrayView url, Headers& headers) {
    for (qsizetype bar = url.indexOf('|'); bar >= 0; bar = url.indexOf('|', bar + 1)) {
        if (startsHeaderPair(url.sliced(bar + 1))) {
            readHeaderPairs(url.sliced(bar + 1), headers);
            return M3uText::trimmed(url.first(bar));
        }
    }
    return url;
}

// "#EXTHTTP:{"User-Agent":"…","Referer":"…"}": headers as a JSON object.
void readHttpLine(QByteArrayView json, Headers& out) {
    const QJsonDocument doc = QJsonDocument::fromJson(json.toByteArray());
    const QJsonObject object = doc.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.value().isString()) {
            out.takeDecoded(Headers::nameOf(it.key().toUtf8()),
                            it.value().toString().trimmed().toUtf8());
        }
    }
}

struct EntryDetails {
    QByteArrayView url;
    QByteArrayView values[kDetails]; // the details other than request headers
    Headers headers;                 // named by the entry's own lines and its address

    [[nodiscard]] QByteArrayView value(int detail) const {
        switch (detail) {
        case UserAgent:
            return headers.values[Headers::UserAgentHeader];
        case Referrer:
            return headers.values[Headers::ReferrerHeader];
        case Origin:
            return headers.values[Headers::OriginHeader];
        default:
            return values[detail];
        }
    }
};

// The details of an entry: its own attributes and the option lines after it, else what the
// playlist's header (already read into `header`) gives every entry. For request headers the
// address's own suffix wins over the option lines ("#EXTVLCOPT:", "#EXTHTTP:", "#KODIPROP:"),
// which win over the #EXTINF attributes.
EntryDetails detailsOf(const M3uEntry& e, const M3uAttributes& header) {
    EntryDetails d;
    M3uAttributes a;
    Headers options;
    const char lineBreak = M3uText::lineBreakOf(e.info);
    bool first = true;
    constexpr QByteArrayView kHttp("#EXTHTTP:");
    constexpr QByteArrayView kKodiHeaders("#KODIPROP:inputstream.adaptive.stream_headers=");
    for (QByteArrayView rest = e.info; !rest.isEmpty();) {
        const qsizetype at = rest.indexOf(lineBreak);
        QByteArrayView line = M3uText::trimmed(at < 0 ? rest : rest.first(at));
        rest = at < 0 ? QByteArrayView() : rest.sliced(at + 1);
        if (first) {
            const char* after = rest.data();
            const char* infoEnd = rest.data() + rest.size();
            (void)a.scanJoined(line, after, infoEnd, lineBreak);
            rest = QByteArrayView(after, infoEnd - after);
            first = false;
        } else if (const auto agent = vlcOption(line, {"http-user-agent"})) {
            options.take(Headers::UserAgentHeader, *agent);
        } else if (const auto referrer = vlcOption(line, {"http-referrer", "http-referer"})) {
            options.take(Headers::ReferrerHeader, *referrer);
        } else if (const auto origin = vlcOption(line, {"http-origin"})) {
            options.take(Headers::OriginHeader, *origin);
        } else if (line.startsWith(kHttp)) {
            readHttpLine(line.sliced(kHttp.size()), options);
        } else if (line.size() > kKodiHeaders.size() &&
                   line.first(kKodiHeaders.size()).compare(kKodiHeaders, Qt::CaseInsensitive) == 0) {
            readHeaderPairs(line.sliced(kKodiHeaders.size()), options);
        }
    }
    // The entry's own attributes first, then the option lines, then the address over both.
    d.headers.take(Headers::UserAgentHeader, valueOr(a.userAgent, {}));
    d.headers.take(Headers::ReferrerHeader, valueOr(a.referrer, {}));
    d.headers.take(Headers::OriginHeader, valueOr(a.origin, {}));
    for (int h = 0; h < Headers::kHeaders; ++h) {
        const auto name = Headers::Name(h);
        if (options.decoded && !(*options.decoded)[h].isEmpty()) {
            d.headers.takeDecoded(name, std::move((*options.decoded)[h]));
        } else {
            d.headers.take(name, options.values[h]);
        }
    }
    d.url = splitAddress(e.streamUrl, d.headers);
    d.values[TvgId] = valueOr(a.tvgId, {});
    d.values[TvgShift] = valueOr(a.tvgShift, valueOr(header.tvgShift, {}));
    // Catch-up under the other names writers use: catchup-type for the kind; timeshift and
    // tvg-rec for the days.
    auto days = [](const M3uAttributes& from, QByteArrayView fallback) {
        return valueOr(from.catchupDays, valueOr(from.timeshift, valueOr(from.tvgRec, fallback)));
    };
    d.values[Catchup] =
        valueOr(a.catchup, valueOr(a.catchupType, valueOr(header.catchup, valueOr(header.catchupType, {}))));
    d.values[CatchupDays] = days(a, days(header, {}));
    d.values[CatchupSource] = valueOr(a.catchupSource, valueOr(header.catchupSource, {}));
    return d;
}

// A name or category whose value was broken over two lines reads as one line.
QString oneLine(QString text, bool multiline) {
    if (multiline && (text.contains(u'\n') || text.contains(u'\r'))) {
        text.replace(u'\r', u' ').replace(u'\n', u' ');
        return text.simplified();
    }
    return text;
}

// The extra groups as the catalogue keeps them: cleaned like the own group, and none that
// cleaning made empty or equal to another.
QVariant extraGroupsValue(const M3uEntry& e, const GroupParts& parts, const QString& own) {
    QStringList extras;
    for (const QByteArrayView part : parts.extras) {
        const QString name = oneLine(ProviderText::cleaned(QString::fromUtf8(part)), e.multiline).trimmed();
        if (!name.isEmpty() && name != own && !extras.contains(name)) {
            extras.append(name);
        }
    }
    return extras.isEmpty() ? QVariant() : QVariant(extras);
}

Record makeRecord(const M3uEntry& e, const EntryDetails& d, qint64 playlistId,
                  const GroupParts& parts, const QString& group, bool extraGroupsKey,
                  const bool (&detailKeys)[kDetails]) {
    Record r;
    r.insert(columns::kPlaylistId, QVariant(playlistId));
    r.insert(columns::kName, oneLine(ProviderText::fromUtf8(e.name), e.multiline));
    r.insert(columns::kStreamUrl, QString::fromUtf8(d.url));
    r.insert(columns::kLogoUrl, e.hasLogo ? QVariant(QString::fromUtf8(e.logoUrl)) : QVariant());
    const QString own = oneLine(ProviderText::cleaned(group), e.multiline);
    r.insert(columns::kGroupTitle, own);
    r.insert(columns::kStreamType, M3uEntry::streamTypeText(e.streamType));
    if (extraGroupsKey) {
        r.insert(columns::kExtraGroups, extraGroupsValue(e, parts, own));
    }
    // Rows of one batch share their keys, so that one prepared insert serves them all: a
    // detail that some entry of the batch has is a key (null where absent) on every row.
    for (int k = 0; k < kDetails; ++k) {
        if (detailKeys[k]) {
            const QByteArrayView value = d.value(k);
            r.insert(kDetailKeys[k],
                     value.isEmpty() ? QVariant() : QVariant(QString::fromUtf8(value)));
        }
    }
    return r;
}

// Records of [begin, end) with one shape; `groupText` decodes a category.
template <typename GroupText>
RecordList makeRecords(const M3uEntry* begin, const M3uEntry* end, qint64 playlistId,
                       QByteArrayView headerLine, GroupText groupText) {
    M3uAttributes header;
    if (!headerLine.isEmpty()) {
        (void)header.scan(headerLine);
    }
    std::vector<EntryDetails> details;
    details.reserve(size_t(end - begin));
    std::vector<GroupParts> groups;
    groups.reserve(size_t(end - begin));
    bool keys[kDetails] = {};
    bool extraGroups = false;
    for (const M3uEntry* e = begin; e != end; ++e) {
        details.push_back(detailsOf(*e, header));
        for (int k = 0; k < kDetails; ++k) {
            keys[k] = keys[k] || !details.back().value(k).isEmpty();
        }
        groups.push_back(splitGroups(e->groupTitle));
        extraGroups = extraGroups || !groups.back().extras.isEmpty();
    }
    RecordList records;
    records.reserve(end - begin);
    for (const M3uEntry* e = begin; e != end; ++e) {
        const GroupParts& parts = groups[size_t(e - begin)];
        records.append(makeRecord(*e, details[size_t(e - begin)], playlistId, parts,
                                  groupText(parts.own), extraGroups, keys));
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

RecordList M3uParser::parse(QByteArrayView content, qint64 playlistId) {
    const QByteArray wide =
        PlaylistEncoding::guess(content) == PlaylistEncoding::Encoding::Utf8
            ? QByteArray()
            : asUtf8(content.toByteArray());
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
