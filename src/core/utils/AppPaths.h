#pragma once

#include <QFileDevice>
#include <QString>

// Where Lumora keeps its files. LUMORA_DATA_DIR wins (tests always set it); otherwise the
// per-user application data folder.
class AppPaths {
public:
    // The documents directory, created when missing.
    [[nodiscard]] static QString dataDirectory();
    [[nodiscard]] static QString dataFile(const QString& name);

    // What Lumora writes in its folders (the store, guide and image caches) is its user's alone,
    // whatever the umask and however the folder came to exist.
    static constexpr QFileDevice::Permissions kPrivateFile =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    static constexpr QFileDevice::Permissions kPrivateFolder =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    // Creates `path` when missing and makes it the owner's only; false when it cannot be made.
    static bool makePrivateFolder(const QString& path);
};
