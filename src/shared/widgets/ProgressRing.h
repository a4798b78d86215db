/*
 * Exposes a ring painter's values to QML as properties of a painted item. Getters read straight
 * from the held painter and setters go through replace(), so the properties and the drawing share
 * one state.
 */
#pragma once

#include "shared/widgets/CircularProgressRingPainter.h"

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The progress ring element; drawing is CircularProgressRingPainter's.
class ProgressRing : public QQuickPaintedItem {
    Q_OBJECT
    Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY changed)
    Q_PROPERTY(QColor trackColor READ trackColor WRITE setTrackColor NOTIFY changed)
    Q_PROPERTY(QColor progressColor READ progressColor WRITE setProgressColor NOTIFY changed)
    Q_PROPERTY(double strokeWidth READ strokeWidth WRITE setStrokeWidth NOTIFY changed)
    QML_ELEMENT

public:
    explicit ProgressRing(QQuickItem* parent = nullptr);

    [[nodiscard]] double progress() const { return m_painter.progress; }
    [[nodiscard]] QColor trackColor() const { return m_painter.trackColor; }
    [[nodiscard]] QColor progressColor() const { return m_painter.progressColor; }
    [[nodiscard]] double strokeWidth() const { return m_painter.strokeWidth; }
    void setProgress(double v);
    void setTrackColor(const QColor& v);
    void setProgressColor(const QColor& v);
    void setStrokeWidth(double v);

    // May run on the render thread while the GUI thread is blocked, which is why m_painter is read
    // without a lock.
    void paint(QPainter* painter) override;

signals:
    void changed();

private:
    // Expects a complete set of values: start from a copy of m_painter, or the other fields are
    // reset.
    void replace(const CircularProgressRingPainter& next);

    CircularProgressRingPainter m_painter;
};
