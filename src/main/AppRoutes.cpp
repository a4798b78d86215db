/*
 * Binds each path of the app to a screen class, the QML view that draws it and the way its page
 * appears. AppShell::mountRoot() hands the table to the router and then goes to
 * AppRoutes::initialLocation(). That start path is a plain string which has to match an entry
 * here, so renaming "/splash" means changing the default there too.
 */
#include "main/AppRoutes.h"

#include "core/ui/QmlView.h"
#include "features/favorites/presentation/FavoritesScreen.h"
#include "features/home/presentation/HomeScreen.h"
#include "features/live_tv/presentation/CatchupScreen.h"
#include "features/live_tv/presentation/LiveTvScreen.h"
#include "features/playlist/presentation/AuthScreen.h"
#include "features/search/presentation/MasterSearchScreen.h"
#include "features/settings/presentation/ManageCategoriesScreen.h"
#include "features/settings/presentation/SettingsScreen.h"
#include "features/splash/presentation/SplashScreen.h"
#include "features/vod/presentation/MovieDetailsScreen.h"
#include "features/vod/presentation/MoviesScreen.h"
#include "features/vod/presentation/SeriesDetailsScreen.h"
#include "features/vod/presentation/SeriesScreen.h"
#include "features/vod/presentation/TrailerPlayerScreen.h"
#include "features/vod/presentation/VideoPlayerScreen.h"

namespace {

// A screen class with its view next to it: features/<area>/presentation/<Name>.h and
// <Name>View.qml.
template <class S>
RouteDefinition route(const QString& path, const QString& view, PageKind page = PageKind::Default,
                      int transitionMs = 250) {
    // The braces follow the member order of RouteDefinition, not the parameter order of this
    // function: page and time come before the view. The lambda captures nothing and makes a new S
    // on each call, so building the table creates no screen. S must derive from Screen and be
    // constructible from a ScreenContext.
    return {path, page, transitionMs, qmlView(view),
            [](const ScreenContext& c) -> Screen* { return new S(c); }};
}

} // namespace

// Entries that name no page kind get PageKind::Default and 250 ms; the details, player and trailer
// pages fade, with "/movie-details" taking 200 ms and "/player" 300. The time is the last
// parameter, so giving one means naming the page kind as well. "/movies" and "/series" load the
// same VodBrowseScreenView.qml with different screen classes, so an edit to that view shows in
// both areas.
QList<RouteDefinition> AppRoutes::table() {
    return {
        route<SplashScreen>(QStringLiteral("/splash"),
                            QStringLiteral("features/splash/presentation/SplashScreenView.qml")),
        route<HomeScreen>(QStringLiteral("/"),
                          QStringLiteral("features/home/presentation/HomeScreenView.qml")),
        route<MasterSearchScreen>(
            QStringLiteral("/search"),
            QStringLiteral("features/search/presentation/MasterSearchScreenView.qml")),
        route<FavoritesScreen>(
            QStringLiteral("/favorites"),
            QStringLiteral("features/favorites/presentation/FavoritesScreenView.qml")),
        route<AuthScreen>(QStringLiteral("/auth"),
                          QStringLiteral("features/playlist/presentation/AuthScreenView.qml")),
        route<LiveTvScreen>(QStringLiteral("/live-tv"),
                            QStringLiteral("features/live_tv/presentation/LiveTvScreenView.qml")),
        route<CatchupScreen>(QStringLiteral("/catchup"),
                             QStringLiteral("features/live_tv/presentation/CatchupScreenView.qml")),
        route<MoviesScreen>(QStringLiteral("/movies"),
                            QStringLiteral("features/vod/presentation/VodBrowseScreenView.qml")),
        route<SeriesScreen>(QStringLiteral("/series"),
                            QStringLiteral("features/vod/presentation/VodBrowseScreenView.qml")),
        route<MovieDetailsScreen>(
            QStringLiteral("/movie-details"),
            QStringLiteral("features/vod/presentation/MovieDetailsScreenView.qml"), PageKind::Fade,
            200),
        route<SeriesDetailsScreen>(
            QStringLiteral("/series-details"),
            QStringLiteral("features/vod/presentation/SeriesDetailsScreenView.qml"), PageKind::Fade,
            200),
        route<VideoPlayerScreen>(
            QStringLiteral("/player"),
            QStringLiteral("features/vod/presentation/VideoPlayerScreenView.qml"), PageKind::Fade,
            300),
        route<TrailerPlayerScreen>(
            QStringLiteral("/trailer"),
            QStringLiteral("features/vod/presentation/TrailerPlayerScreenView.qml"), PageKind::Fade,
            250),
        route<SettingsScreen>(
            QStringLiteral("/settings"),
            QStringLiteral("features/settings/presentation/SettingsScreenView.qml")),
        route<ManageCategoriesScreen>(
            QStringLiteral("/manage-categories"),
            QStringLiteral("features/settings/presentation/ManageCategoriesScreenView.qml")),
    };
}
