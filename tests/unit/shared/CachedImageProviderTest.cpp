/*
 * Exercises image loading from an address to a decoded picture, by way of the memory cache, the
 * disk copy and the fetcher. Most tests replace the network with canned bodies and record the
 * requests, so a cache hit shows as a request list that did not grow. Two tests use the HTTP
 * fetcher against a test server instead. The load helper drives one request to its finished signal
 * and hands back an image or an error text. Providers get a temporary folder and an ImageCache of
 * their own, so nothing carries over between tests.
 */
#include "shared/widgets/CachedImageProvider.h"
#include "shared/widgets/CachedImageHttpFetcher.h"
#include "support/ProviderFaults.h"
#include "support/TempDataDir.h"
#include "support/TinyHttpServer.h"

#include "ProviderSim.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QQuickTextureFactory>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// The format has no alpha channel, so the picture is opaque. That matters because a fully
// transparent one counts as showing nothing and is refused.
QByteArray png(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "png");
    return out;
}

// Serves canned bodies by address and remembers every request with its headers.
struct FakeNetwork {
    // Keys must match the text QUrl::toString gives for the requested address; an address that is
    // not in here is answered as HTTP 404.
    QHash<QString, QByteArray> bodies;
    QStringList requested;
    CachedImageProvider::Headers lastHeaders;

    // The lambda captures this, so the FakeNetwork must stay where it is and outlive the provider
    // that holds the fetcher.
    CachedImageProvider::Fetcher fetcher() {
        return [this](QUrl url, CachedImageProvider::Headers headers)
                   -> QCoro::Task<CachedImageProvider::FetchResult> {
            // Recorded before the lookup, so requests that end in 404 are counted as well.
            requested << url.toString();
            lastHeaders = headers;
            const auto it = bodies.constFind(url.toString());
            if (it == bodies.constEnd()) {
                co_return CachedImageProvider::FetchResult{false, {}, QStringLiteral("HTTP 404")};
            }
            co_return CachedImageProvider::FetchResult{true, *it, {}};
        };
    }
};

// When error is set, image stays null, because the picture is only read after a load without
// error.
struct Loaded {
    QImage image;
    QString error;
};

// The address is percent-encoded as a whole, which keeps its slashes, ? and & inside one image id.
// The empty QSize asks for no particular size, so the width of 260 expected in the tests is the
// provider's own.
Loaded load(CachedImageProvider& provider, const QString& address) {
    std::unique_ptr<QQuickImageResponse> response(provider.requestImageResponse(
        QString::fromUtf8(QUrl::toPercentEncoding(address)), QSize()));
    // The count is checked before waiting, because wait only ends on a new signal and would run
    // into its timeout if the response had already finished.
    QSignalSpy finished(response.get(), &QQuickImageResponse::finished);
    // Generous: reading a body up to the image bound takes seconds under the sanitizers.
    EXPECT_TRUE(finished.count() > 0 || finished.wait(20000)) << address.toStdString();
    Loaded out;
    out.error = response->errorString();
    if (out.error.isEmpty()) {
        // The caller owns the factory that textureFactory returns, so it is held here and freed
        // after the image has been taken.
        std::unique_ptr<QQuickTextureFactory> factory(response->textureFactory());
        if (factory) {
            out.image = factory->image();
        }
    }
    return out;
}

// The order of the members matters: folder, network and cache are built before the provider that
// is constructed from them, and are destroyed after it. Moving provider up would hand it members
// that do not exist yet.
struct Fixture {
    Fixture() : provider(dir.filePath("images"), network.fetcher(), cache) {}
    TempDataDir dir;
    FakeNetwork network;
    ImageCache cache;
    CachedImageProvider provider;
};

} // namespace

TEST(CachedImageProvider, FetchesOnceWithTheImageHeadersThenServesFromCache) {
    Fixture f;
    const QString poster = QStringLiteral("http://127.0.0.1:1/poster.png?x=1&y=2");
    // The 1000 x 1500 source shows both reductions. A width of 260 gives a height of 390 in
    // memory, and the height limit of 480 gives a width of 320 on disk.
    f.network.bodies[poster] = png(1000, 1500);

    // The outer spaces must be gone before the request, since the list of requests is compared
    // with the bare address. The later load without spaces then has to find the same cache entry.
    const Loaded first = load(f.provider, QStringLiteral("  ") + poster + QStringLiteral(" "));
    ASSERT_TRUE(first.error.isEmpty()) << first.error.toStdString();
    EXPECT_EQ(first.image.size(), QSize(260, 390)) << "decoded small, aspect kept";
    EXPECT_EQ(f.network.requested, QStringList({poster}));
    EXPECT_EQ(f.network.lastHeaders, CachedImageProvider::requestHeaders());
    // Headers are read by position, so their order in the list is pinned here too.
    EXPECT_EQ(CachedImageProvider::requestHeaders().at(0).second,
              "REZAZiduzoreViv/3.1.5 (Linux; Android TV)");
    EXPECT_EQ(CachedImageProvider::requestHeaders().at(1).second,
              "image/webp,image/apng,image/*,*/*;q=0.8");

    // The disk copy is downscaled to fit 720 x 480.
    QImageReader disk(f.provider.diskPath(poster));
    EXPECT_EQ(disk.size(), QSize(320, 480));

    EXPECT_EQ(load(f.provider, poster).image.size(), QSize(260, 390));
    EXPECT_EQ(f.network.requested.size(), 1) << "memory hit";

    // Empties the memory only, which leaves the disk copy as the one source that needs no request.
    // Its 320 x 480 pixels still scale down to 260 x 390.
    f.cache.clear();
    EXPECT_EQ(load(f.provider, poster).image.size(), QSize(260, 390));
    EXPECT_EQ(f.network.requested.size(), 1) << "disk hit";
}

TEST(CachedImageProvider, TheDiskCopiesAreTheOwnersOnlyInAFolderThatExistedBefore) {
    Fixture f;
    // The folder is made here first and opened to group and others, so the provider has to tighten
    // an existing folder and not just create its own with narrow rights.
    ASSERT_TRUE(QDir().mkpath(f.dir.filePath("images")));
    QFile::setPermissions(f.dir.filePath("images"), QFile::ReadOwner | QFile::WriteOwner |
                                                        QFile::ExeOwner | QFile::ReadGroup |
                                                        QFile::ExeGroup | QFile::ReadOther |
                                                        QFile::ExeOther);
    f.network.bodies["http://h/a.png"] = png(100, 100);
    // A picture smaller than the target width keeps its size and is not enlarged.
    ASSERT_EQ(load(f.provider, QStringLiteral("http://h/a.png")).image.size(), QSize(100, 100));
    // Keeps only the rights of group and others, so an empty result means that nobody but the
    // owner has access.
    const auto mine = [](const QString& path) {
        return QFile::permissions(path) & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                           QFile::ReadOther | QFile::WriteOther | QFile::ExeOther);
    };
    EXPECT_EQ(mine(f.dir.filePath("images")), QFile::Permissions());
    // Existence is asserted first, because a missing file has no permission bits either and would
    // pass the next check.
    ASSERT_TRUE(QFile::exists(f.provider.diskPath(QStringLiteral("http://h/a.png"))));
    EXPECT_EQ(mine(f.provider.diskPath(QStringLiteral("http://h/a.png"))), QFile::Permissions());
}

TEST(CachedImageProvider, BlankAndNullAddressesAreNeverRequested) {
    Fixture f;
    // The word null counts as blank in upper or lower case and with spaces around it.
    for (const QString& address : {QStringLiteral(""), QStringLiteral("   "),
                                   QStringLiteral("NULL"), QStringLiteral(" null ")}) {
        EXPECT_TRUE(CachedImageProvider::isBlankAddress(address));
        EXPECT_FALSE(load(f.provider, address).error.isEmpty());
    }
    EXPECT_TRUE(f.network.requested.isEmpty());
}

TEST(CachedImageProvider, OnlyWebAddressesAreFetched) {
    Fixture f;
    const QByteArray picture = png(10, 10);
    // The file exists and holds a valid picture, so a failed load shows that the address was
    // refused and not that the file was missing.
    QFile local(f.dir.filePath("secret.png"));
    ASSERT_TRUE(local.open(QIODevice::WriteOnly));
    local.write(picture);
    local.close();
    const QString dataImage =
        QStringLiteral("data:image/png;base64,") + QString::fromLatin1(picture.toBase64());
    for (const QString& address :
         {QUrl::fromLocalFile(local.fileName()).toString(), local.fileName(), dataImage,
          QStringLiteral("qrc:/assets/images/logo.png"), QStringLiteral("ftp://h/a.png"),
          QStringLiteral("http:///a.png"), QStringLiteral("javascript:alert(1)")}) {
        // A valid picture is registered under the refused address too, so a request made by
        // mistake would be answered with an image and noticed.
        f.network.bodies[address] = picture;
        const Loaded l = load(f.provider, address);
        EXPECT_TRUE(l.image.isNull()) << address.left(60).toStdString();
        EXPECT_EQ(l.error, QStringLiteral("not a web address")) << address.left(60).toStdString();
    }
    EXPECT_TRUE(f.network.requested.isEmpty());
    // The scheme is compared without regard to case.
    for (const char* address : {"http://h/a.png", "HTTPS://h/a.png"}) {
        EXPECT_TRUE(CachedImageProvider::isWebAddress(QString::fromLatin1(address))) << address;
    }
}

TEST(CachedImageProvider, BadBodiesAndMissingImagesFailCleanly) {
    Fixture f;
    f.network.bodies["http://h/page.png"] =
        QByteArrayLiteral("<html><body>Not found</body></html>");
    f.network.bodies["http://h/huge.png"] = QByteArray(CachedImageProvider::kMaxBodyBytes + 1, 'x');
    // Pictures that show nothing fail too, so the box shows its fallback.
    QImage clear(40, 40, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    QByteArray clearPng;
    QBuffer clearBuffer(&clearPng);
    clearBuffer.open(QIODevice::WriteOnly);
    clear.save(&clearBuffer, "png");
    f.network.bodies["http://h/clear.png"] = clearPng;
    f.network.bodies["http://h/pixel.png"] = png(1, 1);
    // There is no body for missing.png, so the fake network answers it with 404.
    for (const char* address : {"http://h/page.png", "http://h/huge.png", "http://h/missing.png",
                                "http://h/clear.png", "http://h/pixel.png"}) {
        const Loaded l = load(f.provider, QString::fromLatin1(address));
        EXPECT_TRUE(l.image.isNull()) << address;
        EXPECT_FALSE(l.error.isEmpty()) << address;
        // A failed load must leave no disk copy, because later loads look there before asking the
        // network.
        EXPECT_FALSE(QFile::exists(f.provider.diskPath(QString::fromLatin1(address)))) << address;
    }
    EXPECT_EQ(f.cache.count(), 0);
}

TEST(CachedImageProvider, AnUnwritableCacheFolderOnlyCostsTheDiskCopy) {
    // Set up by hand and not through Fixture, whose provider would be constructed before the
    // blocking file is in place.
    TempDataDir dir;
    QFile blocker(dir.filePath("images"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    blocker.close();
    FakeNetwork network;
    network.bodies["http://h/a.png"] = png(100, 100);
    ImageCache cache;
    CachedImageProvider provider(dir.filePath("images"), network.fetcher(), cache);
    // No folder can be made at a path that a plain file occupies, so the copy cannot be stored,
    // yet the picture must still arrive.
    EXPECT_EQ(load(provider, QStringLiteral("http://h/a.png")).image.size(), QSize(100, 100));
}

TEST(ImageCache, EvictsLeastRecentlyUsedByCountAndBytes) {
    ImageCache cache;
    // Three pictures take 1200 bytes, far below the byte limit, so the count of 3 decides in this
    // first part.
    cache.setLimits(3, 1'000'000);
    QImage small(10, 10, QImage::Format_RGB32); // 400 bytes
    for (const char* key : {"a", "b", "c"}) {
        cache.insert(QString::fromLatin1(key), small);
    }
    QImage out;
    EXPECT_TRUE(cache.lookup("a", &out)); // "a" is now the most recent
    // After the lookup the order from oldest to newest is b, c, a, so the fourth entry pushes out
    // b. Without the refresh it would have been a.
    cache.insert("d", small);
    EXPECT_EQ(cache.count(), 3);
    EXPECT_FALSE(cache.lookup("b", &out)) << "the least recently used left";
    EXPECT_TRUE(cache.lookup("a", &out));

    // Lowering the limits (lite mode) evicts at once; bytes count too.
    cache.setLimits(10, 1000);
    EXPECT_EQ(cache.count(), 2);
    EXPECT_LE(cache.bytes(), 1000);
    QImage big(100, 100, QImage::Format_RGB32); // 40 000 bytes: more than the whole budget
    // A picture larger than the budget must be turned away before room is made for it; otherwise
    // the two small ones would be evicted for nothing, which the count of 2 rules out.
    cache.insert("big", big);
    EXPECT_FALSE(cache.lookup("big", &out));
    EXPECT_EQ(cache.count(), 2);
}

TEST(CachedImageProvider, OverHttpTheImageHeadersGoOnTheWire) {
    TempDataDir dir;
    TinyHttpServer server;
    // At 800 x 600 the width of 260 is a factor of 0.325, which gives the height of 195 expected
    // below.
    server.setBody("/poster.png", png(800, 600));
    ImageCache cache;
    CachedImageProvider provider(dir.filePath("images"), cachedImageHttpFetcher(), cache);

    EXPECT_EQ(load(provider, server.url("/poster.png")).image.size(), QSize(260, 195));
    ASSERT_EQ(server.requests().size(), 1);
    // The request is checked as the server received it, so headers lost or changed on the way
    // through the HTTP fetcher would show.
    const QByteArray head = server.requests().first();
    EXPECT_TRUE(head.contains("User-Agent: REZAZiduzoreViv/3.1.5 (Linux; Android TV)"))
        << head.constData();
    EXPECT_TRUE(head.contains("Accept: image/webp,image/apng,image/*,*/*;q=0.8"))
        << head.constData();

    EXPECT_FALSE(load(provider, server.url("/missing.png")).error.isEmpty());
}

TEST(CachedImageProvider, EveryProviderFaultFailsCleanlyAndKeepsNothing) {
    TempDataDir dir;
    ProviderSim sim{ProviderSimConfig{.liveCount = 1, .movieCount = 1, .seriesCount = 1}};
    ASSERT_TRUE(sim.start());
    ImageCache cache;
    CachedImageProvider provider(dir.filePath("images"), cachedImageHttpFetcher(), cache);
    int n = 0;
    // Taken by value, because the loop may rewrite the text of a fault before using it.
    for (std::string fault : providerfaults::every()) {
        // Searching backwards from position 0 can only match at the start, which makes rfind a
        // test for a prefix.
        if (fault.rfind("huge", 0) == 0) {
            // Past the image bound (an image within it that starts well is shown).
            fault = "huge:" + std::to_string(CachedImageProvider::kMaxBodyBytes + 1048576);
        }
        SCOPED_TRACE(fault);
        // A new address each time, so that nothing comes from the caches.
        const std::string path = "/images/poster" + std::to_string(++n) + ".png";
        // Rules from the round before are removed, so one fault at a time is active. The new rule
        // is tied to this round's path.
        sim.faults().clear();
        ASSERT_TRUE(sim.faults().parse(providerfaults::rule(path, fault, path)));
        const QString address = QString::fromStdString(sim.baseUrl() + path);
        const Loaded l = load(provider, address);
        // The one kind of fault that must succeed: the body arrives slowly but complete. The
        // continue skips the failure checks below, which hold for the other faults.
        if (fault.rfind("drip", 0) == 0) {
            EXPECT_FALSE(l.image.isNull()) << "an image sent slowly is an image";
            continue;
        }
        EXPECT_TRUE(l.image.isNull());
        EXPECT_FALSE(l.error.isEmpty());
        EXPECT_FALSE(QFile::exists(provider.diskPath(address)));
    }
}
