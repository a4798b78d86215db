#pragma once

#include "core/app/StoreAccess.h"
#include "shared/channels/ChannelFontSizeNotifier.h"
#include "support/RouterHarness.h"
#include "support/TempDataDir.h"
#include "unit/core/database/StoreTestSupport.h"

#include <QTest>

// A router on a manual clock whose screens use a store of their own with one playlist, into
// which a test puts the catalogue rows it needs.
struct MediaScreenFixture {
    MediaScreenFixture() {
        DatabaseHelper& db = fx.store();
        AppContainer& c = harness.container;
        c.provide<StoreAccess>([&db](AppContainer&) { return std::make_unique<StoreAccess>(db); });
        c.provide<ChannelFontSizeNotifier>(
            [&db](AppContainer&) { return std::make_unique<ChannelFontSizeNotifier>(db); });
        playlistId = storetest::wait(db.insertPlaylist(
            {{"name", "Mine"}, {"type", "M3U"}, {"url", "http://127.0.0.1:9/list.m3u"}}));
    }

    // Store answers still on their way resume screens: let them land while those still exist.
    ~MediaScreenFixture() { QTest::qWait(100); }
    MediaScreenFixture(const MediaScreenFixture&) = delete;
    MediaScreenFixture& operator=(const MediaScreenFixture&) = delete;

    DatabaseHelper& db() { return fx.store(); }

    // Adds a row and returns its id.
    qint64 add(const QString& name, const QString& type, const QString& group = {},
               bool favorite = true) {
        storetest::wait(db().insertChannelsBatch(
            {Record{{"playlist_id", playlistId},
                    {"name", name},
                    {"stream_url", "http://127.0.0.1:9/" + type + "/" + name},
                    {"group_title", group},
                    {"stream_type", type},
                    {"is_favorite", favorite ? 1 : 0}}}));
        return ++lastId;
    }

    template <class F> static bool until(F done, int timeoutMs = 5000) {
        return QTest::qWaitFor(done, timeoutMs);
    }

    TempDataDir dataDir;
    storetest::StoreFixture fx;
    RouterHarness harness;
    qint64 playlistId = 0;
    qint64 lastId = 0;
};
