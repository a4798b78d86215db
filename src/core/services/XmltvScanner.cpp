#include "core/services/XmltvScanner.h"

#include "core/services/XmltvTime.h"

#include <QtConcurrent/QtConcurrentRun>

#include <cstring>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

using Ptr = const char*;

inline bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

inline char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : c;
}

// True when [p, end) starts with `lower` (given in lower case), in any letter case.
template <size_t N> inline bool startsWithCI(Ptr p, Ptr end, const char (&lower)[N]) {
    constexpr size_t n = N - 1;
    if (size_t(end - p) < n) {
        return false;
    }
    for (size_t i = 0; i < n; ++i) {
        if (lowerAscii(p[i]) != lower[i]) {
            return false;
        }
    }
    return true;
}

// Tags are a few dozen bytes apart, so an inline search beats a library call per hop.
inline Ptr findByte(Ptr b, Ptr e, char c) {
#if defined(__SSE2__)
    const __m128i needle = _mm_set1_epi8(c);
    while (e - b >= 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
        const int mask = _mm_movemask_epi8(_mm_cmpeq_epi8(block, needle));
        if (mask != 0) {
            return b + __builtin_ctz(unsigned(mask));
        }
        b += 16;
    }
#endif
    for (; b < e; ++b) {
        if (*b == c) {
            return b;
        }
    }
    return nullptr;
}

// The next '<' followed by 'c' or 'C': channel elements are rare among millions of tags, so
// the search for them looks at both bytes at once.
inline Ptr findChannelCandidate(Ptr b, Ptr e) {
#if defined(__SSE2__)
    const __m128i lt = _mm_set1_epi8('<');
    const __m128i c = _mm_set1_epi8('c');
    const __m128i caseBit = _mm_set1_epi8(0x20);
    while (e - b >= 17) {
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 1));
        const __m128i hit =
            _mm_and_si128(_mm_cmpeq_epi8(here, lt), _mm_cmpeq_epi8(_mm_or_si128(next, caseBit), c));
        const int mask = _mm_movemask_epi8(hit);
        if (mask != 0) {
            return b + __builtin_ctz(unsigned(mask));
        }
        b += 16;
    }
#endif
    for (; e - b >= 2; ++b) {
        if (*b == '<' && (b[1] | 0x20) == 'c') {
            return b;
        }
    }
    return nullptr;
}

// First occurrence of `lower` (which starts with '<') in [b, e), any letter case.
template <size_t N> Ptr findTagCI(Ptr b, Ptr e, const char (&lower)[N]) {
    for (Ptr p = findByte(b, e, '<'); p; p = findByte(p + 1, e, '<')) {
        if (startsWithCI(p, e, lower)) {
            return p;
        }
    }
    return nullptr;
}

// After a tag name: the name ends here (so "<title" does not match "<titles>").
inline bool endsName(Ptr p, Ptr e) {
    return p == e || isBlank(*p) || *p == '>' || *p == '/';
}

struct Range {
    Ptr b = nullptr;
    Ptr e = nullptr;
};

inline Range trimAscii(Range r) {
    while (r.b < r.e && isBlank(*r.b)) {
        ++r.b;
    }
    while (r.e > r.b && isBlank(r.e[-1])) {
        --r.e;
    }
    return r;
}

// Room an output buffer of unescapeInto needs beyond the input size.
constexpr qsizetype kCopySlack = 16;

// Copies [p, e) to `o` up to the first '&' and returns where it stopped; copies in blocks, so
// the output may be written up to kCopySlack bytes further than the copied text.
inline Ptr copyUntilAmp(Ptr p, Ptr e, char*& o) {
#if defined(__SSE2__)
    const __m128i amp = _mm_set1_epi8('&');
    while (e - p >= 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o), block);
        const int mask = _mm_movemask_epi8(_mm_cmpeq_epi8(block, amp));
        if (mask != 0) {
            const int k = __builtin_ctz(unsigned(mask));
            o += k;
            return p + k;
        }
        p += 16;
        o += 16;
    }
#endif
    while (p < e && *p != '&') {
        *o++ = *p++;
    }
    return p;
}

// Decodes the five predefined entities of [b, e) into `out` (room for e - b + kCopySlack
// bytes); returns the number of bytes written.
qsizetype unescapeInto(Ptr b, Ptr e, char* out) {
    char* o = out;
    Ptr p = b;
    while (true) {
        p = copyUntilAmp(p, e, o);
        if (p >= e) {
            break;
        }
        const size_t left = size_t(e - p);
        auto is = [&](const char* ent, size_t n) {
            return left >= n && std::memcmp(p, ent, n) == 0;
        };
        if (is("&amp;", 5)) {
            *o++ = '&';
            p += 5;
        } else if (is("&lt;", 4)) {
            *o++ = '<';
            p += 4;
        } else if (is("&gt;", 4)) {
            *o++ = '>';
            p += 4;
        } else if (is("&quot;", 6)) {
            *o++ = '"';
            p += 6;
        } else if (is("&apos;", 6)) {
            *o++ = '\'';
            p += 6;
        } else {
            *o++ = '&';
            p += 1;
        }
    }
    return o - out;
}

// The text of [b, e) as stored: trimmed, entities decoded. Whitespace beyond ASCII at either end
// is rare enough to take the slow path through QString.
QString decodedText(Range r) {
    r = trimAscii(r);
    QByteArray bytes(r.e - r.b + kCopySlack, Qt::Uninitialized);
    bytes.truncate(unescapeInto(r.b, r.e, bytes.data()));
    return QString::fromUtf8(bytes).trimmed();
}

// The text of the first `<name ...>text</name>` in [b, e) whose text holds no '<'.
template <size_t NOpen, size_t NClose>
std::optional<Range> firstPlainElement(Ptr b, Ptr e, const char (&open)[NOpen],
                                       const char (&close)[NClose]) {
    for (Ptr p = findTagCI(b, e, open); p; p = findTagCI(p + 1, e, open)) {
        if (!endsName(p + NOpen - 1, e)) {
            continue;
        }
        Ptr gt = findByte(p + NOpen - 1, e, '>');
        if (!gt) {
            return std::nullopt;
        }
        Ptr lt = findByte(gt + 1, e, '<');
        if (!lt) {
            return std::nullopt;
        }
        if (startsWithCI(lt, e, close)) {
            return Range{gt + 1, lt};
        }
    }
    return std::nullopt;
}

struct Attributes {
    std::optional<Range> channel;
    std::optional<Range> start;
    std::optional<Range> stop;
};

// The first double-quoted `channel`, `start` and `stop` of a start tag's attribute text.
Attributes readAttributes(Ptr p, Ptr e) {
    Attributes a;
    while (p < e) {
        while (p < e && isBlank(*p)) {
            ++p;
        }
        Ptr nameBegin = p;
        while (p < e && !isBlank(*p) && *p != '=' && *p != '"' && *p != '\'') {
            ++p;
        }
        Range name{nameBegin, p};
        while (p < e && isBlank(*p)) {
            ++p;
        }
        if (p < e && *p == '=') {
            ++p;
            while (p < e && isBlank(*p)) {
                ++p;
            }
            if (p < e && (*p == '"' || *p == '\'')) {
                const char quote = *p;
                Ptr close = findByte(p + 1, e, quote);
                if (!close) {
                    break;
                }
                const Range value{p + 1, close};
                p = close + 1;
                if (quote != '"') {
                    continue;
                }
                const auto n = size_t(name.e - name.b);
                if (n == 7 && startsWithCI(name.b, name.e, "channel") && !a.channel) {
                    a.channel = value;
                } else if (n == 5 && startsWithCI(name.b, name.e, "start") && !a.start) {
                    a.start = value;
                } else if (n == 4 && startsWithCI(name.b, name.e, "stop") && !a.stop) {
                    a.stop = value;
                }
            } else {
                while (p < e && !isBlank(*p)) {
                    ++p;
                }
            }
        } else if (p == nameBegin) {
            ++p; // a stray quote or similar: step over it
        }
    }
    return a;
}

// Stores [r) (already the finished bytes) in the guide's text blocks.
Range keep(EpgGuide& guide, QByteArrayView bytes) {
    char* out = guide.allocateText(bytes.size());
    std::memcpy(out, bytes.data(), size_t(bytes.size()));
    return {out, out + bytes.size()};
}

// The code point of the UTF-8 sequence at [b, e), or U+FFFD when it is malformed.
char32_t codePointAt(Ptr b, Ptr e) {
    const auto lead = static_cast<unsigned char>(*b);
    const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    if (extra == 0 || e - b <= extra) {
        return 0xFFFD;
    }
    char32_t cp = lead & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        const auto next = static_cast<unsigned char>(b[i]);
        if ((next & 0xC0) != 0x80) {
            return 0xFFFD;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    return cp;
}

// True when the text starts or ends with whitespace outside ASCII, which only the full
// Unicode trim removes.
bool spaceBeyondAscii(Range r) {
    auto isSpace = [](char32_t cp) { return cp <= 0xFFFF && QChar::isSpace(cp); };
    if (static_cast<unsigned char>(*r.b) >= 0x80 && isSpace(codePointAt(r.b, r.e))) {
        return true;
    }
    if (static_cast<unsigned char>(r.e[-1]) >= 0x80) {
        Ptr lead = r.e - 1;
        while (lead > r.b && lead > r.e - 4 && (static_cast<unsigned char>(*lead) & 0xC0) == 0x80) {
            --lead;
        }
        return isSpace(codePointAt(lead, r.e));
    }
    return false;
}

// Trims and decodes [r) straight into the guide's text blocks.
Range keepDecoded(EpgGuide& guide, Range r) {
    r = trimAscii(r);
    if (r.b == r.e) {
        return {};
    }
    if (spaceBeyondAscii(r)) {
        return keep(guide, decodedText(r).toUtf8());
    }
    const qsizetype room = r.e - r.b + kCopySlack;
    char* out = guide.allocateText(room);
    const qsizetype n = unescapeInto(r.b, r.e, out);
    guide.releaseText(room - n);
    return {out, out + n};
}

struct Content {
    Ptr close = nullptr; // the programme end tag; null when there is none
    std::optional<Range> title;
    std::optional<Range> description;
    bool unusual = false; // a '<' inside a title or desc start tag: read the slow way
};

// One walk over a programme's tags finds its end tag, first plain title and first description,
// with the same outcome as searching the finished content for each of them separately.
Content walkContent(Ptr begin, Ptr end) {
    Content c;
    bool titleDone = false;
    Ptr descBegin = nullptr;
    bool descDone = false;
    Ptr p = begin;
    while ((p = findByte(p, end, '<')) != nullptr) {
        if (startsWithCI(p, end, "</programme>")) {
            c.close = p;
            return c;
        }
        if (!titleDone && startsWithCI(p, end, "<title") && endsName(p + 6, end)) {
            Ptr gt = findByte(p + 6, end, '>');
            if (!gt) {
                titleDone = true;
            } else if (findByte(p + 1, gt, '<')) {
                c.unusual = true;
                return c;
            } else {
                Ptr lt = findByte(gt + 1, end, '<');
                if (lt && startsWithCI(lt, end, "</title>")) {
                    c.title = Range{gt + 1, lt};
                    titleDone = true;
                    p = lt + 1;
                    continue;
                }
            }
        } else if (!descBegin && !descDone && startsWithCI(p, end, "<desc") &&
                   endsName(p + 5, end)) {
            Ptr gt = findByte(p + 5, end, '>');
            if (!gt) {
                descDone = true;
            } else if (findByte(p + 1, gt, '<')) {
                c.unusual = true;
                return c;
            } else {
                descBegin = gt + 1;
                p = gt + 1;
                continue;
            }
        } else if (descBegin && !descDone && startsWithCI(p, end, "</desc>")) {
            c.description = Range{descBegin, p};
            descDone = true;
        }
        ++p;
    }
    return c;
}

// The same three searches, each over the finished content.
Content searchContent(Ptr begin, Ptr end) {
    Content c;
    c.close = findTagCI(begin, end, "</programme>");
    if (!c.close) {
        return c;
    }
    c.title = firstPlainElement(begin, c.close, "<title", "</title>");
    for (Ptr d = findTagCI(begin, c.close, "<desc"); d; d = findTagCI(d + 1, c.close, "<desc")) {
        if (!endsName(d + 5, c.close)) {
            continue;
        }
        Ptr gt = findByte(d + 5, c.close, '>');
        Ptr close = gt ? findTagCI(gt + 1, c.close, "</desc>") : nullptr;
        if (close) {
            c.description = Range{gt + 1, close};
        }
        break;
    }
    return c;
}

struct KeyPair {
    int first = -1;
    int second = -1;
};

// Scans programme start tags that begin in [from, until) and returns where a sequential scan
// would continue.
Ptr scanProgrammes(Ptr from, Ptr until, Ptr end, const QHash<QByteArray, QString>& names,
                   EpgGuide& guide) {
    static constexpr char kFallbackTitle[] = "Program";
    QHash<QByteArray, KeyPair> keysByChannel;
    QByteArray lastChannel;
    KeyPair lastKeys;
    bool haveLast = false;
    QByteArrayView lastStopText;
    std::optional<qint64> lastStop;

    Ptr pos = from;
    while (pos < until) {
        Ptr lt = findByte(pos, until, '<');
        if (!lt) {
            return until;
        }
        if (!startsWithCI(lt, end, "<programme") || lt + 10 >= end || !isBlank(lt[10])) {
            pos = lt + 1;
            continue;
        }
        Ptr gt = findByte(lt + 10, end, '>');
        if (!gt) {
            return end; // no start tag can close any more
        }
        if (gt[-1] == '/') {
            pos = gt + 1; // an empty element carries no programme
            continue;
        }
        Ptr contentBegin = gt + 1;
        Content content = walkContent(contentBegin, end);
        if (content.unusual) {
            content = searchContent(contentBegin, end);
        }
        if (!content.close) {
            return end; // no later programme can have an end tag either
        }
        pos = content.close + 12;

        const Attributes attrs = readAttributes(lt + 10, gt);
        if (!attrs.channel || !attrs.start || !attrs.stop || attrs.channel->b == attrs.channel->e) {
            continue;
        }
        // A programme usually starts when the one before it stopped, in the same words.
        const QByteArrayView startText(attrs.start->b, attrs.start->e);
        const auto start = startText == lastStopText ? lastStop : XmltvTime::parse(startText);
        lastStopText = QByteArrayView(attrs.stop->b, attrs.stop->e);
        lastStop = XmltvTime::parse(lastStopText);
        const auto stop = lastStop;
        if (!start || !stop) {
            continue;
        }

        EpgEntry entry;
        entry.start = *start;
        entry.stop = *stop;
        if (content.title) {
            const Range t = keepDecoded(guide, *content.title);
            entry.title = t.b;
            entry.titleSize = quint32(t.e - t.b);
        } else {
            entry.title = kFallbackTitle;
            entry.titleSize = sizeof kFallbackTitle - 1;
        }
        if (content.description) {
            const Range t = keepDecoded(guide, *content.description);
            entry.description = t.b;
            entry.descriptionSize = quint32(t.e - t.b);
        }

        const QByteArrayView channel(attrs.channel->b, attrs.channel->e);
        if (!haveLast || channel != QByteArrayView(lastChannel)) {
            lastChannel = channel.toByteArray();
            haveLast = true;
            auto it = keysByChannel.constFind(lastChannel);
            if (it == keysByChannel.constEnd()) {
                KeyPair keys;
                const QString first = XmltvScanner::normalizeName(QString::fromUtf8(lastChannel));
                keys.first = guide.addKey(first);
                const auto name = names.constFind(lastChannel);
                if (name != names.constEnd()) {
                    const QString second = XmltvScanner::normalizeName(*name);
                    if (second != first) {
                        keys.second = guide.addKey(second);
                    }
                }
                it = keysByChannel.insert(lastChannel, keys);
            }
            lastKeys = *it;
        }
        const quint32 index = guide.addEntry(entry);
        guide.addToKey(lastKeys.first, index);
        if (lastKeys.second >= 0) {
            guide.addToKey(lastKeys.second, index);
        }
    }
    return pos;
}

} // namespace

QHash<QByteArray, QString> XmltvScanner::channelNames(QByteArrayView utf8) {
    QHash<QByteArray, QString> names;
    Ptr end = utf8.data() + utf8.size();
    Ptr pos = utf8.data();
    while (pos < end) {
        Ptr lt = findChannelCandidate(pos, end);
        if (!lt) {
            break;
        }
        pos = lt + 1;
        if (!startsWithCI(lt, end, "<channel")) {
            continue;
        }
        // The start tag is exactly `<channel id="...">`, any whitespace before `id`.
        Ptr p = lt + 8;
        if (p >= end || !isBlank(*p)) {
            continue;
        }
        while (p < end && isBlank(*p)) {
            ++p;
        }
        if (!startsWithCI(p, end, "id=\"")) {
            continue;
        }
        Ptr idBegin = p + 4;
        Ptr idEnd = findByte(idBegin, end, '"');
        if (!idEnd) {
            break;
        }
        if (idEnd + 1 >= end || idEnd[1] != '>') {
            continue;
        }
        Ptr contentBegin = idEnd + 2;
        Ptr close = findTagCI(contentBegin, end, "</channel>");
        if (!close) {
            break;
        }
        pos = close + 10;
        if (idBegin == idEnd) {
            continue;
        }
        const auto text =
            firstPlainElement(contentBegin, close, "<display-name", "</display-name>");
        if (!text) {
            continue;
        }
        QString name = decodedText(*text);
        if (!name.isEmpty()) {
            names.insert(QByteArray(idBegin, idEnd - idBegin), name);
        }
    }
    return names;
}

EpgGuide XmltvScanner::scan(QByteArrayView utf8, int threads) {
    const QHash<QByteArray, QString> names = channelNames(utf8);
    Ptr begin = utf8.data();
    Ptr end = begin + utf8.size();

    // Two halves meet right after a programme end tag: no programme that starts before that
    // point can end after it, so each half is scanned on its own and the results are joined.
    Ptr split = nullptr;
    if (threads > 1 && utf8.size() > (qsizetype(4) << 20)) {
        Ptr close = findTagCI(begin + utf8.size() / 2, end, "</programme>");
        split = close ? close + 12 : nullptr;
    }
    // Reserved, not touched: unused room costs address space, not memory.
    const qsizetype expectedEntries = utf8.size() / 128;
    EpgGuide guide;
    guide.reserveEntries(split ? expectedEntries / 2 : expectedEntries);
    if (!split) {
        scanProgrammes(begin, end, end, names, guide);
        return guide;
    }
    EpgGuide later;
    later.reserveEntries(expectedEntries / 2);
    auto secondHalf = QtConcurrent::run([&] { scanProgrammes(split, end, end, names, later); });
    const Ptr resume = scanProgrammes(begin, split, end, names, guide);
    secondHalf.waitForFinished();
    if (resume != split) {
        // A start tag reached across the split point: the second half saw a different text than
        // the sequential scan would, so scan it again from where the first half stopped.
        later = EpgGuide();
        if (resume < end) {
            scanProgrammes(resume, end, end, names, later);
        }
    }
    guide.append(std::move(later));
    return guide;
}

QByteArray XmltvScanner::unescape(QByteArrayView text) {
    QByteArray out(text.size() + kCopySlack, Qt::Uninitialized);
    out.truncate(unescapeInto(text.data(), text.data() + text.size(), out.data()));
    return out;
}

QString XmltvScanner::normalizeName(const QString& text) {
    const QString lower = text.toLower();
    const qsizetype n = lower.size();
    auto isAz = [](QChar c) { return c >= u'a' && c <= u'z'; };
    auto isSeparator = [](QChar c) { return c.isSpace() || c == u':' || c == u'-' || c == u'|'; };

    // A country or language prefix such as "us: ", "uk | " or "de-".
    qsizetype i = 0;
    for (const qsizetype letters : {3, 2}) {
        if (n <= letters) {
            continue;
        }
        bool ok = true;
        for (qsizetype k = 0; k < letters && ok; ++k) {
            ok = isAz(lower[k]);
        }
        if (ok && isSeparator(lower[letters])) {
            i = letters;
            while (i < n && isSeparator(lower[i])) {
                ++i;
            }
            break;
        }
    }

    // Quality and variant words are dropped as whole words; word characters are ASCII letters,
    // digits and '_', the rest only separates words and is dropped as well.
    static const QStringList dropped = {
        u"fhd"_qs,   u"uhd"_qs,   u"4k"_qs,   u"8k"_qs,   u"hd"_qs,   u"sd"_qs,     u"raw"_qs,
        u"60fps"_qs, u"50fps"_qs, u"hevc"_qs, u"h265"_qs, u"h264"_qs, u"backup"_qs, u"vip"_qs};
    auto isWord = [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_' ||
               (c >= u'A' && c <= u'Z');
    };
    QString out;
    out.reserve(n - i);
    while (i < n) {
        if (!isWord(lower[i])) {
            ++i;
            continue;
        }
        qsizetype j = i;
        while (j < n && isWord(lower[j])) {
            ++j;
        }
        const QStringView word = QStringView(lower).sliced(i, j - i);
        if (!dropped.contains(word)) {
            for (const QChar c : word) {
                if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')) {
                    out.append(c);
                }
            }
        }
        i = j;
    }
    return out;
}
