#pragma once

#include "core/utils/Record.h"

#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>

// How the web panel's playlists and the local ones are paired during a sync and a delete. Pure
// rules over records and panel entries, so they are tested on tables of cases; the service does
// the asking and the writing.
class WebPanelMatch {
public:
    // A panel entry read for importing it into the app: the panel's defaults filled in.
    struct Entry {
        QString id;
        QString url;
        QString name;
        QString type;
        QString username;
        QString password;
        QString epgUrl;
    };
    [[nodiscard]] static Entry entryOf(const QJsonObject& entry);

    // The panel entry a local playlist already is: the one with its panel id, else the one with
    // its link (and its user, when the local playlist has one). Null when the panel lacks it.
    [[nodiscard]] static const QJsonObject* panelEntryOf(const Record& local,
                                                         const QList<QJsonObject>& panel);

    // Whether a local playlist the panel does not list goes to the panel. One the panel knew (it
    // has a panel id) was deleted there, unless the panel lists nothing at all: pushing it back
    // would undo that deletion.
    [[nodiscard]] static bool pushesToPanel(const Record& local, bool panelEmpty);

    // The local copy of a panel entry, null when there is none: the same panel id; or, with the
    // users agreeing (the entry names none, or the same one in any case), the same address
    // (normalised), the same host and port, or the same name in any case; or exactly the same
    // name on a local playlist that has an address.
    [[nodiscard]] static const Record* localCopyOf(const Entry& entry, const RecordList& locals);

    // Local playlists the panel once held and no longer lists (`panelIds`: what it lists now,
    // plus what this sync pushed). An empty panel list removes nothing: it is more likely a
    // panel that lost its data than a user who deleted everything.
    [[nodiscard]] static RecordList deletedOnPanel(const RecordList& locals,
                                                   const QSet<QString>& panelIds, bool panelEmpty);

    // Whether a panel entry is the playlist being deleted: its panel id, its link (and its user
    // when one is given), or its name.
    [[nodiscard]] static bool isDeletedPlaylist(const QJsonObject& entry, const QString& name,
                                                const QString& serverId, const QString& url,
                                                const QString& username);
};
