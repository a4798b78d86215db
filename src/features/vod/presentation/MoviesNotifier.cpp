/*
 * Builds the movies catalogue state on a store; only the container constructor also subscribes it
 * to catalogue events for the movie stream type.
 */
#include "features/vod/presentation/MoviesNotifier.h"

#include "core/database/DatabaseHelper.h"
#include "core/ui/AppContainer.h"
#include "core/ui/CatalogueEvents.h"
#include "core/ui/StoreAccess.h"

MoviesNotifier::MoviesNotifier(AppContainer& container)
    : MoviesNotifier(container.get<StoreAccess>().db()) {
    CatalogueEvents::follow(container, this, kStreamType);
}

MoviesNotifier::MoviesNotifier(DatabaseHelper& store)
    : VodCatalogueNotifier(store, kStreamType, QStringLiteral("Movies")) {}
