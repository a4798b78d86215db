/*
 * Feeds small XMLTV documents to the guide scanner and checks the programmes, channel keys and
 * times that come out. Most tests build a body, wrap it with guideOf, scan it, then look
 * programmes up by normalised key and compare their text or their UTC seconds. Tests that need
 * their own prolog, damaged bytes or a large size hand raw bytes to the scanner instead. Timestamp
 * parsing and name normalisation are also called directly, over tables of input and expected
 * result. The tests share no mutable state, so they can run in any order.
 */
#include "core/services/XmltvScanner.h"
#include "core/services/XmltvTime.h"

#include <gtest/gtest.h>

namespace {

// Expected instants are written as this plus seconds: 20:00 that day is 1704067200 + 20 * 3600 =
// 1704139200.
constexpr qint64 k2024Jan1 = 1704067200; // 2024-01-01 00:00 UTC

QByteArray guideOf(const QByteArray& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tv>\n" + body + "\n</tv>\n";
}

// The key must be in its normalised form, so channel "CNN.us" is looked up as "cnnus". An empty
// result is how the tables below express that a programme was dropped.
QStringList titlesOf(const EpgGuide& guide, const QString& key) {
    QStringList out;
    for (const auto& p : guide.programsFor(key)) {
        out << p.title;
    }
    return out;
}

TEST(XmltvScannerTest, ReadsAProgrammeWrittenInAnyAttributeOrder) {
    const EpgGuide guide = XmltvScanner::scan(guideOf(
        R"(<programme start="20240101200000 +0000" stop="20240101210000 +0000" channel="CNN.us">
             <title lang="en">News &amp; Views</title><desc>Daily.</desc></programme>)"));
    ASSERT_EQ(guide.keys(), QStringList{"cnnus"});
    const auto programs = guide.programsFor("cnnus");
    // ASSERT rather than EXPECT, because the lines below index element 0 and must not run on an
    // empty list.
    ASSERT_EQ(programs.size(), 1);
    EXPECT_EQ(programs[0].title, "News & Views");
    EXPECT_EQ(programs[0].description, "Daily.");
    EXPECT_EQ(programs[0].start, k2024Jan1 + 20 * 3600);
    EXPECT_EQ(programs[0].stop, k2024Jan1 + 21 * 3600);
}

TEST(XmltvScannerTest, ProgrammeStartTagShapes) {
    struct Case {
        const char* what;
        QByteArray programme;
        QStringList titles; // under key "a"
    };
    // The upper-case row calls toUpper() on this. The values hold only digits, a blank and '+', so
    // just the attribute names change there.
    const QByteArray times = R"(start="20240101200000 +0000" stop="20240101210000 +0000")";
    // Each row varies one thing. A programme without a usable channel, a valid stop or an end tag
    // yields nothing, while one that merely lacks a title is kept under the placeholder "Program".
    // In the row with two languages the en-GB title wins although the French one comes first, and
    // the bare '&' in its CDATA section is kept as it is.
    const QList<Case> cases = {
        {"channel first",
         "<programme channel=\"a\" " + times + "><title>T</title></programme>",
         {"T"}},
        {"extra attributes",
         "<programme x-id=\"9\" " + times +
             " channel=\"a\" catchup=\"1\"><title>T</title></programme>",
         {"T"}},
        {"split over lines",
         "<programme\n  channel=\"a\"\r\n  start=\"20240101200000 +0000\"\n"
         "  stop=\"20240101210000 +0000\"\n><title>T</title></programme>",
         {"T"}},
        {"upper-case names",
         "<PROGRAMME CHANNEL=\"a\" " + times.toUpper() + "><TITLE>T</TITLE></PROGRAMME>",
         {"T"}},
        {"single quotes and blanks around =",
         "<programme channel = 'a' start='20240101200000 +0000' stop =\"20240101210000\">"
         "<title>T</title></programme>",
         {"T"}},
        {"look-alike attribute names do not count",
         "<programme x-channel=\"a\" " + times + "><title>T</title></programme>",
         {}},
        {"empty element is skipped, the next one is read",
         "<programme channel=\"a\" " + times + " /><programme channel=\"a\" " + times +
             "><title>U</title></programme>",
         {"U"}},
        {"no end tag", "<programme channel=\"a\" " + times + "><title>T</title>", {}},
        {"no title", "<programme channel=\"a\" " + times + "></programme>", {"Program"}},
        {"title holding a tag is passed over",
         "<programme channel=\"a\" " + times +
             "><title>a <b>b</b></title><title lang=\"x\"> Second </title></programme>",
         {"Second"}},
        {"commented out",
         "<!-- <programme channel=\"a\" " + times +
             "><title>Old</title></programme> --><programme channel=\"a\" " + times +
             "><title>New</title></programme>",
         {"New"}},
        {"CDATA title and a title in the interface's language",
         "<programme channel=\"a\" " + times +
             "><title lang=\"fr\">Nouvelles</title><title lang=\"en-GB\"><![CDATA[News & "
             "more]]></title></programme>",
         {"News & more"}},
        {"invalid stop",
         "<programme channel=\"a\" start=\"20240101200000\" stop=\"soon\">"
         "<title>T</title></programme>",
         {}},
        {"empty channel", "<programme channel=\"\" " + times + "><title>T</title></programme>", {}},
    };
    for (const Case& c : cases) {
        const EpgGuide guide = XmltvScanner::scan(guideOf(c.programme));
        EXPECT_EQ(titlesOf(guide, "a"), c.titles) << c.what;
    }
}

TEST(XmltvScannerTest, DecodesEntitiesAndCharacterReferencesInOnePass) {
    // One pass means that decoded output is not decoded again: "&amp;amp;" becomes "&amp;" and
    // stops there, and "&amp;lt;X" in the title becomes "&lt;X", not "<X". References that name no
    // character (the surrogate D800, and 0), unknown names and an "&amp" without its semicolon
    // stay as written. The line break and indentation inside the description survive; only its
    // ends are trimmed.
    const EpgGuide guide = XmltvScanner::scan(guideOf(
        R"(<programme channel="a" start="20240101200000" stop="20240101210000">
             <desc lang="en"> Tom &amp;amp; Jerry &amp;lt; &quot;q&quot; &apos;s&apos;
               &#39;&#233;&#x2019;&#xD800;&#0; &nbsp;&middot; &eacute;&Eacute; &bogus; &amp as written </desc>
             <title>  &amp;lt;X&amp;gt;  </title></programme>)"));
    const auto p = guide.programsFor("a");
    ASSERT_EQ(p.size(), 1);
    EXPECT_EQ(p[0].title, "&lt;X&gt;");
    EXPECT_EQ(p[0].description,
              QString::fromUtf8("Tom &amp; Jerry &lt; \"q\" 's'\n               '\xC3\xA9\xE2\x80\x99"
                                "&#xD800;&#0; \xC2\xA0\xC2\xB7 \xC3\xA9\xC3\x89 &bogus; &amp as written"));
}

TEST(XmltvScannerTest, DescriptionsShowTheirTextWithoutMarkup) {
    // Block tags and line breaks turn into a single blank, while inline tags vanish without one,
    // so "Su<i>per</i>b" reads "Superb". Markup is removed after entities are decoded, which is
    // why the escaped "&lt;p&gt;" row loses its tags too. A '<' followed by a blank or a digit is
    // text, so "a < b and c > d, <3" keeps all its signs.
    const struct {
        const char* desc;
        const char* shown;
    } cases[] = {
        {"Line one<br/>Line two", "Line one Line two"},
        {"<p>First.</p><p>Second.</p>", "First. Second."},
        {"A <b>bold</b> word and Su<i>per</i>b", "A bold word and Superb"},
        {"&lt;p&gt;Escaped &lt;b&gt;markup&lt;/b&gt;&lt;/p&gt;", "Escaped markup"},
        {"<a href=\"http://x\">Link</a> text", "Link text"},
        {"a &lt; b and c &gt; d, &lt;3", "a < b and c > d, <3"},
    };
    for (const auto& c : cases) {
        const EpgGuide guide = XmltvScanner::scan(guideOf(
            QByteArray(R"(<programme channel="a" start="20240101200000" stop="20240101210000">)") +
            "<title>T</title><desc>" + c.desc + "</desc></programme>"));
        const auto p = guide.programsFor("a");
        // A failure here leaves the whole test, so the rows after it are not tried.
        ASSERT_EQ(p.size(), 1) << c.desc;
        EXPECT_EQ(p[0].description, QString::fromUtf8(c.shown)) << c.desc;
    }
}

TEST(XmltvScannerTest, TitleAndDescriptionFollowTheLanguageAndUnclosedTitlesKeepTheirText) {
    // The first programme offers a choice of languages, the second only German, and the third has
    // a title that is never closed. That title has to end at the next tag; otherwise it would
    // swallow the description that follows it.
    const EpgGuide guide = XmltvScanner::scan(guideOf(R"(
        <programme channel="a" start="20240101200000" stop="20240101210000">
          <title lang="fr">Le Journal</title><title lang="en">The News</title>
          <desc lang="fr">Les infos.</desc><desc lang="en-GB">Today's news.</desc></programme>
        <programme channel="a" start="20240101210000" stop="20240101220000">
          <title lang="de">Nur Deutsch</title><desc lang="de">Nur so.</desc></programme>
        <programme channel="a" start="20240101220000" stop="20240101230000">
          <title>Unclosed title
          <desc>Still read.</desc></programme>)"));
    const auto p = guide.programsFor("a");
    ASSERT_EQ(p.size(), 3);
    EXPECT_EQ(p[0].title, "The News");
    EXPECT_EQ(p[0].description, "Today's news.");
    EXPECT_EQ(p[1].title, "Nur Deutsch") << "without the language, the first one";
    EXPECT_EQ(p[1].description, "Nur so.");
    EXPECT_EQ(p[2].title, "Unclosed title");
    EXPECT_EQ(p[2].description, "Still read.");
}

TEST(XmltvScannerTest, EntitiesTheGuideDeclaresAreExpandedBoundedAndNeverFetched) {
    // Each level refers ten times to the level before it. With "ha" as two bytes, l1 would expand
    // to 20 bytes, l2 to 200 and l9 to 2,000,000,000, so a scanner that expanded without a bound
    // would run out of memory.
    QByteArray laughs = "<!ENTITY l0 \"ha\">";
    for (int i = 1; i < 10; ++i) {
        QByteArray refs;
        for (int k = 0; k < 10; ++k) {
            refs += "&l" + QByteArray::number(i - 1) + ";";
        }
        laughs += "<!ENTITY l" + QByteArray::number(i) + " \"" + refs + "\">";
    }
    // As written, the thousand uses take only 4000 bytes, which leaves plenty of room under the
    // size limit checked at the end.
    QByteArray manyUses;
    for (int k = 0; k < 1000; ++k) {
        manyUses += "&l9;";
    }
    // Built by hand because the DOCTYPE has to stand before <tv>, where guideOf leaves no place
    // for it. The value of chan itself contains "&amp;", so a correct result shows a plain "&"
    // both in the title and in the key made from the display name.
    const QByteArray text =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE tv SYSTEM \"xmltv.dtd\" [\n"
        "  <!ENTITY chan \"Channel &amp; Co\">\n"
        "  <!ENTITY ext SYSTEM \"file:///etc/passwd\">\n"
        "  <!ENTITY % param \"p\">\n" +
        laughs +
        "\n]>\n<tv><channel id=\"a\"><display-name>&chan;</display-name></channel>"
        "<programme channel=\"a\" start=\"20240101200000\" stop=\"20240101210000\">"
        "<title>&chan; live</title><desc>&ext; &param; " +
        manyUses + "</desc></programme></tv>";
    const EpgGuide guide = XmltvScanner::scan(text);
    const auto p = guide.programsFor("a");
    ASSERT_EQ(p.size(), 1);
    EXPECT_EQ(p[0].title, "Channel & Co live");
    EXPECT_EQ(guide.keys(), (QStringList{"a", "channelco"}));
    // Only the beginning is compared, since the rest depends on which levels of the nested
    // entities fit within the bound.
    EXPECT_TRUE(p[0].description.startsWith("&ext; &param; ")) << "external and parameter entities stay as written";
    // A value that would grow past its bound is not declared; the uses stay as written and the
    // text stays about the size it was.
    EXPECT_LT(p[0].description.size(), 200 * 1024);
}

TEST(XmltvScannerTest, TrimsWhitespaceBeyondAsciiButKeepsOtherEdgeCharacters) {
    // The title is edged by a no-break space and an em space, which must go, while the decoded '&'
    // next to them stays. The description ends in an em dash, whose UTF-8 form E2 80 94 shares two
    // bytes with the em space E2 80 83, so trimming has to compare whole characters, not single
    // bytes.
    const EpgGuide guide = XmltvScanner::scan(guideOf(
        "<programme channel=\"a\" start=\"20240101200000\" stop=\"20240101210000\">"
        "<title>\xc2\xa0 &amp;X\xe2\x80\x83</title><desc>\xc3\xa9t\xc3\xa9 \xe2\x80\x94</desc>"
        "</programme>"));
    const auto p = guide.programsFor("a");
    ASSERT_EQ(p.size(), 1);
    EXPECT_EQ(p[0].title, "&X");
    EXPECT_EQ(p[0].description, QString::fromUtf8("été —"));
}

TEST(XmltvScannerTest, ListsAProgrammeUnderItsIdAndItsDisplayName) {
    // The channels cover an id with two display names, a name that normalises to the same key as
    // its id ("Same.hd" and "Same HD" both give "same"), single quotes with extra attributes, and
    // a channel declared after other programmes. The display name of "Odd" does become a key,
    // whatever its text says.
    const EpgGuide guide = XmltvScanner::scan(guideOf(R"(
        <channel id="CNN.us"><display-name lang="en">CNN</display-name>
          <display-name>Second name</display-name></channel>
        <channel id="Same.hd"><display-name>Same HD</display-name></channel>
        <channel id='Odd' lang="en" ><display-name>Not read</display-name></channel>
        <programme start="20240101200000" stop="20240101210000" channel="CNN.us"><title>N</title></programme>
        <programme start="20240101200000" stop="20240101210000" channel="Same.hd"><title>S</title></programme>
        <programme start="20240101200000" stop="20240101210000" channel="Odd"><title>O</title></programme>
        <channel id="Late"><display-name>Late &amp; Great</display-name></channel>
        <programme start="20240101200000" stop="20240101210000" channel="Late"><title>L</title></programme>)"));
    // Keys in order of first appearance, every display name among them; a name equal to the id
    // key adds nothing.
    EXPECT_EQ(guide.keys(), (QStringList{"cnnus", "cnn", "secondname", "same", "odd", "notread",
                                         "late", "lategreat"}));
    EXPECT_EQ(titlesOf(guide, "cnn"), QStringList{"N"});
    EXPECT_EQ(titlesOf(guide, "secondname"), QStringList{"N"});
    EXPECT_EQ(titlesOf(guide, "cnnus"), QStringList{"N"});
    // Four programmes were written and each counts once, although N can be found under three keys.
    EXPECT_EQ(guide.entryCount(), 4);
}

TEST(XmltvScannerTest, Timestamps) {
    // The times in the table are local to their zone, so a positive offset is subtracted: 20:00
    // +0200 is 18:00 UTC, and 20:00 -0130 is 21:30 UTC.
    const qint64 at20 = k2024Jan1 + 20 * 3600;
    const struct {
        const char* text;
        // nullopt means that the parser must refuse the text. Missing trailing parts count as zero
        // ("2024010120" is 20:00:00) and an unknown zone name is read as UTC, but a half-written
        // field, such as 13 digits or a lone '+', is refused.
        std::optional<qint64> expected;
    } cases[] = {
        {"20240101200000 +0000", at20},
        {"20240101200000 +0200", at20 - 2 * 3600},
        {"20240101200000 -0130", at20 + 90 * 60},
        {"20240101200000+0200", at20 - 2 * 3600},
        {"  20240101200000  ", at20},
        {"20240101200000", at20},
        {"20240101200000 BST", at20 - 3600},
        {"20240101200000 GMT", at20},
        {"20240101200000 EST", at20 + 5 * 3600},
        {"20240101200000 cest", at20 - 2 * 3600},
        {"20240101200000 PST", at20 + 8 * 3600},
        {"20240101200000 XYZ", at20},
        {"20240101200000 +05", at20 - 5 * 3600},
        {"20240101200000 +05:30", at20 - 330 * 60},
        {"202401012000 +0100", at20 - 3600},
        {"20240101200000 +", std::nullopt},
        {"2024010120", at20},
        {"20240101", k2024Jan1},
        {"20240101 +0100", k2024Jan1 - 3600},
        {"2024-01-01 20:00:00 +0000", at20},
        {"2024-01-01T20:00:00Z", at20},
        {"2024-01-01T20:00:00.250+02:00", at20 - 2 * 3600},
        {"2024-01-01 20:00", at20},
        {"2024-01-01", k2024Jan1},
        {"2024-1-01 20:00", std::nullopt},
        {"2024-01-01 20:0", std::nullopt},
        {"2024010120000", std::nullopt},
        {"2024O101200000", std::nullopt},
        {"", std::nullopt},
        // A time that names no real instant, or a zone no place has, is refused.
        {"20231231240000", std::nullopt},
        {"20241301000000", std::nullopt},
        {"20240230120000", std::nullopt},
        {"20230229120000", std::nullopt},
        {"20240229120000", qint64(1709208000)},
        {"20240101200000 +1500", std::nullopt},
        {"20240101200000 -1400", at20 + 14 * 3600},
        {"20240101200000 +0160", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(XmltvTime::parse(c.text), c.expected) << c.text;
    }
}

TEST(XmltvScannerTest, NormalizesChannelNames) {
    // A two-letter country code goes only when a separator follows it: "UK: BBC One" loses it, "GB
    // News" does not, and the four letters of "ABCD: Film" stay. Quality words such as HD or HEVC
    // are dropped only as whole words, and '_' does not end a word, so "cnn_hd" becomes "cnnhd".
    // Letters of other scripts are kept, symbols are not, and a name made only of dropped parts
    // gives an empty key.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"US: CNN HD", "cnn"},
        {"CNN.us", "cnnus"},
        {"UK | Sky Sports 1 FHD", "skysports1"},
        {"The History Channel", "thehistorychannel"},
        {"BBC News", "bbcnews"},
        {"GB News", "gbnews"},
        {"CNN HD", "cnn"},
        {"US | CNN", "cnn"},
        {"UK: BBC One", "bbcone"},
        {"DE-Sat 1 HEVC backup", "sat1"},
        {"ABCD: Film", "abcdfilm"},
        {"cnn_hd", "cnnhd"},
        {"HD", ""},
        {"4K Movies 60FPS", "movies"},
        {"Télé Été", "téléété"},
        {"CCTV-1 综合", "cctv1综合"},
        {"Первый канал HD", "первыйканал"},
        {"قناة الجزيرة", "قناةالجزيرة"},
        {"Ⓢ ★", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(XmltvScanner::normalizeName(QString::fromUtf8(c.in)), c.out) << c.in;
    }
}

TEST(XmltvScannerTest, BrokenInputGivesWhatCanBeReadAndNeverCrashes) {
    // A complete programme put in front of most of the inputs. Whatever breaks off after it must
    // not cost the reader this one.
    const QByteArray good =
        R"(<programme start="20240101200000" stop="20240101210000" channel="a"><title>T</title></programme>)";
    // The cuts fall inside a start tag, an attribute value, a channel and its display name. The
    // last row passes an explicit length, since the three NUL bytes would otherwise read as an
    // empty C string.
    const QList<QByteArray> inputs = {
        QByteArray(),
        "not xml at all",
        "{\"json\": true}",
        good + good.left(40),
        good + "<programme start=\"20240101200000",
        good + "<channel id=\"a",
        good + "<channel id=\"a\"><display-name>x",
        good + "<programme channel=\"a\" start='x",
        good + "<programme " + QByteArray(1000, '<') + "&amp",
        good + "\xff\xfe\xc3<title>\xe2\x82</title>",
        QByteArray("\0\0\0", 3) + good,
    };
    for (const QByteArray& in : inputs) {
        // Two parts are requested even for empty or tiny input, so splitting has to cope with
        // having almost nothing to divide.
        const EpgGuide guide = XmltvScanner::scan(in, 2);
        // The first three inputs hold no programme and must give an empty guide; the others must
        // still give exactly T.
        if (in.contains(good)) {
            EXPECT_EQ(titlesOf(guide, "a"), QStringList{"T"}) << in.left(60).constData();
        } else {
            EXPECT_TRUE(guide.isEmpty());
        }
    }
    // Malformed UTF-8 inside a title is replaced, not fatal.
    const EpgGuide bad = XmltvScanner::scan(
        guideOf("<programme start=\"20240101200000\" stop=\"20240101210000\" channel=\"b\">"
                "<title>A\xff"
                "B</title></programme>"));
    EXPECT_EQ(titlesOf(bad, "b"), QStringList{QStringLiteral("A\uFFFDB")});
}

// Guides made by grabbers leave the stop out; programmes crossing midnight are written with the
// start's date.
TEST(XmltvScannerTest, StopsThatAreMissingOrBeforeTheStart) {
    // B1 stands between A1 and A2 to show that a missing stop is taken from the next start on the
    // same channel, not from the next programme in the document: A1 ends at 21:30.
    const EpgGuide guide = XmltvScanner::scan(guideOf(R"(
        <programme channel="a" start="20240101200000 +0000"><title>A1</title></programme>
        <programme channel="b" start="20240101200000 +0000"><title>B1</title></programme>
        <programme channel="a" start="20240101213000 +0000"><title>A2</title></programme>
        <programme channel="a" start="20240101230000 +0000" stop="20240101003000 +0000"><title>A3</title></programme>
        <programme channel="c" start="20240101100000 +0000" stop="20240101090000 +0000"><title>C1</title></programme>
        <programme channel="c" start="20240101110000 +0000" stop="20240101120000 +0000"><title>C2</title></programme>)"));
    const auto a = guide.programsFor("a");
    ASSERT_EQ(a.size(), 3);
    EXPECT_EQ(a[0].stop, k2024Jan1 + 21 * 3600 + 1800); // the next start on its channel
    EXPECT_EQ(a[1].stop, k2024Jan1 + 23 * 3600);
    EXPECT_EQ(a[2].stop, k2024Jan1 + 24 * 3600 + 1800); // a day later: 90 minutes
    const auto b = guide.programsFor("b");
    ASSERT_EQ(b.size(), 1);
    EXPECT_EQ(b[0].stop - b[0].start, 2 * 3600); // the last one keeps a bounded default
    // A day later would be 23 hours long: the next start decides.
    const auto c = guide.programsFor("c");
    ASSERT_EQ(c.size(), 2);
    EXPECT_EQ(c[0].stop, k2024Jan1 + 11 * 3600);
}

// Both halves of a split scan must reproduce the sequential result, including when a start tag
// reaches across the split point.
TEST(XmltvScannerTest, SplitScanMatchesTheSequentialScan) {
    // An ASSERT inside this lambda returns only from the lambda. The test is marked as failed but
    // carries on with the next comparison.
    auto same = [](const EpgGuide& a, const EpgGuide& b) {
        ASSERT_EQ(a.keys(), b.keys());
        for (const QString& key : a.keys()) {
            const auto pa = a.programsFor(key);
            const auto pb = b.programsFor(key);
            ASSERT_EQ(pa.size(), pb.size()) << key.toStdString();
            for (qsizetype i = 0; i < pa.size(); ++i) {
                ASSERT_EQ(pa[i].title, pb[i].title);
                ASSERT_EQ(pa[i].description, pb[i].description);
                ASSERT_EQ(pa[i].start, pb[i].start);
            }
        }
    };
    // Names repeat after 250 channels, so ch0 and ch250 both list under "Name 0". Joining the
    // halves must therefore merge programmes of different channels under one key and keep their
    // order.
    QByteArray workload = "<tv>";
    for (int c = 0; c < 400; ++c) {
        workload += "<channel id=\"ch" + QByteArray::number(c) + "\"><display-name>Name " +
                    QByteArray::number(c % 250) + "</display-name></channel>\n";
    }
    for (int c = 0; c < 400; ++c) {
        for (int i = 0; i < 70; ++i) {
            // Adding i * 100 steps the minutes field, so i = 5 gives 00:05:00. From i = 60 on the
            // field passes 59 and names no real time.
            const QByteArray t = QByteArray::number(20240101000000LL + i * 100);
            // The start is at +0100 and the stop has no zone, which reads as UTC, so each
            // programme lasts one hour. Descriptions vary from 40 to 129 bytes, so that tags do
            // not fall at regular distances.
            workload += "<programme start=\"" + t + " +0100\" stop=\"" + t + "\" channel=\"ch" +
                        QByteArray::number(c) + "\">\n<title>T" + QByteArray::number(i) +
                        " &amp; co</title><desc>" + QByteArray(40 + (c * i) % 90, 'd') +
                        "</desc></programme>\n";
        }
    }
    workload += "</tv>";
    const EpgGuide sequential = XmltvScanner::scan(workload, 1);
    // Makes sure the comparison is not between two nearly empty guides: more than 16,000 of the
    // 28,000 programmes written must have been listed.
    EXPECT_GT(sequential.entryCount(), 400 * 40);
    same(sequential, XmltvScanner::scan(workload, 2));

    const QByteArray times = R"(start="20240101200000" stop="20240101210000")";
    // The first start tag carries a 6 MiB attribute value, so the middle of the document lies
    // inside it. Read from there, the quoted "</programme>" and the programme for "b" look
    // genuine. Read from the beginning, the tag for "a" ends only after the closing quote, and the
    // "b" tag is part of its body.
    const QByteArray straddling = "<programme " + times + " channel=\"a\" x=\"" +
                                  QByteArray(6 << 20, 'x') + "</programme>\"><programme " + times +
                                  " channel=\"b\"><title>Inner</title></programme>"
                                  "<programme " +
                                  times + " channel=\"c\"><title>C</title></programme>";
    const EpgGuide one = XmltvScanner::scan(straddling, 1);
    // Hence "b" is no key, and its title "Inner" belongs to "a". The split scan must reach the
    // same answer.
    EXPECT_EQ(one.keys(), (QStringList{"a", "c"}));
    EXPECT_EQ(titlesOf(one, "a"), QStringList{"Inner"});
    same(one, XmltvScanner::scan(straddling, 2));
}

} // namespace
