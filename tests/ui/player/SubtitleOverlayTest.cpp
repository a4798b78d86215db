#include "core/player/SubtitleOverlay.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

struct Counts {
    qint64 white = 0;
    qint64 dark = 0;
};

Counts countIn(const QImage& image, const QRect& rect) {
    Counts c;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor p = image.pixelColor(x, y);
            c.white += (p.red() > 240 && p.green() > 240 && p.blue() > 240) ? 1 : 0;
            c.dark += (p.red() < 70 && p.green() < 70 && p.blue() < 70) ? 1 : 0;
        }
    }
    return c;
}

// Paints the overlay over a mid-grey picture, where both the white text and its black shadows
// show.
QImage paintOver(SubtitleOverlay& overlay, const QSize& size) {
    overlay.setSize(size);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(128, 128, 128));
    QPainter painter(&image);
    overlay.paint(&painter);
    painter.end();
    return image;
}

TEST(SubtitleOverlayTest, WhiteTextWithShadowsInsideThePadding) {
    SubtitleOverlay overlay;
    overlay.setText(QStringLiteral("Where is the station?"));
    overlay.setFontSize(48);
    const QSize size(900, 300);
    const QImage image = paintOver(overlay, size);

    const Counts text = countIn(image, QRect(48, 0, 900 - 96, 300 - 36));
    EXPECT_GT(text.white, 1000);
    EXPECT_GT(text.dark, 300);
    // Glyphs keep clear of the side and bottom padding; only soft shadow reaches into it.
    EXPECT_EQ(countIn(image, QRect(0, 300 - 30, 900, 30)).white, 0);
    EXPECT_EQ(countIn(image, QRect(0, 0, 44, 300)).white, 0);
    EXPECT_EQ(countIn(image, QRect(900 - 44, 0, 44, 300)).white, 0);
    // The text sits at the bottom: nothing in the upper half.
    const Counts top = countIn(image, QRect(0, 0, 900, 150));
    EXPECT_EQ(top.white + top.dark, 0);
}

TEST(SubtitleOverlayTest, SizeFollowsTheSubtitleSizeAndLongLinesWrap) {
    SubtitleOverlay overlay;
    overlay.setText(QStringLiteral("Short"));
    overlay.setFontSize(32);
    const QImage small = paintOver(overlay, QSize(900, 300));
    overlay.setFontSize(64);
    const QImage large = paintOver(overlay, QSize(900, 300));
    EXPECT_GT(countIn(large, large.rect()).white, 2 * countIn(small, small.rect()).white);

    overlay.setFontSize(48);
    overlay.setText(QStringLiteral("A rather long line of dialogue that cannot fit on one row of "
                                   "this narrow picture at all"));
    const QImage wrapped = paintOver(overlay, QSize(500, 400));
    // More than one row of glyphs: white pixels well above the last line.
    EXPECT_GT(countIn(wrapped, QRect(48, 0, 404, 400 - 36 - 70)).white, 200);
    EXPECT_EQ(countIn(wrapped, QRect(0, 0, 44, 400)).white, 0);
}

TEST(SubtitleOverlayTest, EmptyTextDrawsNothing) {
    SubtitleOverlay overlay;
    overlay.setText(QStringLiteral("   "));
    const QImage image = paintOver(overlay, QSize(400, 200));
    const Counts c = countIn(image, image.rect());
    EXPECT_EQ(c.white + c.dark, 0);
}

} // namespace
