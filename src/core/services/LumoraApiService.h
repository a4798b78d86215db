#pragma once

#include "core/services/WebPanelImporter.h"
#include "core/utils/Record.h"

#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class AppContainer;
class DatabaseHelper;
class DeviceIdentityService;
class HttpClient;
struct PairingIdentity;

// The client of the maker's web panel, and the reconciliation of the local playlists with the
// panel's list for this device. Every operation swallows its errors (logging them): the panel
// being away never stops the app, and never costs the user a local playlist.
class LumoraApiService {
public:
    // On the container's store, sharing its identity service with the screens.
    explicit LumoraApiService(AppContainer& container);
    LumoraApiService(DatabaseHelper& store, DeviceIdentityService& identity);
    ~LumoraApiService();
    LumoraApiService(const LumoraApiService&) = delete;
    LumoraApiService& operator=(const LumoraApiService&) = delete;

    // The panel's id of the playlist, or none. With a local id, that playlist remembers it.
    QCoro::Task<std::optional<QString>> addPlaylistRemote(Record playlist,
                                                          std::optional<qint64> localPlaylistId);
    // Removes the playlist from the panel by its id and any panel entry that is the same
    // playlist by address and user, or by name.
    QCoro::Task<> deletePlaylistRemote(QString name, QString serverId, QString url,
                                       QString username);

    // True when the local playlists changed. `ref` is the shared import holder (anything with
    // importM3u / importXtream).
    template <typename Holder> QCoro::Task<bool> syncPlaylistsSilently(Holder& ref) {
        return syncWith(WebPanelImporter::from(ref));
    }
    QCoro::Task<bool> syncWith(WebPanelImporter importer);

    // The same reconciliation for a caller that tells the user how it went: an unreachable
    // panel or an error on the way is Failed rather than "nothing changed", with its reason
    // ("The web panel answered HTTP 500.").
    enum class SyncResult { Unchanged, Changed, Failed };
    struct SyncReport {
        SyncResult result = SyncResult::Failed;
        QString reason;
    };
    template <typename Holder> QCoro::Task<SyncReport> syncPlaylistsReporting(Holder& ref) {
        return syncReporting(WebPanelImporter::from(ref));
    }
    QCoro::Task<SyncReport> syncReporting(WebPanelImporter importer);

    // The panel page where the user manages this device's playlists (shown on screen).
    QCoro::Task<QString> playlistPageAddress();

    // An address reduced for comparison: no scheme, lower case, no trailing "/" or
    // "/player_api.php".
    [[nodiscard]] static QString normalize(const QString& address);
    // "host:port" with the scheme's default port filled in; "" when it does not parse.
    [[nodiscard]] static QString getHostAndPort(const QString& address);
    // The address with any user name or password removed (user info and query items), for logs.
    [[nodiscard]] static QString withoutCredentials(const QString& address);

private:
    // The playlists the panel holds for this device; none when it could not be asked.
    QCoro::Task<std::optional<QList<QJsonObject>>> deviceLookup(PairingIdentity identity);
    // The same, with why there are none.
    struct Lookup {
        std::optional<QList<QJsonObject>> playlists;
        QString failure;
    };
    QCoro::Task<Lookup> lookupReporting(PairingIdentity identity);
    // The panel address of `path`, or none when the configured base is unusable or would send
    // the device key in the clear.
    QCoro::Task<std::optional<QUrl>> panelUrl(QString path);
    QCoro::Task<> deleteById(PairingIdentity identity, QString playlistId);
    // The phases of a sync, each true when it changed the local playlists. First every local
    // playlist takes the id of its panel entry, or goes to the panel (what it pushes joins
    // `panelIds`); then the panel's playlists without a local copy are imported; last the local
    // copies of what the panel deleted go.
    QCoro::Task<bool> linkOrPushLocals(const QList<QJsonObject>& panel, QSet<QString>& panelIds);
    QCoro::Task<bool> importPanelOnly(const QList<QJsonObject>& panel, const RecordList& current,
                                      WebPanelImporter& importer);
    QCoro::Task<bool> dropDeletedOnPanel(const RecordList& current, const QSet<QString>& panelIds,
                                         bool panelEmpty);

    DatabaseHelper& m_store;
    DeviceIdentityService& m_identity;
    std::unique_ptr<HttpClient> m_client;
};
