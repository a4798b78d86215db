/*
 * Fixes the catalogue holder to the series stream type; the container constructor first builds
 * through the store one, then signs the notifier up for catalogue events.
 */
#include "features/vod/presentation/SeriesNotifier.h"

#include "core/database/DatabaseHelper.h"
#include "core/ui/AppContainer.h"
#include "core/ui/CatalogueEvents.h"
#include "core/ui/StoreAccess.h"

SeriesNotifier::SeriesNotifier(AppContainer& container)
    : SeriesNotifier(container.get<StoreAccess>().db()) {
    CatalogueEvents::follow(container, this, kStreamType);
}

SeriesNotifier::SeriesNotifier(DatabaseHelper& store)
    : VodCatalogueNotifier(store, kStreamType, QStringLiteral("Series")) {}
