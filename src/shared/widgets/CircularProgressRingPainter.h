#pragma once

#include <QColor>
#include <QSizeF>

class QPainter;

// Draws a progress ring: the full track circle, then (progress > 0) a round-capped arc from the
// top, clockwise, over clamp(progress, 0, 1) of the circle.
class CircularProgressRingPainter {
public:
    double progress = 0.0;
    QColor trackColor = QColor(0xFF222634);
    QColor progressColor = QColor(0xFFF5C451);
    double strokeWidth = 8.0;

    void paint(QPainter& painter, const QSizeF& size) const;
    // Whether a painter with these values draws something else than `old`.
    [[nodiscard]] bool shouldRepaint(const CircularProgressRingPainter& old) const;
};
