#pragma once

#include <QString>
#include <QStringView>

// Which category names mark adult content. A small word list rather than a guess from the streams:
// providers label such groups plainly ("XXX", "Adult", "18+"), and matching whole words keeps
// "Essex" or "Adultery Drama" out of it. Case does not matter.
class AdultCategoryRule {
public:
    [[nodiscard]] static bool isAdult(QStringView name);
    [[nodiscard]] static bool isAdult(const QString& name) { return isAdult(QStringView(name)); }
    // The same test on UTF-8 text, for the store's own SQL function.
    [[nodiscard]] static bool isAdultUtf8(const char* text, int length);
};
