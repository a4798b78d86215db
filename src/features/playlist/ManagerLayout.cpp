/*
 * Turns the view's size into a layout mode and signals only real changes, with the mode updated
 * before the wide flag.
 */
#include "features/playlist/ManagerLayout.h"

// The wide test comes first, so the keyboard matters only below it: 800 x 600 is wide, 800 x 1000
// is side, or single while the keyboard shows.
QString ManagerLayout::modeFor(qreal width, qreal height, bool keyboardVisible) {
    if (width >= 900 || (width > height && width >= 650)) {
        return QStringLiteral("wide");
    }
    return width >= 720 && !keyboardVisible ? QStringLiteral("side") : QStringLiteral("single");
}

void ManagerLayout::setViewSize(qreal width, qreal height, bool keyboardVisible) {
    // Before the view has a size it would look narrow; only real sizes count.
    if (width <= 0 || height <= 0) {
        return;
    }
    const QString mode = modeFor(width, height, keyboardVisible);
    if (mode != m_mode) {
        m_mode = mode;
        emit modeChanged();
    }
    setWide(mode == QLatin1String("wide"));
}

void ManagerLayout::setWide(bool wide) {
    if (m_wide != wide) {
        m_wide = wide;
        emit wideChanged(wide);
    }
}

void ManagerLayout::setCredentialsStacked(bool stacked) {
    if (m_credentialsStacked != stacked) {
        m_credentialsStacked = stacked;
        emit credentialsStackedChanged();
    }
}
