/*
 * Checks the rules that pair local playlists with the entries of a web panel and decide what a
 * sync removes or sends. Panel JSON is first turned into an entry with defaults filled in;
 * matching then goes by server id, address, user or name, and how strict it is depends on the
 * direction. The tests are tables of pure calls, with no network or store.
 */
#include "core/services/WebPanelMatch.h"

#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// Every record gets the same local id, so that field cannot be what tells two playlists apart. An
// empty server_id marks a playlist with no counterpart on the panel yet.
Record local(const QString& name, const QString& url, const QString& user = {},
             const QString& serverId = {}) {
    return {{"id", 1}, {"name", name}, {"url", url}, {"username", user}, {"server_id", serverId}};
}

// The id is a QJsonValue because the cases send it both as a number and as a string.
QJsonObject panelEntry(const QJsonValue& id, const QString& name, const QString& url,
                       const QString& user = {}) {
    return {{"id", id}, {"name", name}, {"url", url}, {"username", user}};
}

} // namespace

TEST(WebPanelMatchTest, EntryFillsThePanelsDefaults) {
    // A null name counts as missing, just like the absent type, and the number 7 becomes the text
    // "7".
    const auto bare = WebPanelMatch::entryOf(QJsonObject{{"id", 7}, {"name", QJsonValue()},
                                                         {"url", "http://a.example/l.m3u"}});
    EXPECT_EQ(bare.id, "7");
    EXPECT_EQ(bare.name, "Remote Playlist");
    EXPECT_EQ(bare.type, "m3u");
    EXPECT_EQ(WebPanelMatch::entryOf(QJsonObject{{"type", "Xtream"}, {"name", "N"}}).type,
              "xtream");
}

TEST(WebPanelMatchTest, LocalPlaylistFindsItsPanelEntry) {
    const QList<QJsonObject> panel{panelEntry(5, "Five", "http://five.example/l.m3u"),
                                   panelEntry(6, "Six", "http://six.example", "bob")};
    struct Case {
        const char* label;
        Record local;
        int entry; // index into panel, -1: none
    };
    const Case cases[] = {
        {"panel id", local("X", "http://elsewhere.example", {}, "6"), 1},
        {"link, no user of its own", local("X", "http://six.example"), 1},
        {"link and same user", local("X", "http://six.example", "bob"), 1},
        {"link, other user", local("X", "http://six.example", "alice"), -1},
        {"link written differently", local("X", "HTTP://five.example/l.m3u"), -1},
        {"no link, no id", local("Five", ""), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const QJsonObject* found = WebPanelMatch::panelEntryOf(c.local, panel);
        // The result points into the panel list, so comparing addresses shows which entry was
        // picked, not merely an equal one.
        EXPECT_EQ(found, c.entry < 0 ? nullptr : &panel[c.entry]);
    }
}

TEST(WebPanelMatchTest, PanelEntryFindsItsLocalCopy) {
    struct Case {
        const char* label;
        Record local;
        QJsonObject entry;
        bool copy;
    };
    // Here addresses are compared by host and port: a missing scheme or a different path does not
    // matter, and http without a port equals port 80. Users are compared trimmed and without case,
    // so "Bob" equals " bob". The last two cases differ only in the local address: an equal name
    // with another user matches only when there is one.
    const Case cases[] = {
        {"panel id", local("A", "http://a.example", {}, "9"),
         panelEntry("9", "B", "http://b.example"), true},
        {"empty ids are no match", local("A", "http://a.example"),
         panelEntry("", "B", "http://b.example"), false},
        {"same address, user in other case", local("A", "http://h.example:8080/", "Bob"),
         panelEntry(1, "B", "h.example:8080/player_api.php", " bob"), true},
        {"same host and port, other user", local("A", "http://h.example:8080/x", "alice"),
         panelEntry(1, "B", "http://h.example:8080/y", "bob"), false},
        {"same host, entry without user", local("A", "http://h.example/x", "alice"),
         panelEntry(1, "B", "http://h.example:80/y"), true},
        {"name in other case", local(" Sports ", "http://a.example"),
         panelEntry(1, "sports", "http://b.example"), true},
        {"exact name, other user", local("Sports", "http://a.example", "alice"),
         panelEntry(1, "Sports", "http://b.example", "bob"), true},
        {"exact name, other user, local without address", local("Sports", "", "alice"),
         panelEntry(1, "Sports", "http://b.example", "bob"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A named list, because localCopyOf returns a pointer into it.
        const RecordList locals{c.local};
        EXPECT_EQ(WebPanelMatch::localCopyOf(WebPanelMatch::entryOf(c.entry), locals) != nullptr,
                  c.copy);
    }
}

TEST(WebPanelMatchTest, WhatThePanelDroppedIsRemovedAndNotPushedBack) {
    const RecordList locals{local("Kept", "k", {}, "1"), local("Dropped", "d", {}, "2"),
                            local("Never sent", "n")};
    // The panel still lists id 1 only. Id 2 was known there and is gone, so it counts as deleted;
    // the playlist without a server id was not there to begin with and stays.
    const RecordList gone = WebPanelMatch::deletedOnPanel(locals, {"1"}, false);
    ASSERT_EQ(gone.size(), 1);
    EXPECT_EQ(gone[0].value("name"), "Dropped");
    // The flag says whether the panel is empty. While it is not, a playlist that still carries a
    // server id is not sent again, as that would bring back what was deleted there.
    EXPECT_FALSE(WebPanelMatch::pushesToPanel(locals[1], false));
    EXPECT_TRUE(WebPanelMatch::pushesToPanel(locals[2], false));
    // A panel that lists nothing deletes nothing, and gets every playlist back.
    EXPECT_TRUE(WebPanelMatch::deletedOnPanel(locals, {}, true).isEmpty());
    EXPECT_TRUE(WebPanelMatch::pushesToPanel(locals[1], true));
}

TEST(WebPanelMatchTest, DeletedPlaylistMatchesByIdLinkOrName) {
    const QJsonObject entry = panelEntry(4, "Movies", "http://m.example/l", "bob");
    struct Case {
        const char* label;
        // An empty field means that the caller did not give it, and it must not match by itself.
        QString name, serverId, url, user;
        bool match;
    };
    // An empty user accepts any user for the link, while a different one rules the link out. In
    // the last case the user "bob" agrees but nothing else does, so the user alone is no match.
    const Case cases[] = {
        {"id", "", "4", "", "", true},
        {"link and user", "", "", "http://m.example/l", "bob", true},
        {"link, any user", "", "", "http://m.example/l", "", true},
        {"link, other user", "", "", "http://m.example/l", "eve", false},
        {"name", "Movies", "", "", "", true},
        {"nothing given", "", "", "", "", false},
        {"another playlist", "Shows", "5", "http://s.example", "bob", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(WebPanelMatch::isDeletedPlaylist(entry, c.name, c.serverId, c.url, c.user),
                  c.match);
    }
}
