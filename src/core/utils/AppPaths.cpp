#include "core/utils/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

QString AppPaths::dataDirectory() {
    QString dir = qEnvironmentVariable("LUMORA_DATA_DIR");
    if (dir.isEmpty()) {
        dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    }
    if (!QDir(dir).exists()) {
        // The store holds provider accounts, and every Xtream stream address carries the
        // account's credentials, so the folder is readable by its owner only. A folder that
        // already existed is the user's to set.
        makePrivateFolder(dir);
    }
    return dir;
}

bool AppPaths::makePrivateFolder(const QString& path) {
    return QDir().mkpath(path) && QFile::setPermissions(path, kPrivateFolder);
}

QString AppPaths::dataFile(const QString& name) {
    return QDir(dataDirectory()).filePath(name);
}
