#include "core/network/M3uParser.h"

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

const QString kNull = QStringLiteral("<null>");

struct Case {
    const char* what;
    QByteArray text;
    QList<Expected> expected;
};

QString logoText(const Record& r) {
    const QVariant v = r.value(QStringLiteral("logo_url"));
    return v.isValid() ? v.toString() : kNull;
}

} // namespace

TEST(M3uParser, Cases) {
    const QByteArray bbc = "#EXTINF:-1 tvg-logo=\"http://l/bbc.png\" group-title=\"News\",BBC One\n"
                           "http://h/live/u/p/1.ts\n";
    const Case cases[] = {
        {"name, logo and group from the entry",
         "#EXTM3U\n" + bbc,
         {{"BBC One", "http://h/live/u/p/1.ts", "http://l/bbc.png", "News", "live"}}},
        {"CRLF, blanks around lines, and a byte order mark",
         "\xEF\xBB\xBF#EXTM3U\r\n  #EXTINF:-1 group-title=\"News\", BBC One \r\n\r\n"
         "  http://h/1.ts \r\n",
         {{"BBC One", "http://h/1.ts", kNull, "News", "live"}}},
        {"comma as last character takes tvg-name, else Unknown Channel",
         "#EXTINF:-1 tvg-name=\"Film 4\",\nhttp://h/a\n#EXTINF:-1 tvg-id=\"x\",\nhttp://h/b\n"
         "#EXTINF:-1\nhttp://h/c\n#EXTINF:-1 tvg-name=\"\",\nhttp://h/d\n",
         {{"Film 4", "http://h/a", kNull, "Uncategorized", "live"},
          {"Unknown Channel", "http://h/b", kNull, "Uncategorized", "live"},
          {"Unknown Channel", "http://h/c", kNull, "Uncategorized", "live"},
          {"Unknown Channel", "http://h/d", kNull, "Uncategorized", "live"}}},
        {"a comma inside group-title starts the name",
         "#EXTINF:-1 group-title=\"News, UK\" tvg-name=\"X\",Y\nhttp://h/1\n",
         {{"UK\" tvg-name=\"X\",Y", "http://h/1", kNull, "News, UK", "live"}}},
        {"missing group, .mkv address; empty logo and group stay empty",
         "#EXTINF:-1,Heat\nhttp://h/heat.MKV\n#EXTINF:-1 tvg-logo=\"\" group-title=\"\",Z\n"
         "http://h/z\n",
         {{"Heat", "http://h/heat.MKV", kNull, "Uncategorized", "movie"},
          {"Z", "http://h/z", "", "", "live"}}},
        {"#EXTGRP replaces the group; other directives are skipped",
         "#EXTINF:-1 group-title=\"A\",N\n#EXTVLCOPT:http-user-agent=x\n#EXTGRP:  Kids  \n"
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
        {"NUL bytes and invalid UTF-8 are carried, not fatal",
         QByteArray("#EXTINF:-1,A\0B\xFF\nhttp://h/\xC3\n", 27),
         {{QString::fromUtf8(QByteArray("A\0B\xFF", 4)), QString::fromUtf8("http://h/\xC3"), kNull,
           "Uncategorized", "live"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RecordList records = M3uParser::parse(c.text, 7);
        ASSERT_EQ(records.size(), c.expected.size());
        for (qsizetype i = 0; i < records.size(); ++i) {
            const Record& r = records[i];
            const Expected& e = c.expected[i];
            EXPECT_EQ(r.size(), 6);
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
    quint32 state = 12345;
    for (int i = 0; i < 200000; ++i) {
        state = state * 1664525u + 1013904223u;
        noise.append(char(state >> 24));
        if (i % 997 == 0) {
            noise.append("\n#EXTINF:-1 tvg-logo=\"");
        }
    }
    const QByteArray hugeLine = "#EXTINF:-1 group-title=\"" + QByteArray(1 << 20, 'x') + "\n";
    for (const QByteArray& input :
         {noise, hugeLine, QByteArray("\xEF\xBB\xBF"), QByteArray(64, '\0'), QByteArray("#"),
          QByteArray("\xE3\x80"), QByteArray(" \xC2"), QByteArray()}) {
        const RecordList records = M3uParser::parse(input, 1);
        for (const Record& r : records) {
            EXPECT_FALSE(r.value("name").toString().isEmpty());
        }
    }
}
