#pragma once

#include "core/ui/Screen.h"

#include <QUrl>
#include <qcoro/qcorotask.h>

// The first route: shows the logo while the store opens, starts the background sync, and after
// at least 750 ms replaces itself with the playlist manager (no playlist yet) or home. A store
// that cannot be opened is said so, with its path and the reason, and the choices: try again,
// start a new store (the old file kept aside, never deleted), or quit.
class SplashScreen : public Screen {
    Q_OBJECT
    Q_PROPERTY(QUrl logoSource READ logoSource CONSTANT)
    QML_ELEMENT
    QML_UNCREATABLE("Created by the router")

public:
    static constexpr qint64 kMinimumDisplayMs = 750;

    explicit SplashScreen(const ScreenContext& context, QObject* parent = nullptr);

    [[nodiscard]] QUrl logoSource() const;
    void start() override;
    // Keys wait for the decision: Back must not leave an empty window behind.
    KeyResult handleKey(const KeyPress& key) override;

private:
    QCoro::Task<> initializeAppAndRoute();
    void showStoreProblem(const QString& reason);
    QCoro::Task<> startNewStore();
};
