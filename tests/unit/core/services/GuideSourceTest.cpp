#include "core/services/GuideSource.h"

#include <gtest/gtest.h>

namespace {

using Kind = GuideSource::Kind;

Record xtream(const QString& epgUrl = {}) {
    return Record{{"type", "Xtream"},
                  {"url", " http://panel.example:8080/ "},
                  {"username", "joe"},
                  {"password", "p&ss/1"},
                  {"epg_url", epgUrl.isNull() ? QVariant() : QVariant(epgUrl)}};
}

TEST(GuideSourceTest, CustomFirstThenThePlaylistsOwnThenTheProvidersWholeGuide) {
    const QString provider = "http://panel.example:8080/xmltv.php?username=joe&password=p%26ss%2F1";
    Record m3u{{"type", "M3U"}, {"url", "http://lists.example/get.php?username=a&password=b"}};
    Record m3uWithHeaderGuide = m3u;
    m3uWithHeaderGuide.insert("epg_url", "http://a.example/1.xml,http://b.example/2.xml.gz");
    Record noPassword = xtream();
    noPassword.insert("password", "  ");
    const struct {
        const char* name;
        QString custom;
        std::optional<Record> playlist;
        Kind kind;
        QString address;
    } cases[] = {
        {"custom wins over everything", " http://mine.example/g.xml ", xtream("http://own"),
         Kind::Custom, "http://mine.example/g.xml"},
        {"custom without a playlist", "http://mine.example/g.xml", std::nullopt, Kind::Custom,
         "http://mine.example/g.xml"},
        {"Xtream with a guide of its own", "", xtream(" http://own.example/e.xml "), Kind::Playlist,
         "http://own.example/e.xml"},
        {"Xtream without one: xmltv.php, credentials encoded", "  ", xtream(), Kind::Provider,
         provider},
        {"blank guide address counts as none", "", xtream("   "), Kind::Provider, provider},
        {"Xtream missing its password", "", noPassword, Kind::None, ""},
        {"M3U header guides", "", m3uWithHeaderGuide, Kind::Playlist,
         "http://a.example/1.xml,http://b.example/2.xml.gz"},
        {"M3U link of an account is not asked for xmltv.php", "", m3u, Kind::None, ""},
        {"nothing at all", "", std::nullopt, Kind::None, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const GuideSource source = GuideSource::choose(c.custom, c.playlist);
        EXPECT_EQ(source.kind(), c.kind);
        EXPECT_EQ(source.address(), c.address);
    }
}

} // namespace
