#pragma once

#include <QObject>

// The signal side of the catalogue holders: moc cannot see into the class template that holds
// their state, so the signal lives here.
class VodCatalogueNotifierBase : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    void stateChanged();
};
