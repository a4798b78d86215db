/*
 * Writes the catalogue as one M3U text: live channels first, then movies, then one episode per
 * series. m3u() renders on the first call and hands out the same shared text afterwards, so the
 * base address must be set in the catalogue before that call.
 */
#include "PlaylistRenderer.h"

PlaylistRenderer::PlaylistRenderer(const ProviderSimConfig& config, const SimCatalogue& catalogue)
    : m_config(config), m_catalogue(catalogue) {}

int PlaylistRenderer::entryCount() const {
    return m_config.liveCount + m_config.movieCount + m_config.seriesCount;
}

std::shared_ptr<const std::string> PlaylistRenderer::m3u() const {
    // Held while rendering, so callers that arrive together wait for one render instead of each
    // making their own.
    const std::lock_guard lock(m_mutex);
    if (!m_m3u) {
        m_m3u = std::make_shared<const std::string>(render());
    }
    return m_m3u;
}

std::string PlaylistRenderer::render() const {
    using Kind = SimCatalogue::Kind;
    const std::string base = m_catalogue.baseUrl();
    const std::string creds = m_config.username + "/" + m_config.password + "/";
    std::string out;
    // Reserves about 260 bytes per entry to avoid repeated regrowth; longer entries still fit, as
    // the string can grow.
    out.reserve(static_cast<std::size_t>(entryCount()) * 260);
    out += "#EXTM3U url-tvg=\"" + base + "/epg/guide.xml.gz\"\r\n";

    auto group = [&](Kind kind, int index) -> std::string {
        const int c = m_catalogue.categoryOf(kind, index);
        // A negative category means the item has none and yields an empty group title.
        return c < 0 ? std::string() : m_catalogue.categoryName(kind, c);
    };
    auto entry = [&](const std::string& tvgId, const std::string& name, const std::string& logo,
                     const std::string& groupTitle, bool withGroup) {
        out += "#EXTINF:-1 tvg-id=\"" + tvgId + "\" tvg-name=\"" + name + "\" tvg-logo=\"" + logo +
               "\"";
        if (withGroup) {
            out += " group-title=\"" + groupTitle + "\"";
        }
        out += "," + name + "\r\n";
    };

    for (int i = 0; i < m_catalogue.count(Kind::Live); ++i) {
        // Channels 49, 99, 149 and so on leave out the group-title attribute altogether, which
        // differs from an empty one.
        entry(m_catalogue.epgChannelId(i), m_catalogue.liveName(i),
              m_catalogue.logoUrl(Kind::Live, i), group(Kind::Live, i), i % 50 != 49);
        // Puts an option line after the entry of channels 3, 17, 31 and so on, so a reader cannot
        // assume the address follows directly.
        if (i % 14 == 3) {
            out += "#EXTVLCOPT:http-user-agent=VLC/3.0.9 LibVLC/3.0.9\r\n";
        }
        out += base + "/live/" + creds + std::to_string(m_catalogue.liveStreamId(i)) + ".ts\r\n";
    }
    for (int i = 0; i < m_catalogue.count(Kind::Movie); ++i) {
        const std::string ext = m_catalogue.movieExtension(i);
        entry("", m_catalogue.movieName(i), m_catalogue.logoUrl(Kind::Movie, i),
              group(Kind::Movie, i), true);
        // An item without an extension still needs a playable address, so it gets mp4.
        out += base + "/movie/" + creds + std::to_string(m_catalogue.movieStreamId(i)) + "." +
               (ext.empty() ? "mp4" : ext) + "\r\n";
    }
    for (int i = 0; i < m_catalogue.count(Kind::Series); ++i) {
        // One entry per series: its first episode, named the way panels export episodes.
        const std::int64_t episodeId = 10000000LL + m_catalogue.seriesId(i) * 1000 + 100 + 1;
        entry("", m_catalogue.seriesName(i) + " S01 E01", m_catalogue.logoUrl(Kind::Series, i),
              group(Kind::Series, i), true);
        // For series id 42 the episode id is 10000000 + 42000 + 101 = 10042101.
        out += base + "/series/" + creds + std::to_string(episodeId) + ".mkv\r\n";
    }
    return out;
}
