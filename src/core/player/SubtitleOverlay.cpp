/*
 * Paints one subtitle at the bottom centre of the item, white over soft black shadows. A changed
 * text or font size schedules a repaint, which lays the text out in the padded area, draws its
 * glyphs into a small mask, blurs that mask and stamps the results beneath the final text.
 * Measuring, mask and final drawing share the same area, font and flags; if one differed, lines
 * could wrap differently and the shadows would miss their glyphs.
 */
#include "core/player/SubtitleOverlay.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>
#include <vector>

namespace {

constexpr qreal kSidePadding = 48;
constexpr qreal kBottomPadding = 36;
constexpr qreal kLetterSpacing = 0.4;
constexpr int kFlags = Qt::AlignHCenter | Qt::AlignBottom | Qt::TextWordWrap;

struct Shadow {
    QPointF offset;
    qreal blur;
};
// The four diagonal entries with blur 1 together form a thin outline; the first two add a drop
// shadow and a glow.
constexpr Shadow kShadows[] = {
    {{0, 2}, 6},       {{0, 0}, 8},      {{1.5, 1.5}, 1},
    {{-1.5, -1.5}, 1}, {{1.5, -1.5}, 1}, {{-1.5, 1.5}, 1},
};

// A blur radius turned into the Gaussian's standard deviation, as designers' tools do.
qreal sigmaOf(qreal blur) {
    return blur * 0.57735 + 0.5;
}

// Blurs the coverage of a black-on-transparent image with a separable Gaussian.
QImage blurred(const QImage& mask, qreal blur) {
    const qreal sigma = sigmaOf(blur);
    // Three deviations hold nearly all of the Gaussian's weight. Blur 1 gives sigma 1.077 and
    // radius 4, so a kernel of 9 values.
    const int radius = std::max(1, static_cast<int>(std::ceil(sigma * 3)));
    std::vector<float> kernel(static_cast<size_t>(2 * radius + 1));
    float sum = 0;
    for (int i = -radius; i <= radius; ++i) {
        const float v = static_cast<float>(std::exp(-(i * i) / (2 * sigma * sigma)));
        kernel[static_cast<size_t>(i + radius)] = v;
        sum += v;
    }
    for (float& v : kernel) {
        // Weights that sum to 1 keep fully covered areas at their original alpha.
        v /= sum;
    }
    const int w = mask.width();
    const int h = mask.height();
    std::vector<float> alpha(static_cast<size_t>(w) * h), tmp(alpha.size());
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            alpha[static_cast<size_t>(y) * w + x] = static_cast<float>(qAlpha(line[x]));
        }
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float acc = 0;
            for (int k = -radius; k <= radius; ++k) {
                // Pixels beyond the edge repeat the edge pixel, which keeps the index in range.
                const int xx = std::clamp(x + k, 0, w - 1);
                acc += alpha[static_cast<size_t>(y) * w + xx] *
                       kernel[static_cast<size_t>(k + radius)];
            }
            tmp[static_cast<size_t>(y) * w + x] = acc;
        }
    }
    QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            float acc = 0;
            for (int k = -radius; k <= radius; ++k) {
                const int yy = std::clamp(y + k, 0, h - 1);
                acc +=
                    tmp[static_cast<size_t>(yy) * w + x] * kernel[static_cast<size_t>(k + radius)];
            }
            // Black has zero colour channels at any alpha, so the value is already valid in
            // premultiplied form.
            line[x] = qRgba(0, 0, 0, std::clamp(static_cast<int>(acc + 0.5f), 0, 255));
        }
    }
    return out;
}

} // namespace

SubtitleOverlay::SubtitleOverlay(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

void SubtitleOverlay::setText(const QString& text) {
    if (text == m_text) {
        return;
    }
    m_text = text;
    emit textChanged();
    update();
}

void SubtitleOverlay::setFontSize(qreal size) {
    if (qFuzzyCompare(size, m_fontSize)) {
        return;
    }
    m_fontSize = size;
    emit fontSizeChanged();
    update();
}

QRectF SubtitleOverlay::textArea() const {
    // An item 1000 by 200 gives a text area 904 wide and 164 high; one narrower than 96 gives
    // width 0, and paint then draws nothing.
    return QRectF(kSidePadding, 0, std::max<qreal>(0, width() - 2 * kSidePadding),
                  std::max<qreal>(0, height() - kBottomPadding));
}

QFont SubtitleOverlay::subtitleFont() const {
    QFont font;
    // Qt rejects pixel sizes of zero or less, hence the minimum of 1.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(m_fontSize))));
    font.setWeight(QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, kLetterSpacing);
    return font;
}

void SubtitleOverlay::paint(QPainter* painter) {
    const QString text = m_text.trimmed();
    const QRectF area = textArea();
    if (text.isEmpty() || area.isEmpty()) {
        return;
    }
    const QFont font = subtitleFont();
    const QRectF bounds = QFontMetricsF(font).boundingRect(area, kFlags, text);
    // The 8 is the largest blur in kShadows: sigma 5.12, radius 16, plus 4 spare, makes 20 pixels.
    // A larger blur added there needs this raised, or its shadow is cut off at the mask's edge.
    const int margin = static_cast<int>(std::ceil(sigmaOf(8) * 3)) + 4;
    const QRect region = bounds.toAlignedRect().adjusted(-margin, -margin, margin, margin);

    // Shadows are blurred copies of the glyph coverage, made only around the text.
    QImage mask(region.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, which the blur would otherwise pick up.
    mask.fill(Qt::transparent);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setFont(font);
        p.setPen(Qt::black);
        // Moves item coordinates into the mask, whose origin is the region's top left corner. The
        // enclosing block ends this painter before the mask is read.
        p.translate(-region.topLeft());
        p.drawText(area, kFlags, text);
    }
    QHash<int, QImage> byBlur;
    for (const Shadow& s : kShadows) {
        // Tenths of a pixel serve as the key: the six shadows give only 60, 80 and 10, so three
        // blurs are computed instead of six.
        const int key = static_cast<int>(s.blur * 10);
        if (!byBlur.contains(key)) {
            byBlur.insert(key, blurred(mask, s.blur));
        }
        painter->drawImage(QPointF(region.topLeft()) + s.offset, byBlur.value(key));
    }
    painter->setRenderHint(QPainter::TextAntialiasing);
    painter->setFont(font);
    painter->setPen(Qt::white);
    // Drawn last so that the white glyphs lie on top of all the shadows.
    painter->drawText(area, kFlags, text);
}
