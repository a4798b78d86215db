/*
 * Builds the series catalogue holder on a store and, when made from the container, also has it
 * follow catalogue events for its stream type.
 */
#include "features/vod/SeriesNotifier.h"

#include "core/database/DatabaseHelper.h"
#include "core/app/AppContainer.h"
#include "core/app/CatalogueEvents.h"
#include "core/app/StoreAccess.h"

SeriesNotifier::SeriesNotifier(AppContainer& container)
    : SeriesNotifier(container.get<StoreAccess>().db()) {
    CatalogueEvents::follow(container, this, kStreamType);
}

SeriesNotifier::SeriesNotifier(DatabaseHelper& store)
    : VodCatalogueNotifier(store, kStreamType, QStringLiteral("Series")) {}
