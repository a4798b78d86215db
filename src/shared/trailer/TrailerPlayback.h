#pragma once

#include "core/player/UnifiedPlayerController.h"
#include "core/services/TrailerResult.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class AppContainer;

// What the trailer modal and the trailer screen reach outside themselves: how a trailer is found
// and how their player is made. A container holder, so that tests hand in lookups that never
// leave the machine and players that decode nothing.
class TrailerPlayback {
public:
    using Resolve = std::function<QCoro::Task<std::optional<TrailerResult>>(
        QString reference, bool isSeries, QString streamUrl, QString title)>;
    using CreatePlayer = std::function<std::unique_ptr<UnifiedPlayerController>()>;

    // The container's TrailerService, and players that start fast (a trailer is short).
    explicit TrailerPlayback(AppContainer& container);
    TrailerPlayback(Resolve resolve, CreatePlayer createPlayer);

    Resolve resolve;
    CreatePlayer createPlayer;
};
