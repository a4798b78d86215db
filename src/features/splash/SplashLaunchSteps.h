#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>

class AppContainer;

// What the splash screen's launch decision needs from the rest of the app, as two replaceable
// steps: whether a playlist exists (the first database access, which also opens or upgrades the
// store; a storage failure throws StorageError) and starting the web-panel sync in the
// background, and what a store that cannot be opened offers. Tests replace them through
// AppContainer::provide().
class SplashLaunchSteps {
public:
    // Steps that do nothing: no playlist, no sync (a base for tests to fill in).
    SplashLaunchSteps();
    // The app's steps: the local store and the web-panel sync.
    explicit SplashLaunchSteps(AppContainer& container);

    std::function<QCoro::Task<bool>()> hasPlaylists;
    std::function<void()> startBackgroundSync;
    // For a store that cannot be opened: where its file is, and setting it aside for a new one
    // (returns where the old file was kept; throws StorageError when it cannot be moved).
    std::function<QString()> storePath;
    std::function<QCoro::Task<QString>()> startNewStore;
    // Ends the application.
    std::function<void()> quit;
};
