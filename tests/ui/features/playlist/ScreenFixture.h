/*
 * Gives a UI test screens that run against a store of its own and a simulated provider. The
 * constructor starts the simulator, writes its address into the store as the web panel's base,
 * then registers factories with the router's container, which share that one store. A test adds
 * playlists that point at the same simulator, navigates with the harness's router, and waits in
 * until() for answers that arrive through the event loop.
 */
#pragma once

#include "ProviderSim.h"
#include "core/services/DeviceIdentityService.h"
#include "core/services/LumoraApiService.h"
#include "core/app/StoreAccess.h"
#include "core/app/ActivePlaylistNotifier.h"
#include "core/services/PlaylistAccountStatusService.h"
#include "features/playlist/import/PlaylistImportNotifier.h"
#include "support/RouterHarness.h"
#include "support/TempDataDir.h"
#include "unit/core/database/StoreTestSupport.h"

#include <QTest>

// A router on a manual clock whose screens use a store of their own, a simulated provider and a
// web panel on that simulator.
struct ScreenFixture {
    explicit ScreenFixture(ProviderSimConfig config = {.liveCount = 30,
                                                       .movieCount = 20,
                                                       .seriesCount = 4})
        : sim(std::move(config)) {
        sim.start();
        DatabaseHelper& db = fx.store();
        // Waited for, so the setting is in the store before a test can open a screen that reads
        // it.
        storetest::wait(db.setSetting(QStringLiteral("web_panel_api_base"), base() + "/api"));
        AppContainer& c = harness.container;
        c.provide<StoreAccess>([&db](AppContainer&) { return std::make_unique<StoreAccess>(db); });
        c.provide<PlaylistImportNotifier>([&db](AppContainer&) {
            return std::make_unique<PlaylistImportNotifier>(db, [](const QString&) {});
        });
        c.provide<ActivePlaylistNotifier>(
            [&db](AppContainer&) { return std::make_unique<ActivePlaylistNotifier>(db); });
        c.provide<PlaylistAccountStatusService>(
            [&db](AppContainer&) { return std::make_unique<PlaylistAccountStatusService>(db); });
        // A fixed machine name keeps the device identity from depending on the host that runs the
        // tests.
        c.provide<DeviceIdentityService>([&db](AppContainer&) {
            return std::make_unique<DeviceIdentityService>(
                db, [] { return QStringLiteral("test-machine"); });
        });
        // Takes its identity service from the container, so it relies on the registration above.
        c.provide<LumoraApiService>([&db](AppContainer& cc) {
            return std::make_unique<LumoraApiService>(db, cc.get<DeviceIdentityService>());
        });
    }

    // Store answers still on their way resume screens and holders: let them land while those
    // still exist.
    ~ScreenFixture() { QTest::qWait(300); }
    ScreenFixture(const ScreenFixture&) = delete;
    ScreenFixture& operator=(const ScreenFixture&) = delete;

    [[nodiscard]] QString base() const { return QString::fromStdString(sim.baseUrl()); }
    DatabaseHelper& db() { return fx.store(); }

    qint64 addXtream(const QString& name, const QString& user = QStringLiteral("user")) {
        return storetest::wait(db().insertPlaylist({{"name", name},
                                                    {"type", "Xtream"},
                                                    {"url", base()},
                                                    {"username", user},
                                                    {"password", "pass"}}));
    }

    // Runs the event loop until `done` holds (the store and the simulator answer on threads).
    template <class F> static bool until(F done, int timeoutMs = 15000) {
        // Returns false when the time runs out, so callers assert the result before they read what
        // they waited for.
        return QTest::qWaitFor(done, timeoutMs);
    }

    // Members are destroyed in reverse order: the harness, whose factories hold a reference to the
    // store, goes before the simulator and the store.
    TempDataDir dataDir;
    storetest::StoreFixture fx;
    ProviderSim sim;
    RouterHarness harness;
};
