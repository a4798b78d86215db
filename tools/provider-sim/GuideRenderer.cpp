/*
 * Turns a computed programme schedule into XMLTV text and JSON listings. programmes() derives
 * every slot from the channel index and one common timeline, so the schedule itself is never
 * stored. The plain guide file and its gzip form are made on first request and then kept behind a
 * mutex, while the account's guide and the short guide are rendered anew on each call.
 */
#include "GuideRenderer.h"

#include "Gzip.h"
#include "JsonWriter.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <ctime>

namespace {

constexpr std::int64_t kDay = 86400;
constexpr std::array kSlotMinutes = {30, 60, 90, 60, 45, 75, 120, 60};
constexpr std::array kShows = {"Morning News",      "Tom & Jerry Hour", "World Cup Highlights",
                               "Cooking <Live>",    "Late Night Talk",  "Nature's Wonders",
                               "Évasion culinaire", "Market Watch",     "Kids Club",
                               "Classic Cinema",    "Weather Update",   "Documentary: Oceans"};

// Multi-byte UTF-8 passes through byte by byte, since none of its bytes equals one of the escaped
// characters.
void appendEscaped(std::string& out, const std::string& text) {
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
}

} // namespace

GuideRenderer::GuideRenderer(const ProviderSimConfig& config, const SimCatalogue& catalogue)
    : m_config(config), m_catalogue(catalogue) {
    // A guideStart of 0 means the current time. It is read once here, so the schedule stays put
    // for the life of the object.
    const std::int64_t start =
        config.guideStart != 0 ? config.guideStart : static_cast<std::int64_t>(std::time(nullptr));
    // Rounds down to midnight UTC: a start of 100000 becomes 86400.
    m_anchor = start - start % kDay;
}

std::int64_t GuideRenderer::scheduleBegin() const {
    return m_anchor - kDay;
}

std::int64_t GuideRenderer::scheduleEnd() const {
    return m_anchor + static_cast<std::int64_t>(m_config.guideDays) * kDay;
}

std::int64_t GuideRenderer::accountGuideBegin() const {
    return m_anchor - static_cast<std::int64_t>(m_config.accountGuideDaysBack) * kDay;
}

std::int64_t GuideRenderer::accountGuideEnd() const {
    // The extra day is the anchor's own: with 0 days ahead the guide still runs to the next
    // midnight.
    return m_anchor + static_cast<std::int64_t>(m_config.accountGuideDaysAhead + 1) * kDay;
}

std::int64_t GuideRenderer::timelineBegin() const {
    // Both guides count slots from this one instant. Counting each from its own beginning would
    // give the same channel different programmes at the same time.
    return std::min(scheduleBegin(), accountGuideBegin());
}

int GuideRenderer::guideChannelCount() const {
    return std::min(m_config.liveCount, m_config.guideChannelLimit);
}

// Walks the slots from the start of the timeline, because a slot's start depends on the lengths of
// all slots before it, and keeps those overlapping the range. A programme already running at
// `from` is included; one starting exactly at `to` is not.
std::vector<GuideRenderer::Programme> GuideRenderer::programmes(int ch, std::int64_t from,
                                                                std::int64_t to) const {
    std::vector<Programme> out;
    std::int64_t t = timelineBegin();
    const std::int64_t end = std::max(scheduleEnd(), accountGuideEnd());
    for (int k = 0; t < end && t < to; ++k) {
        // The channel index shifts the cycle of lengths, so channel 3 begins with 60, 45 and 75
        // minutes. Its titles start at 3 * 7 % 12 = 9, "Classic Cinema".
        const std::int64_t len = kSlotMinutes[(ch + k) % kSlotMinutes.size()] * 60LL;
        if (t + len > from) {
            Programme p;
            p.start = t;
            p.stop = t + len;
            p.title = kShows[(ch * 7 + k) % kShows.size()];
            // k counts the skipped slots too, so a programme keeps its episode number whatever
            // range is asked for.
            p.description = "Episode " + std::to_string(k + 1) + " of " + p.title + ".";
            out.push_back(std::move(p));
        }
        t += len;
    }
    return out;
}

std::string GuideRenderer::xmltvTime(std::int64_t t) {
    const std::time_t tt = static_cast<std::time_t>(t);
    std::tm tm{};
    // gmtime_r fills the local `tm`; gmtime would use a buffer shared between threads.
    gmtime_r(&tt, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d%H%M%S +0000", &tm);
    return buf;
}

std::string GuideRenderer::sqlTime(std::int64_t t) {
    const std::time_t tt = static_cast<std::time_t>(t);
    std::tm tm{};
    gmtime_r(&tt, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

std::string GuideRenderer::base64(const std::string& text) {
    static constexpr char kTable[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    // Read as unsigned, since a negative char would spill sign bits into the other bytes of the
    // group.
    const auto* b = reinterpret_cast<const unsigned char*>(text.data());
    for (; i + 2 < text.size(); i += 3) {
        const unsigned v = (b[i] << 16) | (b[i + 1] << 8) | b[i + 2];
        out += kTable[(v >> 18) & 63];
        out += kTable[(v >> 12) & 63];
        out += kTable[(v >> 6) & 63];
        out += kTable[v & 63];
    }
    // One leftover byte gives two characters and "==", two give three and "=": "M" becomes "TQ=="
    // and "Ma" becomes "TWE=".
    if (i < text.size()) {
        const unsigned v = (b[i] << 16) | (i + 1 < text.size() ? b[i + 1] << 8 : 0);
        out += kTable[(v >> 18) & 63];
        out += kTable[(v >> 12) & 63];
        out += i + 1 < text.size() ? kTable[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// Rendering runs with the lock released, so several first callers may each render. The first
// result stored wins and all of them return that same string; the shared pointer keeps it alive
// for the caller.
std::shared_ptr<const std::string> GuideRenderer::xmltv() const {
    {
        const std::lock_guard lock(m_mutex);
        if (m_xml) {
            return m_xml;
        }
    }
    auto xml = std::make_shared<const std::string>(renderXmltv());
    const std::lock_guard lock(m_mutex);
    if (!m_xml) {
        m_xml = std::move(xml);
    }
    return m_xml;
}

std::shared_ptr<const std::string> GuideRenderer::xmltvGzip() const {
    // xmltv() takes m_mutex itself, and the mutex is not recursive, so this call has to come
    // before the lock below.
    const auto xml = xmltv();
    {
        const std::lock_guard lock(m_mutex);
        if (m_gzip) {
            return m_gzip;
        }
    }
    auto gz = std::make_shared<const std::string>(Gzip::compress(*xml));
    const std::lock_guard lock(m_mutex);
    if (!m_gzip) {
        m_gzip = std::move(gz);
    }
    return m_gzip;
}

std::string GuideRenderer::xmltvHead() const {
    std::string out;
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
    out += "<!DOCTYPE tv SYSTEM \"xmltv.dtd\">\r\n";
    out += "<tv generator-info-name=\"provider-sim\">\r\n";
    const int channels = guideChannelCount();
    for (int ch = 0; ch < channels; ++ch) {
        const std::string id = m_catalogue.epgChannelId(ch);
        // appendProgrammes() skips the same channels, so no programme refers to a channel missing
        // from the head.
        if (id.empty()) {
            continue;
        }
        out += "  <channel id=\"" + id + "\">\r\n    <display-name>";
        appendEscaped(out, m_catalogue.liveName(ch));
        out += "</display-name>\r\n";
        if (const auto logo = m_catalogue.logoUrl(SimCatalogue::Kind::Live, ch); !logo.empty()) {
            out += "    <icon src=\"" + logo + "\" />\r\n";
        }
        out += "  </channel>\r\n";
    }
    return out;
}

void GuideRenderer::appendProgrammes(std::string& out, int ch, std::int64_t from,
                                     std::int64_t to) const {
    const std::string id = m_catalogue.epgChannelId(ch);
    if (id.empty()) {
        return;
    }
    for (const auto& p : programmes(ch, from, to)) {
        // Attribute order varies between feeds.
        if (ch % 4 == 1) {
            out += "  <programme channel=\"" + id + "\" start=\"" + xmltvTime(p.start) +
                   "\" stop=\"" + xmltvTime(p.stop) + "\">\r\n";
        } else {
            out += "  <programme start=\"" + xmltvTime(p.start) + "\" stop=\"" + xmltvTime(p.stop) +
                   "\" channel=\"" + id + "\">\r\n";
        }
        out += "    <title lang=\"en\">";
        appendEscaped(out, p.title);
        out += "</title>\r\n    <desc lang=\"en\">";
        appendEscaped(out, p.description);
        out += "</desc>\r\n  </programme>\r\n";
    }
}

std::string GuideRenderer::renderXmltv() const {
    std::string out = xmltvHead();
    const int channels = guideChannelCount();
    for (int ch = 0; ch < channels; ++ch) {
        appendProgrammes(out, ch, scheduleBegin(), scheduleEnd());
    }
    out += "</tv>\r\n";
    return out;
}

std::size_t GuideRenderer::accountXmltvPieceCount() const {
    return static_cast<std::size_t>(guideChannelCount()) + 2;
}

// With 3 channels, piece 0 is the head, pieces 1 to 3 are channels 0 to 2, piece 4 is the tail and
// higher numbers give an empty string. A channel without a guide id also gives an empty piece, so
// emptiness does not mark the end; use accountXmltvPieceCount().
std::string GuideRenderer::accountXmltvPiece(std::size_t piece) const {
    const std::size_t channels = static_cast<std::size_t>(guideChannelCount());
    if (piece == 0) {
        return xmltvHead();
    }
    if (piece <= channels) {
        std::string out;
        appendProgrammes(out, static_cast<int>(piece - 1), accountGuideBegin(), accountGuideEnd());
        return out;
    }
    return piece == channels + 1 ? std::string("</tv>\r\n") : std::string();
}

std::string GuideRenderer::accountXmltv() const {
    std::string out;
    for (std::size_t piece = 0; piece < accountXmltvPieceCount(); ++piece) {
        out += accountXmltvPiece(piece);
    }
    return out;
}

std::string GuideRenderer::shortEpgJson(const std::string& streamId, int limit,
                                        std::int64_t now) const {
    std::int64_t id = 0;
    // Text that does not begin with a number leaves `id` at 0.
    std::from_chars(streamId.data(), streamId.data() + streamId.size(), id);
    const auto index = m_catalogue.liveIndex(id);
    std::string out;
    JsonWriter w(out);
    w.beginObject().key("epg_listings").beginArray();
    const std::string epgId = index ? m_catalogue.epgChannelId(*index) : std::string();
    // An unknown stream or a channel without a guide id still gets a complete answer, with an
    // empty epg_listings array.
    if (index && !epgId.empty()) {
        int n = 0;
        for (const auto& p : programmes(*index, now, scheduleEnd())) {
            // Tested before anything is written, so a limit of 0 or less lists nothing. n is
            // already raised when the id is built: the first listing of stream 1234 gets 12340001.
            if (n++ >= limit) {
                break;
            }
            w.beginObject()
                .key("id")
                .str(std::to_string(id * 10000 + n))
                .key("epg_id")
                .str(std::to_string(id));
            // Titles are Base64 from most servers, plain text from a few.
            w.key("title").str(*index % 9 == 4 ? p.title : base64(p.title));
            w.key("lang").str("en").key("start").str(sqlTime(p.start));
            // Some servers send "end" as Unix time and add the date-time under "stop".
            if (*index % 5 == 2) {
                w.key("end").str(std::to_string(p.stop)).key("stop").str(sqlTime(p.stop));
            } else {
                w.key("end").str(sqlTime(p.stop));
            }
            w.key("description").str(base64(p.description));
            w.key("channel_id").str(epgId);
            w.key("start_timestamp").str(std::to_string(p.start));
            w.key("stop_timestamp").str(std::to_string(p.stop)).endObject();
        }
    }
    w.endArray().endObject();
    return out;
}
