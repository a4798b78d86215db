/*
 * Binds trailer lookup and player creation to the application's container, or takes both as
 * ready-made functions through the second constructor. The lambdas keep plain pointers to the
 * container's services, so those must outlive this object and its copies.
 */
#include "shared/trailer/TrailerPlayback.h"

#include "core/player/PlayerFactory.h"
#include "core/services/TrailerService.h"
#include "core/app/AppContainer.h"
#include "core/app/PlaybackChoices.h"

TrailerPlayback::TrailerPlayback(AppContainer& container)
    : TrailerPlayback(
          [service = &container.get<TrailerService>()](QString reference, bool isSeries,
                                                       QString streamUrl, QString title) {
              return service->resolveTrailer(std::move(reference), isSeries, std::move(streamUrl),
                                             std::move(title));
          },
          [choices = &container.get<PlaybackChoices>()] {
              // The settings are read at every call, so a changed choice applies to the next
              // player made.
              return PlayerFactory::createPlayer({.engine = AppPlayerEngine::mpv,
                                                  .profile = BufferProfile::fastStart,
                                                  .choices = choices->playerSettings()});
          }) {}

TrailerPlayback::TrailerPlayback(Resolve resolve, CreatePlayer createPlayer)
    : resolve(std::move(resolve)), createPlayer(std::move(createPlayer)) {}
