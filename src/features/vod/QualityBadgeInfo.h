#pragma once

#include <QColor>
#include <QString>

// The picture-quality badge every movie and series tile shows. The colours are the same for
// every label; only the text differs.
struct QualityBadgeInfo {
    QString label;
    QColor textColor = QColor::fromRgbF(1.0F, 1.0F, 1.0F, 0.70F);
    QColor backgroundColor = QColor::fromRgbF(1.0F, 1.0F, 1.0F, 0.24F);

    static QualityBadgeInfo uhd() { return {QStringLiteral("4K")}; }
    static QualityBadgeInfo fhd() { return {QStringLiteral("FHD")}; }
    static QualityBadgeInfo hd() { return {QStringLiteral("HD")}; }
};
