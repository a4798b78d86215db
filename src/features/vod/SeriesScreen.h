/*
 * Binds the shared browsing screen to the series area: its texts and routes, the container's
 * series holder as catalogue, and the store's database for searching and parental checks.
 */
#pragma once

#include "core/app/AppContainer.h"
#include "core/app/StoreAccess.h"
#include "features/vod/SeriesNotifier.h"
#include "features/vod/VodBrowseScreen.h"

// "/series": the browsing screen over the series area.
class SeriesScreen : public VodBrowseScreen {
public:
    explicit SeriesScreen(const ScreenContext& context, QObject* parent = nullptr)
        : VodBrowseScreen(context, VodArea::series(),
                          VodCatalogueAccess::over(context.container->get<SeriesNotifier>()),
                          context.container->get<StoreAccess>().db(), parent) {}
};
