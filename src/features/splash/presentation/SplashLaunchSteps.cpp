#include "features/splash/presentation/SplashLaunchSteps.h"

#include "core/database/DatabaseHelper.h"
#include "core/services/LumoraApiService.h"
#include "core/ui/AppContainer.h"
#include "features/playlist/presentation/PlaylistImportNotifier.h"

namespace {

QCoro::Task<bool> noPlaylistStoreYet() {
    co_return false;
}

// The first read of the store, which also opens, creates or upgrades the file.
QCoro::Task<bool> storeHasPlaylists() {
    auto read = DatabaseHelper::instance().getPlaylists();
    const RecordList playlists = co_await std::move(read);
    co_return !playlists.isEmpty();
}

// Reconciles the local playlists with the web panel; it never delays or fails the launch (the
// sync swallows and logs its own errors).
QCoro::Task<> syncWithWebPanel(AppContainer& container) {
    auto sync = container.get<LumoraApiService>().syncPlaylistsSilently(
        container.get<PlaylistImportNotifier>());
    (void)co_await std::move(sync);
}

} // namespace

SplashLaunchSteps::SplashLaunchSteps()
    : hasPlaylists(&noPlaylistStoreYet), startBackgroundSync([] {}) {}

SplashLaunchSteps::SplashLaunchSteps(AppContainer& container)
    : hasPlaylists(&storeHasPlaylists),
      startBackgroundSync([&container] { (void)syncWithWebPanel(container); }) {}
