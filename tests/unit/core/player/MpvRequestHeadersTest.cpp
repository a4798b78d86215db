#include "core/player/MpvRequestHeaders.h"

#include <gtest/gtest.h>

namespace {

TEST(MpvRequestHeaders, WithoutHeadersTheRequestCarriesThePlayersOwnAgentAlone) {
    EXPECT_EQ(MpvRequestHeaders::linesFor(std::nullopt),
              QByteArrayList{"User-Agent: VLC/3.0.9 LibVLC/3.0.9"});
    // Headers the caller gives replace the player's own, even none at all.
    EXPECT_TRUE(MpvRequestHeaders::linesFor(MpvRequestHeaders::Headers{}).isEmpty());
}

// Only a header that cannot end its line or the request early is sent.
TEST(MpvRequestHeaders, AHeaderThatWouldBreakTheRequestIsDropped) {
    const struct {
        const char* name;
        QString header;
        QString value;
        QByteArrayList lines;
    } table[] = {
        {"plain",
         QStringLiteral("Referer"),
         QStringLiteral("http://panel.example/"),
         {"Referer: http://panel.example/"}},
        {"name trimmed", QStringLiteral("  X-Token "), QStringLiteral("abc"), {"X-Token: abc"}},
        {"empty name", QStringLiteral("   "), QStringLiteral("abc"), {}},
        {"colon in name", QStringLiteral("Host: evil"), QStringLiteral("abc"), {}},
        {"line break in name", QStringLiteral("X-A\nInjected"), QStringLiteral("yes"), {}},
        {"carriage return in value", QStringLiteral("X-A"), QStringLiteral("a\rInjected: yes"), {}},
        {"NUL in value", QStringLiteral("X-A"), QStringLiteral("a") + QChar(0) + "b", {}},
    };
    for (const auto& row : table) {
        EXPECT_EQ(MpvRequestHeaders::linesFor(MpvRequestHeaders::Headers{{row.header, row.value}}),
                  row.lines)
            << row.name;
    }
    // A dropped header takes no other with it.
    const MpvRequestHeaders::Headers mixed{{QStringLiteral("X-Bad"), QStringLiteral("a\nb")},
                                           {QStringLiteral("X-Good"), QStringLiteral("1")}};
    EXPECT_EQ(MpvRequestHeaders::linesFor(mixed), QByteArrayList{"X-Good: 1"});
}

} // namespace
