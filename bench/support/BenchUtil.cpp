#include "support/BenchUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <cstring>

#include <malloc.h>

namespace benchutil {

namespace {

// A "Vm…:" line of /proc/self/status in MB, or -1 when unknown.
double statusMb(const char* format) {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) {
        return -1;
    }
    char line[256];
    double mb = -1;
    while (std::fgets(line, sizeof line, f)) {
        long kb = 0;
        if (std::sscanf(line, format, &kb) == 1) {
            mb = double(kb) / 1024.0;
            break;
        }
    }
    std::fclose(f);
    return mb;
}

} // namespace

double peakRssMb() {
    return statusMb("VmHWM: %ld kB");
}

double currentRssMb() {
    return statusMb("VmRSS: %ld kB");
}

double settledRssMb() {
    malloc_trim(0);
    return currentRssMb();
}

bool resetPeakRss() {
    std::FILE* f = std::fopen("/proc/self/clear_refs", "w");
    if (!f) {
        return false;
    }
    const bool ok = std::fputs("5", f) >= 0;
    return std::fclose(f) == 0 && ok;
}

QString dataDirectory() {
    QString dir = qEnvironmentVariable("LUMORA_BENCH_DATA");
    if (dir.isEmpty()) {
        // Programs live in <build>/bin; the data sits beside it so a clean build starts over.
        const QFileInfo exe(QStringLiteral("/proc/self/exe"));
        dir =
            QFileInfo(exe.symLinkTarget()).dir().absoluteFilePath(QStringLiteral("../bench-data"));
    }
    QDir().mkpath(dir);
    return QDir::cleanPath(dir);
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        return {};
    }
    QByteArray data = f.readAll();
    if (data.isNull()) {
        data = QByteArray(""); // an empty file is readable, just empty
    }
    return data;
}

QString inputOverride(const char* variable) {
    return qEnvironmentVariable(variable);
}

} // namespace benchutil
