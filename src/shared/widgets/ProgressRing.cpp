/*
 * Each setter changes one field in a copy of the painter and hands it to replace(), which stores,
 * signals and schedules a redraw only if the picture would differ. Drawing follows later, when Qt
 * Quick calls paint().
 */
#include "shared/widgets/ProgressRing.h"

ProgressRing::ProgressRing(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

void ProgressRing::replace(const CircularProgressRingPainter& next) {
    if (!next.shouldRepaint(m_painter)) {
        return;
    }
    // Stored before the signal, so handlers read the new value.
    m_painter = next;
    emit changed();
    update();
}

void ProgressRing::setProgress(double v) {
    auto next = m_painter;
    next.progress = v;
    replace(next);
}

void ProgressRing::setTrackColor(const QColor& v) {
    auto next = m_painter;
    next.trackColor = v;
    replace(next);
}

void ProgressRing::setProgressColor(const QColor& v) {
    auto next = m_painter;
    next.progressColor = v;
    replace(next);
}

void ProgressRing::setStrokeWidth(double v) {
    auto next = m_painter;
    next.strokeWidth = v;
    replace(next);
}

void ProgressRing::paint(QPainter* painter) {
    m_painter.paint(*painter, size());
}
