#include "shared/trailer/TrailerPlayback.h"

#include "core/player/PlayerFactory.h"
#include "core/services/TrailerService.h"
#include "core/app/AppContainer.h"
#include "core/app/StoreAccess.h"

TrailerPlayback::TrailerPlayback(AppContainer& container)
    : TrailerPlayback(
          [service = &container.get<TrailerService>()](QString reference, bool isSeries,
                                                       QString streamUrl, QString title) {
              return service->resolveTrailer(std::move(reference), isSeries, std::move(streamUrl),
                                             std::move(title));
          },
          [store = &container.get<StoreAccess>().db()] {
              return PlayerFactory::createPlayer({.engine = AppPlayerEngine::mpv,
                                                  .profile = BufferProfile::fastStart,
                                                  .settings = store});
          }) {}

TrailerPlayback::TrailerPlayback(Resolve resolve, CreatePlayer createPlayer)
    : resolve(std::move(resolve)), createPlayer(std::move(createPlayer)) {}
