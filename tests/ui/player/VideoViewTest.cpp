/*
 * Runs the QML video element against an MpvPlayerAdapter and checks its bindings, its geometry and
 * the pixels it draws. One test loads the element without showing it; the two PlayerWindow tests
 * play a clip in an OpenGL window and judge grabbed images by their share of lit or changed
 * pixels. Each test first redirects the settings store, then initializes PlayerEngine, creates the
 * adapter and hands it to makeView(). The window tests drop the view before they dispose the
 * player.
 */
#include "core/player/MpvPlayerAdapter.h"
#include "core/player/MpvVideoItem.h"
#include "core/player/PlayerEngine.h"
#include "core/player/SubtitleOverlay.h"
#include "core/ui/QmlView.h"
#include "support/TestMedia.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSGRendererInterface>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The element is part of the app's one QML module, which also registers the player's types.
QUrl videoViewUrl() {
    return qmlView(QStringLiteral("core/player/qml/VideoView.qml"));
}

// Players read their settings from the process-wide store; keep it away from the user's data.
void useTemporaryStore() {
    // The static directory lasts until the process ends, so its path stays valid for every later
    // test. A directory set by the caller wins, and after the first call the variable is set, so
    // further calls change nothing.
    static QTemporaryDir dir;
    if (qEnvironmentVariableIsEmpty("LUMORA_DATA_DIR")) {
        qputenv("LUMORA_DATA_DIR", dir.path().toUtf8());
    }
}

// Collects Qt messages for as long as it lives. The message handler is process-wide and must be a
// plain function, so it reaches the list through a static pointer; only one instance may exist at
// a time.
class QmlWarnings {
public:
    QmlWarnings() {
        // Set before the handler goes in, because a message may arrive as soon as it is installed.
        s_list = &m_list;
        m_previous = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext&, const QString& text) {
                // Debug and info output and the player's own log lines are dropped; the rest
                // counts as a warning and is not passed to the earlier handler.
                if (type != QtDebugMsg && type != QtInfoMsg && !text.startsWith("[Player]")) {
                    s_list->append(text);
                }
            });
    }
    // Puts the earlier handler back before the list is destroyed, so no later message is written
    // to it.
    ~QmlWarnings() { qInstallMessageHandler(m_previous); }
    [[nodiscard]] QStringList list() const { return m_list; }

private:
    static inline QStringList* s_list = nullptr;
    QStringList m_list;
    QtMessageHandler m_previous;
};

// Builds the view without showing it. The player stays with the caller and has to outlive the
// view, and a failed load shows up only in the view's status().
std::unique_ptr<QQuickView> makeView(QObject* player, const QSize& size) {
    useTemporaryStore();
    auto view = std::make_unique<QQuickView>();
    view->engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    // Has to come before setSource(), which creates the root object and evaluates its bindings.
    view->setInitialProperties({{QStringLiteral("player"), QVariant::fromValue(player)}});
    // Makes the root follow the window size, on which the expected rectangles in the tests rest.
    view->setResizeMode(QQuickView::SizeRootObjectToView);
    view->resize(size);
    view->setSource(videoViewUrl());
    return view;
}

// Share of pixels in `rect` that are not black.
double litShare(const QImage& image, const QRect& rect) {
    qint64 lit = 0, total = 0;
    // Looks at every second pixel in both directions, a quarter of them all. A pixel is lit when
    // its channels add up to more than 60, so a grey of 20, 20, 20 still counts as black. The
    // rectangle must lie inside the image; an empty one gives 0.
    for (int y = rect.top(); y <= rect.bottom(); y += 2) {
        for (int x = rect.left(); x <= rect.right(); x += 2) {
            const QColor c = image.pixelColor(x, y);
            lit += (c.red() + c.green() + c.blue()) > 60 ? 1 : 0;
            ++total;
        }
    }
    return total ? static_cast<double>(lit) / static_cast<double>(total) : 0;
}

double changedShare(const QImage& a, const QImage& b, const QRect& rect) {
    qint64 changed = 0, total = 0;
    for (int y = rect.top(); y <= rect.bottom(); y += 2) {
        for (int x = rect.left(); x <= rect.right(); x += 2) {
            // A difference of one step in a single channel counts as a change, so callers ask for
            // a minimum share and not for a single pixel.
            changed += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
            ++total;
        }
    }
    return total ? static_cast<double>(changed) / static_cast<double>(total) : 0;
}

// Creates the folder if needed. The pictures are for a person to look at; the tests do not read
// them back.
QString shotPath(const QString& name) {
    QString dir = qEnvironmentVariable("LUMORA_SHOTS_DIR");
    if (dir.isEmpty()) {
        dir = QDir::temp().filePath(QStringLiteral("lumora-shots"));
    }
    QDir().mkpath(dir);
    return QDir(dir).filePath(name);
}

TEST(VideoViewQml, LoadsAndBindsWithoutWarnings) {
    useTemporaryStore();
    PlayerEngine::ensureInitialized({QStringLiteral("libmpv"), QStringLiteral("null")});
    // In place before the player and the view exist, so warnings from loading are caught as well.
    QmlWarnings warnings;
    MpvPlayerAdapter player(BufferProfile::fastStart);
    auto view = makeView(&player, QSize(640, 480));
    ASSERT_EQ(view->status(), QQuickView::Ready)
        << view->errors().value(0).toString().toStdString();
    QObject* root = view->rootObject();
    EXPECT_EQ(root->property("fit").toString(), QStringLiteral("contain"));
    EXPECT_EQ(root->property("subtitleSize").toDouble(), 48.0);
    EXPECT_TRUE(root->property("clip").toBool());
    EXPECT_EQ(root->property("color").value<QColor>(), QColor(Qt::black));
    // Changes the root property to show that the binding carries it through to the overlay's font
    // size.
    root->setProperty("subtitleSize", 64);
    auto* overlay = root->property("subtitleItem").value<SubtitleOverlay*>();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->fontSize(), 64.0);
    // The padding is 48 on each side and 36 at the bottom, none at the top: 640 - 96 = 544 wide
    // and 480 - 36 = 444 high.
    EXPECT_EQ(overlay->textArea(), QRectF(48, 0, 640 - 96, 480 - 36));
    EXPECT_EQ(overlay->subtitleFont().weight(), QFont::DemiBold);
    // Disposed while the view still exists, so warnings its bindings raise in response are in the
    // list checked next.
    player.dispose();
    EXPECT_TRUE(warnings.list().isEmpty()) << warnings.list().join('\n').toStdString();
}

// Needs a real X display with OpenGL (Xvfb + Mesa); tests/e2e/player_video.sh runs it there.
TEST(PlayerWindow, PlaysVideoWithSubtitlesInAWindow) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        // FAIL leaves the test, so with this variable set a missing display is an error and not a
        // skip.
        if (qEnvironmentVariableIsSet("LUMORA_REQUIRE_VIDEO")) {
            FAIL() << "a video window needs the xcb platform, not "
                   << qPrintable(QGuiApplication::platformName());
        }
        GTEST_SKIP() << "needs an X display";
    }
    // Takes effect only if it is set before the scene graph starts; the check after the window is
    // exposed confirms it.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    useTemporaryStore();
    PlayerEngine::ensureInitialized({QStringLiteral("libmpv"), QStringLiteral("null")});
    const QString clip = TestMedia::path(TestMedia::Clip::Long);
    ASSERT_FALSE(clip.isEmpty());

    // Declared before the view, so when an assertion ends the test early the view is destroyed
    // first.
    auto player = std::make_unique<MpvPlayerAdapter>(BufferProfile::fastStart);
    // A 4:3 window around 16:9 video, so each fit gives a different picture size.
    auto view = makeView(player.get(), QSize(1280, 960));
    ASSERT_EQ(view->status(), QQuickView::Ready);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    ASSERT_EQ(view->rendererInterface()->graphicsApi(), QSGRendererInterface::OpenGL);
    auto* video = view->rootObject()->property("videoItem").value<MpvVideoItem*>();
    ASSERT_NE(video, nullptr);

    auto opening = player->open(clip);
    // The open finishing, frames being drawn and the video size being known are separate events,
    // so each is waited for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return opening.isFinished(); }, 15000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return video->framesRendered() > 10; }, 15000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return video->videoWidth() == 640; }, 5000));

    // Expected boxes for 16:9 video in a 1280x960 window. Contain: 1280 * 9 / 16 = 720 high, with
    // (960 - 720) / 2 = 120 above. Cover: 960 * 16 / 9 = 1706.667 wide, starting at (1280 -
    // 1706.667) / 2 = -213.333.
    const struct {
        const char* fit;
        QRectF geometry;
    } fits[] = {
        {"contain", QRectF(0, 120, 1280, 720)},
        {"cover", QRectF(-213.333, 0, 1706.667, 960)},
        {"fill", QRectF(0, 0, 1280, 960)},
    };
    for (const auto& f : fits) {
        view->rootObject()->setProperty("fit", QString::fromLatin1(f.fit));
        const QRectF g(video->x(), video->y(), video->width(), video->height());
        EXPECT_NEAR(g.x(), f.geometry.x(), 0.5) << f.fit;
        EXPECT_NEAR(g.y(), f.geometry.y(), 0.5) << f.fit;
        EXPECT_NEAR(g.width(), f.geometry.width(), 0.5) << f.fit;
        EXPECT_NEAR(g.height(), f.geometry.height(), 0.5) << f.fit;
    }
    view->rootObject()->setProperty("fit", QStringLiteral("contain"));
    // Lets frames with the restored fit reach the window before it is grabbed.
    QTest::qWait(400);

    const QImage first = view->grabWindow();
    // The pause lets playback move on, so the two grabs differ if the video is really running.
    QTest::qWait(600);
    const QImage second = view->grabWindow();
    ASSERT_FALSE(first.isNull());
    first.save(shotPath(QStringLiteral("player_video_1.png")));
    second.save(shotPath(QStringLiteral("player_video_2.png")));

    // Lies 20 pixels inside the top and sides of the picture, which spans y 120 to 840, and ends
    // at 700, so neither letterbox nor subtitle can affect the shares.
    const QRect picture(20, 140, 1240, 560);
    EXPECT_GT(litShare(second, picture), 0.5);
    EXPECT_GT(changedShare(first, second, picture), 0.05);
    // The letterbox bands above and below the picture stay black.
    EXPECT_LT(litShare(second, QRect(0, 0, 1280, 110)), 0.01);

    auto* overlay = view->rootObject()->property("subtitleItem").value<SubtitleOverlay*>();
    EXPECT_EQ(overlay->text(), TestMedia::kSubtitleText);
    // White glyphs with black shadows in the band above the bottom padding (over the black
    // letterbox, where nothing else is drawn).
    const QRect band(200, 960 - 36 - 60, 880, 60);
    // The band covers y 864 to 923, below the picture's end at 840, so white pixels here can come
    // only from the subtitle.
    qint64 white = 0, dark = 0;
    for (int y = band.top(); y <= band.bottom(); ++y) {
        for (int x = band.left(); x <= band.right(); ++x) {
            const QColor c = second.pixelColor(x, y);
            white += (c.red() > 230 && c.green() > 230 && c.blue() > 230) ? 1 : 0;
            dark += (c.red() + c.green() + c.blue()) < 30 ? 1 : 0;
        }
    }
    EXPECT_GT(white, 500);
    EXPECT_GT(dark, 500);

    // Closing the window while the video plays, then disposing the player, ends cleanly.
    view.reset();
    QTest::qWait(200);
    // Playback belongs to the player and not to the view, so it goes on without a window.
    EXPECT_EQ(player->state().playing, true);
    player->dispose();
}

// A view that appears after the media opened (a screen that builds its view late) still gets the
// picture, and one that appears while the open waits for it lets the media open at once.
TEST(PlayerWindow, ViewAttachedLateStillShowsThePicture) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        if (qEnvironmentVariableIsSet("LUMORA_REQUIRE_VIDEO")) {
            FAIL() << "a video window needs the xcb platform";
        }
        GTEST_SKIP() << "needs an X display";
    }
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    useTemporaryStore();
    PlayerEngine::ensureInitialized({QStringLiteral("libmpv"), QStringLiteral("null")});
    const QString clip = TestMedia::path(TestMedia::Clip::Long);
    ASSERT_FALSE(clip.isEmpty());

    // The short delay brings the view in while the open may still be waiting for one, the long
    // delay well after that. The trace puts the delay into failure messages.
    for (const int viewAfterMs : {300, 3000}) {
        SCOPED_TRACE(viewAfterMs);
        MpvPlayerAdapter player(BufferProfile::fastStart);
        auto opening = player.open(clip);
        QTest::qWait(viewAfterMs);
        // The window has the clip's own 16:9 shape, so the picture fills it and there is no
        // letterbox to leave out.
        auto view = makeView(&player, QSize(640, 360));
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        auto* video = view->rootObject()->property("videoItem").value<MpvVideoItem*>();
        ASSERT_TRUE(QTest::qWaitFor([&] { return opening.isFinished(); }, 15000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return video->framesRendered() > 10; }, 15000));
        QTest::qWait(300);
        const QImage shot = view->grabWindow();
        shot.save(shotPath(QStringLiteral("player_late_view_%1ms.png").arg(viewAfterMs)));
        EXPECT_GT(litShare(shot, QRect(20, 20, 600, 320)), 0.5);

        // A view replaced during playback: the new one draws the picture again.
        view = makeView(&player, QSize(640, 360));
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        // The old item went away with its view, so the pointer must be fetched again; the frame
        // count below is the new item's.
        video = view->rootObject()->property("videoItem").value<MpvVideoItem*>();
        ASSERT_TRUE(QTest::qWaitFor([&] { return video->framesRendered() > 10; }, 15000));
        QTest::qWait(300);
        EXPECT_GT(litShare(view->grabWindow(), QRect(20, 20, 600, 320)), 0.5);
        // The view goes first, so no item is left drawing from a disposed player.
        view.reset();
        player.dispose();
    }
}

} // namespace
