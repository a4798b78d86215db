/*
 * Paints a progress ring into a small image and reads single pixels to see how far the arc
 * reaches, then checks which changes ask for a repaint. Track and progress use clearly different
 * colours, so one pixel per side tells which of the two was drawn there.
 */
#include "shared/widgets/CircularProgressRingPainter.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

QImage paint(double progress) {
    CircularProgressRingPainter ring;
    ring.progress = progress;
    ring.trackColor = Qt::blue;
    ring.progressColor = Qt::red;
    ring.strokeWidth = 10;
    QImage image(100, 100, QImage::Format_ARGB32);
    // The transparent start lets the centre pixel show whether anything was painted inside the
    // ring.
    image.fill(Qt::transparent);
    QPainter p(&image);
    ring.paint(p, image.size());
    return image;
}

// Points on the ring (radius 45 around the centre): top, right, bottom, left.
const QPoint kTop(50, 5), kRight(95, 50), kBottom(50, 95), kLeft(5, 50);

} // namespace

TEST(CircularProgressRingPainter, EdgeValues) {
    const struct {
        double progress;
        QColor top, right, bottom, left;
    } cases[] = {
        {0.0, Qt::blue, Qt::blue, Qt::blue, Qt::blue},  // only the track
        {-1.0, Qt::blue, Qt::blue, Qt::blue, Qt::blue}, // below zero: only the track
        {0.6, Qt::red, Qt::red, Qt::red, Qt::blue},     // clockwise from the top
        {1.5, Qt::red, Qt::red, Qt::red, Qt::red},      // clamped: the full circle
    };
    for (const auto& c : cases) {
        const QImage image = paint(c.progress);
        EXPECT_EQ(image.pixelColor(kTop).rgb(), c.top.rgb()) << c.progress;
        EXPECT_EQ(image.pixelColor(kRight).rgb(), c.right.rgb()) << c.progress;
        EXPECT_EQ(image.pixelColor(kBottom).rgb(), c.bottom.rgb()) << c.progress;
        EXPECT_EQ(image.pixelColor(kLeft).rgb(), c.left.rgb()) << c.progress;
        EXPECT_EQ(image.pixelColor(50, 50).alpha(), 0) << "the centre stays empty";
    }
}

TEST(CircularProgressRingPainter, RepaintsOnlyWhenSomethingDrawnChanged) {
    CircularProgressRingPainter a;
    CircularProgressRingPainter b = a;
    EXPECT_FALSE(b.shouldRepaint(a));
    b.progress = 0.3;
    EXPECT_TRUE(b.shouldRepaint(a));
    // Resetting to a before each change leaves exactly one field different.
    b = a;
    b.trackColor = Qt::green;
    EXPECT_TRUE(b.shouldRepaint(a));
    b = a;
    b.strokeWidth = 3;
    EXPECT_TRUE(b.shouldRepaint(a));
}
