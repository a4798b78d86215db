#pragma once
#include "core/router/RoutePaths.h"

#include <QString>

// The entries of the global sidebar (shared/widgets/Sidebar.qml), top to bottom, and where each
// leads. A screen that shows the rail keeps the entry number as its focusIndex while its focus
// area is the sidebar, and lets Screen::handleSidebarKey() run the rail's key table.
namespace GlobalSidebar {

enum Entry { Back = 0, LiveTv, Movies, Series, Settings };
constexpr int kEntryCount = 5;

// The route an entry opens, empty for the back button.
[[nodiscard]] inline QString pathOf(int entry) {
    switch (entry) {
    case LiveTv:
        return routes::kLiveTv;
    case Movies:
        return routes::kMovies;
    case Series:
        return routes::kSeries;
    case Settings:
        return routes::kSettings;
    default:
        return {};
    }
}

} // namespace GlobalSidebar
