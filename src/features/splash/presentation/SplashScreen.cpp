/*
 * Chooses the first real route: it reads whether a playlist exists, starts the background sync and
 * goes to "/" or "/auth" after the minimum display time. Keys are swallowed meanwhile, and a
 * storage error ends the sequence before the sync.
 */
#include "features/splash/presentation/SplashScreen.h"

#include "core/database/StorageError.h"
#include "core/router/AppRouter.h"
#include "core/ui/AppContainer.h"
#include "core/utils/LogCategories.h"
#include "features/splash/presentation/SplashLaunchSteps.h"

#include <QDebug>

SplashScreen::SplashScreen(const ScreenContext& context, QObject* parent)
    : Screen(context, parent) {}

QUrl SplashScreen::logoSource() const {
    return QUrl(QStringLiteral("qrc:/assets/images/logo.png"));
}

void SplashScreen::start() {
    _initializeAppAndRoute();
}

KeyResult SplashScreen::handleKey(const KeyPress& /*key*/) {
    return KeyResult::Handled;
}

QCoro::Task<> SplashScreen::_initializeAppAndRoute() {
    const qint64 startedAt = clock().nowMs();
    // Copied: the holder may be discarded while the read is in flight.
    const SplashLaunchSteps steps = container().get<SplashLaunchSteps>();
    const auto alive = aliveGuard();
    bool hasPlaylist = false;
    try {
        hasPlaylist = co_await steps.hasPlaylists();
    } catch (const StorageError& e) {
        // The splash stays: there is nothing sensible to open without a store.
        qCWarning(lcSplash).noquote() << "[Splash] cannot read playlists:" << e.message();
        co_return;
    }
    // Comes before the alive check, so the sync starts even if the splash was closed during the
    // read.
    steps.startBackgroundSync();
    if (!alive) {
        co_return;
    }
    // A read of 200 ms leaves 550 ms to wait; one of 900 ms gives -150, which becomes 0.
    const qint64 remaining = std::max<qint64>(0, kMinimumDisplayMs - (clock().nowMs() - startedAt));
    const QString target = hasPlaylist ? QStringLiteral("/") : QStringLiteral("/auth");
    startTimer(remaining, [this, target] { router().go(target); });
}
