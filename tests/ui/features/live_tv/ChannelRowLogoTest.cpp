/*
 * Checks what the logo box of a channel row draws for good, missing and useless addresses. A fake
 * fetcher answers the image provider from a table of PNG bodies, so no network is used and each
 * outcome is fixed. For each case the real QML row is created in an exposed window and left until
 * its picture has loaded or failed. The visible items are then searched for the placeholder icon
 * and for an image, exactly one of which must be present.
 */
#include "core/ui/QmlView.h"
#include "shared/widgets/CachedImageProvider.h"
#include "support/TempDataDir.h"

#include <QBuffer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Builds a 40 by 40 PNG in memory, so the test needs no image files.
QByteArray png(QColor fill) {
    // The format carries an alpha channel; without it the transparent picture would come out
    // opaque and its case would test nothing.
    QImage image(40, 40, QImage::Format_ARGB32);
    image.fill(fill);
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "png");
    return out;
}

// The shown items of a QML type under `root`.
QList<QQuickItem*> shown(QQuickItem* root, const QByteArray& type) {
    // Walks the tree with an explicit stack. A hidden item is dropped together with its subtree,
    // and the children of a match are searched too. Items come out in stack order, not in drawing
    // order. Opacity is not looked at: visible here means QQuickItem's visible flag.
    QList<QQuickItem*> out;
    QList<QQuickItem*> todo{root};
    while (!todo.isEmpty()) {
        QQuickItem* i = todo.takeLast();
        if (!i->isVisible()) {
            continue;
        }
        // A type written in QML gets a generated class name, such as Icon_QMLTYPE_12, so it is
        // matched by its prefix. Types written in C++, such as QQuickImage, are matched by
        // inheritance.
        if (QByteArray(i->metaObject()->className()).startsWith(type + "_QMLTYPE") ||
            i->inherits(type.constData())) {
            out << i;
        }
        todo << i->childItems();
    }
    return out;
}

} // namespace

// A channel row's logo box shows the placeholder unless a picture is really drawn: no address,
// an address that fails, and a picture that shows nothing all end with the placeholder.
TEST(ChannelRowLogo, ThePlaceholderStandsForEveryLogoThatShowsNothing) {
    TempDataDir dir;
    const QHash<QString, QByteArray> bodies{{"http://h/logo.png", png(Qt::red)},
                                            {"http://h/clear.png", png(Qt::transparent)},
                                            {"http://h/empty.png", QByteArray()}};
    CachedImageProvider::Fetcher fetcher =
        [bodies](QUrl url,
                 CachedImageProvider::Headers) -> QCoro::Task<CachedImageProvider::FetchResult> {
        // The table is captured by value, so the fetcher does not depend on the test's local
        // variable.
        const auto it = bodies.constFind(url.toString());
        if (it == bodies.constEnd()) {
            co_return CachedImageProvider::FetchResult{false, {}, QStringLiteral("HTTP 404")};
        }
        // An empty body still counts as a successful fetch. That case therefore fails later, when
        // the bytes are decoded, and not at the download.
        co_return CachedImageProvider::FetchResult{true, *it, {}};
    };
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    // The engine takes ownership of the provider, so it is not deleted here.
    engine.addImageProvider(QStringLiteral("cached"),
                            new CachedImageProvider(dir.filePath("images"), fetcher));
    QQuickWindow window;
    window.resize(600, 100);
    window.show();
    // An image may not be loaded or drawn in a window that is not exposed, so the cases would say
    // nothing.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    struct Case {
        const char* logo;
        bool placeholder;
    };
    // The first case is the control: without it a row that showed the placeholder for everything
    // would pass. The text "null" counts as no address.
    const Case cases[] = {{"http://h/logo.png", false},
                          {"", true},
                          {"null", true},
                          {"http://h/gone.png", true},
                          {"http://h/clear.png", true},
                          {"http://h/empty.png", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logo);
        QQmlComponent component(&engine,
                                qmlView("features/live_tv/ChannelListItem.qml"));
        ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
        // The created item belongs to the caller, and setParentItem below only places it in the
        // scene. The unique_ptr removes the row at the end of the round, so a row never overlaps
        // the next one.
        std::unique_ptr<QQuickItem> row(qobject_cast<QQuickItem*>(
            component.createWithInitialProperties({{"name", QStringLiteral("CCTV-5+ 体育赛事")},
                                                   {"logoAddress", QString::fromUtf8(c.logo)}})));
        ASSERT_NE(row, nullptr);
        row->setParentItem(window.contentItem());
        row->setWidth(600);
        // Settled: the picture is drawn or has failed.
        QTest::qWaitFor(
            [&] {
                // The image status is 0 for no source, 1 for ready, 2 for loading and 3 for an
                // error, so the wait goes on only while it is loading. A row without an image item
                // is settled at once. The result of the wait is not checked; the expectations
                // below decide.
                const auto images = row->findChildren<QQuickItem*>();
                for (QQuickItem* i : images) {
                    if (i->inherits("QQuickImage")) {
                        const int status = i->property("status").toInt();
                        return status == 1 || status == 3 || status == 0;
                    }
                }
                return true;
            },
            5000);
        // Gives the bindings that react to the final status time to switch between picture and
        // placeholder.
        QTest::qWait(50);
        bool placeholder = false;
        for (QQuickItem* icon : shown(row.get(), "Icon")) {
            placeholder = placeholder || icon->property("name").toString() == "tv";
        }
        EXPECT_EQ(placeholder, c.placeholder);
        // The image must be hidden exactly when the placeholder shows. This rules out both being
        // drawn together and an empty box.
        EXPECT_EQ(shown(row.get(), "QQuickImage").isEmpty(), c.placeholder);
    }
}
