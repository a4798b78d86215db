#include "features/splash/SplashLaunchSteps.h"

#include "core/database/DatabaseHelper.h"
#include "core/services/LumoraApiService.h"
#include "core/app/AppContainer.h"
#include "core/app/StoreAccess.h"
#include "core/app/CatalogueImport.h"

#include <QCoreApplication>

namespace {

QCoro::Task<bool> noPlaylistStoreYet() {
    co_return false;
}

QCoro::Task<QString> noStoreToSetAside() {
    co_return QString();
}

// The first read of the store, which also opens, creates or upgrades the file.
QCoro::Task<bool> storeHasPlaylists(DatabaseHelper& store) {
    auto read = store.getPlaylists();
    const RecordList playlists = co_await std::move(read);
    co_return !playlists.isEmpty();
}

// Reconciles the local playlists with the web panel; it never delays or fails the launch (the
// sync swallows and logs its own errors).
QCoro::Task<> syncWithWebPanel(AppContainer& container) {
    auto sync = container.get<LumoraApiService>().syncPlaylistsSilently(
        container.get<CatalogueImport>());
    (void)co_await std::move(sync);
}

// `scripts/run --demo` points LUMORA_DEMO_PROVIDER at a local provider stand-in; a store without
// playlists then starts with its account imported, as if the user had added it.
QCoro::Task<bool> storeHasPlaylistsOrDemo(AppContainer& container) {
    auto read = storeHasPlaylists(container.get<StoreAccess>().db());
    if (co_await std::move(read)) {
        co_return true;
    }
    const QString demo = qEnvironmentVariable("LUMORA_DEMO_PROVIDER");
    if (demo.isEmpty()) {
        co_return false;
    }
    auto import = container.get<CatalogueImport>().importXtream(
        QStringLiteral("Lumora Demo"), QStringLiteral("user"), QStringLiteral("pass"), demo,
        demo + QStringLiteral("/epg/guide.xml.gz"));
    co_return co_await std::move(import);
}

} // namespace

SplashLaunchSteps::SplashLaunchSteps()
    : hasPlaylists(&noPlaylistStoreYet), startBackgroundSync([] {}),
      storePath([] { return QString(); }), startNewStore(&noStoreToSetAside), quit([] {}) {}

SplashLaunchSteps::SplashLaunchSteps(AppContainer& container)
    : hasPlaylists([&container] { return storeHasPlaylistsOrDemo(container); }),
      startBackgroundSync([&container] { (void)syncWithWebPanel(container); }),
      storePath([&container] { return container.get<StoreAccess>().db().filePath(); }),
      startNewStore([&container] { return container.get<StoreAccess>().db().setAsideBroken(); }),
      quit([] { QCoreApplication::quit(); }) {}
