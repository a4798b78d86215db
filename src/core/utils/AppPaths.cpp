#include "core/utils/AppPaths.h"

#include <QDir>
#include <QStandardPaths>

QString AppPaths::dataDirectory() {
    QString dir = qEnvironmentVariable("LUMORA_DATA_DIR");
    if (dir.isEmpty()) {
        dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    }
    QDir().mkpath(dir);
    return dir;
}

QString AppPaths::dataFile(const QString& name) {
    return QDir(dataDirectory()).filePath(name);
}
