#include "features/vod/presentation/MoviesNotifier.h"

#include "core/database/DatabaseHelper.h"

MoviesNotifier::MoviesNotifier(AppContainer& /*container*/)
    : MoviesNotifier(DatabaseHelper::instance()) {}

MoviesNotifier::MoviesNotifier(DatabaseHelper& store)
    : VodCatalogueNotifier(store, kStreamType, QStringLiteral("Movies")) {}
