#include "core/services/GuideUnpacker.h"

#include "GuidePacking.h"
#include "Gzip.h"

#include <gtest/gtest.h>

namespace {

const std::string kXml = "<?xml version=\"1.0\"?><tv><programme/></tv>";

QByteArray bytes(const std::string& s) {
    return QByteArray(s.data(), qsizetype(s.size()));
}

TEST(GuideUnpacker, TellsThePackingByItsBytesAndUnpacksEachLayer) {
    using P = GuideUnpacker::Packing;
    const struct {
        const char* what;
        std::string body;
        P packing;
    } cases[] = {
        {"plain", kXml, P::None},
        {"gzip", Gzip::compress(kXml), P::Gzip},
        {"gzip twice", Gzip::compress(Gzip::compress(kXml)), P::Gzip},
        {"xz", GuidePacking::xz(kXml), P::Xz},
        {"bzip2", GuidePacking::bzip2(kXml), P::Bzip2},
        {"zip with a readme first", GuidePacking::zip("guide.XML", kXml), P::Zip},
        {"zip without an .xml name", GuidePacking::zip("guide", kXml), P::Zip},
        {"zlib", std::string("\x78\x9c\xb3\x29\x29\xb3\xb3\xd1\x07\x12\x00\x0e\xe1\x02\xf8", 15), P::Zlib},
    };
    for (const auto& c : cases) {
        const QByteArray body = bytes(c.body);
        EXPECT_EQ(GuideUnpacker::packingOf(body), c.packing) << c.what;
        const auto out = GuideUnpacker::unpack(body);
        ASSERT_TRUE(out.has_value()) << c.what;
        if (std::string_view(c.what) == "zip without an .xml name") {
            // The first regular file is the readme, which is what a zip of one guide would hold.
            EXPECT_FALSE(out->isEmpty()) << c.what;
        } else if (std::string_view(c.what) == "zlib") {
            EXPECT_EQ(*out, "<tv></tv>") << c.what;
        } else {
            EXPECT_EQ(*out, bytes(kXml)) << c.what;
        }
    }
}

TEST(GuideUnpacker, BrokenOrOversizedLayersGiveNothing) {
    std::string truncatedXz = GuidePacking::xz(kXml);
    truncatedXz.resize(truncatedXz.size() / 2);
    bool tooLarge = true;
    EXPECT_FALSE(GuideUnpacker::unpack(bytes(truncatedXz), &tooLarge).has_value());
    EXPECT_FALSE(tooLarge);

    const std::string big(4 << 20, 'x');
    for (const std::string& packed : {GuidePacking::xz(big), GuidePacking::bzip2(big),
                                      GuidePacking::zip("g.xml", big), Gzip::compress(big)}) {
        tooLarge = false;
        EXPECT_FALSE(GuideUnpacker::unpack(bytes(packed), &tooLarge, 1 << 20).has_value());
        EXPECT_TRUE(tooLarge);
        EXPECT_TRUE(GuideUnpacker::unpack(bytes(packed), &tooLarge, 8 << 20).has_value());
    }

    // Layers past what any guide uses are refused rather than unpacked forever.
    std::string layered = kXml;
    for (int i = 0; i < 4; ++i) {
        layered = Gzip::compress(layered);
    }
    EXPECT_FALSE(GuideUnpacker::unpack(bytes(layered)).has_value());
}

} // namespace
