/*
 * Binds the shared browsing screen to the movies area, taking the notifier and the store from the
 * context's container, which therefore must not be null.
 */
#pragma once

#include "core/app/AppContainer.h"
#include "core/app/StoreAccess.h"
#include "features/vod/MoviesNotifier.h"
#include "features/vod/VodBrowseScreen.h"

// "/movies": the browsing screen over the movies area.
class MoviesScreen : public VodBrowseScreen {
public:
    explicit MoviesScreen(const ScreenContext& context, QObject* parent = nullptr)
        : VodBrowseScreen(context, VodArea::movies(),
                          VodCatalogueAccess::over(context.container->get<MoviesNotifier>()),
                          context.container->get<StoreAccess>().db(), parent) {}
};
