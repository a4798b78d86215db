#include "core/services/XmltvScanner.h"

#include "core/services/XmltvTime.h"
#include "core/utils/HtmlEntities.h"

#include <QVarLengthArray>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

using Ptr = const char*;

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
    return p == e || XmltvTime::isBlank(*p) || *p == '>' || *p == '/';
}

struct Range {
    Ptr b = nullptr;
    Ptr e = nullptr;
};

inline Range trimAscii(Range r) {
    while (r.b < r.e && XmltvTime::isBlank(*r.b)) {
        ++r.b;
    }
    while (r.e > r.b && XmltvTime::isBlank(r.e[-1])) {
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

// Writes the UTF-8 form of `cp` at `o` and advances it.
inline void appendUtf8(char32_t cp, char*& o) {
    if (cp < 0x80) {
        *o++ = char(cp);
    } else if (cp < 0x800) {
        *o++ = char(0xC0 | (cp >> 6));
        *o++ = char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *o++ = char(0xE0 | (cp >> 12));
        *o++ = char(0x80 | ((cp >> 6) & 0x3F));
        *o++ = char(0x80 | (cp & 0x3F));
    } else {
        *o++ = char(0xF0 | (cp >> 18));
        *o++ = char(0x80 | ((cp >> 12) & 0x3F));
        *o++ = char(0x80 | ((cp >> 6) & 0x3F));
        *o++ = char(0x80 | (cp & 0x3F));
    }
}

// A character reference ("&#233;", "&#x2019;") at `p`: writes its character and returns the
// bytes it took, or 0 when it is not one (it is then copied as written). Every reference is at
// least as long as the UTF-8 it stands for, so the output never outgrows the input.
inline qsizetype numericReference(Ptr p, Ptr e, char*& o) {
    if (e - p < 4 || p[1] != '#') {
        return 0;
    }
    const bool hex = p[2] == 'x' || p[2] == 'X';
    Ptr q = p + (hex ? 3 : 2);
    char32_t cp = 0;
    int digits = 0;
    for (; q < e && digits < 8; ++q, ++digits) {
        const char c = *q;
        int value = -1;
        if (c >= '0' && c <= '9') {
            value = c - '0';
        } else if (hex && (c | 0x20) >= 'a' && (c | 0x20) <= 'f') {
            value = (c | 0x20) - 'a' + 10;
        } else {
            break;
        }
        cp = cp * (hex ? 16 : 10) + char32_t(value);
    }
    if (digits == 0 || q >= e || *q != ';' || cp == 0 || cp > 0x10FFFF ||
        (cp >= 0xD800 && cp <= 0xDFFF)) {
        return 0;
    }
    appendUtf8(cp, o);
    return q + 1 - p;
}

// Entities a guide declares in its internal DTD subset, each already expanded. Their values are
// bounded and a field expands only a bounded number of them, so a guide built to blow up (an
// entity made of entities made of entities) costs at most a few KiB per field.
struct DeclaredEntities {
    static constexpr qsizetype kMaxCount = 256;
    static constexpr qsizetype kMaxValue = 1024;
    static constexpr int kMaxUsesPerField = 64;
    QHash<QByteArray, QByteArray> values;
};

// The name of a named reference at `p` ("&eacute;" gives "eacute"), or empty when there is none.
inline QByteArrayView referenceName(Ptr p, Ptr e) {
    constexpr qsizetype kLongest = 32;
    Ptr q = p + 1;
    while (q < e && q - p <= kLongest &&
           ((*q >= 'a' && *q <= 'z') || (*q >= 'A' && *q <= 'Z') || (*q >= '0' && *q <= '9') ||
            *q == '_' || *q == '-' || *q == '.')) {
        ++q;
    }
    if (q >= e || *q != ';' || q == p + 1) {
        return {};
    }
    return QByteArrayView(p + 1, q - p - 1);
}

// Decodes the five predefined entities, character references, HTML's named references and the
// guide's own declared entities of [b, e) into `out`; returns the number of bytes written.
// Without declared entities the output never outgrows the input (room for e - b + kCopySlack
// bytes is enough): every reference is at least as long as the UTF-8 it stands for. With them,
// the room must also hold kMaxUsesPerField values.
// `madeLt`, when given, is set when a reference stood for '<' (escaped markup may follow).
qsizetype unescapeInto(Ptr b, Ptr e, char* out, const DeclaredEntities* declared = nullptr,
                       bool* madeLt = nullptr) {
    char* o = out;
    Ptr p = b;
    int uses = 0;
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
            if (madeLt) {
                *madeLt = true;
            }
        } else if (is("&gt;", 4)) {
            *o++ = '>';
            p += 4;
        } else if (is("&quot;", 6)) {
            *o++ = '"';
            p += 6;
        } else if (is("&apos;", 6)) {
            *o++ = '\'';
            p += 6;
        } else if (const qsizetype used = numericReference(p, e, o); used > 0) {
            p += used;
            if (madeLt && o[-1] == '<') {
                *madeLt = true;
            }
        } else if (const QByteArrayView name = referenceName(p, e); !name.isEmpty()) {
            const QByteArray* value = nullptr;
            if (declared && uses < DeclaredEntities::kMaxUsesPerField) {
                const auto it = declared->values.constFind(name.toByteArray());
                value = it == declared->values.constEnd() ? nullptr : &*it;
            }
            if (value) {
                ++uses;
                std::memcpy(o, value->constData(), size_t(value->size()));
                o += value->size();
                p += name.size() + 2;
            } else if (const auto cp = HtmlEntities::codePoint(name)) {
                appendUtf8(*cp, o);
                p += name.size() + 2;
            } else {
                *o++ = '&';
                p += 1;
            }
        } else {
            *o++ = '&';
            p += 1;
        }
    }
    return o - out;
}

// Room unescapeInto needs for [b, e).
inline qsizetype unescapeRoom(Ptr b, Ptr e, const DeclaredEntities* declared) {
    qsizetype room = e - b + kCopySlack;
    if (declared && !declared->values.isEmpty()) {
        room += DeclaredEntities::kMaxUsesPerField * DeclaredEntities::kMaxValue;
    }
    return room;
}

// The text of [b, e) as stored: trimmed, entities decoded. Whitespace beyond ASCII at either end
// is rare enough to take the slow path through QString.
QString decodedText(Range r, const DeclaredEntities* declared = nullptr) {
    r = trimAscii(r);
    QByteArray bytes(unescapeRoom(r.b, r.e, declared), Qt::Uninitialized);
    bytes.truncate(unescapeInto(r.b, r.e, bytes.data(), declared));
    return QString::fromUtf8(bytes).trimmed();
}

// The text of a CDATA section ("<![CDATA[text]]>") filling [r), or [r) itself.
Range unwrapCdata(Range r) {
    const Range t = trimAscii(r);
    constexpr qsizetype kOpen = 9; // "<![CDATA["
    if (t.e - t.b >= kOpen + 3 && std::memcmp(t.b, "<![CDATA[", kOpen) == 0 &&
        std::memcmp(t.e - 3, "]]>", 3) == 0) {
        return {t.b + kOpen, t.e - 3};
    }
    return r;
}

// Where the CDATA section starting at `p` ends (after its "]]>"), or null when `p` holds none.
Ptr cdataEnd(Ptr p, Ptr e) {
    if (e - p < 12 || std::memcmp(p, "<![CDATA[", 9) != 0) {
        return nullptr;
    }
    for (Ptr q = findByte(p + 9, e, ']'); q; q = findByte(q + 1, e, ']')) {
        if (e - q >= 3 && q[1] == ']' && q[2] == '>') {
            return q + 3;
        }
    }
    return nullptr;
}

// The text of the first `<name ...>text</name>` in [b, e) whose text holds no '<' other than a
// CDATA section around it; `at`, when given, receives where that element starts.
template <size_t NOpen, size_t NClose>
std::optional<Range> firstPlainElement(Ptr b, Ptr e, const char (&open)[NOpen],
                                       const char (&close)[NClose], Ptr* at = nullptr) {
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
        if (Ptr after = cdataEnd(lt, e)) {
            lt = findByte(after, e, '<');
            if (!lt) {
                return std::nullopt;
            }
        }
        if (startsWithCI(lt, e, close)) {
            if (at) {
                *at = p;
            }
            return Range{gt + 1, lt};
        }
    }
    return std::nullopt;
}

// Calls `visit(name, value)` for each attribute of a start tag's attribute text, values in
// double or single quotes, blanks allowed around "=".
template <typename Visit> void forEachAttribute(Ptr p, Ptr e, Visit visit) {
    while (p < e) {
        while (p < e && XmltvTime::isBlank(*p)) {
            ++p;
        }
        Ptr nameBegin = p;
        while (p < e && !XmltvTime::isBlank(*p) && *p != '=' && *p != '"' && *p != '\'') {
            ++p;
        }
        Range name{nameBegin, p};
        while (p < e && XmltvTime::isBlank(*p)) {
            ++p;
        }
        if (p < e && *p == '=') {
            ++p;
            while (p < e && XmltvTime::isBlank(*p)) {
                ++p;
            }
            if (p < e && (*p == '"' || *p == '\'')) {
                const char quote = *p;
                Ptr close = findByte(p + 1, e, quote);
                if (!close) {
                    break;
                }
                visit(name, Range{p + 1, close});
                p = close + 1;
            } else {
                while (p < e && !XmltvTime::isBlank(*p)) {
                    ++p;
                }
            }
        } else if (p == nameBegin) {
            ++p; // a stray quote or similar: step over it
        }
    }
}

template <size_t N> inline bool isName(Range name, const char (&lower)[N]) {
    return size_t(name.e - name.b) == N - 1 && startsWithCI(name.b, name.e, lower);
}

struct TagAttributes {
    std::optional<Range> channel;
    std::optional<Range> start;
    std::optional<Range> stop;
};

// The first `channel`, `start` and `stop` of a programme start tag's attribute text.
TagAttributes readAttributes(Ptr p, Ptr e) {
    TagAttributes a;
    forEachAttribute(p, e, [&a](Range name, Range value) {
        if (!a.channel && isName(name, "channel")) {
            a.channel = value;
        } else if (!a.start && isName(name, "start")) {
            a.start = value;
        } else if (!a.stop && isName(name, "stop")) {
            a.stop = value;
        }
    });
    return a;
}

// How long the last programme of a channel lasts when the guide gives it no stop.
constexpr qint64 kOpenStopFallback = 2 * 3600;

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

// Whether [p, e) starts a tag of markup: "<b>", "</p>", "<br/>", "<a href=...>"; a '<' before
// a blank or a digit ("a < b", "<3") is text. Returns the tag's end ('>') or null; `breaks` tells
// whether the tag separates what is around it (a line break, a paragraph) rather than marking
// part of a word.
Ptr markupTagEnd(Ptr p, Ptr e, bool& breaks) {
    Ptr q = p + 1;
    if (q < e && *q == '/') {
        ++q;
    }
    if (q >= e || !((*q >= 'a' && *q <= 'z') || (*q >= 'A' && *q <= 'Z'))) {
        return nullptr;
    }
    Ptr nameBegin = q;
    while (q < e && ((*q >= 'a' && *q <= 'z') || (*q >= 'A' && *q <= 'Z') ||
                     (*q >= '0' && *q <= '9'))) {
        ++q;
    }
    static constexpr const char* kBreaking[] = {"br", "p",  "div", "li", "ul", "ol", "tr", "td",
                                                "hr", "h1", "h2",  "h3", "h4", "h5", "h6"};
    const QByteArrayView name(nameBegin, q - nameBegin);
    breaks = std::any_of(std::begin(kBreaking), std::end(kBreaking), [&](const char* b) {
        return name.compare(QByteArrayView(b), Qt::CaseInsensitive) == 0;
    });
    if (q < e && *q != '>' && *q != '/' && !XmltvTime::isBlank(*q)) {
        return nullptr;
    }
    for (; q < e; ++q) {
        if (*q == '>') {
            return q;
        }
        if (*q == '<') {
            return nullptr;
        }
    }
    return nullptr;
}

// Descriptions written from web pages carry markup, as elements or escaped: only their text is
// shown. Tags go; a tag between two words leaves a blank so the words stay apart. Works in place
// and returns the new length.
qsizetype stripMarkup(char* text, qsizetype size) {
    Ptr p = text;
    Ptr e = text + size;
    char* o = text;
    while (p < e) {
        Ptr lt = findByte(p, e, '<');
        if (!lt) {
            std::memmove(o, p, size_t(e - p));
            o += e - p;
            break;
        }
        std::memmove(o, p, size_t(lt - p));
        o += lt - p;
        bool breaks = false;
        Ptr gt = markupTagEnd(lt, e, breaks);
        if (!gt) {
            *o++ = '<';
            p = lt + 1;
            continue;
        }
        const bool spaceBefore = o > text && XmltvTime::isBlank(o[-1]);
        const bool spaceAfter = gt + 1 < e && XmltvTime::isBlank(gt[1]);
        if (breaks && o > text && gt + 1 < e && !spaceBefore && !spaceAfter) {
            *o++ = ' ';
        }
        p = gt + 1;
    }
    // Trim what the tags left at either end.
    qsizetype n = o - text;
    qsizetype from = 0;
    while (from < n && XmltvTime::isBlank(text[from])) {
        ++from;
    }
    while (n > from && XmltvTime::isBlank(text[n - 1])) {
        --n;
    }
    if (from > 0) {
        std::memmove(text, text + from, size_t(n - from));
    }
    return n - from;
}

// How a field's text is read: with the guide's declared entities, and for descriptions without
// their markup (`hasTags`: the raw text holds elements).
struct FieldRules {
    const DeclaredEntities* declared = nullptr;
    bool plainText = false;
    bool hasTags = false;
};

// Trims and decodes [r) straight into the guide's text blocks.
Range keepDecoded(EpgGuide& guide, Range r, FieldRules rules = {}) {
    r = trimAscii(r);
    if (r.b == r.e) {
        return {};
    }
    if (spaceBeyondAscii(r)) {
        QByteArray text = decodedText(r, rules.declared).toUtf8();
        if (rules.plainText && text.contains('<')) {
            text.truncate(stripMarkup(text.data(), text.size()));
        }
        return keep(guide, text);
    }
    const qsizetype room = unescapeRoom(r.b, r.e, rules.declared);
    char* out = guide.allocateText(room);
    bool madeLt = false;
    qsizetype n = unescapeInto(r.b, r.e, out, rules.declared, &madeLt);
    if (rules.plainText && (rules.hasTags || madeLt)) {
        n = stripMarkup(out, n);
    }
    guide.releaseText(room - n);
    return {out, out + n};
}

struct Content {
    Ptr close = nullptr; // the programme end tag; null when there is none
    std::optional<Range> title;
    std::optional<Range> description;
    bool descriptionHasTags = false;
    // The text after a title start tag that is never closed, up to the next tag: the title
    // when the programme has no whole one.
    std::optional<Range> looseTitle;
    bool unusual = false; // a '<' inside a title or desc start tag: read the slow way
};

// True when a title start tag's attributes name `language` ("en" matches "en", "EN", "en-GB").
bool hasLanguage(Ptr attributesBegin, Ptr attributesEnd, QByteArrayView language) {
    bool match = false;
    forEachAttribute(attributesBegin, attributesEnd, [&](Range name, Range value) {
        if (match || !isName(name, "lang")) {
            return;
        }
        const QByteArrayView lang(value.b, value.e - value.b);
        match = lang.size() >= language.size() &&
                lang.first(language.size()).compare(language, Qt::CaseInsensitive) == 0 &&
                (lang.size() == language.size() || lang[language.size()] == '-' ||
                 lang[language.size()] == '_');
    });
    return match;
}

// The first of several elements (titles, descriptions) or the first in the wanted language.
// Languages are only compared once a second element turns up: most programmes have one of
// each, and then its language does not matter.
class LanguagePick {
public:
    explicit LanguagePick(QByteArrayView language) : m_language(language) {}

    // Whether another element could still change the pick.
    [[nodiscard]] bool open() const { return !m_done; }
    [[nodiscard]] const std::optional<Range>& picked() const { return m_text; }
    [[nodiscard]] bool pickedHasTags() const { return m_hasTags; }

    // An element's text, the attribute text of its start tag, and whether the text holds tags.
    void offer(Range text, Ptr attributesBegin, Ptr attributesEnd, bool hasTags = false) {
        if (!m_text) {
            m_text = text;
            m_hasTags = hasTags;
            m_attributesBegin = attributesBegin;
            m_attributesEnd = attributesEnd;
            m_done = m_language.isEmpty();
            return;
        }
        if (!m_firstChecked) {
            m_firstChecked = true;
            if (hasLanguage(m_attributesBegin, m_attributesEnd, m_language)) {
                m_done = true;
                return;
            }
        }
        if (hasLanguage(attributesBegin, attributesEnd, m_language)) {
            m_text = text;
            m_hasTags = hasTags;
            m_done = true;
        }
    }

private:
    QByteArrayView m_language;
    std::optional<Range> m_text;
    Ptr m_attributesBegin = nullptr;
    Ptr m_attributesEnd = nullptr;
    bool m_firstChecked = false;
    bool m_done = false;
    bool m_hasTags = false;
};

// One walk over a programme's tags finds its end tag, its title and its description: of each
// the first plain one, or the first in `language` when there is one.
Content walkContent(Ptr begin, Ptr end, QByteArrayView language) {
    Content c;
    LanguagePick title(language);
    LanguagePick description(language);
    bool titleBroken = false;
    Ptr descTag = nullptr;
    Ptr descBegin = nullptr;
    bool descHasTags = false;
    bool descBroken = false;
    Ptr p = begin;
    while ((p = findByte(p, end, '<')) != nullptr) {
        if (startsWithCI(p, end, "</programme>")) {
            c.close = p;
            c.title = title.picked() ? title.picked() : c.looseTitle;
            c.description = description.picked();
            c.descriptionHasTags = description.pickedHasTags();
            return c;
        }
        if (!titleBroken && title.open() && startsWithCI(p, end, "<title") && endsName(p + 6, end)) {
            Ptr gt = findByte(p + 6, end, '>');
            if (!gt) {
                titleBroken = true;
            } else if (findByte(p + 1, gt, '<')) {
                c.unusual = true;
                return c;
            } else {
                Ptr lt = findByte(gt + 1, end, '<');
                if (lt) {
                    if (Ptr after = cdataEnd(lt, end)) {
                        lt = findByte(after, end, '<');
                    }
                }
                if (lt && startsWithCI(lt, end, "</title>")) {
                    title.offer(Range{gt + 1, lt}, p + 6, gt);
                    p = lt + 1;
                    continue;
                }
                if (lt && !c.looseTitle && trimAscii(Range{gt + 1, lt}).b != lt) {
                    c.looseTitle = Range{gt + 1, lt};
                }
            }
        } else if (!descBegin && !descBroken && description.open() &&
                   startsWithCI(p, end, "<desc") && endsName(p + 5, end)) {
            Ptr gt = findByte(p + 5, end, '>');
            if (!gt) {
                descBroken = true;
            } else if (findByte(p + 1, gt, '<')) {
                c.unusual = true;
                return c;
            } else {
                descTag = p;
                descBegin = gt + 1;
                descHasTags = false;
                p = gt + 1;
                continue;
            }
        } else if (descBegin) {
            if (startsWithCI(p, end, "</desc>")) {
                description.offer(Range{descBegin, p}, descTag + 5, descBegin - 1, descHasTags);
                descBegin = nullptr;
            } else {
                descHasTags = true;
            }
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
            c.descriptionHasTags = findByte(gt + 1, close, '<') != nullptr;
        }
        break;
    }
    return c;
}

// The guide keys one channel's programmes are listed under: its id and each display name.
using ChannelKeys = QVarLengthArray<int, 4>;

// A stop that is not in the file: the next start on the channel closes it once all is read.
constexpr qint64 kOpenStop = EpgGuide::kOpenStop;
// Longest programme a stop written with the start's date is taken to cross midnight for.
constexpr qint64 kCrossingMidnightMax = 12 * 3600;

// The stop of a programme as the guide means it: a stop before the start was written with the
// start's date for a programme that crosses midnight, when a day later gives it a plausible
// length; otherwise the next start decides, as for a programme without stop.
qint64 effectiveStop(qint64 start, std::optional<qint64> stop) {
    if (!stop) {
        return kOpenStop;
    }
    if (*stop >= start) {
        return *stop;
    }
    const qint64 nextDay = *stop + 86400;
    return nextDay > start && nextDay - start <= kCrossingMidnightMax ? nextDay : kOpenStop;
}

// Whether [lt) opens a comment; `pos` then moves past its end (or to the end of the text).
inline bool skipComment(Ptr lt, Ptr end, Ptr& pos) {
    if (end - lt < 4 || lt[1] != '!' || lt[2] != '-' || lt[3] != '-') {
        return false;
    }
    for (Ptr q = findByte(lt + 4, end, '>'); q; q = findByte(q + 1, end, '>')) {
        if (q[-1] == '-' && q[-2] == '-' && q - 2 >= lt + 4) {
            pos = q + 1;
            return true;
        }
    }
    pos = end;
    return true;
}

// Scans programme start tags that begin in [from, until) and returns where a sequential scan
// would continue.
Ptr scanProgrammes(Ptr from, Ptr until, Ptr end, const QHash<QByteArray, QStringList>& names,
                   QByteArrayView language, const DeclaredEntities* declared, EpgGuide& guide) {
    static constexpr char kFallbackTitle[] = "Program";
    QHash<QByteArray, ChannelKeys> keysByChannel;
    QByteArray lastChannel;
    ChannelKeys lastKeys;
    bool haveLast = false;
    QByteArrayView lastStopText;
    std::optional<qint64> lastStop;

    Ptr pos = from;
    while (pos < until) {
        Ptr lt = findByte(pos, until, '<');
        if (!lt) {
            return until;
        }
        if (!startsWithCI(lt, end, "<programme") || lt + 10 >= end || !XmltvTime::isBlank(lt[10])) {
            // A programme that was commented out is not part of the guide.
            if (!skipComment(lt, end, pos)) {
                pos = lt + 1;
            }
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
        Content content = walkContent(contentBegin, end, language);
        if (content.unusual) {
            content = searchContent(contentBegin, end);
        }
        if (!content.close) {
            return end; // no later programme can have an end tag either
        }
        pos = content.close + 12;

        const TagAttributes attrs = readAttributes(lt + 10, gt);
        if (!attrs.channel || !attrs.start || attrs.channel->b == attrs.channel->e) {
            continue;
        }
        // A programme usually starts when the one before it stopped, in the same words.
        const QByteArrayView startText(attrs.start->b, attrs.start->e);
        const auto start = startText == lastStopText ? lastStop : XmltvTime::parse(startText);
        // The stop is optional in the format; one that is written must be readable.
        if (attrs.stop) {
            lastStopText = QByteArrayView(attrs.stop->b, attrs.stop->e);
            lastStop = XmltvTime::parse(lastStopText);
        } else {
            lastStopText = {};
            lastStop.reset();
        }
        if (!start || (attrs.stop && !lastStop)) {
            continue;
        }

        const QByteArrayView channel(attrs.channel->b, attrs.channel->e);
        if (!haveLast || channel != QByteArrayView(lastChannel)) {
            lastChannel = channel.toByteArray();
            haveLast = true;
            auto it = keysByChannel.constFind(lastChannel);
            if (it == keysByChannel.constEnd()) {
                ChannelKeys keys;
                // A key that normalises to nothing would match every other such channel.
                auto add = [&](const QString& text) {
                    const QString key = XmltvScanner::normalizeName(text);
                    if (key.isEmpty()) {
                        return;
                    }
                    const int index = guide.addKey(key);
                    if (!keys.contains(index)) {
                        keys.append(index);
                    }
                };
                add(QString::fromUtf8(lastChannel));
                const auto found = names.constFind(lastChannel);
                if (found != names.constEnd()) {
                    for (const QString& name : *found) {
                        add(name);
                    }
                }
                it = keysByChannel.insert(lastChannel, keys);
            }
            lastKeys = *it;
        }
        if (lastKeys.isEmpty()) {
            continue;
        }

        EpgEntry entry;
        entry.start = *start;
        entry.stop = effectiveStop(*start, attrs.stop ? lastStop : std::nullopt);
        if (content.title) {
            const Range t = keepDecoded(guide, unwrapCdata(*content.title), {declared, false});
            entry.title = t.b;
            entry.titleSize = quint32(t.e - t.b);
        } else {
            entry.title = kFallbackTitle;
            entry.titleSize = sizeof kFallbackTitle - 1;
        }
        if (content.description) {
            const Range t =
                keepDecoded(guide, unwrapCdata(*content.description),
                            {declared, true, content.descriptionHasTags});
            entry.description = t.b;
            entry.descriptionSize = quint32(t.e - t.b);
        }
        const quint32 index = guide.addEntry(entry);
        for (const int key : std::as_const(lastKeys)) {
            guide.addToKey(key, index);
        }
    }
    return pos;
}

// Where the guide's internal DTD subset declares entities (`<!DOCTYPE tv [ <!ENTITY name
// "value"> ]>`), before the root element: their values, expanded. Parameter entities and
// external ones (SYSTEM, PUBLIC) are never read: nothing is fetched and nothing recurses.
DeclaredEntities declaredEntities(Ptr begin, Ptr end) {
    DeclaredEntities declared;
    // The prologue is short; a guide whose first kilobytes hold no DOCTYPE declares nothing.
    constexpr qsizetype kPrologue = 256 * 1024;
    Ptr limit = end - begin > kPrologue ? begin + kPrologue : end;
    Ptr doctype = findTagCI(begin, limit, "<!doctype");
    if (!doctype) {
        return declared;
    }
    Ptr open = findByte(doctype, limit, '[');
    Ptr gt = findByte(doctype, limit, '>');
    if (!open || (gt && gt < open)) {
        return declared;
    }
    if (Ptr root = findTagCI(open, limit, "<tv")) {
        limit = root;
    }
    for (Ptr p = findTagCI(open, limit, "<!entity"); p && declared.values.size() < DeclaredEntities::kMaxCount;
         p = findTagCI(p + 1, limit, "<!entity")) {
        Ptr q = p + 8;
        while (q < limit && XmltvTime::isBlank(*q)) {
            ++q;
        }
        if (q >= limit || *q == '%') {
            continue;
        }
        Ptr nameBegin = q;
        while (q < limit && !XmltvTime::isBlank(*q) && *q != '"' && *q != '\'' && *q != '>') {
            ++q;
        }
        const QByteArray name(nameBegin, q - nameBegin);
        while (q < limit && XmltvTime::isBlank(*q)) {
            ++q;
        }
        if (name.isEmpty() || q >= limit || (*q != '"' && *q != '\'')) {
            continue; // SYSTEM or PUBLIC: an external entity
        }
        Ptr close = findByte(q + 1, limit, *q);
        if (!close || close - q - 1 > DeclaredEntities::kMaxValue) {
            continue;
        }
        if (declared.values.contains(name)) {
            continue; // the first declaration binds
        }
        // Expanded with what was declared before it, once: values never grow by recursion.
        QByteArray value(unescapeRoom(q + 1, close, &declared), Qt::Uninitialized);
        value.truncate(unescapeInto(q + 1, close, value.data(), &declared));
        if (value.size() > DeclaredEntities::kMaxValue) {
            continue;
        }
        declared.values.insert(name, value);
    }
    return declared;
}

QHash<QByteArray, QStringList> channelNamesOf(QByteArrayView utf8,
                                               const DeclaredEntities* declared) {
    QHash<QByteArray, QStringList> names;
    Ptr end = utf8.data() + utf8.size();
    Ptr pos = utf8.data();
    while (pos < end) {
        Ptr lt = findChannelCandidate(pos, end);
        if (!lt) {
            break;
        }
        pos = lt + 1;
        if (!startsWithCI(lt, end, "<channel") || lt + 8 >= end || !XmltvTime::isBlank(lt[8])) {
            continue;
        }
        Ptr gt = findByte(lt + 8, end, '>');
        if (!gt) {
            break;
        }
        if (gt[-1] == '/') {
            continue; // an empty element names nothing
        }
        std::optional<Range> id;
        forEachAttribute(lt + 8, gt, [&id](Range name, Range value) {
            if (!id && isName(name, "id")) {
                id = value;
            }
        });
        Ptr contentBegin = gt + 1;
        Ptr close = findTagCI(contentBegin, end, "</channel>");
        if (!close) {
            break;
        }
        pos = close + 10;
        if (!id || id->b == id->e) {
            continue;
        }
        // A channel is often listed by call sign, name and number: each of them may be what a
        // playlist calls it.
        QStringList found;
        for (Ptr from = contentBegin;;) {
            Ptr at = nullptr;
            const auto text =
                firstPlainElement(from, close, "<display-name", "</display-name>", &at);
            if (!text) {
                break;
            }
            QString name = decodedText(unwrapCdata(*text), declared);
            if (!name.isEmpty() && !found.contains(name)) {
                found.append(std::move(name));
            }
            from = at + 1;
        }
        if (!found.isEmpty()) {
            // A later channel element with the same id replaces the earlier names.
            names.insert(QByteArray(id->b, id->e - id->b), found);
        }
    }
    return names;
}

} // namespace

QHash<QByteArray, QStringList> XmltvScanner::channelNames(QByteArrayView utf8) {
    const DeclaredEntities declared =
        declaredEntities(utf8.data(), utf8.data() + utf8.size());
    return channelNamesOf(utf8, declared.values.isEmpty() ? nullptr : &declared);
}

EpgGuide XmltvScanner::scan(QByteArrayView utf8, int threads, const QByteArray& language) {
    Ptr begin = utf8.data();
    Ptr end = begin + utf8.size();
    const DeclaredEntities declaredSet = declaredEntities(begin, end);
    const DeclaredEntities* declared = declaredSet.values.isEmpty() ? nullptr : &declaredSet;
    const QHash<QByteArray, QStringList> names = channelNamesOf(utf8, declared);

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
        scanProgrammes(begin, end, end, names, language, declared, guide);
        guide.closeOpenStops(kOpenStopFallback);
        return guide;
    }
    EpgGuide later;
    later.reserveEntries(expectedEntries / 2);
    auto secondHalf =
        QtConcurrent::run([&] { scanProgrammes(split, end, end, names, language, declared, later); });
    const Ptr resume = scanProgrammes(begin, split, end, names, language, declared, guide);
    secondHalf.waitForFinished();
    if (resume != split) {
        // A start tag reached across the split point: the second half saw a different text than
        // the sequential scan would, so scan it again from where the first half stopped.
        later = EpgGuide();
        if (resume < end) {
            scanProgrammes(resume, end, end, names, language, declared, later);
        }
    }
    guide.append(std::move(later));
    guide.closeOpenStops(kOpenStopFallback);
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
    auto isMark = [](QChar c) { return c == u':' || c == u'-' || c == u'|'; };

    // A country or language prefix such as "us: ", "uk | " or "de-". Only a mark makes it one:
    // a first word of two or three letters is as often a brand ("BBC News", "Sky News").
    qsizetype i = 0;
    for (const qsizetype letters : {3, 2}) {
        if (n <= letters) {
            continue;
        }
        bool ok = true;
        for (qsizetype k = 0; k < letters && ok; ++k) {
            ok = isAz(lower[k]);
        }
        if (!ok) {
            continue;
        }
        qsizetype j = letters;
        while (j < n && lower[j].isSpace()) {
            ++j;
        }
        if (j < n && isMark(lower[j])) {
            while (j < n && (lower[j].isSpace() || isMark(lower[j]))) {
                ++j;
            }
            i = j;
        }
        break;
    }

    // Quality and variant words are dropped as whole words; words are runs of letters and
    // digits of any script (and '_'), the rest only separates them and is dropped as well.
    static const QStringList dropped = {
        u"fhd"_qs,   u"uhd"_qs,   u"4k"_qs,   u"8k"_qs,   u"hd"_qs,   u"sd"_qs,     u"raw"_qs,
        u"60fps"_qs, u"50fps"_qs, u"hevc"_qs, u"h265"_qs, u"h264"_qs, u"backup"_qs, u"vip"_qs};
    auto isWord = [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_' ||
               (c.unicode() >= 0x80 && (c.isLetterOrNumber() || c.isMark() || c.isSurrogate()));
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
                if (c != u'_') {
                    out.append(c);
                }
            }
        }
        i = j;
    }
    return out;
}
