#pragma once

#include "core/app/AppContainer.h"

#include <QObject>
#include <QString>

// The one announcement that the stored catalogue changed under the screens: an import, a
// refresh, a playlist switch or delete, categories hidden or shown. Whoever changed it announces;
// each catalogue state holder answers for itself (follow()), so no screen needs to know which
// holders exist.
class CatalogueEvents : public QObject {
    Q_OBJECT

public:
    enum class Change {
        // The same playlist's rows were written again: holders reload and keep the user's place.
        Updated,
        // Another catalogue (or another set of visible categories): holders start over.
        Replaced,
    };
    Q_ENUM(Change)

    using QObject::QObject;

    // `streamType` is "live", "movie" or "series"; empty means every kind.
    void announce(Change change, const QString& streamType = {}) {
        emit changed(change, streamType);
    }

    // Makes the container's `Holder` (the state of `streamType` rows) answer every change: an
    // update reloads it in place with its refresh(), a replacement drops it so the next reader
    // gets a fresh one.
    template <class Holder>
    static void follow(AppContainer& container, Holder* holder, const QString& streamType) {
        QObject::connect(&container.get<CatalogueEvents>(), &CatalogueEvents::changed, holder,
                         [&container, holder, streamType](Change change, const QString& type) {
                             if (!type.isEmpty() && type != streamType) {
                                 return;
                             }
                             if (change == Change::Replaced) {
                                 container.discard<Holder>();
                             } else {
                                 holder->refresh();
                             }
                         });
    }

signals:
    void changed(CatalogueEvents::Change change, const QString& streamType);
};
