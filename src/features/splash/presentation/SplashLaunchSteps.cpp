#include "features/splash/presentation/SplashLaunchSteps.h"

#include "core/ui/AppContainer.h"

namespace {

QCoro::Task<bool> noPlaylistStoreYet() {
    co_return false;
}

} // namespace

SplashLaunchSteps::SplashLaunchSteps()
    : hasPlaylists(&noPlaylistStoreYet), startBackgroundSync([] {}) {}

SplashLaunchSteps::SplashLaunchSteps(AppContainer& /*container*/) : SplashLaunchSteps() {
    // The web-panel sync attaches itself here; it must never delay or fail the launch.
}
