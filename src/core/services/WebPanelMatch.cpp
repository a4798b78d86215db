/*
 * Decides which web panel playlist and which local record stand for the same playlist. `entryOf`
 * turns a raw panel object into an `Entry`, which `localCopyOf` then compares with the local
 * records, while `panelEntryOf` and `isDeletedPlaylist` work on the raw objects and share one
 * link-and-user test. Nothing is stored between calls. The pointers handed back point into the
 * caller's own list, so they hold only while that list lives unchanged.
 */
#include "core/services/WebPanelMatch.h"

#include "core/services/LumoraApiService.h"
#include "core/services/WebPanelAnswer.h"

namespace {

QString foldedText(const QString& s) {
    return s.trimmed().toLower();
}

// The entry's link and user are the playlist's (a local playlist without a user takes any).
bool sameLinkAndUser(const QJsonObject& entry, const QString& url, const QString& username) {
    // An empty address pairs with nothing, so a local playlist without a link cannot match an
    // entry that also lacks one. Text is compared exactly here, without the folding `localCopyOf`
    // uses.
    return !url.isEmpty() && WebPanelAnswer::field(entry, QStringLiteral("url")) == url &&
           (username.isEmpty() || WebPanelAnswer::field(entry, QStringLiteral("username")) == username);
}

} // namespace

WebPanelMatch::Entry WebPanelMatch::entryOf(const QJsonObject& entry) {
    const auto text = [&entry](const char* key) {
        return WebPanelAnswer::field(entry, QString::fromLatin1(key));
    };
    // Only a missing or null name takes the default; a name that is present but empty is kept.
    const bool named =
        entry.contains(QStringLiteral("name")) && !entry.value(QStringLiteral("name")).isNull();
    const QString type = text("type").toLower();
    // The values are matched to the fields of `Entry` by position. All are strings, so a changed
    // order would still compile and silently mix them up.
    return {text("id"),
            text("url"),
            named ? text("name") : QStringLiteral("Remote Playlist"),
            type.isEmpty() ? QStringLiteral("m3u") : type,
            text("username"),
            text("password"),
            text("epg_url")};
}

const QJsonObject* WebPanelMatch::panelEntryOf(const Record& local,
                                               const QList<QJsonObject>& panel) {
    const QString url = record::textOf(local, QStringLiteral("url"));
    const QString username = record::textOf(local, QStringLiteral("username"));
    const QString serverId = record::textOf(local, QStringLiteral("server_id"));
    for (const QJsonObject& entry : panel) {
        const bool sameId =
            !serverId.isEmpty() && WebPanelAnswer::field(entry, QStringLiteral("id")) == serverId;
        if (sameId || sameLinkAndUser(entry, url, username)) {
            return &entry;
        }
    }
    return nullptr;
}

bool WebPanelMatch::pushesToPanel(const Record& local, bool panelEmpty) {
    return record::textOf(local, QStringLiteral("server_id")).isEmpty() || panelEmpty;
}

const Record* WebPanelMatch::localCopyOf(const Entry& entry, const RecordList& locals) {
    const QString user = foldedText(entry.username);
    const QString entryNormal = LumoraApiService::normalize(entry.url);
    const QString entryHost = LumoraApiService::getHostAndPort(entry.url);
    for (const Record& local : locals) {
        const QString localUrl = record::textOf(local, QStringLiteral("url"));
        const QString localName = record::textOf(local, QStringLiteral("name"));
        const bool usersAgree =
            user.isEmpty() || foldedText(record::textOf(local, QStringLiteral("username"))) == user;
        const QString localNormal = LumoraApiService::normalize(localUrl);
        // One passing test is enough. With entry user "ann", a local user " Ann " agrees but "bob"
        // does not; the "bob" record can then match only by panel id, or by its exact name if its
        // normalised address is not empty.
        if ((!entry.id.isEmpty() && record::textOf(local, QStringLiteral("server_id")) == entry.id) ||
            (localNormal == entryNormal && usersAgree) ||
            (!entryHost.isEmpty() && entryHost == LumoraApiService::getHostAndPort(localUrl) &&
             usersAgree) ||
            (foldedText(localName) == foldedText(entry.name) && usersAgree) ||
            (localName == entry.name && !localNormal.isEmpty())) {
            return &local;
        }
    }
    return nullptr;
}

RecordList WebPanelMatch::deletedOnPanel(const RecordList& locals, const QSet<QString>& panelIds,
                                         bool panelEmpty) {
    RecordList gone;
    if (panelEmpty) {
        return gone;
    }
    for (const Record& local : locals) {
        const QString serverId = record::textOf(local, QStringLiteral("server_id"));
        // A playlist without a panel id is never reported. With `panelIds` {3, 5} and locals
        // holding 3, 4 and none, only the one with 4 is returned.
        if (!serverId.isEmpty() && !panelIds.contains(serverId)) {
            gone << local;
        }
    }
    return gone;
}

bool WebPanelMatch::isDeletedPlaylist(const QJsonObject& entry, const QString& name,
                                      const QString& serverId, const QString& url,
                                      const QString& username) {
    // The id and name tests need a non-empty value, so a blank argument cannot match an entry's
    // blank field.
    const bool sameId =
        !serverId.isEmpty() && WebPanelAnswer::field(entry, QStringLiteral("id")) == serverId;
    const bool sameName =
        !name.isEmpty() && WebPanelAnswer::field(entry, QStringLiteral("name")) == name;
    return sameId || sameLinkAndUser(entry, url, username) || sameName;
}
