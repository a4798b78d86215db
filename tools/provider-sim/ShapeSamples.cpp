/*
 * Builds hand-written playlist and guide bodies for the /shapes/ addresses. Two templates hold the
 * text with the placeholders BASE and DAY; find fills them in, then derives each variant by
 * further text replacement or by re-encoding. Nothing is cached, so each call reads the clock
 * again and a guide carries the UTC date of its own request.
 */
#include "ShapeSamples.h"

#include <QDateTime>
#include <QString>

namespace {

// The search resumes after the inserted text, so a replacement may contain what it replaces: "\n"
// to "\r\n" adds one CR per line instead of looping. `what` must not be empty, as an empty match
// is found again forever.
std::string replaced(std::string text, const std::string& what, const std::string& with) {
    for (auto at = text.find(what); at != std::string::npos;
         at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
    }
    return text;
}

// Lines end in LF here; the CR-only and UTF-16 variants are made from the same text.
const char* const kPlaylist =
    "#EXTM3U x-tvg-url=\"BASE/shapes/guide.xml,BASE/epg/guide.xml.gz\" tvg-shift=\"+1\"\n"
    "#EXTINF:-1 tvg-id=\"news.one\" tvg-name=\"News One\" group-title=\"News\",News One\n"
    "#EXTVLCOPT:http-user-agent=ShapeAgent/1.0\n"
    "#EXTVLCOPT:http-referrer=BASE/portal\n"
    "BASE/live/user/pass/9001.ts\n"
    "#EXTINF:-1 tvg-id=\"hls.one\" group-title=\"\",HLS One\n"
    "BASE/hls/channel.mp4/index.m3u8\n"
    "#EXTINF:-1 group-title=\"   \",Packaged\n"
    "BASE/hls/live.mp4.m3u8?token=1\n"
    "#EXTINF:-1 tvg-id=\"\" catchup=\"append\" catchup-days=\"3\" catchup-source=\"?utc={utc}\""
    " group-title=\"Sports\",Folder Live\n"
    "BASE/series/feeds/9002.m3u8|User-Agent=Pipe%20Agent&Referer=BASE/pipe\n"
    "#EXTINF:-1 tvg-name=\"The Good, the Bad and the Ugly\" group-title=\"Action, Adventure\""
    " tvg-logo=\"BASE/images/w_399,h_215/gbu.png\",The Good, the Bad and the Ugly\n"
    "BASE/movie/user/pass/9003.mkv\n";

// DAY becomes eight digits, so DAY060000 reads as 06:00 today. The 23:00 programme takes the same
// date for its stop, 00:30, which therefore reads as earlier than its start.
const char* const kGuide =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<tv generator-info-name=\"shapes\">\n"
    "<channel id='news.one' ><display-name lang=\"en\">NEWS1</display-name>"
    "<display-name>News One</display-name><display-name>101</display-name></channel>\n"
    "<channel id=\"hls.one\"><display-name><![CDATA[HLS One]]></display-name></channel>\n"
    "<!-- <programme start=\"20240101000000 +0000\" stop=\"20240101010000 +0000\" "
    "channel=\"news.one\"><title>Commented out</title></programme> -->\n"
    "<programme channel='news.one' start='DAY060000 +0000'>"
    "<title lang=\"fr\">Le Matin</title><title lang=\"en\">Morning</title></programme>\n"
    "<programme channel=\"news.one\" start=\"DAY080000 GMT\">"
    "<title>Caf&#233; &#x2019;24</title></programme>\n"
    "<programme channel=\"news.one\" start=\"DAY230000 +0000\" stop=\"DAY003000 +0000\">"
    "<title><![CDATA[Late & Live]]></title></programme>\n"
    "<programme channel=\"hls.one\" start=\"DAY120000 BST\" stop=\"DAY130000 BST\">"
    "<title>Noon</title></programme>\n"
    "</tv>\n";

std::string day() {
    // Programmes are set on the simulator's current UTC day, so a guide read now has them.
    return QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd")).toStdString();
}

// Writes a little-endian byte order mark, then each UTF-16 code unit low byte first: '#' becomes
// 23 00. A character outside the basic plane goes out as its two surrogates.
std::string utf16(const std::string& utf8) {
    const QString text = QString::fromStdString(utf8);
    std::string out = "\xFF\xFE";
    for (const QChar c : text) {
        out.push_back(char(c.unicode() & 0xFF));
        out.push_back(char(c.unicode() >> 8));
    }
    return out;
}

} // namespace

std::shared_ptr<const std::string> ShapeSamples::find(const std::string& path,
                                                      const std::string& base) {
    const std::string playlist = replaced(kPlaylist, "BASE", base);
    const std::string guide = replaced(kGuide, "DAY", day());
    std::string body;
    if (path == "/shapes/playlist.m3u") {
        body = playlist;
    } else if (path == "/shapes/playlist-cr.m3u") {
        body = replaced(playlist, "\n", "\r");
    } else if (path == "/shapes/playlist-utf16.m3u") {
        body = utf16(replaced(playlist, "\n", "\r\n"));
    } else if (path == "/shapes/guide.xml") {
        body = guide;
    } else if (path == "/shapes/guide-utf16.xml") {
        // The declaration is matched as literal text, so it has to stay spelled exactly as in
        // kGuide or the variant keeps announcing UTF-8.
        body = utf16(replaced(guide, "encoding=\"UTF-8\"", "encoding=\"UTF-16\""));
    } else if (path == "/shapes/guide-cp1252.xml") {
        // The character references become single windows-1252 bytes, E9 and 92. The literal is
        // split before "24" because a hex escape would otherwise take those digits in too.
        body = replaced(replaced(guide, "encoding=\"UTF-8\"", "encoding=\"windows-1252\""),
                        "Caf&#233; &#x2019;24",
                        "Caf\xE9 \x92"
                        "24");
    } else {
        return nullptr;
    }
    return std::make_shared<const std::string>(std::move(body));
}
