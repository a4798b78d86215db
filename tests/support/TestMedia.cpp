/*
 * Makes small test videos by running the ffmpeg program and keeps them as files in a temporary
 * folder. A request looks in a table held by the process, then for a finished file on disk, and
 * encodes only when both miss. Encoding writes to a name unique to the process and renames the
 * result into place, so a reader does not meet half a file. A failure gives an empty string, which
 * the table remembers as well, so a process does not try the same clip twice.
 */
#include "support/TestMedia.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>

#include <unistd.h>

namespace {

// Shared by every test process of a run (each CTest case is its own process); bump the version
// when the clips change.
QString mediaDir() {
    // The user id keeps accounts on one machine apart, since a folder made by one may not be
    // writable for another.
    const QString dir = QDir::temp().filePath(
        QStringLiteral("lumora-test-media-v1-%1").arg(QString::number(getuid())));
    QDir().mkpath(dir);
    return dir;
}

QString generate(TestMedia::Clip clip) {
    const QDir dir(mediaDir());
    const int seconds = clip == TestMedia::Clip::Long ? 12 : 3;
    const QString size =
        clip == TestMedia::Clip::Long ? QStringLiteral("640x360") : QStringLiteral("320x240");
    const QString name = clip == TestMedia::Clip::Standard ? QStringLiteral("standard.mkv")
                         : clip == TestMedia::Clip::Long   ? QStringLiteral("long.mkv")
                                                           : QStringLiteral("video-only.mkv");
    const QString out = dir.filePath(name);
    // Existence is the only test: an old file is returned even if the arguments below have
    // changed, hence the version in the folder name.
    if (QFileInfo::exists(out)) {
        return out;
    }
    // Parallel test processes each write their own file and move it into place whole.
    const QString unique = QString::number(QCoreApplication::applicationPid());
    // In process 4711 this gives standard.mkv.4711.mkv. The last extension matters, because ffmpeg
    // picks the container from it.
    const QString partial =
        dir.filePath(name + QStringLiteral(".") + unique + QStringLiteral(".mkv"));

    QStringList args{QStringLiteral("-v"),
                     QStringLiteral("error"),
                     QStringLiteral("-y"),
                     QStringLiteral("-f"),
                     QStringLiteral("lavfi"),
                     QStringLiteral("-i"),
                     QStringLiteral("testsrc2=size=%1:rate=25:duration=%2").arg(size).arg(seconds)};
    const bool full = clip != TestMedia::Clip::VideoOnly;
    if (full) {
        // Kept apart from the clips: the engine loads every subtitle file beside a clip.
        dir.mkpath(QStringLiteral("sources"));
        // Length and process id are both in the name, so parallel processes do not overwrite a
        // subtitle that ffmpeg is still reading.
        const QString srt =
            dir.filePath(QStringLiteral("sources/subtitle-%1-%2.srt").arg(seconds).arg(unique));
        QFile file(srt);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            qWarning() << "[TestMedia] cannot write" << srt;
            return {};
        }
        // The length is padded to two digits, as the format needs: 3 becomes 00:00:03,000. This
        // holds for clips under a minute.
        file.write(QStringLiteral("1\n00:00:00,000 --> 00:00:%1,000\n%2\n\n")
                       .arg(seconds, 2, 10, QLatin1Char('0'))
                       .arg(TestMedia::kSubtitleText)
                       .toUtf8());
        file.close();
        // Input order is what the maps below count on: picture 0, the 440 Hz tone 1, the 660 Hz
        // tone 2, subtitle 3.
        for (int frequency : {440, 660}) {
            args << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-i")
                 << QStringLiteral("sine=frequency=%1:duration=%2").arg(frequency).arg(seconds);
        }
        args << QStringLiteral("-i") << srt;
        // Without explicit maps ffmpeg would keep a single audio stream and drop the second
        // language.
        args << QStringLiteral("-map") << QStringLiteral("0:v") << QStringLiteral("-map")
             << QStringLiteral("1:a") << QStringLiteral("-map") << QStringLiteral("2:a")
             << QStringLiteral("-map") << QStringLiteral("3:s");
        args << QStringLiteral("-c:a") << QStringLiteral("aac") << QStringLiteral("-c:s")
             << QStringLiteral("srt") << QStringLiteral("-metadata:s:a:0")
             << QStringLiteral("language=eng") << QStringLiteral("-metadata:s:a:0")
             << QStringLiteral("title=English Stereo") << QStringLiteral("-metadata:s:a:1")
             << QStringLiteral("language=fre") << QStringLiteral("-metadata:s:s:0")
             << QStringLiteral("language=eng");
    }
    // At 25 frames a second, a group of 25 puts a key frame at least every second, so seeking has
    // near targets. The output path comes last because ffmpeg applies options to the file that
    // follows them.
    args << QStringLiteral("-c:v") << QStringLiteral("libx264") << QStringLiteral("-preset")
         << QStringLiteral("ultrafast") << QStringLiteral("-g") << QStringLiteral("25")
         << QStringLiteral("-pix_fmt") << QStringLiteral("yuv420p") << partial;

    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), args);
    // A program that cannot be started also ends here, as the wait then returns false. The limit
    // is 60 seconds.
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitStatus() != QProcess::NormalExit ||
        ffmpeg.exitCode() != 0) {
        qWarning().noquote() << "[TestMedia] ffmpeg failed:" << ffmpeg.errorString()
                             << QString::fromLocal8Bit(ffmpeg.readAllStandardError());
        QFile::remove(partial);
        return {};
    }
    // QFile::rename does not replace an existing file, so the first finished clip stays.
    if (!QFile::rename(partial, out)) {
        // Another process got there first; its file is the same clip.
        QFile::remove(partial);
    }
    return QFileInfo::exists(out) ? out : QString();
}

} // namespace

QString TestMedia::path(Clip clip) {
    static QHash<int, QString> made;
    const int key = static_cast<int>(clip);
    if (!made.contains(key)) {
        made.insert(key, generate(clip));
    }
    return made.value(key);
}
