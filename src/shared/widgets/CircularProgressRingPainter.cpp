/*
 * Strokes a ring in two passes over the same box, the track first and the progress arc on top. It
 * also compares two sets of values, so a caller can skip a repaint that would look the same.
 */
#include "shared/widgets/CircularProgressRingPainter.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

void CircularProgressRingPainter::paint(QPainter& painter, const QSizeF& size) const {
    const QPointF centre(size.width() / 2.0, size.height() / 2.0);
    // A pen is centred on its outline, so half a stroke is taken off each side: width 100 with
    // stroke 8 gives radius 46, and the outer edge lands at 50.
    const double radius = (size.width() - strokeWidth) / 2.0;
    if (radius <= 0) {
        return;
    }
    const QRectF box(centre.x() - radius, centre.y() - radius, radius * 2, radius * 2);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    QPen pen(trackColor, strokeWidth);
    painter.setPen(pen);
    painter.drawEllipse(box);
    if (!(progress > 0)) { // also refuses NaN
        return;
    }
    pen.setColor(progressColor);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    // Progress 0.25 sweeps 90 degrees, passed on as -1440; values above 1 stop at a full turn.
    const double sweep = std::clamp(progress, 0.0, 1.0) * 360.0;
    // Qt angles run counter-clockwise in 1/16 degree: start at the top, sweep negative.
    painter.drawArc(box, 90 * 16, -static_cast<int>(std::lround(sweep * 16.0)));
}

bool CircularProgressRingPainter::shouldRepaint(const CircularProgressRingPainter& old) const {
    return progress != old.progress || trackColor != old.trackColor ||
           progressColor != old.progressColor || strokeWidth != old.strokeWidth;
}
