/*
 * Decides at launch whether the app opens home or the playlist manager, using the replaceable
 * steps of SplashLaunchSteps. start() enters initializeAppAndRoute(), and a StorageError there
 * leads to a dialog. Its Retry and new-store choices come back to the same function, so each
 * attempt runs the full sequence.
 */
#include "features/splash/SplashScreen.h"

#include "core/database/StorageError.h"
#include "core/app/AppContainer.h"
#include "core/utils/LogCategories.h"
#include "features/splash/SplashLaunchSteps.h"
#include "core/router/RoutePaths.h"

#include <QDebug>

SplashScreen::SplashScreen(const ScreenContext& context, QObject* parent)
    : Screen(context, parent) {}

QUrl SplashScreen::logoSource() const {
    return QUrl(QStringLiteral("qrc:/assets/images/logo.png"));
}

void SplashScreen::start() {
    initializeAppAndRoute();
}

KeyResult SplashScreen::handleKey(const KeyPress& /*key*/) {
    return KeyResult::Handled;
}

QCoro::Task<> SplashScreen::initializeAppAndRoute() {
    const qint64 startedAt = clock().nowMs();
    // Copied: the holder may be discarded while the read is in flight.
    const SplashLaunchSteps steps = container().get<SplashLaunchSteps>();
    const auto alive = aliveGuard();
    bool hasPlaylist = false;
    try {
        hasPlaylist = co_await steps.hasPlaylists();
    } catch (const StorageError& e) {
        // Nothing sensible opens without a store: the user is told, and chooses.
        qCWarning(lcSplash).noquote() << "[Splash] cannot read playlists:" << e.message();
        if (alive) {
            showStoreProblem(e.message());
        }
        co_return;
    }
    // Begun only after the store has been read without an error, and before the alive check, so
    // the sync starts even if the splash has closed meanwhile.
    steps.startBackgroundSync();
    if (!alive) {
        co_return;
    }
    // The time spent reading counts towards the minimum: a read of 500 ms leaves 250 ms to wait,
    // one of 900 ms leaves none.
    const qint64 remaining = std::max<qint64>(0, kMinimumDisplayMs - (clock().nowMs() - startedAt));
    const QString target = hasPlaylist ? routes::kHome : routes::kAuth;
    startTimer(remaining, [this, target] { router().go(target); });
}

void SplashScreen::showStoreProblem(const QString& reason) {
    const SplashLaunchSteps steps = container().get<SplashLaunchSteps>();
    auto dialog = std::make_unique<TvDialogModel>(QStringLiteral("Your library cannot be opened"));
    dialog->setIcon(QStringLiteral("error"));
    dialog->setSubtitle(steps.storePath());
    dialog->setMessage(reason);
    dialog->setCardWidth(880);
    // Taken before openDialog() receives the ownership, because the handlers below still need the
    // pointer.
    TvDialogModel* shown = dialog.get();
    // Back closes a dialog; here that would leave the splash with nothing to choose, so the
    // choices come back until one is taken.
    auto chosen = std::make_shared<bool>(false);
    // The flag is set before close(), since the closed handler reads it and would otherwise bring
    // the dialog back.
    dialog->addButton(QStringLiteral("Retry"), [this, shown, chosen] {
        *chosen = true;
        shown->close();
        initializeAppAndRoute();
    });
    dialog->addButton(
        QStringLiteral("Start with a new store"),
        [this, shown, chosen] {
            *chosen = true;
            shown->close();
            startNewStore();
        },
        TvDialogModel::ButtonStyle::Secondary);
    dialog->addButton(
        QStringLiteral("Quit"),
        [steps, chosen] {
            *chosen = true;
            steps.quit();
        },
        TvDialogModel::ButtonStyle::Secondary);
    // Queued, so the next dialog opens only after the closing one has finished its signal.
    connect(shown, &TvDialogModel::closed, this, [this, reason, chosen] {
        if (!*chosen) {
            QMetaObject::invokeMethod(
                this, [this, reason] { showStoreProblem(reason); }, Qt::QueuedConnection);
        }
    });
    openDialog(std::move(dialog));
}

// A failure returns to the dialog with the new reason. Success repeats the whole launch, whose
// first read creates the new file.
QCoro::Task<> SplashScreen::startNewStore() {
    const SplashLaunchSteps steps = container().get<SplashLaunchSteps>();
    const auto alive = aliveGuard();
    QString kept;
    try {
        kept = co_await steps.startNewStore();
    } catch (const StorageError& e) {
        if (alive) {
            showStoreProblem(e.message());
        }
        co_return;
    }
    qCInfo(lcSplash).noquote() << "[Splash] the old store was kept as" << kept;
    if (alive) {
        initializeAppAndRoute();
    }
}
