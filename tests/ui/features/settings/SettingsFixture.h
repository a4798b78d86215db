#pragma once

#include "../../../unit/core/database/StoreTestSupport.h"
#include "core/app/StoreAccess.h"
#include "core/ui/TimeFormat.h"
#include "shared/channels/ChannelFontSizeNotifier.h"
#include "shared/widgets/ImageCacheStorage.h"
#include "support/RouterHarness.h"

#include <QTemporaryDir>
#include <QTest>

// A router on a manual clock whose screens use a store of their own and an image cache in a
// folder of their own.
struct SettingsFixture {
    SettingsFixture() {
        DatabaseHelper& db = fx.store();
        AppContainer& c = harness.container;
        c.provide<StoreAccess>([&db](AppContainer&) { return std::make_unique<StoreAccess>(db); });
        c.provide<ChannelFontSizeNotifier>(
            [&db](AppContainer&) { return std::make_unique<ChannelFontSizeNotifier>(db); });
        c.provide<TimeFormat>([&db](AppContainer&) { return std::make_unique<TimeFormat>(&db); });
        c.provide<ImageCacheStorage>([this](AppContainer&) {
            return std::make_unique<ImageCacheStorage>(cacheDir.path(), memory);
        });
    }
    // Store answers still on their way resume screens: let them land while those still exist.
    ~SettingsFixture() { QTest::qWait(100); }
    SettingsFixture(const SettingsFixture&) = delete;
    SettingsFixture& operator=(const SettingsFixture&) = delete;

    DatabaseHelper& db() { return fx.store(); }

    template <class S> S* open(const QString& path) {
        harness.router->go(path);
        RouterHarness::settle();
        return harness.top<S>();
    }

    // Runs the event loop until `done` holds (the store answers on its own thread).
    template <class F> static bool until(F done, int timeoutMs = 10000) {
        return QTest::qWaitFor(done, timeoutMs);
    }

    storetest::StoreFixture fx;
    QTemporaryDir cacheDir;
    ImageCache memory;
    RouterHarness harness;
};
