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
        QDir().mkpath(dir);
        // The store holds provider accounts, and every Xtream stream address carries the
        // account's credentials, so the folder is readable by its owner only.
        QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    return dir;
}

QString AppPaths::dataFile(const QString& name) {
    return QDir(dataDirectory()).filePath(name);
}
