#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// Paints the four outer corners of its box in `color`, so content below looks clipped to a
// rounded rectangle of `radius` when `color` is the background behind it. Qt Quick 6.4 has no
// rounded clip without shader tooling; this is the cheap, antialiased stand-in.
class RoundedCornerMask : public QQuickPaintedItem {
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY changed)
    QML_ELEMENT

public:
    explicit RoundedCornerMask(QQuickItem* parent = nullptr) : QQuickPaintedItem(parent) {
        setAntialiasing(true);
    }

    [[nodiscard]] QColor color() const { return m_color; }
    [[nodiscard]] double radius() const { return m_radius; }
    void setColor(const QColor& c) {
        if (c != m_color) {
            m_color = c;
            emit changed();
            update();
        }
    }
    void setRadius(double r) {
        if (r != m_radius) {
            m_radius = r;
            emit changed();
            update();
        }
    }

    void paint(QPainter* painter) override;

signals:
    void changed();

private:
    QColor m_color = Qt::black;
    double m_radius = 8;
};
