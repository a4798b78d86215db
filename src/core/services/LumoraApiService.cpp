#include "core/services/LumoraApiService.h"

#include "core/database/DatabaseHelper.h"
#include "core/database/SettingKeys.h"
#include "core/network/AnswerBounds.h"
#include "core/network/HttpClient.h"
#include "core/services/DeviceIdentityService.h"
#include "core/services/WebPanelAnswer.h"
#include "core/services/WebPanelSettings.h"
#include "core/app/AppContainer.h"
#include "core/app/StoreAccess.h"
#include "core/utils/LogCategories.h"

#include <QDateTime>
#include <QDebug>
#include <QHostAddress>
#include <QJsonDocument>
#include <QSet>
#include <QUrlQuery>

#include <exception>
#include <stdexcept>
#include <utility>

namespace {

constexpr int kPanelTimeoutMs = 15000;
constexpr int kDeleteTimeoutMs = 4000;

void logPanel(const QString& line) {
    qCInfo(lcApp).noquote() << QStringLiteral("[Lumora] ") + line;
}

QString panelErrorText(const std::exception& e) {
    return QString::fromUtf8(e.what());
}

QString field(const QJsonObject& o, const QString& key) {
    return WebPanelAnswer::field(o, key);
}

QString lowerTrimmed(const QString& s) {
    return s.trimmed().toLower();
}

bool startsWithScheme(const QString& s) {
    return s.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
           s.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

bool isLoopback(const QString& host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) {
        return true;
    }
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

HttpClientOptions panelClientOptions() {
    return {
        .connectTimeoutMs = kPanelTimeoutMs,
        .receiveTimeoutMs = kPanelTimeoutMs,
        .sendTimeoutMs = kPanelTimeoutMs,
        .defaultHeaders = {{"Content-Type", "application/json"}, {"Accept", "application/json"}},
        .statusPolicy = HttpStatusPolicy::EveryStatusIsResponse,
        .maxBodyBytes = AnswerBounds::kPanel};
}

} // namespace

LumoraApiService::LumoraApiService(AppContainer& container)
    : LumoraApiService(container.get<StoreAccess>().db(), container.get<DeviceIdentityService>()) {}

LumoraApiService::LumoraApiService(DatabaseHelper& store, DeviceIdentityService& identity)
    : m_store(store), m_identity(identity),
      m_client(std::make_unique<HttpClient>(panelClientOptions())) {}

LumoraApiService::~LumoraApiService() = default;

QString LumoraApiService::normalize(const QString& address) {
    QString s = address.trimmed().toLower();
    if (s.startsWith(QLatin1String("http://"))) {
        s.remove(0, 7);
    } else if (s.startsWith(QLatin1String("https://"))) {
        s.remove(0, 8);
    }
    while (s.endsWith(QLatin1Char('/'))) {
        s.chop(1);
    }
    if (s.endsWith(QLatin1String("/player_api.php"))) {
        s.chop(15);
    }
    return s;
}

QString LumoraApiService::getHostAndPort(const QString& address) {
    QString s = address.trimmed();
    if (!startsWithScheme(s)) {
        s.prepend(QLatin1String("http://"));
    }
    const QUrl url(s, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) {
        return {};
    }
    const bool https = url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    return url.host().toLower() + QLatin1Char(':') + QString::number(url.port(https ? 443 : 80));
}

QString LumoraApiService::withoutCredentials(const QString& address) {
    QUrl url(address);
    if (!url.isValid()) {
        return address;
    }
    bool changed = false;
    if (!url.userInfo().isEmpty()) {
        url.setUserInfo({});
        changed = true;
    }
    QUrlQuery query(url);
    const auto items = query.queryItems(QUrl::FullyEncoded);
    QUrlQuery kept;
    for (const auto& [key, value] : items) {
        const QString k = key.toLower();
        if (k == QLatin1String("username") || k == QLatin1String("password") ||
            k == QLatin1String("user") || k == QLatin1String("pass")) {
            changed = true;
            continue;
        }
        kept.addQueryItem(key, value);
    }
    if (!changed) {
        return address;
    }
    url.setQuery(kept.isEmpty() ? QString() : kept.toString(QUrl::FullyEncoded), QUrl::StrictMode);
    return url.toString(QUrl::FullyEncoded);
}

QCoro::Task<std::optional<QUrl>> LumoraApiService::panelUrl(QString path) {
    auto baseTask = m_store.getSetting(settingkeys::kWebPanelApiBase, webpanel::kDefaultApiBase);
    const std::optional<QString> setting = co_await std::move(baseTask);
    QString base = setting.value_or(webpanel::kDefaultApiBase).trimmed();
    while (base.endsWith(QLatin1Char('/'))) {
        base.chop(1);
    }
    if (!path.startsWith(QLatin1Char('/'))) {
        path.prepend(QLatin1Char('/'));
    }
    const QUrl url(base + path, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // The device key travels with every call, so it only goes out encrypted; plain http is left
    // for a panel on this machine.
    const bool secure = scheme == QLatin1String("https") ||
                        (scheme == QLatin1String("http") && isLoopback(url.host()));
    if (!url.isValid() || url.host().isEmpty() || !secure) {
        logPanel(QStringLiteral("Web panel address refused (it must be https): ") +
                 HttpClient::redactedAddress(url));
        co_return std::nullopt;
    }
    co_return url;
}

QCoro::Task<QString> LumoraApiService::playlistPageAddress() {
    auto task =
        m_store.getSetting(settingkeys::kWebPanelPlaylistPage, webpanel::kDefaultPlaylistPage);
    const std::optional<QString> page = co_await std::move(task);
    co_return page.value_or(webpanel::kDefaultPlaylistPage);
}

QCoro::Task<std::optional<QList<QJsonObject>>>
LumoraApiService::_deviceLookup(PairingIdentity identity) {
    auto lookup = lookupReporting(std::move(identity));
    Lookup answer = co_await std::move(lookup);
    co_return std::move(answer.playlists);
}

QCoro::Task<LumoraApiService::Lookup> LumoraApiService::lookupReporting(PairingIdentity identity) {
    auto pathTask =
        m_store.getSetting(settingkeys::kWebPanelLookupPath, webpanel::kDefaultLookupPath);
    const std::optional<QString> path = co_await std::move(pathTask);
    auto urlTask = panelUrl(path.value_or(webpanel::kDefaultLookupPath));
    const std::optional<QUrl> url = co_await std::move(urlTask);
    if (!url) {
        co_return Lookup{std::nullopt, QStringLiteral("The web panel address is not usable.")};
    }
    const QJsonObject body{{QStringLiteral("device_id"), identity.mac.toUpper()},
                           {QStringLiteral("device_key"), identity.pin}};
    auto request = m_client->postJson(*url, QJsonDocument(body));
    const HttpResponse response = co_await std::move(request);
    if (!response.hasResponse) {
        const QString why = response.errorText.trimmed();
        co_return Lookup{std::nullopt, why.isEmpty()
                                           ? QStringLiteral("The web panel could not be reached.")
                                           : QStringLiteral("The web panel could not be reached: "
                                                            "%1.")
                                                 .arg(why)};
    }
    if (response.status != 200) {
        co_return Lookup{std::nullopt,
                         QStringLiteral("The web panel answered HTTP %1.").arg(response.status)};
    }
    auto playlists = WebPanelAnswer::playlists(response.body);
    if (!playlists) {
        co_return Lookup{std::nullopt, QStringLiteral("The web panel's answer could not be read.")};
    }
    // What the settings show as the last sync: a real answer, not an attempt.
    try {
        auto stamping = m_store.setSetting(settingkeys::kWebPanelLastSync,
                                           QString::number(QDateTime::currentSecsSinceEpoch()));
        co_await std::move(stamping);
    } catch (const std::exception&) {
    }
    co_return Lookup{std::move(playlists), {}};
}

QCoro::Task<std::optional<QString>>
LumoraApiService::addPlaylistRemote(Record playlist, std::optional<qint64> localPlaylistId) {
    try {
        auto identityTask = m_identity.getIdentity();
        const PairingIdentity identity = co_await std::move(identityTask);
        const QString url = record::textOf(playlist, QStringLiteral("url"));
        const QString username = record::textOf(playlist, QStringLiteral("username"));
        const QJsonObject body{
            {QStringLiteral("device_id"), identity.mac.toUpper()},
            {QStringLiteral("device_key"), identity.pin},
            {QStringLiteral("name"),
             record::textOf(playlist, QStringLiteral("name"), QStringLiteral("Playlist"))},
            {QStringLiteral("type"),
             record::textOf(playlist, QStringLiteral("type"), QStringLiteral("m3u")).toLower()},
            {QStringLiteral("url"), url},
            {QStringLiteral("username"), username},
            {QStringLiteral("password"), record::textOf(playlist, QStringLiteral("password"))},
            {QStringLiteral("epg_url"), record::textOf(playlist, QStringLiteral("epg_url"))},
        };
        auto urlTask = panelUrl(webpanel::kAddPath);
        const std::optional<QUrl> address = co_await std::move(urlTask);
        if (!address) {
            co_return std::nullopt;
        }
        auto request = m_client->postJson(*address, QJsonDocument(body));
        const HttpResponse response = co_await std::move(request);
        if (!response.hasResponse) {
            throw std::runtime_error(response.errorText.toStdString());
        }
        const auto list = WebPanelAnswer::playlists(response.body);
        if (response.status != 200 || !list) {
            throw std::runtime_error(
                QStringLiteral("HTTP %1 from the web panel").arg(response.status).toStdString());
        }
        const QString id = WebPanelAnswer::addedId(*list, url, username);
        if (id.isEmpty()) {
            co_return std::nullopt;
        }
        if (localPlaylistId) {
            auto write = m_store.updatePlaylistServerId(*localPlaylistId, id);
            co_await std::move(write);
        }
        co_return id;
    } catch (const std::exception& e) {
        logPanel(QStringLiteral("addPlaylistRemote error: ") + panelErrorText(e));
    }
    co_return std::nullopt;
}

QCoro::Task<> LumoraApiService::deleteById(PairingIdentity identity, QString playlistId) {
    auto urlTask = panelUrl(webpanel::kDeletePath);
    const std::optional<QUrl> address = co_await std::move(urlTask);
    if (!address) {
        throw std::runtime_error("the web panel address is not usable");
    }
    const QJsonObject body{{QStringLiteral("device_id"), identity.mac.toUpper()},
                           {QStringLiteral("device_key"), identity.pin},
                           {QStringLiteral("playlist_id"), playlistId}};
    auto request = m_client->postJson(
        *address, QJsonDocument(body),
        {.sendTimeoutMs = kDeleteTimeoutMs, .receiveTimeoutMs = kDeleteTimeoutMs});
    const HttpResponse response = co_await std::move(request);
    if (!response.hasResponse) {
        throw std::runtime_error(response.errorText.toStdString());
    }
}

QCoro::Task<> LumoraApiService::deletePlaylistRemote(QString name, QString serverId, QString url,
                                                     QString username) {
    try {
        auto identityTask = m_identity.getIdentity();
        const PairingIdentity identity = co_await std::move(identityTask);
        if (!serverId.isEmpty()) {
            auto del = deleteById(identity, serverId);
            co_await std::move(del);
            logPanel(QStringLiteral("Deleted playlist from server by ID: ") + serverId);
        }
        auto lookupTask = _deviceLookup(identity);
        const std::optional<QList<QJsonObject>> answer = co_await std::move(lookupTask);
        if (!answer) {
            co_return;
        }
        for (const QJsonObject& entry : *answer) {
            const QString id = field(entry, QStringLiteral("id"));
            if (id.isEmpty()) {
                continue;
            }
            const QString entryName = field(entry, QStringLiteral("name"));
            const bool sameId = !serverId.isEmpty() && id == serverId;
            const bool sameLink =
                !url.isEmpty() && field(entry, QStringLiteral("url")) == url &&
                (username.isEmpty() || field(entry, QStringLiteral("username")) == username);
            const bool sameName = !name.isEmpty() && entryName == name;
            if (sameId || sameLink || sameName) {
                auto del = deleteById(identity, id);
                co_await std::move(del);
                logPanel(QStringLiteral("Cleaned up matching server playlist: %1 (id: %2)")
                             .arg(entryName, id));
            }
        }
    } catch (const std::exception& e) {
        logPanel(QStringLiteral("deletePlaylistRemote error: ") + panelErrorText(e));
    }
}

QCoro::Task<bool> LumoraApiService::syncWith(WebPanelImporter importer) {
    auto sync = syncReporting(std::move(importer));
    const SyncReport report = co_await std::move(sync);
    co_return report.result == SyncResult::Changed;
}

QCoro::Task<LumoraApiService::SyncReport>
LumoraApiService::syncReporting(WebPanelImporter importer) {
    QString failure;
    try {
        auto identityTask = m_identity.getIdentity();
        const PairingIdentity identity = co_await std::move(identityTask);
        auto lookupTask = lookupReporting(identity);
        const Lookup answer = co_await std::move(lookupTask);
        if (!answer.playlists) {
            co_return SyncReport{SyncResult::Failed, answer.failure};
        }
        const QList<QJsonObject>& panel = *answer.playlists;
        bool changed = false;

        // Ids the panel holds now: its list plus whatever this sync pushed to it, so a playlist
        // pushed a moment ago is not taken for one the panel deleted.
        QSet<QString> panelIds;
        for (const QJsonObject& entry : panel) {
            panelIds.insert(field(entry, QStringLiteral("id")));
        }

        auto localsTask = m_store.getPlaylists();
        const RecordList locals = co_await std::move(localsTask);
        for (const Record& local : locals) {
            const qint64 localId = record::intOf(local, QStringLiteral("id"));
            const QString url = record::textOf(local, QStringLiteral("url"));
            const QString username = record::textOf(local, QStringLiteral("username"));
            const QString serverId = record::textOf(local, QStringLiteral("server_id"));
            const QJsonObject* match = nullptr;
            for (const QJsonObject& entry : panel) {
                const bool sameId =
                    !serverId.isEmpty() && field(entry, QStringLiteral("id")) == serverId;
                const bool sameLink =
                    !url.isEmpty() && field(entry, QStringLiteral("url")) == url &&
                    (username.isEmpty() || field(entry, QStringLiteral("username")) == username);
                if (sameId || sameLink) {
                    match = &entry;
                    break;
                }
            }
            if (match) {
                const QString entryId = field(*match, QStringLiteral("id"));
                if (!entryId.isEmpty() && entryId != serverId) {
                    auto write = m_store.updatePlaylistServerId(localId, entryId);
                    co_await std::move(write);
                }
                continue;
            }
            // The panel knew this playlist and no longer lists it: it was deleted there, and
            // the delete phase removes the local copy. Pushing it back would undo that deletion
            // on the panel and bring the playlist back on the next sync.
            if (!serverId.isEmpty() && !panel.isEmpty()) {
                continue;
            }
            logPanel(QStringLiteral("Pushing local playlist to server: ") +
                     record::textOf(local, QStringLiteral("name")));
            auto push = addPlaylistRemote(local, localId);
            const std::optional<QString> pushedId = co_await std::move(push);
            if (pushedId) {
                changed = true;
                panelIds.insert(*pushedId);
            }
        }

        auto againTask = m_store.getPlaylists();
        const RecordList current = co_await std::move(againTask);

        for (const QJsonObject& entry : panel) {
            const QString id = field(entry, QStringLiteral("id"));
            const QString url = field(entry, QStringLiteral("url"));
            if (url.isEmpty()) {
                continue;
            }
            const QString name = entry.contains(QStringLiteral("name")) &&
                                         !entry.value(QStringLiteral("name")).isNull()
                                     ? field(entry, QStringLiteral("name"))
                                     : QStringLiteral("Remote Playlist");
            const QString typeText = field(entry, QStringLiteral("type")).toLower();
            const QString type = typeText.isEmpty() ? QStringLiteral("m3u") : typeText;
            const QString username = field(entry, QStringLiteral("username"));
            const QString password = field(entry, QStringLiteral("password"));
            const QString epgUrl = field(entry, QStringLiteral("epg_url"));

            const QString user = lowerTrimmed(username);
            const QString entryNormal = normalize(url);
            const QString entryHost = getHostAndPort(url);
            const Record* copy = nullptr;
            for (const Record& local : current) {
                const QString localUrl = record::textOf(local, QStringLiteral("url"));
                const QString localName = record::textOf(local, QStringLiteral("name"));
                const bool usersAgree =
                    user.isEmpty() ||
                    lowerTrimmed(record::textOf(local, QStringLiteral("username"))) == user;
                const QString localNormal = normalize(localUrl);
                if ((!id.isEmpty() && record::textOf(local, QStringLiteral("server_id")) == id) ||
                    (localNormal == entryNormal && usersAgree) ||
                    (!entryHost.isEmpty() && entryHost == getHostAndPort(localUrl) && usersAgree) ||
                    (lowerTrimmed(localName) == lowerTrimmed(name) && usersAgree) ||
                    (localName == name && !localNormal.isEmpty())) {
                    copy = &local;
                    break;
                }
            }
            if (copy) {
                const qint64 copyId = record::intOf(*copy, QStringLiteral("id"));
                if (!id.isEmpty() && copyId != 0 &&
                    record::textOf(*copy, QStringLiteral("server_id")) != id) {
                    auto write = m_store.updatePlaylistServerId(copyId, id);
                    co_await std::move(write);
                }
                continue;
            }

            logPanel(
                QStringLiteral("Auto-importing new server playlist to app: %1 (id: %2, epg: %3)")
                    .arg(name, id, withoutCredentials(epgUrl)));
            try {
                if (type == QLatin1String("xtream") && !username.isEmpty()) {
                    auto run = importer.importXtream(name, username, password, url, epgUrl, id);
                    (void)co_await std::move(run);
                } else {
                    auto run = importer.importM3u(name, url, epgUrl, id);
                    (void)co_await std::move(run);
                }
                changed = true;
            } catch (const std::exception& e) {
                logPanel(
                    QStringLiteral("Auto-import error for %1: %2").arg(name, panelErrorText(e)));
            }
        }

        if (!panel.isEmpty()) {
            for (const Record& local : current) {
                const QString serverId = record::textOf(local, QStringLiteral("server_id"));
                if (serverId.isEmpty() || panelIds.contains(serverId)) {
                    continue;
                }
                logPanel(QStringLiteral(
                             "Playlist was deleted on server web panel. Removing local copy: ") +
                         record::textOf(local, QStringLiteral("name")));
                auto drop = m_store.deletePlaylist(record::intOf(local, QStringLiteral("id")));
                co_await std::move(drop);
                changed = true;
            }
        }
        co_return SyncReport{changed ? SyncResult::Changed : SyncResult::Unchanged, {}};
    } catch (const std::exception& e) {
        failure = panelErrorText(e);
        logPanel(QStringLiteral("syncPlaylistsSilently error: ") + failure);
    }
    co_return SyncReport{SyncResult::Failed, failure};
}
