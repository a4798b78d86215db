#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <algorithm>

// Sizes are designed on a 1920 x 1080 canvas and scaled to the window by the smaller of the two
// ratios: sizes within 0.6..1.8, fonts within 0.7..1.6 (text must stay readable from the sofa on
// a small window and must not balloon on a 4K one). QML uses AppTheme.rs()/rt(), which read the
// window size the shell keeps current.
class Scaling : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr double kDesignWidth = 1920.0;
    static constexpr double kDesignHeight = 1080.0;

    using QObject::QObject;

    [[nodiscard]] static double ratio(double width, double height) {
        return std::min(width / kDesignWidth, height / kDesignHeight);
    }
    [[nodiscard]] Q_INVOKABLE static double sizeScale(double width, double height) {
        return std::clamp(ratio(width, height), 0.6, 1.8);
    }
    [[nodiscard]] Q_INVOKABLE static double fontScale(double width, double height) {
        return std::clamp(ratio(width, height), 0.7, 1.6);
    }
    [[nodiscard]] static double rs(double x, double width, double height) {
        return x * sizeScale(width, height);
    }
    [[nodiscard]] static double rt(double x, double width, double height) {
        return x * fontScale(width, height);
    }
};
