#pragma once

#include <QJsonValue>
#include <QString>

#include <cmath>

namespace jsontext {

// Providers and the panel send the same field as text or as a number ("1735689600" or
// 1735689600, "7" or 7); both read as the same text. Whole numbers are written without a
// fraction. Any other value reads as no text.
[[nodiscard]] inline QString scalar(const QJsonValue& v) {
    if (v.isString()) {
        return v.toString();
    }
    if (v.isDouble()) {
        const double d = v.toDouble();
        // Past what a 64-bit integer holds the cast is undefined: such a number reads as sent.
        constexpr double kWholeLimit = 9.0e18;
        if (!(std::abs(d) < kWholeLimit)) {
            return QString::number(d);
        }
        const auto whole = static_cast<qint64>(d);
        return static_cast<double>(whole) == d ? QString::number(whole) : QString::number(d);
    }
    return {};
}

} // namespace jsontext
