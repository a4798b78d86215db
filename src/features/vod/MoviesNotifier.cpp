/*
 * Fixes the shared catalogue holder to one stream type; the container constructor also registers
 * it with CatalogueEvents, which the store constructor does not.
 */
#include "features/vod/MoviesNotifier.h"

#include "core/database/DatabaseHelper.h"
#include "core/app/AppContainer.h"
#include "core/app/CatalogueEvents.h"
#include "core/app/StoreAccess.h"

MoviesNotifier::MoviesNotifier(AppContainer& container)
    : MoviesNotifier(container.get<StoreAccess>().db()) {
    CatalogueEvents::follow(container, this, kStreamType);
}

MoviesNotifier::MoviesNotifier(DatabaseHelper& store)
    : VodCatalogueNotifier(store, kStreamType, QStringLiteral("Movies")) {}
