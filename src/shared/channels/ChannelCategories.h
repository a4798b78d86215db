#pragma once

#include <QString>

// Category names every screen that lists channels agrees on.
namespace channelcategories {
// The user's favourite channels, shown as a category of their own.
inline const QString kFavorites = QStringLiteral("Favorites");
} // namespace channelcategories
