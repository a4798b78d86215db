#include "main/AppRoutes.h"

#include "core/router/PlaceholderScreen.h"
#include "core/ui/QmlView.h"
#include "features/favorites/presentation/FavoritesScreen.h"
#include "features/home/presentation/HomeScreen.h"
#include "features/live_tv/presentation/LiveTvScreen.h"
#include "features/playlist/presentation/AuthScreen.h"
#include "features/search/presentation/MasterSearchScreen.h"
#include "features/splash/presentation/SplashScreen.h"

namespace {

// A screen class with its view next to it: features/<area>/presentation/<Name>.h and
// <Name>View.qml.
template <class S>
RouteDefinition route(const QString& path, const QString& view, PageKind page = PageKind::Default,
                      int transitionMs = 250) {
    return {path, page, transitionMs, qmlView(view),
            [](const ScreenContext& c) -> Screen* { return new S(c); }};
}

// Until its screen lands, a route shows a page naming its path.
RouteDefinition placeholder(const QString& path, PageKind page = PageKind::Default,
                            int transitionMs = 250) {
    return route<PlaceholderScreen>(path, QStringLiteral("core/router/PlaceholderScreenView.qml"),
                                    page, transitionMs);
}

} // namespace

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
        placeholder(QStringLiteral("/catchup")),
        placeholder(QStringLiteral("/movies")),
        placeholder(QStringLiteral("/series")),
        placeholder(QStringLiteral("/movie-details"), PageKind::Fade, 200),
        placeholder(QStringLiteral("/series-details"), PageKind::Fade, 200),
        placeholder(QStringLiteral("/player"), PageKind::Fade, 300),
        placeholder(QStringLiteral("/trailer"), PageKind::Fade, 250),
        placeholder(QStringLiteral("/settings")),
        placeholder(QStringLiteral("/manage-categories")),
    };
}
