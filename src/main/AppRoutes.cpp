#include "main/AppRoutes.h"

#include "core/ui/QmlView.h"
#include "features/favorites/FavoritesScreen.h"
#include "features/home/HomeScreen.h"
#include "features/live_tv/catchup/CatchupScreen.h"
#include "features/live_tv/LiveTvScreen.h"
#include "features/playlist/AuthScreen.h"
#include "features/search/MasterSearchScreen.h"
#include "features/settings/ManageCategoriesScreen.h"
#include "features/settings/SettingsScreen.h"
#include "features/splash/SplashScreen.h"
#include "features/vod/MovieDetailsScreen.h"
#include "features/vod/MoviesScreen.h"
#include "features/vod/SeriesDetailsScreen.h"
#include "features/vod/SeriesScreen.h"
#include "features/player/TrailerPlayerScreen.h"
#include "features/player/VideoPlayerScreen.h"

namespace {

// A screen class with its view next to it: features/<area>/<Name>.h and
// <Name>View.qml.
template <class S>
RouteDefinition route(const QString& path, const QString& view, PageKind page = PageKind::Default,
                      int transitionMs = 250) {
    return {path, page, transitionMs, qmlView(view),
            [](const ScreenContext& c) -> Screen* { return new S(c); }};
}

} // namespace

QList<RouteDefinition> AppRoutes::table() {
    return {
        route<SplashScreen>(QStringLiteral("/splash"),
                            QStringLiteral("features/splash/SplashScreenView.qml")),
        route<HomeScreen>(QStringLiteral("/"),
                          QStringLiteral("features/home/HomeScreenView.qml")),
        route<MasterSearchScreen>(
            QStringLiteral("/search"),
            QStringLiteral("features/search/MasterSearchScreenView.qml")),
        route<FavoritesScreen>(
            QStringLiteral("/favorites"),
            QStringLiteral("features/favorites/FavoritesScreenView.qml")),
        route<AuthScreen>(QStringLiteral("/auth"),
                          QStringLiteral("features/playlist/AuthScreenView.qml")),
        route<LiveTvScreen>(QStringLiteral("/live-tv"),
                            QStringLiteral("features/live_tv/LiveTvScreenView.qml")),
        route<CatchupScreen>(QStringLiteral("/catchup"),
                             QStringLiteral("features/live_tv/catchup/CatchupScreenView.qml")),
        route<MoviesScreen>(QStringLiteral("/movies"),
                            QStringLiteral("features/vod/VodBrowseScreenView.qml")),
        route<SeriesScreen>(QStringLiteral("/series"),
                            QStringLiteral("features/vod/VodBrowseScreenView.qml")),
        route<MovieDetailsScreen>(
            QStringLiteral("/movie-details"),
            QStringLiteral("features/vod/MovieDetailsScreenView.qml"), PageKind::Fade,
            200),
        route<SeriesDetailsScreen>(
            QStringLiteral("/series-details"),
            QStringLiteral("features/vod/SeriesDetailsScreenView.qml"), PageKind::Fade,
            200),
        route<VideoPlayerScreen>(
            QStringLiteral("/player"),
            QStringLiteral("features/player/VideoPlayerScreenView.qml"), PageKind::Fade,
            300),
        route<TrailerPlayerScreen>(
            QStringLiteral("/trailer"),
            QStringLiteral("features/player/TrailerPlayerScreenView.qml"), PageKind::Fade,
            250),
        route<SettingsScreen>(
            QStringLiteral("/settings"),
            QStringLiteral("features/settings/SettingsScreenView.qml")),
        route<ManageCategoriesScreen>(
            QStringLiteral("/manage-categories"),
            QStringLiteral("features/settings/ManageCategoriesScreenView.qml")),
    };
}
