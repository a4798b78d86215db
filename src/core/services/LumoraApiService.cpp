/*
 * Keeps the app's playlists and those of a web panel in step, and offers the address helpers this
 * needs. Each panel call identifies the device by its pairing identity and gets its address from
 * panelUrl(), which refuses unsuitable ones. A sync runs in a fixed order: look up the panel's
 * list, link or push local playlists, import what only the panel has, then drop what the panel
 * deleted. The set of panel ids is shared between the pushing and dropping steps. The add, delete
 * and sync entry points catch standard exceptions and log them, while deleteById() throws to its
 * caller.
 */
#include "core/services/LumoraApiService.h"

#include "core/database/DatabaseHelper.h"
#include "core/database/SettingKeys.h"
#include "core/network/AnswerBounds.h"
#include "core/network/HttpClient.h"
#include "core/services/DeviceIdentityService.h"
#include "core/services/WebPanelAnswer.h"
#include "core/services/WebPanelMatch.h"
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

// With this policy an HTTP error arrives as an ordinary response, so callers look at `hasResponse`
// first and then judge the status themselves.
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

// Defined here, where HttpClient is a complete type, as the unique_ptr's deleter requires.
LumoraApiService::~LumoraApiService() = default;

// Reduces an address to a form for comparing, not for connecting: the scheme is dropped and
// everything, the path included, becomes lower case.
QString LumoraApiService::normalize(const QString& address) {
    QString s = address.trimmed().toLower();
    if (s.startsWith(QLatin1String("http://"))) {
        s.remove(0, 7);
    } else if (s.startsWith(QLatin1String("https://"))) {
        s.remove(0, 8);
    }
    // Slashes go first, since a trailing one would hide the suffix tested next:
    // "Box:8080/player_api.php/" ends as "box:8080".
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
    // Without a scheme, "box:8080" would be parsed as the scheme "box" followed by a path.
    if (!startsWithScheme(s)) {
        s.prepend(QLatin1String("http://"));
    }
    const QUrl url(s, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) {
        return {};
    }
    const bool https = url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    // The scheme's usual port is filled in, so "Box" and "box:80" both give "box:80". An address
    // that cannot be parsed has already returned empty, so callers must not take two empty results
    // for the same server.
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
    // Read and added back in encoded form, so the escapes in the remaining items survive
    // unchanged.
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
    // With nothing removed, the caller gets its own text back rather than one rewritten by QUrl.
    if (!changed) {
        return address;
    }
    // A null query also removes the "?". With "?username=a&type=m3u&password=b" only "?type=m3u"
    // is left.
    url.setQuery(kept.isEmpty() ? QString() : kept.toString(QUrl::FullyEncoded), QUrl::StrictMode);
    return url.toString(QUrl::FullyEncoded);
}

QCoro::Task<std::optional<QUrl>> LumoraApiService::panelUrl(QString path) {
    auto baseTask = m_store.getSetting(settingkeys::kWebPanelApiBase, webpanel::kDefaultApiBase);
    const std::optional<QString> setting = co_await std::move(baseTask);
    QString base = setting.value_or(webpanel::kDefaultApiBase).trimmed();
    // Trailing slashes are cut here and a leading one is ensured on the path below, so base and
    // path meet with a slash between them whichever way the setting was typed.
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
    // A refusal is a normal result, not an exception; callers have to handle nullopt before they
    // build a request.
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

// Passes on only the playlists of lookupReporting() and drops the failure text. Nullopt means the
// lookup failed, while an empty list means the panel answered and holds none; callers that delete
// must keep the two apart.
QCoro::Task<std::optional<QList<QJsonObject>>>
LumoraApiService::deviceLookup(PairingIdentity identity) {
    auto lookup = lookupReporting(std::move(identity));
    Lookup answer = co_await std::move(lookup);
    co_return std::move(answer.playlists);
}

// Asks the panel for this device's playlists. Each expected failure returns its own readable
// sentence with no list, in the order address, connection, status, content, so the first obstacle
// is the one reported.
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
    // Has to come before the status test: without a response the status says nothing about the
    // panel.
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
        // Reached only once the list has been read. A standard exception from this write is
        // swallowed, because the answer in hand is worth more than its time stamp.
        auto stamping = m_store.setSetting(settingkeys::kWebPanelLastSync,
                                           QString::number(QDateTime::currentSecsSinceEpoch()));
        co_await std::move(stamping);
    } catch (const std::exception&) {
    }
    co_return Lookup{std::move(playlists), {}};
}

// Sends one playlist to the panel and returns the id the panel gave it. Standard exceptions are
// logged and become nullopt, so a sync that pushes several playlists carries on with the next one.
// Nullopt does not prove that the panel stored nothing: the id may merely not have been found in
// its answer.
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
        // An unreadable body is treated like a bad status, so the log can show "HTTP 200" for an
        // answer that held no list.
        if (response.status != 200 || !list) {
            throw std::runtime_error(
                QStringLiteral("HTTP %1 from the web panel").arg(response.status).toStdString());
        }
        // The panel answers with a list rather than a single id, so the new entry is looked up in
        // it by address and user name.
        const QString id = WebPanelAnswer::addedId(*list, url, username);
        if (id.isEmpty()) {
            co_return std::nullopt;
        }
        // Storing the id ties the local record to the panel entry, so that later syncs can compare
        // the two by id.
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

// Asks the panel to remove one entry. It throws when the address is refused or no response
// arrives, which also ends the clean-up loop of deletePlaylistRemote() at that entry.
QCoro::Task<> LumoraApiService::deleteById(PairingIdentity identity, QString playlistId) {
    auto urlTask = panelUrl(webpanel::kDeletePath);
    const std::optional<QUrl> address = co_await std::move(urlTask);
    if (!address) {
        throw std::runtime_error("the web panel address is not usable");
    }
    const QJsonObject body{{QStringLiteral("device_id"), identity.mac.toUpper()},
                           {QStringLiteral("device_key"), identity.pin},
                           {QStringLiteral("playlist_id"), playlistId}};
    // Sending and receiving get 4 seconds here instead of the client's 15, so an unresponsive
    // panel holds up a deletion for less time.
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
        // A playlist that was never linked has no server id; it can still be found by the search
        // below.
        if (!serverId.isEmpty()) {
            auto del = deleteById(identity, serverId);
            co_await std::move(del);
            logPanel(QStringLiteral("Deleted playlist from server by ID: ") + serverId);
        }
        // The list is fetched after the first deletion, so it shows what is left: further entries
        // for the same playlist, or the playlist itself when its id was unknown. A throw from the
        // first deletion skips this search.
        auto lookupTask = deviceLookup(identity);
        const std::optional<QList<QJsonObject>> answer = co_await std::move(lookupTask);
        if (!answer) {
            co_return;
        }
        for (const QJsonObject& entry : *answer) {
            const QString id = field(entry, QStringLiteral("id"));
            // Deletion works by id alone, so an entry without one cannot be removed.
            if (id.isEmpty()) {
                continue;
            }
            const QString entryName = field(entry, QStringLiteral("name"));
            if (WebPanelMatch::isDeletedPlaylist(entry, name, serverId, url, username)) {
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

// True only when the sync changed something; a failed sync and one that found nothing to do both
// give false. Use syncReporting() to tell them apart.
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
        // Stops before any step runs. Treating a failed lookup as an empty list would make local
        // playlists look deleted on the panel.
        if (!answer.playlists) {
            co_return SyncReport{SyncResult::Failed, answer.failure};
        }
        // Refers into `answer`, which lives in the coroutine's frame, so the reference stays good
        // across the awaits below.
        const QList<QJsonObject>& panel = *answer.playlists;

        // Ids the panel holds now: its list plus whatever this sync pushed to it, so a playlist
        // pushed a moment ago is not taken for one the panel deleted.
        QSet<QString> panelIds;
        for (const QJsonObject& entry : panel) {
            panelIds.insert(field(entry, QStringLiteral("id")));
        }
        // Must finish before the dropping step, because it adds the newly pushed ids to
        // `panelIds`.
        auto pushing = linkOrPushLocals(panel, panelIds);
        bool changed = co_await std::move(pushing);

        // Read again because the step above may have written server ids. A playlist pushed a
        // moment ago carries its new id only in these fresh records.
        auto againTask = m_store.getPlaylists();
        const RecordList current = co_await std::move(againTask);
        auto importing = importPanelOnly(panel, current, importer);
        // The await stands left of the "||" on purpose: with `changed` first, a true value would
        // short-circuit the expression and the step would never run.
        changed = co_await std::move(importing) || changed;
        // Works on the records read before the import, so playlists imported in this sync are not
        // candidates for removal.
        auto dropping = dropDeletedOnPanel(current, panelIds, panel.isEmpty());
        changed = co_await std::move(dropping) || changed;
        co_return SyncReport{changed ? SyncResult::Changed : SyncResult::Unchanged, {}};
    } catch (const std::exception& e) {
        // Steps already finished are not rolled back: links, pushes and imports made before the
        // throw remain, although the report says Failed.
        failure = panelErrorText(e);
        logPanel(QStringLiteral("syncPlaylistsSilently error: ") + failure);
    }
    co_return SyncReport{SyncResult::Failed, failure};
}

// Gives local playlists their panel id, pushing those the panel lacks. Returns true only when a
// push succeeded; correcting a stored id is not reported as a change. Ids of pushed playlists are
// added to `panelIds` for the caller.
QCoro::Task<bool> LumoraApiService::linkOrPushLocals(const QList<QJsonObject>& panel,
                                                     QSet<QString>& panelIds) {
    bool changed = false;
    auto localsTask = m_store.getPlaylists();
    const RecordList locals = co_await std::move(localsTask);
    for (const Record& local : locals) {
        const qint64 localId = record::intOf(local, QStringLiteral("id"));
        if (const QJsonObject* match = WebPanelMatch::panelEntryOf(local, panel)) {
            const QString entryId = field(*match, QStringLiteral("id"));
            // Writes only a real difference, so a sync of already linked playlists leaves the
            // store alone. An entry without an id must not wipe a stored one.
            if (!entryId.isEmpty() &&
                entryId != record::textOf(local, QStringLiteral("server_id"))) {
                auto write = m_store.updatePlaylistServerId(localId, entryId);
                co_await std::move(write);
            }
            continue;
        }
        // The delete phase removes a local copy of what the panel deleted.
        if (!WebPanelMatch::pushesToPanel(local, panel.isEmpty())) {
            continue;
        }
        logPanel(QStringLiteral("Pushing local playlist to server: ") +
                 record::textOf(local, QStringLiteral("name")));
        auto push = addPlaylistRemote(local, localId);
        const std::optional<QString> pushedId = co_await std::move(push);
        // A failed push was already logged by addPlaylistRemote() and does not stop the loop.
        if (pushedId) {
            changed = true;
            panelIds.insert(*pushedId);
        }
    }
    co_return changed;
}

// Brings in panel entries that have no local copy and links those that have one. Returns true when
// at least one import went through; links alone leave it false.
QCoro::Task<bool> LumoraApiService::importPanelOnly(const QList<QJsonObject>& panel,
                                                    const RecordList& current,
                                                    WebPanelImporter& importer) {
    bool changed = false;
    for (const QJsonObject& raw : panel) {
        const WebPanelMatch::Entry entry = WebPanelMatch::entryOf(raw);
        // An entry without an address gives the importer nothing to load.
        if (entry.url.isEmpty()) {
            continue;
        }
        if (const Record* copy = WebPanelMatch::localCopyOf(entry, current)) {
            const qint64 copyId = record::intOf(*copy, QStringLiteral("id"));
            // A record whose id reads as 0 cannot be addressed in the store, and an empty panel id
            // would erase the link, so both are left alone.
            if (!entry.id.isEmpty() && copyId != 0 &&
                record::textOf(*copy, QStringLiteral("server_id")) != entry.id) {
                auto write = m_store.updatePlaylistServerId(copyId, entry.id);
                co_await std::move(write);
            }
            continue;
        }
        logPanel(QStringLiteral("Auto-importing new server playlist to app: %1 (id: %2, epg: %3)")
                     .arg(entry.name, entry.id, withoutCredentials(entry.epgUrl)));
        try {
            // An "xtream" entry without a user name cannot be opened as an account and takes the
            // M3U path instead.
            if (entry.type == QLatin1String("xtream") && !entry.username.isEmpty()) {
                auto run = importer.importXtream(entry.name, entry.username, entry.password,
                                                 entry.url, entry.epgUrl, entry.id);
                (void)co_await std::move(run);
            } else {
                auto run = importer.importM3u(entry.name, entry.url, entry.epgUrl, entry.id);
                (void)co_await std::move(run);
            }
            // Set only after the import has returned. The try block surrounds a single entry, so
            // one broken playlist is logged and the rest are still imported.
            changed = true;
        } catch (const std::exception& e) {
            logPanel(
                QStringLiteral("Auto-import error for %1: %2").arg(entry.name, panelErrorText(e)));
        }
    }
    co_return changed;
}

// Removes the local copies of playlists that WebPanelMatch reports as deleted on the panel, and
// returns whether there were any. The caller must pass the ids including this sync's pushes, and
// only after a successful lookup.
QCoro::Task<bool> LumoraApiService::dropDeletedOnPanel(const RecordList& current,
                                                       const QSet<QString>& panelIds,
                                                       bool panelEmpty) {
    // The full list is settled before the first removal, so deleting one record cannot influence
    // the choice of the others.
    const RecordList gone = WebPanelMatch::deletedOnPanel(current, panelIds, panelEmpty);
    for (const Record& local : gone) {
        logPanel(QStringLiteral("Playlist was deleted on server web panel. Removing local copy: ") +
                 record::textOf(local, QStringLiteral("name")));
        // Deletes by the local id, not the server id. A throw here leaves the remaining copies in
        // place and makes the sync report Failed.
        auto drop = m_store.deletePlaylist(record::intOf(local, QStringLiteral("id")));
        co_await std::move(drop);
    }
    co_return !gone.isEmpty();
}
