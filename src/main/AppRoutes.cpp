/*
 * Binds the app's path constants to screen classes and the QML views drawn for them, as one list
 * of rows. AppShell::mountRoot hands the list to the AppRouter it creates and only then goes to
 * the initial location. A row holds a function that makes the screen, not the screen itself, so
 * building the table constructs none; the screen is allocated when that function is called with a
 * ScreenContext.
 */
#include "main/AppRoutes.h"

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
#include "features/trailer/TrailerPlayerScreen.h"
#include "features/player/VideoPlayerScreen.h"
#include "core/router/RoutePaths.h"
// The programme guide (ggrid).
#include "features/guide/GuideScreen.h"

// Rows that give no page kind take the defaults of route(): PageKind::Default and 250 ms. The
// detail, player and trailer rows fade instead, over 200, 300 and 250 ms. Movies and series have
// separate screen classes but share VodBrowseScreenView.qml, so an edit to that view reaches both
// paths. Views are named by plain strings, which the compiler does not check against the files, so
// moving a view means changing its row too.
QList<RouteDefinition> AppRoutes::table() {
    return {
        route<SplashScreen>(routes::kSplash,
                            QStringLiteral("features/splash/SplashScreenView.qml")),
        route<HomeScreen>(routes::kHome,
                          QStringLiteral("features/home/HomeScreenView.qml")),
        route<MasterSearchScreen>(
            routes::kSearch,
            QStringLiteral("features/search/MasterSearchScreenView.qml")),
        route<FavoritesScreen>(
            routes::kFavorites,
            QStringLiteral("features/favorites/FavoritesScreenView.qml")),
        route<AuthScreen>(routes::kAuth,
                          QStringLiteral("features/playlist/AuthScreenView.qml")),
        route<LiveTvScreen>(routes::kLiveTv,
                            QStringLiteral("features/live_tv/LiveTvScreenView.qml")),
        route<CatchupScreen>(routes::kCatchup,
                             QStringLiteral("features/live_tv/catchup/CatchupScreenView.qml")),
        route<MoviesScreen>(routes::kMovies,
                            QStringLiteral("features/vod/VodBrowseScreenView.qml")),
        route<SeriesScreen>(routes::kSeries,
                            QStringLiteral("features/vod/VodBrowseScreenView.qml")),
        route<MovieDetailsScreen>(
            routes::kMovieDetails,
            QStringLiteral("features/vod/MovieDetailsScreenView.qml"), PageKind::Fade,
            200),
        route<SeriesDetailsScreen>(
            routes::kSeriesDetails,
            QStringLiteral("features/vod/SeriesDetailsScreenView.qml"), PageKind::Fade,
            200),
        route<VideoPlayerScreen>(
            routes::kPlayer,
            QStringLiteral("features/player/VideoPlayerScreenView.qml"), PageKind::Fade,
            300),
        route<TrailerPlayerScreen>(
            routes::kTrailer,
            QStringLiteral("features/trailer/TrailerPlayerScreenView.qml"), PageKind::Fade,
            250),
        route<SettingsScreen>(
            routes::kSettings,
            QStringLiteral("features/settings/SettingsScreenView.qml")),
        route<ManageCategoriesScreen>(
            routes::kManageCategories,
            QStringLiteral("features/settings/ManageCategoriesScreenView.qml")),
        // The programme guide (ggrid).
        route<GuideScreen>(routes::kGuide, QStringLiteral("features/guide/GuideScreenView.qml")),
    };
}
