#pragma once

#include <QString>

// Focus-area names that several screens share. A name only one screen uses stays in its file.
namespace focusarea {

inline const QString kBack = QStringLiteral("back");
inline const QString kTab = QStringLiteral("tab");
inline const QString kClear = QStringLiteral("clear");
inline const QString kDrawer = QStringLiteral("drawer");
inline const QString kCard = QStringLiteral("card");
inline const QString kCategories = QStringLiteral("categories");
inline const QString kSidebar = QStringLiteral("sidebar");
inline const QString kSearch = QStringLiteral("search");
inline const QString kField = QStringLiteral("field");
inline const QString kDelete = QStringLiteral("delete");
inline const QString kNone = QStringLiteral("none");

} // namespace focusarea
