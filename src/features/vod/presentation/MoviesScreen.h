/*
 * Binds the general browsing screen to the movies area, taking the movies notifier and the store
 * from the context's container, which must therefore be set before construction.
 */
#pragma once

#include "core/ui/AppContainer.h"
#include "core/ui/StoreAccess.h"
#include "features/vod/presentation/MoviesNotifier.h"
#include "features/vod/presentation/VodBrowseScreen.h"

// "/movies": the browsing screen over the movies area.
class MoviesScreen : public VodBrowseScreen {
public:
    explicit MoviesScreen(const ScreenContext& context, QObject* parent = nullptr)
        : VodBrowseScreen(context, VodArea::movies(),
                          VodCatalogueAccess::over(context.container->get<MoviesNotifier>()),
                          context.container->get<StoreAccess>().db(), parent) {}
};
