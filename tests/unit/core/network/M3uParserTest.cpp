/*
 * Feeds playlists held in memory to M3uParser and compares the records that come out. parse()
 * turns bytes and a playlist id into one record per channel, guideAddresses() collects the guide
 * addresses from the header lines, and asUtf8() re-encodes a playlist so that it can be parsed
 * again. The first table fixes the six base fields; the later tests cover the optional fields,
 * which become keys only when some record of the same parse has a value for them. Nearly all tests
 * are tables of text and expected values, with the case's label attached to each failure.
 */
#include "core/network/M3uParser.h"

#include <QStringEncoder>

#include <gtest/gtest.h>

namespace {

// One expected record; logo "<null>" stands for an absent logo.
struct Expected {
    QString name;
    QString url;
    QString logo;
    QString group;
    QString type;
};

// Stands for "no value" in the tables, so that an absent field and an empty one compare as
// different.
const QString kNull = QStringLiteral("<null>");

// One playlist and the records it must give, in file order. The text is a QByteArray because one
// case holds a NUL byte: that literal needs its length of 27 spelled out, or it would end at the
// NUL.
struct Case {
    const char* what;
    QByteArray text;
    QList<Expected> expected;
};

// Keeps null apart from empty: an entry without tvg-logo gives "<null>", while tvg-logo="" gives
// "".
QString logoText(const Record& r) {
    const QVariant v = r.value(QStringLiteral("logo_url"));
    return v.isValid() ? v.toString() : kNull;
}

// The text with a byte order mark, in UTF-16 of either byte order.
QByteArray utf16(const QString& text, bool littleEndian) {
    QByteArray out = littleEndian ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
    // Works on 16-bit code units. U+00E9 becomes the bytes E9 00 in little-endian order and 00 E9
    // in big-endian.
    for (const QChar c : text) {
        const char high = char(c.unicode() >> 8);
        const char low = char(c.unicode() & 0xFF);
        out.append(littleEndian ? low : high);
        out.append(littleEndian ? high : low);
    }
    return out;
}

} // namespace

// The name is what follows the first comma outside quotes, so "Action, Adventure" in an attribute
// does not start it. If the quotes never close, the first comma of all counts: group-title="News,
// UK tvg-name=X,Y gives the name "UK tvg-name=X,Y" and no group. An empty name takes tvg-name, and
// without that becomes "Unknown Channel".
TEST(M3uParser, Cases) {
    const QByteArray bbc = "#EXTINF:-1 tvg-logo=\"http://l/bbc.png\" group-title=\"News\",BBC One\n"
                           "http://h/live/u/p/1.ts\n";
    // The stream type is decided in steps. A container extension at the end of the address path
    // comes first, so /series/1.avi is a movie; a query or a "|" suffix is not part of that path.
    // Next comes a /movie/ or /series/ directory in any case, which beats the group: /Series/
    // under "Movies" is a series. Only then does the group's wording count, where "Showcase VOD"
    // is a movie despite its "Show". Everything else is live.
    const Case cases[] = {
        {"name, logo and group from the entry",
         "#EXTM3U\n" + bbc,
         {{"BBC One", "http://h/live/u/p/1.ts", "http://l/bbc.png", "News", "live"}}},
        {"controls that reorder text are dropped from names and groups, the rest kept",
         "#EXTINF:-1 group-title=\"\xE2\x81\xA7Sport\xE2\x81\xA9\",gnp\xE2\x80\xAE.exe "
         "\xD8\xB9\xD8\xB1\xD8\xA8\xD9\x8A\nhttp://h/x.ts\n",
         {{QStringLiteral("gnp.exe \u0639\u0631\u0628\u064a"), "http://h/x.ts", kNull, "Sport",
           "live"}}},
        {"CRLF, blanks around lines, and a byte order mark",
         "\xEF\xBB\xBF#EXTM3U\r\n  #EXTINF:-1 group-title=\"News\", BBC One \r\n\r\n"
         "  http://h/1.ts \r\n",
         {{"BBC One", "http://h/1.ts", kNull, "News", "live"}}},
        {"comma as last character takes tvg-name, else Unknown Channel",
         "#EXTINF:-1 tvg-name=\"Film 4\",\nhttp://h/a\n#EXTINF:-1 tvg-country=\"x\",\nhttp://h/b\n"
         "#EXTINF:-1\nhttp://h/c\n#EXTINF:-1 tvg-name=\"\",\nhttp://h/d\n",
         {{"Film 4", "http://h/a", kNull, "Uncategorized", "live"},
          {"Unknown Channel", "http://h/b", kNull, "Uncategorized", "live"},
          {"Unknown Channel", "http://h/c", kNull, "Uncategorized", "live"},
          {"Unknown Channel", "http://h/d", kNull, "Uncategorized", "live"}}},
        {"commas inside quoted attribute values do not start the name",
         "#EXTINF:-1 group-title=\"Action, Adventure\" tvg-name=\"The Good, the Bad and the "
         "Ugly\" tvg-logo=\"data:image/png;base64,iVBO\",The Good, the Bad and the Ugly\n"
         "http://h/movie/u/p/1.mkv\n",
         {{"The Good, the Bad and the Ugly", "http://h/movie/u/p/1.mkv",
           "data:image/png;base64,iVBO", "Action, Adventure", "movie"}}},
        {"quotes that never close fall back to the first comma",
         "#EXTINF:-1 group-title=\"News, UK tvg-name=X,Y\nhttp://h/1\n",
         {{"UK tvg-name=X,Y", "http://h/1", kNull, "Uncategorized", "live"}}},
        {"missing, empty or blank group is Uncategorized; empty logo stays empty",
         "#EXTINF:-1,Heat\nhttp://h/heat.MKV\n#EXTINF:-1 tvg-logo=\"\" group-title=\"\",Z\n"
         "http://h/z\n#EXTINF:-1 group-title=\"  \",B\nhttp://h/b\n#EXTINF:-1,C\n#EXTGRP: \n"
         "http://h/c\n",
         {{"Heat", "http://h/heat.MKV", kNull, "Uncategorized", "movie"},
          {"Z", "http://h/z", "", "Uncategorized", "live"},
          {"B", "http://h/b", kNull, "Uncategorized", "live"},
          {"C", "http://h/c", kNull, "Uncategorized", "live"}}},
        {"container extensions count only at the end of the address path",
         "#EXTINF:-1,a\nhttp://h/hls/channel.mp4/index.m3u8\n"
         "#EXTINF:-1,b\nhttp://h/live.mp4.m3u8?token=1\n"
         "#EXTINF:-1,c\nhttp://h/film.mkv?token=a.ts\n"
         "#EXTINF:-1,d\nhttp://h/clip.avi|x.y\n"
         "#EXTINF:-1,e\nhttp://h/play.php?file=x.mp4\n",
         {{"a", "http://h/hls/channel.mp4/index.m3u8", kNull, "Uncategorized", "live"},
          {"b", "http://h/live.mp4.m3u8?token=1", kNull, "Uncategorized", "live"},
          {"c", "http://h/film.mkv?token=a.ts", kNull, "Uncategorized", "movie"},
          {"d", "http://h/clip.avi|x.y", kNull, "Uncategorized", "movie"},
          {"e", "http://h/play.php?file=x.mp4", kNull, "Uncategorized", "live"}}},
        {"lines ended by CR alone",
         "#EXTM3U\r#EXTINF:-1 group-title=\"News\",A\rhttp://h/a\r#EXTINF:-1,B\rhttp://h/b\r",
         {{"A", "http://h/a", kNull, "News", "live"},
          {"B", "http://h/b", kNull, "Uncategorized", "live"}}},
        {"UTF-16 with a byte order mark, little-endian",
         utf16(QStringLiteral("#EXTM3U\r\n#EXTINF:-1,Caf\u00E9\r\nhttp://h/1\r\n"), true),
         {{QString::fromUtf8("Caf\xC3\xA9"), "http://h/1", kNull, "Uncategorized", "live"}}},
        {"UTF-16 with a byte order mark, big-endian",
         utf16(QStringLiteral("#EXTM3U\n#EXTINF:-1,Caf\u00E9\nhttp://h/1\n"), false),
         {{QString::fromUtf8("Caf\xC3\xA9"), "http://h/1", kNull, "Uncategorized", "live"}}},
        {"#EXTGRP replaces the group; other directives are skipped",
         "#EXTINF:-1 group-title=\"A\",N\n#EXTVLCOPT:network-caching=1000\n#EXTGRP:  Kids  \n"
         "http://h/1\n",
         {{"N", "http://h/1", kNull, "Kids", "live"}}},
        {"attribute names in any case, first occurrence wins; directive upper case only",
         "#EXTINF:-1 TVG-LOGO=\"L1\" Group-Title=\"G1\" tvg-logo=\"L2\",N\nhttp://h/1\n"
         "#extinf:-1,Lower\nhttp://h/2\n",
         {{"N", "http://h/1", "L1", "G1", "live"}}},
        {"an attribute inside another's value still counts; unclosed quote matches nothing",
         "#EXTINF:-1 x=\"tvg-logo=\"in\" tvg-logo=\"out\" group-title=\"open,\nhttp://h/1\n",
         {{"Unknown Channel", "http://h/1", "in", "Uncategorized", "live"}}},
        {"orphan address and trailing #EXTINF give nothing; later #EXTINF replaces",
         "http://h/orphan\n#EXTINF:-1 group-title=\"A\" tvg-logo=\"l\",Old\n"
         "#EXTINF:-1,New\nhttp://h/1\n#EXTINF:-1,Dangling",
         {{"New", "http://h/1", kNull, "Uncategorized", "live"}}},
        {"classification order",
         "#EXTINF:-1 group-title=\"TV Shows\",a\nhttp://h/a.ts\n"
         "#EXTINF:-1 group-title=\"Cinema HD\",b\nhttp://h/b.ts\n"
         "#EXTINF:-1 group-title=\"Sports\",c\nhttp://h/c.ts\n"
         "#EXTINF:-1 group-title=\"Movies\",d\nhttp://h/Series/u/p/1.ts\n"
         "#EXTINF:-1 group-title=\"Series\",e\nhttp://h/Movie/u/p/1.ts\n"
         "#EXTINF:-1 group-title=\"Series\",f\nhttp://h/series/1.avi\n"
         "#EXTINF:-1 group-title=\"Showcase VOD\",g\nhttp://h/g\n",
         {{"a", "http://h/a.ts", kNull, "TV Shows", "series"},
          {"b", "http://h/b.ts", kNull, "Cinema HD", "movie"},
          {"c", "http://h/c.ts", kNull, "Sports", "live"},
          {"d", "http://h/Series/u/p/1.ts", kNull, "Movies", "series"},
          {"e", "http://h/Movie/u/p/1.ts", kNull, "Series", "movie"},
          {"f", "http://h/series/1.avi", kNull, "Series", "movie"},
          {"g", "http://h/g", kNull, "Showcase VOD", "movie"}}},
        {"UTF-8 names and non-breaking spaces are trimmed",
         "#EXTINF:-1,\xC2\xA0"
         "Canal+ Caf\xC3\xA9\xE3\x80\x80\nhttp://h/1\n",
         {{QString::fromUtf8("Canal+ Caf\xC3\xA9"), "http://h/1", kNull, "Uncategorized", "live"}}},
        {"NUL bytes and bytes that are not UTF-8 are not fatal; a NUL is dropped from the name",
         QByteArray("#EXTINF:-1,A\0B\xFF\nhttp://h/\xC3\n", 27),
         {{QStringLiteral("AB\u00FF"), QStringLiteral("http://h/\u00C3"), kNull, "Uncategorized",
           "live"}}},
        {"UTF-8 with one broken byte stays UTF-8",
         QByteArray("#EXTINF:-1,Caf\xC3\xA9 \xFF\nhttp://h/\xC3\xA9\n"),
         {{QString::fromUtf8("Caf\xC3\xA9 \xFF"), QString::fromUtf8("http://h/\xC3\xA9"), kNull,
           "Uncategorized", "live"}}},
    };
    // The last two cases mark where one encoding gives way to another. With no valid multi-byte
    // sequence in the text, FF reads as the single letter U+00FF; with a valid two-byte letter
    // present, the text stays UTF-8 and the stray FF becomes a replacement character.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RecordList records = M3uParser::parse(c.text, 7);
        // Must stop the case on a mismatch, since the loop below indexes the expected list by
        // record number.
        ASSERT_EQ(records.size(), c.expected.size());
        for (qsizetype i = 0; i < records.size(); ++i) {
            const Record& r = records[i];
            const Expected& e = c.expected[i];
            // Six keys exactly: none of these playlists carries an optional detail, so an extra
            // key here means that a field leaked into plain records. The message lists the keys
            // found.
            EXPECT_EQ(r.size(), 6) << r.keys().join(',').toStdString();
            // The type is checked by itself because toLongLong() would accept an int or a numeric
            // string just as well.
            EXPECT_EQ(r.value("playlist_id").typeId(), QMetaType::LongLong);
            EXPECT_EQ(r.value("playlist_id").toLongLong(), 7);
            EXPECT_EQ(r.value("name").toString(), e.name);
            EXPECT_EQ(r.value("stream_url").toString(), e.url);
            EXPECT_EQ(logoText(r), e.logo);
            EXPECT_EQ(r.value("group_title").toString(), e.group);
            EXPECT_EQ(r.value("stream_type").toString(), e.type);
        }
    }
}

// Whatever arrives behind a playlist address must not bring the import down.
TEST(M3uParser, SurvivesArbitraryBytes) {
    QByteArray noise;
    // A fixed seed makes the noise the same on every run, so a failure can be repeated; the
    // unsigned arithmetic below wraps at 32 bits by definition.
    quint32 state = 12345;
    for (int i = 0; i < 200000; ++i) {
        state = state * 1664525u + 1013904223u;
        // Takes the top byte because the low bits of such a generator repeat after short periods.
        noise.append(char(state >> 24));
        // Random bytes alone would hardly ever form an entry. Starting one every 997 bytes, with a
        // quote left open, drives the noise through the attribute and name handling.
        if (i % 997 == 0) {
            noise.append("\n#EXTINF:-1 tvg-logo=\"");
        }
    }
    // A value of 1 MiB whose quote never closes and which no address follows.
    const QByteArray hugeLine = "#EXTINF:-1 group-title=\"" + QByteArray(1 << 20, 'x') + "\n";
    // The short inputs end where a decoder or scanner might read one byte too far: a byte order
    // mark with nothing after it, multi-byte sequences cut off in the middle, a lone "#", and no
    // bytes at all.
    for (const QByteArray& input :
         {noise, hugeLine, QByteArray("\xEF\xBB\xBF"), QByteArray(64, '\0'), QByteArray("#"),
          QByteArray("\xE3\x80"), QByteArray(" \xC2"), QByteArray()}) {
        const RecordList records = M3uParser::parse(input, 1);
        for (const Record& r : records) {
            // How many records the noise yields is left open; the one promise is that each has a
            // name, as the "Unknown Channel" fallback implies.
            EXPECT_FALSE(r.value("name").toString().isEmpty());
        }
    }
}

// What real playlists carry per channel beyond the six catalogue fields.
TEST(M3uParser, PerChannelDetails) {
    // The header line holds values for the whole playlist and the entries may override them. The
    // first entry replaces catchup-days and inherits tvg-shift and catchup; the second replaces
    // only tvg-shift; the third has nothing of its own.
    const QByteArray text =
        "#EXTM3U x-tvg-url=\"http://g/a.xml.gz, http://g/b.xml,http://g/a.xml.gz\" "
        "tvg-shift=\"+3\" catchup=\"default\" catchup-days=\"7\"\n"
        "#EXTINF:-1 tvg-id=\"ABC.us@East\" catchup-source=\"?utc={utc}\" catchup-days=\"3\","
        "ABC\n"
        "#EXTVLCOPT:http-user-agent=Mozilla/5.0 (X11)\n"
        "#EXTVLCOPT:http-referrer=http://ref.test/\n"
        "#KODIPROP:inputstream=x\n"
        "http://h/abc.m3u8\n"
        "#EXTINF:-1 tvg-id=\"\" user-agent=\"Agent A\" tvg-shift=\"-1\",Plain\n"
        "http://h/plain.ts|User-Agent=Agent%20B&Referer=http://r.test/&X-Other=1\n"
        "#EXTINF:-1,Bar only\nhttp://h/bar|nothing\n";
    // One attribute may list several addresses: they are split at commas, trimmed, and a repeat is
    // dropped, so three become two in order of first appearance.
    EXPECT_EQ(M3uParser::guideAddresses(text),
              (QStringList{"http://g/a.xml.gz", "http://g/b.xml"}));
    const RecordList records = M3uParser::parse(text, 1);
    ASSERT_EQ(records.size(), 3);
    // Reads a field as text, with kNull for a null, so that null and "" stay distinct in the
    // checks below.
    const auto text0 = [&](int row, const char* key) {
        const QVariant v = records[row].value(key);
        return v.isValid() ? v.toString() : kNull;
    };
    // Every record has every detail field some record has, null where it has none.
    for (const Record& r : records) {
        // The six base fields plus seven details: tvg_id, tvg_shift, catchup, catchup_days,
        // catchup_source, http_user_agent and http_referrer. X-Other has no field and adds no key.
        EXPECT_EQ(r.size(), 13);
    }
    EXPECT_EQ(text0(0, "tvg_id"), "ABC.us@East");
    // An option line's value runs to the end of the line, so blanks and brackets inside it are
    // kept.
    EXPECT_EQ(text0(0, "http_user_agent"), "Mozilla/5.0 (X11)");
    EXPECT_EQ(text0(0, "http_referrer"), "http://ref.test/");
    EXPECT_EQ(text0(0, "tvg_shift"), "+3"); // from the header
    EXPECT_EQ(text0(0, "catchup"), "default");
    EXPECT_EQ(text0(0, "catchup_days"), "3"); // the entry's own wins
    EXPECT_EQ(text0(0, "catchup_source"), "?utc={utc}");
    EXPECT_EQ(text0(0, "stream_url"), "http://h/abc.m3u8");
    // Headers after "|" leave the address; they win over the attribute.
    EXPECT_EQ(text0(1, "stream_url"), "http://h/plain.ts");
    // The "%20" after the bar is decoded, and "Agent B" replaces the "Agent A" of the attribute.
    EXPECT_EQ(text0(1, "http_user_agent"), "Agent B");
    EXPECT_EQ(text0(1, "http_referrer"), "http://r.test/");
    // An empty tvg-id counts as none and gives null, unlike an empty tvg-logo, which stays an
    // empty string.
    EXPECT_EQ(text0(1, "tvg_id"), kNull);
    EXPECT_EQ(text0(1, "tvg_shift"), "-1");
    // The header has no catchup-source, so a value here could only have been carried over from the
    // entry before.
    EXPECT_EQ(text0(1, "catchup_source"), kNull);
    // What follows this bar is no name=value pair, so the bar belongs to the address and nothing
    // is cut off.
    EXPECT_EQ(text0(2, "stream_url"), "http://h/bar|nothing");
    EXPECT_EQ(text0(2, "http_user_agent"), kNull);

    // A playlist without any of them keeps its six fields.
    EXPECT_EQ(M3uParser::parse("#EXTINF:-1,A\nhttp://h/a\n", 1).first().size(), 6);
    EXPECT_TRUE(M3uParser::guideAddresses("#EXTINF:-1,A\nhttp://h/a\n").isEmpty());
}

// A bar starts request headers only when a header follows it. In "play?ch=1|2|User-Agent=A%20B"
// the first bar stays in the address and the second splits, giving "play?ch=1|2" and the agent "A
// B". Quotes around a value are removed whether they are double or single, and option, JSON and
// adaptive-stream lines fill the same fields.
TEST(M3uParser, RequestHeadersWhereverThePlaylistPutsThem) {
    const struct {
        const char* what;
        QByteArray entry; // the lines after #EXTINF, up to and with the address
        QString url;
        QString agent;
        QString referrer;
        QString origin;
    } cases[] = {
        {"quoted pairs after bars",
         "http://h/1.m3u8|Referer=\"https://a.example/\"|User-Agent=\"Agent/1.0\"|Origin=\"https://a.example\"",
         "http://h/1.m3u8", "Agent/1.0", "https://a.example/", "https://a.example"},
        {"a bar inside the query is part of the address",
         "http://h/play?ch=1|2&q=hd", "http://h/play?ch=1|2&q=hd", kNull, kNull, kNull},
        {"a bar in the query, then headers",
         "http://h/play?ch=1|2|User-Agent=A%20B", "http://h/play?ch=1|2", "A B", kNull, kNull},
        {"option lines with quotes, the one-r spelling and an origin",
         "#EXTVLCOPT:http-user-agent=\"Agent Q\"\n#EXTVLCOPT:http-referer='http://r/'\n"
         "#EXTVLCOPT:http-origin=http://o\nhttp://h/2.ts",
         "http://h/2.ts", "Agent Q", "http://r/", "http://o"},
        {"a JSON header line",
         "#EXTHTTP:{\"User-Agent\":\"Agent J\",\"Referer\":\"http://j/\",\"Cookie\":\"c=1\"}\nhttp://h/3.ts",
         "http://h/3.ts", "Agent J", "http://j/", kNull},
        {"adaptive stream headers",
         "#KODIPROP:inputstream.adaptive.stream_headers=User-Agent=Agent%20K&Referer=http://k/\n"
         "http://h/4.mpd",
         "http://h/4.mpd", "Agent K", "http://k/", kNull},
        {"the address's own headers win over the option lines",
         "#EXTVLCOPT:http-user-agent=Option\nhttp://h/5.ts|User-Agent=Address",
         "http://h/5.ts", "Address", kNull, kNull},
    };
    for (const auto& c : cases) {
        // Each entry gets a header line and an #EXTINF without attributes, so every header value
        // found must come from the entry's own lines.
        const RecordList records =
            M3uParser::parse("#EXTM3U\n#EXTINF:-1,Channel\n" + c.entry + "\n", 1);
        ASSERT_EQ(records.size(), 1) << c.what;
        // A field that no record has is missing as a key, and value() then returns an invalid
        // QVariant; that case and a null value both read as kNull.
        const auto value = [&](const char* key) {
            const QVariant v = records[0].value(key);
            return v.isValid() && !v.isNull() ? v.toString() : kNull;
        };
        EXPECT_EQ(value("stream_url"), c.url) << c.what;
        // In the last case both sources name an agent, and "Address" from the address must win
        // over "Option".
        EXPECT_EQ(value("http_user_agent"), c.agent) << c.what;
        EXPECT_EQ(value("http_referrer"), c.referrer) << c.what;
        EXPECT_EQ(value("http_origin"), c.origin) << c.what;
    }
}

TEST(M3uParser, AttributesWrittenEveryWayWritersWriteThem) {
    // Single quotes protect a comma just as double quotes do. An unquoted value ends at a blank or
    // at the comma before the name: "group-title=Sports catchup-days=5,Match" gives Sports, 5 and
    // the name Match. A line break inside a quoted value becomes a blank, as in "News and More".
    // An #EXTGRP before the #EXTINF applies to the entry that follows it.
    const struct {
        const char* what;
        QByteArray text;
        QString name;
        QString group;
        QString url;
        QString tvgId;
        // Filled from catchup or from catchup-type.
        QString catchup;
        // Filled from catchup-days, timeshift or tvg-rec, whichever the entry uses.
        QString catchupDays;
    } cases[] = {
        {"single quotes with a comma inside",
         "#EXTINF:-1 tvg-id='x.id' group-title='Action, Adventure',The Film\nhttp://h/1\n",
         "The Film", "Action, Adventure", "http://h/1", "x.id", kNull, kNull},
        {"unquoted values and blanks around the equals sign",
         "#EXTINF:-1 tvg-id = \"y\" group-title=Sports catchup-days=5,Match\nhttp://h/2\n",
         "Match", "Sports", "http://h/2", "y", kNull, "5"},
        {"a value broken over two lines",
         "#EXTINF:-1 group-title=\"News\nand More\" tvg-id=\"n\",Channel\nhttp://h/3\n",
         "Channel", "News and More", "http://h/3", "n", kNull, kNull},
        {"catch-up under other names",
         "#EXTINF:-1 catchup-type=\"flussonic\" timeshift=\"4\",A\nhttp://h/4\n",
         "A", "Uncategorized", "http://h/4", kNull, "flussonic", "4"},
        {"tvg-rec days",
         "#EXTINF:-1 catchup=\"shift\" tvg-rec=\"2\",B\nhttp://h/5\n",
         "B", "Uncategorized", "http://h/5", kNull, "shift", "2"},
        {"#EXTGRP before #EXTINF",
         "#EXTGRP:Music\n#EXTINF:-1,C\nhttp://h/6\n",
         "C", "Music", "http://h/6", kNull, kNull, kNull},
    };
    for (const auto& c : cases) {
        // The added header has no attributes, so none of the values checked can be a playlist-wide
        // default.
        const RecordList records = M3uParser::parse("#EXTM3U\n" + c.text, 1);
        ASSERT_EQ(records.size(), 1) << c.what;
        const auto value = [&](const char* key) {
            const QVariant v = records[0].value(key);
            return v.isValid() && !v.isNull() ? v.toString() : kNull;
        };
        EXPECT_EQ(value("name"), c.name) << c.what;
        EXPECT_EQ(value("group_title"), c.group) << c.what;
        EXPECT_EQ(value("stream_url"), c.url) << c.what;
        EXPECT_EQ(value("tvg_id"), c.tvgId) << c.what;
        EXPECT_EQ(value("catchup"), c.catchup) << c.what;
        EXPECT_EQ(value("catchup_days"), c.catchupDays) << c.what;
    }
    // Both guide attributes of one header, and a second header line further down.
    EXPECT_EQ(M3uParser::guideAddresses("#EXTM3U url-tvg=\"http://g/1.xml\" x-tvg-url=\"http://g/2.xml\"\n"
                                        "#EXTINF:-1,A\nhttp://h/a\n#EXTM3U x-tvg-url=\"http://g/3.xml\"\n"
                                        "#EXTINF:-1,B\nhttp://h/b\n"),
              (QStringList{"http://g/1.xml", "http://g/2.xml", "http://g/3.xml"}));
}

TEST(M3uParser, PlaylistsInWhateverTheirEditorSaved) {
    // Cyrillic letters take different bytes in each encoding tried, so a wrong guess garbles the
    // name and cannot pass by luck.
    const QString name = QStringLiteral("Первый канал");
    const QString group = QStringLiteral("Новости");
    const QString text = "#EXTM3U\n#EXTINF:-1 group-title=\"" + group + "\"," + name + "\nhttp://h/1\n";
    // Like utf16() but without the mark, so the parser has to work out the byte order from the
    // content. The ASCII markup gives it away: "#" is 23 00 in little-endian order and 00 23 in
    // big-endian.
    auto utf16NoMark = [&](bool little) {
        QByteArray out;
        for (const QChar c : text) {
            const char hi = char(c.unicode() >> 8);
            const char lo = char(c.unicode() & 0xFF);
            out.append(little ? lo : hi);
            out.append(little ? hi : lo);
        }
        return out;
    };
    QStringEncoder cp1251("windows-1251");
    // Qt knows this encoding only through its platform or ICU support. An encoder for an unknown
    // name is invalid, and its output would make the case below meaningless.
    ASSERT_TRUE(cp1251.isValid());
    const struct {
        const char* what;
        // In the Windows-1252 row the literal is split after \xE7 because a hex escape takes in
        // every hex digit that follows, and the "a" of "ais" is one. The same bytes are valid
        // Cyrillic letters in Windows-1251, so that row also checks the choice between the two.
        QByteArray bytes;
        QString name;
    } cases[] = {
        {"UTF-8", text.toUtf8(), name},
        {"Windows-1251 with no mark", QByteArray(cp1251(text)), name},
        {"UTF-16 LE with no mark", utf16NoMark(true), name},
        {"UTF-16 BE with no mark", utf16NoMark(false), name},
        {"Windows-1252", QByteArray("#EXTINF:-1,Caf\xE9 Fran\xE7" "ais\nhttp://h/1\n"),
         QStringLiteral("Café Français")},
    };
    for (const auto& c : cases) {
        const RecordList records = M3uParser::parse(c.bytes, 1);
        ASSERT_EQ(records.size(), 1) << c.what;
        EXPECT_EQ(records[0].value("name").toString(), c.name) << c.what;
        // The same bytes go through asUtf8() first and must give the same name. Text decoded
        // twice, or guessed differently by the two functions, would show here.
        const RecordList imported = M3uParser::parse(M3uParser::asUtf8(c.bytes), 1);
        ASSERT_EQ(imported.size(), 1) << c.what;
        EXPECT_EQ(imported[0].value("name").toString(), c.name) << c.what;
    }
}

// The first part that is not blank becomes the record's own group, and the remaining ones go to
// extra_groups in order. ";;News;;Kids;" gives News and [Kids]; "News;Kids;News;Kids" gives the
// same, since a repeat of the own group is dropped too. Only the semicolon separates.
TEST(M3uParser, GroupsSeparatedBySemicolons) {
    const struct {
        const char* what;
        const char* group;
        QString own;
        QStringList extras;
    } cases[] = {
        {"two groups", "News;Documentaries", "News", {"Documentaries"}},
        {"blanks around parts", " News ; Documentaries ;  Kids", "News", {"Documentaries", "Kids"}},
        {"empty parts dropped, a leading one included", ";;News;;Kids;", "News", {"Kids"}},
        {"repeats dropped, the own group included", "News;Kids;News;Kids", "News", {"Kids"}},
        {"only separators", " ; ; ", "Uncategorized", {}},
        {"commas stay inside a group", "Action, Adventure;Drama", "Action, Adventure", {"Drama"}},
        {"no separator", "News", "News", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const RecordList records = M3uParser::parse(
            QByteArray("#EXTM3U\n#EXTINF:-1 group-title=\"") + c.group + "\",A\nhttp://h/1\n", 1);
        ASSERT_EQ(records.size(), 1);
        EXPECT_EQ(records[0].value("group_title").toString(), c.own);
        // Without extra groups the value is missing or null, and toStringList() turns both into an
        // empty list, which is what the rows with {} expect.
        EXPECT_EQ(records[0].value("extra_groups").toStringList(), c.extras);
    }
    // Records of one slice share their keys: the one without extra groups holds a null.
    const QByteArray mixed = "#EXTINF:-1 group-title=\"News\",A\nhttp://h/1\n"
                             "#EXTINF:-1 group-title=\"News;Kids\",B\nhttp://h/2\n";
    const RecordList records = M3uParser::parse(mixed, 1);
    ASSERT_EQ(records.size(), 2);
    // This check is needed beside the next one: isNull() is also true for a key that is not there
    // at all.
    EXPECT_EQ(records[0].keys(), records[1].keys());
    EXPECT_TRUE(records[0].value("extra_groups").isNull());
    // A playlist without any keeps the record as it was.
    EXPECT_FALSE(M3uParser::parse(mixed.first(mixed.indexOf("#EXTINF", 1)), 1)[0].contains(
        "extra_groups"));
}
