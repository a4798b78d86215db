#pragma once

#include <QObject>

// The announcement that the guide's sources changed (a custom guide saved, synced or removed):
// whoever keeps programme data drops what it remembered, so no screen has to know who that is.
class GuideEvents : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    void announceChanged() { emit changed(); }

signals:
    void changed();
};
