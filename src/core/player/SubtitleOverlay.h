#pragma once

#include <QHash>
#include <QImage>
#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Text subtitles drawn over the picture: centred, white, semi-bold, with soft and hard black
// shadows so that they stay legible on any picture.
class SubtitleOverlay : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(qreal fontSize READ fontSize WRITE setFontSize NOTIFY fontSizeChanged)

public:
    explicit SubtitleOverlay(QQuickItem* parent = nullptr);

    [[nodiscard]] QString text() const { return m_text; }
    void setText(const QString& text);
    [[nodiscard]] qreal fontSize() const { return m_fontSize; }
    void setFontSize(qreal size);

    void paint(QPainter* painter) override;

    // The area the text is laid out in, inside the item.
    [[nodiscard]] QRectF textArea() const;
    [[nodiscard]] QFont subtitleFont() const;

signals:
    void textChanged();
    void fontSizeChanged();

private:
    QString m_text;
    qreal m_fontSize = 48;
};
