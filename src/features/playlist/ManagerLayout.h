#pragma once

#include <QObject>
#include <QString>

// How the manager is laid out for its view's size (and whether the on-screen keyboard takes
// part of it): "wide" is the 1920 x 1080 canvas scaled to fit; "side" and "single" draw the same
// pieces on a narrower canvas that fills the window's width, two columns side by side or one
// column, form first. The view also tells whether the form's user name and password had to be
// stacked; the arrows between the fields follow.
class ManagerLayout : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    [[nodiscard]] QString mode() const { return m_mode; }
    [[nodiscard]] bool wide() const { return m_wide; }
    [[nodiscard]] bool credentialsStacked() const { return m_credentialsStacked; }
    [[nodiscard]] static QString modeFor(qreal width, qreal height, bool keyboardVisible);

    void setViewSize(qreal width, qreal height, bool keyboardVisible);
    void setWide(bool wide);
    void setCredentialsStacked(bool stacked);

signals:
    void modeChanged();
    // Only the wide layout has the card's Sync Web button.
    void wideChanged(bool wide);
    void credentialsStackedChanged();

private:
    QString m_mode = QStringLiteral("wide");
    bool m_wide = true;
    bool m_credentialsStacked = false;
};
