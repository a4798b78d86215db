#include "core/network/XtreamAddress.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using Account = XtreamAddress::LinkAccount;

struct LinkCase {
    const char* what;
    QString link;
    std::optional<Account> expected;
};

} // namespace

TEST(XtreamAddress, AccountInLink) {
    const LinkCase cases[] = {
        {"get.php with both long names",
         "http://tv.example:8080/get.php?username=ann&password=secret&type=m3u_plus",
         Account{"http://tv.example:8080", "ann", "secret"}},
        {"short names, https, no port, surrounding blanks",
         "  https://tv.example/get.php?user=ann&pass=secret  ",
         Account{"https://tv.example", "ann", "secret"}},
        {"long name wins over short",
         "http://tv.example/get.php?user=bob&username=ann&pass=x&password=secret",
         Account{"http://tv.example", "ann", "secret"}},
        {"percent-encoded values come back decoded",
         "http://tv.example/get.php?username=a%26n&password=p%2Fw%23",
         Account{"http://tv.example", "a&n", "p/w#"}},
        {"the path is no part of the server address",
         "http://tv.example:81/some/dir/playlist.m3u?username=ann&password=secret",
         Account{"http://tv.example:81", "ann", "secret"}},
        {"no password", "http://tv.example/get.php?username=ann", std::nullopt},
        {"empty user name", "http://tv.example/get.php?username=&password=secret", std::nullopt},
        {"plain playlist link", "http://tv.example/list.m3u", std::nullopt},
        {"no host", "get.php?username=ann&password=secret", std::nullopt},
        {"empty text", "", std::nullopt},
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(XtreamAddress::accountInLink(c.link), c.expected);
    }
}

TEST(XtreamAddress, ApiQueryKeepsOddCharactersInTheirValues) {
    const XtreamAddress address("http://tv.example:8080", "a&n", "p#w");
    EXPECT_EQ(address.api().toString(QUrl::FullyEncoded),
              "http://tv.example:8080/player_api.php?username=a%26n&password=p%23w");
    EXPECT_EQ(address.api("get_series_info", {{"series_id", "7&x=1"}}).toString(QUrl::FullyEncoded),
              "http://tv.example:8080/player_api.php?username=a%26n&password=p%23w"
              "&action=get_series_info&series_id=7%26x%3D1");
}
