// Entries as catalogue records: the per-channel details some playlists carry, request headers
// appended to addresses, and one shape for every record of a slice.
#include "core/network/M3uParser.h"

#include "core/network/M3uAttributes.h"
#include "core/network/M3uText.h"
#include "core/utils/ProviderText.h"

#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

QByteArrayView valueOr(const M3uAttributes::Attribute& attribute, QByteArrayView fallback) {
    return attribute.found && !M3uText::trimmed(attribute.value).isEmpty()
               ? M3uText::trimmed(attribute.value)
               : fallback;
}

// The value of a "#EXTVLCOPT:http-user-agent=…" style option, when the line is that option.
std::optional<QByteArrayView> vlcOption(QByteArrayView line, std::string_view lowerName) {
    constexpr QByteArrayView kOption("#EXTVLCOPT:");
    if (!line.startsWith(kOption)) {
        return std::nullopt;
    }
    const QByteArrayView rest = M3uText::trimmed(line.sliced(kOption.size()));
    const auto n = qsizetype(lowerName.size());
    if (rest.size() <= n || rest[n] != '=' || !M3uText::hasAt(rest, 0, lowerName)) {
        return std::nullopt;
    }
    return M3uText::trimmed(rest.sliced(n + 1));
}

std::string_view toStd(QByteArrayView v) {
    return {v.data(), size_t(v.size())};
}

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
    out.url = M3uText::trimmed(url.first(bar));
    for (QByteArrayView rest = url.sliced(bar + 1); !rest.isEmpty();) {
        const qsizetype amp = rest.indexOf('&');
        const QByteArrayView pair = amp < 0 ? rest : rest.first(amp);
        rest = amp < 0 ? QByteArrayView() : rest.sliced(amp + 1);
        const qsizetype eq = pair.indexOf('=');
        if (eq <= 0) {
            continue;
        }
        const QByteArrayView name = M3uText::trimmed(pair.first(eq));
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
EntryDetails detailsOf(const M3uEntry& e, const M3uAttributes& header) {
    EntryDetails d;
    M3uAttributes a;
    QByteArrayView optionAgent;
    QByteArrayView optionReferrer;
    const char lineBreak = M3uText::lineBreakOf(e.info);
    bool first = true;
    for (QByteArrayView rest = e.info; !rest.isEmpty();) {
        const qsizetype at = rest.indexOf(lineBreak);
        const QByteArrayView line = M3uText::trimmed(at < 0 ? rest : rest.first(at));
        rest = at < 0 ? QByteArrayView() : rest.sliced(at + 1);
        if (first) {
            (void)a.scan(line);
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
    r.insert(kNameKey, ProviderText::fromUtf8(e.name));
    r.insert(kStreamUrlKey, QString::fromUtf8(d.url));
    r.insert(kLogoUrlKey, e.hasLogo ? QVariant(QString::fromUtf8(e.logoUrl)) : QVariant());
    r.insert(kGroupTitleKey, ProviderText::cleaned(group));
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
    M3uAttributes header;
    if (!headerLine.isEmpty()) {
        (void)header.scan(headerLine);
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

RecordList M3uParser::parse(QByteArrayView content, qint64 playlistId) {
    const QByteArray wide =
        M3uText::startsUtf16(content) ? asUtf8(content.toByteArray()) : QByteArray();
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
