#include "core/network/XtreamAddress.h"

#include <QUrlQuery>
#include <gtest/gtest.h>

#include <utility>

namespace {

TEST(XtreamAddressTest, CleanBaseUrl) {
    const std::pair<const char*, const char*> cases[] = {
        {"  provider.example:8080/player_api.php/ ", "http://provider.example:8080"},
        {"https://provider.example/", "https://provider.example"},
        {"HTTP://Provider.example:8080/PLAYER_API.PHP", "HTTP://Provider.example:8080"},
        {"http://provider.example/iptv///", "http://provider.example/iptv"},
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(XtreamAddress::cleanBaseUrl(QString::fromLatin1(input)),
                  QString::fromLatin1(expected))
            << input;
    }
}

TEST(XtreamAddressTest, AccountCheckKeepsEveryPasswordIntact) {
    EXPECT_EQ(XtreamAddress::accountCheckUrl(QStringLiteral("http://h:8080"), QStringLiteral(" u "),
                                             QStringLiteral("p"))
                  .toString(QUrl::FullyEncoded),
              QStringLiteral("http://h:8080/player_api.php?username=u&password=p"));
    const QUrl odd = XtreamAddress::accountCheckUrl(QStringLiteral("http://h"), QStringLiteral("u"),
                                                    QStringLiteral("a&b#c+d"));
    const QUrlQuery query(odd);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("password"), QUrl::FullyDecoded),
              QStringLiteral("a&b#c+d"));
    EXPECT_EQ(query.queryItems().size(), 2);
    EXPECT_EQ(
        XtreamAddress::actionUrl(QStringLiteral("http://h"), QStringLiteral("u"),
                                 QStringLiteral("p"), QStringLiteral("get_live_streams"))
            .toString(QUrl::FullyEncoded),
        QStringLiteral("http://h/player_api.php?username=u&password=p&action=get_live_streams"));
}

TEST(XtreamAddressTest, AccountFromLink) {
    const auto full = XtreamAddress::accountFromLink(
        QStringLiteral(" http://host.example:8080/get.php?username=u&password=p&type=m3u "));
    ASSERT_TRUE(full);
    EXPECT_EQ(full->baseUrl, QStringLiteral("http://host.example:8080"));
    EXPECT_EQ(full->username, QStringLiteral("u"));
    EXPECT_EQ(full->password, QStringLiteral("p"));

    const auto shortNames =
        XtreamAddress::accountFromLink(QStringLiteral("https://host.example/list?user=a&pass=b"));
    ASSERT_TRUE(shortNames);
    EXPECT_EQ(shortNames->baseUrl, QStringLiteral("https://host.example"));
    EXPECT_EQ(shortNames->username, QStringLiteral("a"));

    EXPECT_FALSE(XtreamAddress::accountFromLink(QStringLiteral("http://h/get.php?username=u")));
    EXPECT_FALSE(
        XtreamAddress::accountFromLink(QStringLiteral("http://h/get.php?username=u&password=")));
    EXPECT_FALSE(
        XtreamAddress::accountFromLink(QStringLiteral("not a link?username=u&password=p")));
}

} // namespace
