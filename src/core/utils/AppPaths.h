#pragma once

#include <QString>

// Where Lumora keeps its files. LUMORA_DATA_DIR wins (tests always set it); otherwise the
// per-user application data folder.
class AppPaths {
public:
    // The documents directory, created when missing.
    [[nodiscard]] static QString dataDirectory();
    [[nodiscard]] static QString dataFile(const QString& name);
};
