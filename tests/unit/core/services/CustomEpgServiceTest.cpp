/*
 * Tests the guide service without a server: a fake downloader serves byte strings by address, and
 * settings, playlist guide address and clock are plain fixture members. Small helpers build guide
 * text, pack it and reduce lookup results to titles. A typical test fills the bodies, runs a sync
 * to its end, then looks channels up or reads the cache file. The cache lives in a temporary data
 * directory, which lets a second service stand for the next start of the application. Tests set
 * the clock when it matters which programmes are current.
 */
#include "core/services/CustomEpgService.h"
#include "core/services/XmltvText.h"
#include "core/services/CustomEpgProgram.h"
#include "support/TempDataDir.h"

#include <QFile>
#include <QMap>
#include <QTest>

#include <QCoroTask>
#include <gtest/gtest.h>
#include <zlib.h>

namespace {

constexpr qint64 k2024Jan1 = 1704067200; // 2024-01-01 00:00 UTC

// Builds the time format of a guide by stripping the separators from the readable form:
// "2024-01-01 00:00:00" becomes "20240101000000", and " +0000" marks it as UTC.
QByteArray stamp(qint64 utc) {
    return CustomEpgProgram::formatIso(utc).remove('-').remove(' ').remove(':').toLatin1() +
           " +0000";
}

// The channel and title go in unescaped, so callers must pass text that is already valid XML and
// in the encoding of the guide being built.
QByteArray programme(const QByteArray& channel, qint64 start, qint64 stop,
                     const QByteArray& title) {
    return "<programme start=\"" + stamp(start) + "\" stop=\"" + stamp(stop) + "\" channel=\"" +
           channel + "\"><title>" + title + "</title></programme>\n";
}

// The header names no encoding, so by the XML rules the body is read as UTF-8 unless a byte order
// mark says otherwise.
QByteArray guideOf(const QByteArray& body) {
    return "<?xml version=\"1.0\"?>\n<tv>\n" + body + "</tv>\n";
}

QByteArray gzip(const QByteArray& data) {
    z_stream zs{};
    // 15 is the largest window, and adding 16 asks zlib for a gzip header and trailer instead of
    // its own wrapper. The magic-byte test needs that header.
    deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives the largest size the packed data can reach, so a single deflate call with
    // Z_FINISH has room to complete. It needs the initialised stream to work this out.
    QByteArray out(int(deflateBound(&zs, uLong(data.size()))), Qt::Uninitialized);
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    zs.avail_in = uInt(data.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = uInt(out.size());
    deflate(&zs, Z_FINISH);
    // The buffer was sized for the worst case; without this cut, uninitialised bytes would follow
    // the gzip trailer.
    out.truncate(qsizetype(zs.total_out));
    deflateEnd(&zs);
    return out;
}

// An empty id leaves the key out altogether, giving a channel that has no guide id rather than a
// blank one.
Record channelNamed(const QString& name, const QString& tvgId = {}) {
    Record r;
    r.insert("name", name);
    if (!tvgId.isEmpty()) {
        r.insert("tvg_id", tvgId);
    }
    return r;
}

// No result and an empty result both come out as an empty list, so tests that care about the
// difference use has_value().
QStringList titles(const std::optional<RecordList>& entries) {
    QStringList out;
    for (const Record& e : entries.value_or(RecordList{})) {
        out << e.value("title").toString();
    }
    return out;
}

// A service wired to in-memory settings and a fake network that serves `bodies` by address.
class CustomEpgServiceTest : public ::testing::Test {
protected:
    // The lambdas read the fixture's members at the time of the call, so a test can change
    // settings, bodies or the clock after the service has been wired up.
    CustomEpgServiceTest() {
        service.setSettingReader([this](QString key) -> QCoro::Task<std::optional<QString>> {
            if (settings.contains(key)) {
                co_return settings.value(key);
            }
            // A setting that was not stored is nullopt, which differs from one stored as an empty
            // string.
            co_return std::nullopt;
        });
        service.setPlaylistGuideReader(
            [this]() -> QCoro::Task<QString> { co_return playlistGuide; });
        service.setDownloader([this](QString url, CustomEpgService::ReceiveCallback onReceive)
                                  -> QCoro::Task<CustomEpgService::Download> {
            // Recorded before the lookup, so failed downloads are counted as well. A test that
            // expects no request can rely on this list being empty.
            requests << url;
            CustomEpgService::Download d;
            if (!bodies.contains(url)) {
                // The error repeats the full address, as a network error can. The log test depends
                // on that to prove the service removes the account from it.
                d.error = "Error transferring " + url + " - server replied: Not Found";
                co_return d;
            }
            d.ok = true;
            d.body = bodies.value(url);
            if (onReceive) {
                // Reports one step at half the body. -1 stands for a total the server did not
                // announce, which changes the progress text.
                onReceive(d.body.size() / 2, reportTotal ? d.body.size() : -1);
            }
            co_return d;
        });
        service.setClock([this] { return now; });
    }

    // Blocks until the sync is finished, so results can be read on the next line. Leaving the
    // offset out passes nullopt, which is not the same as an offset of zero.
    bool sync(const QString& url, std::optional<QString> offset = std::nullopt) {
        return QCoro::waitFor(service.syncCustomEpg(url, {}, offset));
    }

    // A missing file and an empty one both give an empty array.
    QByteArray cacheFile() const {
        QFile f(CustomEpgService::cacheFilePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    TempDataDir dataDir;
    CustomEpgService service;
    QMap<QString, QString> settings;
    QString playlistGuide;
    QMap<QString, QByteArray> bodies;
    QStringList requests;
    bool reportTotal = true;
    qint64 now = k2024Jan1;
};

// A small guide with awkward details: stop stands before start, the title has an attribute, and
// its ampersand is escaped. The channel can be reached by two keys, its id and its display name,
// which is why tests expect a count of 2.
const QByteArray kCnnGuide = guideOf(
    "<channel id=\"CNN.us\"><display-name>CNN</display-name></channel>\n"
    "<programme stop=\"20240101210000 +0000\" start=\"20240101200000 +0000\" channel=\"CNN.us\">"
    "<title lang=\"en\">News &amp; Views</title></programme>\n");

TEST_F(CustomEpgServiceTest, FindsAChannelByIdAndByItsDisplayName) {
    bodies["http://guide/a.xml"] = kCnnGuide;
    // The body is stored under the address without spaces, so the download succeeds only if the
    // service trims what it was given.
    ASSERT_TRUE(sync("  http://guide/a.xml "));
    EXPECT_EQ(service.mappedChannelCount(), 2);
    EXPECT_EQ(titles(service.getEpgForChannel(channelNamed("", "CNN.us"))),
              QStringList{"News & Views"});
    // The country prefix and the quality suffix must both be dropped. "CNN" has three letters, too
    // few for the containment search, so this has to be a match on the cleaned name.
    EXPECT_EQ(titles(service.getEpgForChannel(channelNamed("US: CNN HD"))),
              QStringList{"News & Views"});
    // The guide's id wins over the name; an unknown id still falls back to the name.
    Record both = channelNamed("US: CNN HD", "nothing.here");
    EXPECT_EQ(titles(service.getEpgForChannel(both)), QStringList{"News & Views"});
    // An unknown channel gives no value at all, not an empty list.
    EXPECT_FALSE(service.getEpgForChannel(channelNamed("BBC One")).has_value());
}

TEST_F(CustomEpgServiceTest, ContainmentSearchNeedsFourCharactersAndTakesTheFirstKey) {
    const qint64 t = k2024Jan1;
    bodies["http://g"] = guideOf(
        programme("skyone", t, t + 3600, "Sky One") + programme("eurosport1", t, t + 3600, "ES1") +
        programme("eurosport2", t, t + 3600, "ES2") + programme("abc", t, t + 3600, "ABC"));
    ASSERT_TRUE(sync("http://g"));
    // "Sky" is part of the key "skyone" but has three characters, so it may not be searched for
    // inside longer keys.
    EXPECT_FALSE(service.getEpgForChannel(channelNamed("Sky")).has_value());
    // The name fits inside both "eurosport1" and "eurosport2", and the first of them is the one to
    // be taken.
    EXPECT_EQ(titles(service.getEpgForChannel(channelNamed("Eurosport"))), QStringList{"ES1"});
    // A longer name contains a short key only when that key has four characters or more.
    EXPECT_FALSE(service.getEpgForChannel(channelNamed("abcdef")).has_value());
    // Here the search runs the other way: the cleaned name contains the key "eurosport2", while
    // "eurosport1" does not fit.
    EXPECT_EQ(titles(service.getEpgForChannel(channelNamed("Eurosport 2 Extra"))),
              QStringList{"ES2"});
}

TEST_F(CustomEpgServiceTest, ReturnsSixCurrentProgrammesSortedOrTheFirstSixWhenAllEnded) {
    const qint64 t = k2024Jan1;
    QByteArray body;
    // Written out of order; two ended more than 15 minutes ago, one ended 10 minutes ago.
    const int order[] = {5, 0, 9, 1, 7, 2, 8, 3, 6, 4};
    for (const int i : order) {
        // Programme i covers the half hour from i * 30 minutes, so P0 ends at 00:30 and P1 at
        // 01:00.
        body += programme("ch", t + i * 1800, t + (i + 1) * 1800, "P" + QByteArray::number(i));
    }
    bodies["http://g"] = guideOf(body);
    ASSERT_TRUE(sync("http://g"));

    // The time is now 01:10. P0 ended 40 minutes ago and is dropped, P1 ended 10 minutes ago and
    // is still within the 15 minutes of grace, and the limit of six closes the list at P6.
    now = t + 2 * 1800 + 600;
    EXPECT_EQ(titles(service.getEpgForChannel(channelNamed("ch"))),
              (QStringList{"P1", "P2", "P3", "P4", "P5", "P6"}));
    // A hundred days later nothing is current. The service falls back to the first six in time
    // order instead of returning nothing.
    now = t + 100 * 86400;
    EXPECT_EQ(titles(service.getEpgForChannel(channelNamed("ch"))),
              (QStringList{"P0", "P1", "P2", "P3", "P4", "P5"}));
}

TEST_F(CustomEpgServiceTest, OffsetMovesTextsAndTimestampsTogether) {
    const qint64 at18 = k2024Jan1 + 18 * 3600;
    bodies["http://g"] = guideOf(programme("ch", at18, at18 + 3600, "T"));
    ASSERT_TRUE(sync("http://g", QStringLiteral("+2 Hours")));
    EXPECT_EQ(service.timeOffsetHours(), 2);
    const auto entries = service.getEpgForChannel(channelNamed("ch"));
    ASSERT_TRUE(entries && entries->size() == 1);
    const Record& e = entries->first();
    // 18:00 plus two hours. The text and the number below must shift by the same amount, or a
    // display and a reminder built on them would disagree.
    EXPECT_EQ(e.value("start").toString(), "2024-01-01 20:00:00");
    EXPECT_EQ(e.value("end").toString(), "2024-01-01 21:00:00");
    EXPECT_EQ(e.value("start_timestamp").toLongLong(), at18 + 7200);
    EXPECT_EQ(e.value("stop_timestamp").toLongLong(), at18 + 3600 + 7200);
    // The guide has no description, but the lookup must still give an empty text.
    EXPECT_EQ(e.value("description").toString(), "");

    // An offset given with a sync that fails is kept all the same.
    EXPECT_FALSE(sync("http://missing", QStringLiteral("-1 Hour")));
    // The failed download changes neither the guide nor the fact that a new offset was chosen, so
    // the offset has to be applied independently of the result.
    EXPECT_EQ(service.timeOffsetHours(), -1);
}

TEST_F(CustomEpgServiceTest, AChannelsOwnShiftAddsToTheOffset) {
    const qint64 at18 = k2024Jan1 + 18 * 3600;
    bodies["http://g"] = guideOf(programme("ch", at18, at18 + 3600, "T"));
    ASSERT_TRUE(sync("http://g", QStringLiteral("+1 Hour")));
    // The seconds are the channel's shift plus the general hour: "-0.5" gives 3600 - 1800 = 1800
    // and " 1.5 " gives 3600 + 5400 = 9000. Text that is no number, and 25, which is out of range,
    // count as no shift and leave 3600. -24 is still accepted.
    const struct {
        const char* shift;
        qint64 seconds;
    } cases[] = {{"+2", 3 * 3600},   {"-0.5", 1800}, {" 1.5 ", 9000}, {"", 3600},
                 {"abc", 3600},      {"25", 3600},   {"-24", 3600 - 24 * 3600}};
    for (const auto& c : cases) {
        Record channel = channelNamed("ch");
        channel.insert("tvg_shift", c.shift);
        const auto entries = service.getEpgForChannel(channel);
        ASSERT_TRUE(entries && entries->size() == 1) << c.shift;
        EXPECT_EQ(entries->first().value("start_timestamp").toLongLong(), at18 + c.seconds)
            << c.shift;
        // The window is given in shifted time, the same time the caller sees in the results.
        // Comparing it with the guide's unshifted times would miss the programme for each shift
        // that moves it.
        const auto between =
            service.getEpgForChannelBetween(channel, at18 + c.seconds, at18 + c.seconds + 60);
        ASSERT_TRUE(between && between->size() == 1) << c.shift;
        EXPECT_EQ(between->first().value("start").toString(),
                  CustomEpgProgram::formatIso(at18 + c.seconds));
    }
}

TEST_F(CustomEpgServiceTest, ParsesOffsetTexts) {
    // The number may stand anywhere in the text, and the sign directly before it counts, so "+-4"
    // is -4. Text without a number gives 0, and so does a number too large to hold.
    const struct {
        const char* text;
        int hours;
    } cases[] = {
        {"+2 Hours", 2}, {"-1 Hour", -1}, {"0 Hours (UTC)", 0},    {"UTC", 0}, {"GMT+3", 3},
        {"+-4", -4},     {"", 0},         {"99999999999 Hours", 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(CustomEpgService::parseOffsetHours(c.text), c.hours) << c.text;
    }
}

TEST_F(CustomEpgServiceTest, GzipIsRecognisedByMagicBytesOrSuffix) {
    bodies["http://g/guide"] = gzip(kCnnGuide);        // no suffix: the magic bytes tell
    bodies["http://g/GUIDE.XML.GZ"] = gzip(kCnnGuide); // suffix in any case
    bodies["http://g/plain.gz"] = kCnnGuide;           // suffix but plain text: read as text
    for (const QString url : {"http://g/guide", "http://g/GUIDE.XML.GZ", "http://g/plain.gz"}) {
        // A new service for each address, because a count of 2 left by the first one would hide a
        // failure in the next.
        CustomEpgService fresh;
        // The new service has none of the fixture's wiring, so it needs a downloader of its own
        // over the same bodies.
        fresh.setDownloader(
            [this](QString u,
                   CustomEpgService::ReceiveCallback) -> QCoro::Task<CustomEpgService::Download> {
                co_return CustomEpgService::Download{true, bodies.value(u), {}};
            });
        EXPECT_TRUE(QCoro::waitFor(fresh.syncCustomEpg(url))) << url.toStdString();
        EXPECT_EQ(fresh.mappedChannelCount(), 2) << url.toStdString();
    }
}

TEST_F(CustomEpgServiceTest, ReadsAGuideDeclaredAsLatin1) {
    // The byte 0xE9 followed by a plain letter is not valid UTF-8, so the title comes out right
    // only if the declared encoding is followed.
    bodies["http://latin1"] =
        "<?xml version=\"1.0\" encoding='ISO-8859-1'?>\n<tv>" +
        programme("ch", k2024Jan1, k2024Jan1 + 3600, "T\xe9l\xe9 \xe0 la carte") + "</tv>";
    ASSERT_TRUE(sync("http://latin1"));
    EXPECT_EQ(titles(service.getEpgForChannel(channelNamed("ch"))),
              QStringList{QString::fromUtf8("Télé à la carte")});
    // The cached copy is UTF-8 and says so, so the next start reads the same titles.
    EXPECT_TRUE(cacheFile().startsWith("<?xml version=\"1.0\" encoding='UTF-8'?>"));
    // This service has no configured address and no playlist guide, so its titles can come only
    // from the cache file. A cached copy that was rewritten as UTF-8 but still declared Latin-1
    // would be read wrongly here.
    CustomEpgService next;
    next.setSettingReader(
        [](QString) -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; });
    next.setPlaylistGuideReader([]() -> QCoro::Task<QString> { co_return QString(); });
    QCoro::waitFor(next.init());
    next.setClock([] { return k2024Jan1; });
    EXPECT_EQ(titles(next.getEpgForChannel(channelNamed("ch"))),
              QStringList{QString::fromUtf8("Télé à la carte")});
}

TEST_F(CustomEpgServiceTest, ReadsGuidesInOtherEncodings) {
    const QString title = QString::fromUtf8("Caf\xC3\xA9 \xE2\x80\x9C\xE2\x82\xAC\xE2\x80\x9D");
    // The two bytes FF FE are the mark for little-endian UTF-16. The XML header names no encoding,
    // so this mark is the service's only declared hint.
    QByteArray utf16 = "\xFF\xFE";
    const QString text =
        QString::fromUtf8(guideOf(programme("ch", k2024Jan1, k2024Jan1 + 3600, title.toUtf8())));
    // utf16() gives 16-bit units in the machine's own byte order, which agrees with the mark on a
    // little-endian machine. The length is doubled because append counts bytes.
    utf16.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    bodies["http://utf16"] = utf16;
    // The bytes 0x93, 0x80 and 0x94 are printable characters in windows-1252 but control codes in
    // ISO-8859-1, so treating the two encodings as one would change the title.
    bodies["http://cp1252"] = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<tv>" +
                              programme("ch", k2024Jan1, k2024Jan1 + 3600, "Caf\xe9 \x93\x80\x94") +
                              "</tv>";
    for (const QString url : {"http://utf16", "http://cp1252"}) {
        SCOPED_TRACE(url.toStdString());
        ASSERT_TRUE(sync(url));
        EXPECT_EQ(titles(service.getEpgForChannel(channelNamed("ch"))), QStringList{title});
    }
}

// Names in scripts other than Latin keep their letters, and a name of symbols alone finds
// nothing rather than whatever channel happened to normalise to nothing.
TEST_F(CustomEpgServiceTest, KeysKeepEveryScriptAndNeverMatchEmpty) {
    const qint64 t = k2024Jan1;
    bodies["http://g"] = guideOf(
        "<channel id=\"sym\"><display-name>\xE2\x98\x85</display-name></channel>" +
        programme("\xE2\x98\x85\xE2\x98\x85", t, t + 3600, "Stars") +
        programme("CCTV-1 \xE7\xBB\xBC\xE5\x90\x88", t, t + 3600, "CCTV") +
        programme("\xD0\x9F\xD0\xB5\xD1\x80\xD0\xB2\xD1\x8B\xD0\xB9", t, t + 3600, "Perviy") +
        programme("Sky News", t, t + 3600, "Sky") + programme("GB News", t, t + 3600, "GB"));
    ASSERT_TRUE(sync("http://g"));
    // A name made of a symbol alone leaves nothing to search with. An empty key is contained in
    // every string, so without a guard it would match the first channel.
    EXPECT_FALSE(service.getEpgForChannel(channelNamed("\xE2\x92\xB8")).has_value());
    // The id is also a bare symbol and must not meet the symbol-only channel through a shared
    // empty key. "Other" then finds nothing by name either.
    EXPECT_FALSE(service.getEpgForChannel(channelNamed("Other", "\xE2\x98\x85")).has_value());
    EXPECT_EQ(titles(service.getEpgForChannel(
                  channelNamed(QString::fromUtf8("CCTV-1 \xE7\xBB\xBC\xE5\x90\x88 HD")))),
              QStringList{"CCTV"});
    EXPECT_EQ(titles(service.getEpgForChannel(channelNamed(
                  QString::fromUtf8("\xD0\x9F\xD0\xB5\xD1\x80\xD0\xB2\xD1\x8B\xD0\xB9")))),
              QStringList{"Perviy"});
    // "GB News" and "Sky News" both contain "news"; the full cleaned name has to decide.
    EXPECT_EQ(titles(service.getEpgForChannel(channelNamed("GB News HD"))), QStringList{"GB"});
    // Sharing the word "News" with two channels is not enough. Neither the name nor a key contains
    // the other as a whole.
    EXPECT_FALSE(service.getEpgForChannel(channelNamed("BBC News")).has_value());
}

TEST_F(CustomEpgServiceTest, AFailedSyncKeepsTheGuideAndTheCacheFile) {
    bodies["http://good"] = kCnnGuide;
    ASSERT_TRUE(sync("http://good"));
    // A guide that is already UTF-8 is cached byte for byte, which lets the loop below compare the
    // file with the original.
    ASSERT_EQ(cacheFile(), kCnnGuide);
    // In Qt's permission flags the group bits are 0x0070 and the others' bits 0x0007, so the mask
    // covers both and leaves the owner's bits out.
    EXPECT_EQ(QFile::permissions(CustomEpgService::cacheFilePath()) & 0x00FF, 0)
        << "the cached guide is its owner's only (no group or other bits)";

    QByteArray brokenGzip = gzip(kCnnGuide);
    // Half a gzip stream still begins with the right magic bytes, so the failure shows up only
    // while unpacking.
    brokenGzip.truncate(brokenGzip.size() / 2);
    // This guide is well formed and names a channel but has no programmes. Accepting it would
    // replace a useful guide with an empty one.
    bodies["http://no-programmes"] =
        guideOf("<channel id=\"x\"><display-name>X</display-name></channel>");
    bodies["http://broken.gz"] = brokenGzip;
    bodies["http://empty"] = QByteArray();
    bodies["http://html"] = "<html><body>502 Bad Gateway</body></html>";
    for (const QString url : {"http://no-programmes", "http://broken.gz", "http://empty",
                              "http://html", "http://missing", "   "}) {
        // Each address must fail for its own reason, and after each one the guide in memory and
        // the file on disk are compared with the good guide.
        EXPECT_FALSE(sync(url)) << url.toStdString();
        EXPECT_EQ(service.mappedChannelCount(), 2) << url.toStdString();
        EXPECT_EQ(cacheFile(), kCnnGuide) << url.toStdString();
    }
    // A blank address has to be refused before the downloader is called.
    EXPECT_FALSE(requests.contains("   "));
}

TEST_F(CustomEpgServiceTest, AGuideThatUnpacksPastItsBoundIsRefusedAndTheGuideKept) {
    bodies["http://good"] = kCnnGuide;
    ASSERT_TRUE(sync("http://good"));
    // A quarter of a megabyte of packed zeros that would unpack to 256 MB.
    bodies["http://bomb.gz"] = gzip(QByteArray(qsizetype(256) << 20, '\0'));
    // The packed body is under one megabyte, so a limit on the download size could not be what
    // refuses it; the bound has to act during unpacking.
    ASSERT_LT(bodies["http://bomb.gz"].size(), 1 << 20);
    EXPECT_FALSE(sync("http://bomb.gz"));
    EXPECT_EQ(service.lastSyncError(), CustomEpgService::guideTooLargeMessage());
    EXPECT_TRUE(service.lastSyncError().startsWith("The guide is larger than 1 GB once unpacked"));
    EXPECT_EQ(service.mappedChannelCount(), 2);
    EXPECT_EQ(cacheFile(), kCnnGuide);
    // A successful sync must clear the error, or an old failure would still be reported beside a
    // working guide.
    ASSERT_TRUE(sync("http://good"));
    EXPECT_TRUE(service.lastSyncError().isEmpty());
}

TEST(XmltvTextGunzip, StopsAtItsBoundsAndKeepsRealGuides) {
    // A guide-like text packs about ten to one and passes; the same text past an absolute bound,
    // or zeros past the ratio bound, stop as soon as the bound is crossed.
    QByteArray text;
    // Builds at least 8 MiB of guide text. Changing channels, times and titles keep it from
    // packing down as far as a run of equal bytes, so it stays within the ratio bound.
    for (int i = 0; text.size() < (8 << 20); ++i) {
        text += programme("ch" + QByteArray::number(i % 500), 1700000000 + i * 60,
                          1700000000 + i * 60 + 60, "Show " + QByteArray::number(i * 7919));
    }
    // Starts as true so that the check after a successful call proves gunzip resets the flag
    // itself.
    bool tooLarge = true;
    const auto whole = XmltvText::gunzip(gzip(text), &tooLarge);
    ASSERT_TRUE(whole.has_value());
    EXPECT_EQ(*whole, text);
    EXPECT_FALSE(tooLarge);

    // The same data with a bound of 4 MiB, half its size, has to be refused, and the flag tells
    // this apart from a damaged stream.
    EXPECT_FALSE(XmltvText::gunzip(gzip(text), &tooLarge, 4 << 20).has_value());
    EXPECT_TRUE(tooLarge);

    // 256 MiB is below the 1 GB named in the service's message, so the ratio of unpacked to packed
    // size is what must stop it.
    const QByteArray zeros = gzip(QByteArray(qsizetype(256) << 20, '\0'));
    EXPECT_FALSE(XmltvText::gunzip(zeros, &tooLarge).has_value());
    EXPECT_TRUE(tooLarge);
}

TEST_F(CustomEpgServiceTest, FailureLogsNeverCarryTheAccountInTheAddress) {
    QStringList logged;
    // Qt takes the handler as a plain function pointer, so the lambda cannot capture the list. A
    // static pointer carries it in.
    static QStringList* sink = nullptr;
    sink = &logged;
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& message) { *sink << message; });
    EXPECT_FALSE(sync("http://provider.example:8080/xmltv.php?username=joe&password=s3cret"));
    // Put back before the assertions. A failing ASSERT leaves the test at once, and the handler
    // would then keep writing to a list that no longer exists.
    qInstallMessageHandler(previous);
    // One failure, one log line. The check also protects the index used below.
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged[0].startsWith("CustomEpgService sync error: ")) << logged[0].toStdString();
    // The host stays in the message so that the failure can be traced, while the password is
    // removed.
    EXPECT_TRUE(logged[0].contains("http://provider.example")) << logged[0].toStdString();
    EXPECT_FALSE(logged[0].contains("s3cret")) << logged[0].toStdString();
}

TEST_F(CustomEpgServiceTest, OnlyATextShorterThanTheLimitIsCachedOnDisk) {
    bodies["http://small"] = kCnnGuide;
    // Leaves a known file in the cache, so that a later sync that writes nothing can be told from
    // one that does.
    ASSERT_TRUE(sync("http://small"));
    // Padding in a comment makes texts of exactly limit - 1 and limit characters; "é" is two
    // bytes but one character, so the byte size alone would decide wrongly.
    auto padded = [](qsizetype characters) {
        const QByteArray head = kCnnGuide + "<!-- ";
        const QByteArray tail = " -->";
        // The head and tail are plain ASCII, so their byte sizes equal their character counts and
        // can be taken from the total directly.
        const qsizetype fill = characters - head.size() - tail.size();
        QByteArray pad = QByteArray("\xc3\xa9").repeated(fill / 2);
        // Taking the rest from fill - fill / 2 keeps the total right for odd values: a fill of 7
        // gives three two-byte letters and four x, seven characters in ten bytes.
        pad += QByteArray(fill - fill / 2, 'x');
        return head + pad + tail;
    };
    const qsizetype limit = CustomEpgService::kCacheTextLimit;
    bodies["http://at-limit"] = padded(limit);
    bodies["http://under-limit"] = padded(limit - 1);
    // Checks the padding itself, since an error of one character would move the test off the
    // boundary.
    ASSERT_EQ(QString::fromUtf8(bodies["http://at-limit"]).size(), limit);

    // A text at the limit is still a successful sync; it is merely not written, so the small
    // guide's file stays.
    EXPECT_TRUE(sync("http://at-limit"));
    EXPECT_EQ(cacheFile(), kCnnGuide);
    EXPECT_TRUE(sync("http://under-limit"));
    // One character fewer is written. The comparison is in bytes, with the two-byte letters
    // included.
    EXPECT_EQ(cacheFile().size(), bodies["http://under-limit"].size());
}

TEST_F(CustomEpgServiceTest, ReportsProgressInOrder) {
    // Three megabytes of leading spaces give the progress text a readable size, and the sync must
    // accept the blank space before the header.
    bodies["http://g"] = QByteArray(3 * 1048576, ' ') + kCnnGuide;
    QStringList steps;
    ASSERT_TRUE(
        QCoro::waitFor(service.syncCustomEpg("http://g", [&steps](const QString& m, double f) {
            steps << m + QString(" @%1").arg(f);
        })));
    // The fake downloader reports half the body, so 1.5 of 3.0 MB is shown. The fractions must
    // rise from step to step and end at 1.
    EXPECT_EQ(steps, (QStringList{"Connecting to EPG source... @0.1",
                                  "Downloading guide (1.5 / 3.0 MB)... @0.375",
                                  "Decompressing XMLTV data... @0.7",
                                  "Parsing channel programs & schedules... @0.85",
                                  "Saving guide cache... @0.95", "Sync complete! @1"}));
    reportTotal = false;
    steps.clear();
    ASSERT_TRUE(
        QCoro::waitFor(service.syncCustomEpg("http://g", [&steps](const QString& m, double f) {
            steps << m + QString(" @%1").arg(f);
        })));
    // With no total to divide by, the text leaves it out and the fraction is a fixed 0.4. Index 1
    // is the download step, after the connecting one.
    EXPECT_EQ(steps.value(1), "Downloading guide (1.5 MB)... @0.4");
}

TEST_F(CustomEpgServiceTest, InitLoadsTheCachedGuideAndSyncsByTheRule) {
    {
        // The inner block closes the file, and so flushes it, before init() reads it.
        QFile f(CustomEpgService::cacheFilePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kCnnGuide);
    }
    settings["epg_time_offset"] = "-3 Hours";
    settings["custom_epg_url"] = "http://configured";
    // A playlist guide is available too, but the configured address comes first. Had the
    // playlist's been used, the empty request list below would not hold.
    playlistGuide = "http://playlist";
    QCoro::waitFor(service.init());
    EXPECT_EQ(service.timeOffsetHours(), -3);
    EXPECT_EQ(service.mappedChannelCount(), 2);
    EXPECT_TRUE(requests.isEmpty()); // a cached guide is used as it is
    QCoro::waitFor(service.init());  // once per run
    EXPECT_TRUE(requests.isEmpty());

    // Without a configured address the playlist's own guide is fetched on every start.
    CustomEpgService second;
    second.setSettingReader(
        [](QString) -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; });
    second.setPlaylistGuideReader([]() -> QCoro::Task<QString> { co_return "http://playlist"; });
    QStringList secondRequests;
    // This download always fails, so the two keys found afterwards must come from the cached
    // guide, which a failed start-up sync may not remove.
    second.setDownloader([&secondRequests](QString url, CustomEpgService::ReceiveCallback)
                             -> QCoro::Task<CustomEpgService::Download> {
        secondRequests << url;
        co_return CustomEpgService::Download{false, {}, "offline"};
    });
    QCoro::waitFor(second.init());
    // init() does not wait for the sync it starts. Processing pending events lets that sync reach
    // the downloader before the requests are compared.
    QCoreApplication::processEvents();
    EXPECT_EQ(secondRequests, QStringList{"http://playlist"});
    EXPECT_EQ(second.mappedChannelCount(), 2);

    // A configured address with no cached guide is synced at start.
    QFile::remove(CustomEpgService::cacheFilePath());
    // With the file removed, this service has nothing to serve until its download completes, which
    // makes the key count a sign that the sync ran.
    CustomEpgService third;
    third.setSettingReader([](QString key) -> QCoro::Task<std::optional<QString>> {
        co_return key == "custom_epg_url" ? std::optional<QString>("http://configured")
                                          : std::nullopt;
    });
    QStringList thirdRequests;
    third.setDownloader([&thirdRequests](QString url, CustomEpgService::ReceiveCallback)
                            -> QCoro::Task<CustomEpgService::Download> {
        thirdRequests << url;
        co_return CustomEpgService::Download{true, kCnnGuide, {}};
    });
    QCoro::waitFor(third.init());
    // The sync goes on after init() returns, so the count is polled for up to five seconds.
    EXPECT_TRUE(QTest::qWaitFor([&third] { return third.mappedChannelCount() == 2; }, 5000));
    EXPECT_EQ(thirdRequests, QStringList{"http://configured"});
    // The reader has no value for the offset setting, and a missing setting means no shift.
    EXPECT_EQ(third.timeOffsetHours(), 0);
}

} // namespace
