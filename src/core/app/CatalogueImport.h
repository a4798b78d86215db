#pragma once

#include "core/app/PlaylistImportState.h"
#include "core/utils/Record.h"

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

// What screens outside the playlist manager may ask of the app's one importer: add a playlist,
// refresh one, and follow the progress of whichever import runs. The container answers
// get<CatalogueImport>() with the importer itself, so every caller sees the same run. Imports
// never throw: a failure ends with "Error: ..." in the state and a false result.
class CatalogueImport : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    [[nodiscard]] virtual const PlaylistImportState& state() const = 0;

    // An empty guide address means none; the server id is the web panel's id of the playlist.
    virtual QCoro::Task<bool> importM3u(QString name, QString url, QString epgUrl,
                                        QString serverId = {}) = 0;
    virtual QCoro::Task<bool> importXtream(QString name, QString username, QString password,
                                           QString serverUrl, QString epgUrl,
                                           QString serverId = {}) = 0;
    // Downloads the stored playlist's catalogue again, keeping the user's favourites and progress.
    virtual QCoro::Task<bool> refreshPlaylist(Record playlist) = 0;

signals:
    void stateChanged();
};
