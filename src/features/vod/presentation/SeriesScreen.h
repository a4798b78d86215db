/*
 * Binds the shared browsing screen to the series area: its base gets the container's
 * SeriesNotifier as catalogue access and the StoreAccess database, and no behaviour is added here.
 */
#pragma once

#include "core/ui/AppContainer.h"
#include "core/ui/StoreAccess.h"
#include "features/vod/presentation/SeriesNotifier.h"
#include "features/vod/presentation/VodBrowseScreen.h"

// "/series": the browsing screen over the series area.
class SeriesScreen : public VodBrowseScreen {
public:
    explicit SeriesScreen(const ScreenContext& context, QObject* parent = nullptr)
        : VodBrowseScreen(context, VodArea::series(),
                          VodCatalogueAccess::over(context.container->get<SeriesNotifier>()),
                          context.container->get<StoreAccess>().db(), parent) {}
};
