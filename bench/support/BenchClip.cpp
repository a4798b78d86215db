/*
 * Has ffmpeg render a synthetic clip into the workload folder on the first request and returns its
 * path; later requests find the file and start no process.
 */
#include "support/BenchClip.h"

#include "support/BenchUtil.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace benchclip {

QString make(const QString& name, int seconds) {
    const QString out = QDir(benchutil::dataDirectory()).filePath(name);
    // Only the name is compared, so a clip of another length needs another name.
    if (QFileInfo::exists(out)) {
        return out;
    }
    const QString length = QString::number(seconds);
    QProcess ffmpeg;
    // Picture and sound come from ffmpeg's own generators, so no input file is needed. The
    // ".part.mkv" ending makes ffmpeg choose Matroska whatever `name` ends in, and -y overwrites a
    // leftover part file.
    ffmpeg.start("ffmpeg", {"-v",
                            "error",
                            "-y",
                            "-f",
                            "lavfi",
                            "-i",
                            "testsrc2=size=1280x720:rate=25:duration=" + length,
                            "-f",
                            "lavfi",
                            "-i",
                            "sine=frequency=440:duration=" + length,
                            "-c:v",
                            "libx264",
                            "-preset",
                            "veryfast",
                            "-g",
                            "50",
                            "-pix_fmt",
                            "yuv420p",
                            "-c:a",
                            "aac",
                            out + ".part.mkv"});
    const bool ok = ffmpeg.waitForFinished(300000) && ffmpeg.exitCode() == 0;
    // Written aside and moved in place, so that a run cut short leaves no half clip behind.
    return ok && QFile::rename(out + ".part.mkv", out) ? out : QString();
}

} // namespace benchclip
