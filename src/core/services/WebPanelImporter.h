#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <utility>

// The two imports the panel sync starts for playlists that exist only on the panel. They run on
// the shared import holder so their progress shows like any other import; the sync only needs
// these two calls of it, which also lets it run against a stand-in. An empty guide address means
// none; the server id is the panel's id of the playlist.
struct WebPanelImporter {
    std::function<QCoro::Task<bool>(QString name, QString url, QString epgUrl, QString serverId)>
        importM3u;
    std::function<QCoro::Task<bool>(QString name, QString username, QString password,
                                    QString serverUrl, QString epgUrl, QString serverId)>
        importXtream;

    // Calls the holder's own importM3u / importXtream; the holder must outlive the sync.
    template <typename Holder> static WebPanelImporter from(Holder& holder) {
        WebPanelImporter importer;
        importer.importM3u = [&holder](QString name, QString url, QString epgUrl,
                                       QString serverId) {
            return holder.importM3u(std::move(name), std::move(url), std::move(epgUrl),
                                    std::move(serverId));
        };
        importer.importXtream = [&holder](QString name, QString username, QString password,
                                          QString serverUrl, QString epgUrl, QString serverId) {
            return holder.importXtream(std::move(name), std::move(username), std::move(password),
                                       std::move(serverUrl), std::move(epgUrl),
                                       std::move(serverId));
        };
        return importer;
    }
};
