/*
 * Fills only the area between the item's box and a rounded rectangle inside it.
 */
#include "shared/widgets/RoundedCornerMask.h"

#include <QPainter>
#include <QPainterPath>

void RoundedCornerMask::paint(QPainter* painter) {
    const QRectF box(0, 0, width(), height());
    // Capped at half the shorter side: radius 30 on 100 x 40 becomes 20.
    const double r = std::min({m_radius, box.width() / 2, box.height() / 2});
    if (r <= 0) {
        return;
    }
    QPainterPath outside;
    outside.addRect(box);
    QPainterPath inside;
    inside.addRoundedRect(box, r, r);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(outside.subtracted(inside), m_color);
}
