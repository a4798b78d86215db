#include "features/vod/presentation/SeriesNotifier.h"

#include "core/database/DatabaseHelper.h"

SeriesNotifier::SeriesNotifier(AppContainer& /*container*/)
    : SeriesNotifier(DatabaseHelper::instance()) {}

SeriesNotifier::SeriesNotifier(DatabaseHelper& store)
    : VodCatalogueNotifier(store, kStreamType, QStringLiteral("Series")) {}
