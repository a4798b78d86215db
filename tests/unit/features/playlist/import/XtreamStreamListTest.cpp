/*
 * Feeds provider answers to XtreamStreamList::parse and checks the rows that come out, or that no
 * list comes out at all. The local parse() supplies a fixed playlist, address and category map, so
 * the tests vary just the JSON and the kind. summarise() flattens rows to text that a table can
 * hold and a failure can print. The cases cover field shapes, ranges of rows, answers that are cut
 * or are no list, damaged strings, and text written before the list. A null pointer means the
 * answer was no list; an empty list is a valid pointer of size 0.
 */
#include "features/playlist/import/XtreamStreamList.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// Each row as "name|stream_url|logo_url|group_title|tvg_id|tv_archive|tv_archive_duration", "-" for
// a null field
// and "absent" for a field the row does not have.
QStringList summarise(const std::shared_ptr<const XtreamStreamList>& list) {
    QStringList out;
    // A refused answer and an empty list both come out as no rows here, so a test that must tell
    // them apart has to check the pointer itself.
    if (!list) {
        return out;
    }
    const auto field = [](const Record& row, const char* key) {
        // A missing key is kept apart from a null value because both occur: a movie row has no
        // tvg_id key, while a live row without a guide id holds null.
        const auto found = row.constFind(QString::fromLatin1(key));
        if (found == row.cend()) {
            return QStringLiteral("absent");
        }
        return found->isNull() ? QStringLiteral("-") : found->toString();
    };
    for (const Record& row : list->rows(0, list->size())) {
        out.append(QStringList{field(row, "name"), field(row, "stream_url"), field(row, "logo_url"),
                               field(row, "group_title"), field(row, "tvg_id"),
                               field(row, "tv_archive"), field(row, "tv_archive_duration")}
                       .join(QLatin1Char('|')));
    }
    return out;
}

// The one known category is 1, named Drama, so a row with category 9 or none shows the default of
// its kind, such as Movies or Live TV. The JSON ends at its first NUL byte, so a NUL has to be
// sent in escaped form.
std::shared_ptr<const XtreamStreamList> parse(XtreamAddress::Kind kind, const char* json) {
    return XtreamStreamList::parse(
        QByteArray(json), {.kind = kind,
                           .categoryNames = {{QStringLiteral("1"), QStringLiteral("Drama")}},
                           .playlistId = 3,
                           .address = XtreamAddress(QStringLiteral("http://p.test"),
                                                    QStringLiteral("u"), QStringLiteral("p"))});
}

// The value shapes providers send, read the same way for every kind: ids as numbers or text with
// "id" as the fallback, absent, null and empty fields, names in any script.
TEST(XtreamStreamList, ReadsEveryShapeOfEntry) {
    using Kind = XtreamAddress::Kind;
    // Entries without a usable id are left out: the movie case sends six and expects three rows.
    // Id 100 with mkv becomes /movie/u/p/100.mkv, and a null or empty extension becomes mp4. A
    // series takes its cover first and stream_icon when the cover is empty.
    const struct {
        Kind kind;
        const char* json;
        QStringList rows;
    } cases[] = {
        {Kind::Movie,
         R"([{"stream_id":100,"name":"Café Ⓢ 東京","stream_icon":"http://i/1.png","category_id":"1",
              "container_extension":"mkv"},
             {"stream_id":"7","name":"B","container_extension":null,"category_id":9},
             {"stream_id":null,"id":9,"container_extension":""},
             {"stream_id":"","name":"no id"},
             {"name":"no id either"},
             "not an object"])",
         {"Café Ⓢ 東京|http://p.test/movie/u/p/100.mkv|http://i/1.png|Drama|absent|absent|absent",
          "B|http://p.test/movie/u/p/7.mp4|-|Movies|absent|absent|absent",
          "Unknown|http://p.test/movie/u/p/9.mp4|-|Movies|absent|absent|absent"}},
        {Kind::Series,
         R"({"streams":[{"series_id":5,"name":"S","cover":"","stream_icon":"http://i/s.png"},
                        {"series_id":6,"name":"T","cover":"http://i/c.png","category_id":"1"},
                        {"series_id":7,"name":"U"}]})",
         {"S|http://p.test/series/u/p/5|http://i/s.png|Series|absent|absent|absent",
          "T|http://p.test/series/u/p/6|http://i/c.png|Drama|absent|absent|absent",
          "U|http://p.test/series/u/p/7|-|Series|absent|absent|absent"}},
        {Kind::Live,
         R"([{"stream_id":1,"name":"One","epg_channel_id":"  one.uk ","tv_archive":1,
              "tv_archive_duration":"7"},
             {"stream_id":2,"name":"Two","epg_channel_id":"","tv_archive":"true",
              "tv_archive_duration":0},
             {"stream_id":3,"name":"Three","tv_archive":0,"tv_archive_duration":"5"},
             {"stream_id":4,"name":"Four","tv_archive":"","tv_archive_duration":""},
             {"stream_id":5,"name":"Five","tv_archive":null},
             {"stream_id":6,"name":"Six","tv_archive":"1","tv_archive_duration":"3"}])",
         // An archive without a length is still an archive; "" is 0; nothing said stays null.
         {"One|http://p.test/u/p/1|-|Live TV|one.uk|1|7", "Two|http://p.test/u/p/2|-|Live TV|-|1|0",
          "Three|http://p.test/u/p/3|-|Live TV|-|0|5", "Four|http://p.test/u/p/4|-|Live TV|-|0|0",
          "Five|http://p.test/u/p/5|-|Live TV|-|-|-", "Six|http://p.test/u/p/6|-|Live TV|-|1|3"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(summarise(parse(c.kind, c.json)), c.rows) << c.json;
    }
}

TEST(XtreamStreamList, RowsOfARangeAreThoseOfTheWholeList) {
    QByteArray json = "[";
    for (int i = 0; i < 50; ++i) {
        json += (i ? "," : "") + QByteArray(R"({"stream_id":)") + QByteArray::number(i) +
                R"(,"name":"N)" + QByteArray::number(i) + R"("})";
    }
    json += "]";
    const auto list = parse(XtreamAddress::Kind::Live, json.constData());
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 50);
    const RecordList whole = list->rows(0, 50);
    // The second argument of rows() is an end, not a count, and the row it names is left out: 0 to
    // 17, 17 to 40 and 40 to 80 join without overlap. The last range runs past the 50 rows and
    // stops at the end.
    RecordList pieces = list->rows(0, 17);
    pieces.append(list->rows(17, 40));
    pieces.append(list->rows(40, 80));
    EXPECT_EQ(pieces, whole);
}

TEST(XtreamStreamList, AnAnswerThatIsNoListIsNoList) {
    // One complete entry is not enough to make a list: a body cut later on, an object whose
    // streams is missing or no array, and text after the closing bracket are each refused whole.
    for (const char* json :
         {"", "<html>busy</html>", R"([{"stream_id":1},{"stream_id")", R"({"user_info":{}})",
          R"({"streams":{}})", R"([{"stream_id":1}] <br>)", R"({"streams":[{"stream_id":1}],"x":)",
          R"([{"stream_id":1,"name":"cut)"}) {
        EXPECT_FALSE(parse(XtreamAddress::Kind::Live, json)) << json;
    }
    // Whitespace around and inside the brackets is allowed.
    const auto empty = parse(XtreamAddress::Kind::Live, " [ ]\r\n");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->size(), 0);
}

TEST(XtreamStreamList, OneBadStringNeverLosesTheList) {
    // What strict readers refuse, as providers send it: each entry reads, mended where it must.
    const std::vector<std::pair<QByteArray, QString>> table{
        {"Caf\xe9 TV", QStringLiteral("Caf\u00e9 TV")},             // a Latin-1 byte
        {"Bad \x81 byte", QStringLiteral("Bad \ufffd byte")},       // not a letter anywhere
        {"Face \\ud83d only", QStringLiteral("Face \ufffd only")},  // a lone high surrogate
        {"Tail \\udc00", QStringLiteral("Tail \ufffd")},            // a lone low surrogate
        {"Pair \\ud83d\\ude00", QStringLiteral("Pair \U0001F600")}, // a whole pair is kept
        {"Tab\there", QStringLiteral("Tab\there")},                 // raw control characters
        {"Two\nlines", QStringLiteral("Two\nlines")},
        {"Back\\slash \\q", QStringLiteral("Back\\slash \\q")}, // escapes nothing
        {"NUL\\u0000 cut", QStringLiteral("NUL cut")},          // kept whole, NUL dropped
        {"gnp\xe2\x80\xae.exe", QStringLiteral("gnp.exe")},     // no reordering control
        {"\xe2\x81\xa6Iso\xe2\x81\xa9late", QStringLiteral("Isolate")},
        {"\xd8\xa7\xd9\x84\xd8\xac\xd8\xb2\xd9\x8a\xd8\xb1\xd8\xa9",
         QStringLiteral("\u0627\u0644\u062c\u0632\u064a\u0631\u0629")},
    };
    // The damaged name sits between two good entries, so the count of 3 and the name "after" show
    // that reading went on in step past the bad string.
    for (const auto& [sent, shown] : table) {
        const QByteArray json = R"([{"stream_id":1,"name":"ok"},{"stream_id":2,"name":")" + sent +
                                R"("},{"stream_id":3,"name":"after"}])";
        const auto list = parse(XtreamAddress::Kind::Live, json.constData());
        ASSERT_TRUE(list) << json.toStdString();
        ASSERT_EQ(list->size(), 3) << json.toStdString();
        const RecordList rows = list->rows(0, 3);
        EXPECT_EQ(rows[1].value("name").toString(), shown) << json.toStdString();
        EXPECT_EQ(rows[2].value("name").toString(), QStringLiteral("after"));
    }
    // Mending never makes an answer of something that is none.
    EXPECT_FALSE(parse(XtreamAddress::Kind::Live, "<html>\xe9rror</html>"));
    // The stray byte is the last one sent, so the string, the entry and the array are all left
    // open and the answer is refused as cut.
    EXPECT_FALSE(parse(XtreamAddress::Kind::Live, "[{\"stream_id\":1,\"name\":\"cut\xe9"));
}

} // namespace

TEST(XtreamStreamList, WhatServersWriteAroundAndInsideTheList) {
    using Kind = XtreamAddress::Kind;
    // An id of N/A keeps its row with an empty address, unlike the empty id in
    // ReadsEveryShapeOfEntry, which drops the row. Text such as abc-1 is a usable id. Names and
    // category ids are trimmed, so " 1 " finds Drama and a name of one tab becomes Unknown.
    const char* list = R"([{"stream_id":"N/A","name":"No id"},{"stream_id":12,"name":"  Padded  ",)"
                       R"("category_id":" 1 "},{"stream_id":"abc-1","name":"\t"}])";
    const QStringList rows{"No id||-|Live TV|-|-|-", "Padded|http://p.test/u/p/12|-|Drama|-|-|-",
                           "Unknown|http://p.test/u/p/abc-1|-|Live TV|-|-|-"};
    const struct {
        const char* what;
        QByteArray body;
        QStringList rows;
    } cases[] = {
        {"as sent", list, rows},
        {"after a byte order mark", QByteArray("\xEF\xBB\xBF") + list, rows},
        {"after a PHP warning",
         QByteArray("<br />\n<b>Warning</b>: Undefined index: x in /var/www/api.php on line 7<br />\n") +
             list,
         rows},
        {"a warning before what is no list", "<b>Notice</b>: busy\n[{\"stream_id\":1", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(summarise(parse(Kind::Live, c.body.constData())), c.rows) << c.what;
    }
}
