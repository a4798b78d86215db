#pragma once

#include <QChar>
#include <QString>

namespace secrettext {

// A secret as it may be shown: a dot for each character but the last four, which let the user
// tell one key from another. A secret of four characters or fewer is all dots. `maxDots` (when
// not negative) caps the dots, for a place too narrow for a whole key.
[[nodiscard]] inline QString masked(const QString& secret, int maxDots = -1) {
    constexpr qsizetype kShown = 4;
    if (secret.size() <= kShown) {
        return QString(secret.size(), QChar(0x2022));
    }
    qsizetype dots = secret.size() - kShown;
    if (maxDots >= 0 && dots > maxDots) {
        dots = maxDots;
    }
    return QString(dots, QChar(0x2022)) + secret.right(kShown);
}

} // namespace secrettext
