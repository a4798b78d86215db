#include "features/splash/presentation/SplashLaunchSteps.h"

#include "core/database/DatabaseHelper.h"
#include "core/ui/AppContainer.h"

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

} // namespace

SplashLaunchSteps::SplashLaunchSteps()
    : hasPlaylists(&noPlaylistStoreYet), startBackgroundSync([] {}) {}

SplashLaunchSteps::SplashLaunchSteps(AppContainer& /*container*/)
    : hasPlaylists(&storeHasPlaylists), startBackgroundSync([] {
          // The web-panel sync attaches itself here; it must never delay or fail the launch.
      }) {}
