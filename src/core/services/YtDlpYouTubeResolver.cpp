/*
 * Answers each lookup by running the external program once and reading its standard output.
 * searchVideos and muxedStreams build an argument list, await run, and turn the bytes into ids or
 * streams. A failure in run is thrown and passes through them to whoever awaits the lookup, while
 * an empty program path gives an empty list without starting anything. Lookups share only the
 * program path and the time-out, as each has its own process.
 */
#include "core/services/YtDlpYouTubeResolver.h"

#include "core/utils/LogCategories.h"

#include <QDebug>
#include <QFuture>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>
#include <qcoro/qcoroprocess.h>

#include <cmath>
#include <stdexcept>

namespace {

// A video's description is a few hundred KB; anything far larger is not what we asked for.
constexpr qint64 kMaxOutputBytes = 32LL * 1024 * 1024;
// Bounds the start alone; the lookup's own time-out begins once the program is running.
constexpr std::chrono::milliseconds kStartTimeout{5000};
// Time for a killed process to go away before its QProcess is destroyed, since that destructor
// blocks while the process still runs.
constexpr std::chrono::milliseconds kKillWait{2000};
const QString kWatchPage = QStringLiteral("https://www.youtube.com/watch?v=");

void logResolver(const QString& line) {
    qCInfo(lcTrailer).noquote() << QStringLiteral("[Trailer] ") + line;
}

// Used both to screen an id before it goes out and to pick ids from the program's answer. The
// pattern is static, so it is built once and not for each line.
bool isVideoId(const QString& text) {
    static const QRegularExpression re(QStringLiteral("^[a-zA-Z0-9_-]{11}$"));
    return re.match(text).hasMatch();
}

// Options every lookup shares: no user configuration (it could add downloads or commands), no
// chatter on standard output, and a bounded wait on the network.
QStringList commonArguments() {
    return {QStringLiteral("--ignore-config"), QStringLiteral("--no-warnings"),
            QStringLiteral("--socket-timeout"), QStringLiteral("10")};
}

// A missing or non-text value reads as an empty string and so counts as no codec, like "none".
bool hasCodec(const QJsonValue& v) {
    const QString codec = v.toString();
    return !codec.isEmpty() && codec != QLatin1String("none");
}

} // namespace

YtDlpYouTubeResolver::YtDlpYouTubeResolver(QString program, std::chrono::milliseconds timeout)
    : m_program(std::move(program)), m_timeout(timeout) {}

// The result is never null: without a program the resolver is still made and its lookups come back
// empty. A path from the environment is taken as it is, without checking that it exists.
std::unique_ptr<YouTubeResolver> YtDlpYouTubeResolver::installed() {
    QString program = qEnvironmentVariable("LUMORA_YT_DLP");
    if (program.isEmpty()) {
        program = QStandardPaths::findExecutable(QStringLiteral("yt-dlp"));
    }
    if (program.isEmpty()) {
        logResolver(
            QStringLiteral("yt-dlp is not installed; trailers are looked up without YouTube"));
    }
    return std::make_unique<YtDlpYouTubeResolver>(program);
}

// Limit 5 and the query "dune trailer" give "ytsearch5:dune trailer". A limit below 1 becomes 1,
// and searchVideos must cut its result by the same rule. Printing only the id gives one id per
// line, which is what searchVideos splits on.
QStringList YtDlpYouTubeResolver::searchArguments(const QString& query, int limit) {
    const QString n = QString::number(std::max(1, limit));
    QStringList args = commonArguments();
    args << QStringLiteral("--flat-playlist") << QStringLiteral("--playlist-end") << n
         << QStringLiteral("--print")
         << QStringLiteral("id")
         // "--" ends the options: whatever the title holds, it is only ever the search text.
         << QStringLiteral("--") << QStringLiteral("ytsearch") + n + QLatin1Char(':') + query;
    return args;
}

// The id is joined to the address unchecked; muxedStreams checks it first. The single JSON
// document asked for here is what parseManifest reads.
QStringList YtDlpYouTubeResolver::manifestArguments(const QString& videoId) {
    QStringList args = commonArguments();
    args << QStringLiteral("--no-playlist") << QStringLiteral("--skip-download")
         << QStringLiteral("--dump-single-json") << QStringLiteral("--") << kWatchPage + videoId;
    return args;
}

// Broken JSON or a missing list gives an empty result, because each Qt conversion falls back to an
// empty value. It uses no member state, so it can run on a worker thread.
QList<YouTubeResolver::MuxedStream> YtDlpYouTubeResolver::parseManifest(const QByteArray& json) {
    QList<MuxedStream> out;
    const QJsonArray formats =
        QJsonDocument::fromJson(json).object().value(QStringLiteral("formats")).toArray();
    for (const QJsonValue& v : formats) {
        const QJsonObject f = v.toObject();
        const QString url = f.value(QStringLiteral("url")).toString();
        if (url.isEmpty() || !hasCodec(f.value(QStringLiteral("vcodec"))) ||
            !hasCodec(f.value(QStringLiteral("acodec")))) {
            continue;
        }
        // "tbr" is the total bitrate in kbit/s; a value no stream has reads as unknown.
        const double kbps = f.value(QStringLiteral("tbr")).toDouble(0);
        // The upper bound also keeps the conversion to an integer in range. A rate of 1250.5
        // becomes 1250500 bits per second; zero, negative or absent becomes 0, and the stream is
        // still listed.
        const bool plausible = std::isfinite(kbps) && kbps > 0 && kbps < 1.0e9;
        out.append({url, plausible ? static_cast<qint64>(kbps * 1000) : 0});
    }
    return out;
}

QCoro::Task<QStringList> YtDlpYouTubeResolver::searchVideos(QString query, int limit) {
    if (m_program.isEmpty()) {
        co_return QStringList{};
    }
    auto lookup = run(searchArguments(query, limit));
    const QByteArray output = co_await std::move(lookup);
    QStringList ids;
    for (const QByteArray& line : output.split('\n')) {
        const QString id = QString::fromUtf8(line).trimmed();
        // Drops the empty piece after the last newline and any line that is not an id. Repeated
        // ids are kept.
        if (isVideoId(id)) {
            ids.append(id);
        }
    }
    co_return ids.mid(0, std::max(1, limit));
}

QCoro::Task<QList<YouTubeResolver::MuxedStream>>
YtDlpYouTubeResolver::muxedStreams(QString videoId) {
    // Only a real id goes out: any other text could make the tool fetch an address of its
    // choosing.
    if (m_program.isEmpty() || !isVideoId(videoId)) {
        co_return QList<MuxedStream>{};
    }
    auto lookup = run(manifestArguments(videoId));
    const QByteArray output = co_await std::move(lookup);
    // The answer can be megabytes of JSON, so it is parsed on the thread pool. The lambda holds
    // its own reference to the bytes.
    auto parse = QtConcurrent::run([output] { return parseManifest(output); });
    co_return co_await std::move(parse);
}

// The process and the arguments live in the coroutine frame and so survive each suspension. The
// time-out member is read after the first one, so the resolver must outlive the lookup.
QCoro::Task<QByteArray> YtDlpYouTubeResolver::run(QStringList arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    // A program that tries to read input meets end of file at once and can't sit waiting for it.
    process.setStandardInputFile(QProcess::nullDevice());
    bool tooLarge = false;
    // Nothing is read before the end, so the bytes available are the whole answer so far. The flag
    // stops a second kill and tells the code below why the process died.
    QObject::connect(&process, &QProcess::readyReadStandardOutput, &process, [&] {
        if (!tooLarge && process.bytesAvailable() > kMaxOutputBytes) {
            tooLarge = true;
            process.kill();
        }
    });
    // Errors are only read when the lookup fails; they are not allowed to fill memory either.
    process.setStandardErrorFile(QProcess::nullDevice());

    auto coProcess = qCoro(process);
    auto starting = coProcess.start(m_program, arguments, QIODevice::ReadOnly, kStartTimeout);
    if (!co_await std::move(starting)) {
        throw std::runtime_error("yt-dlp could not be started");
    }
    auto finishing = coProcess.waitForFinished(m_timeout);
    const bool finished = co_await std::move(finishing);
    if (!finished) {
        process.kill();
        auto killing = coProcess.waitForFinished(kKillWait);
        co_await std::move(killing);
        logResolver(QStringLiteral("yt-dlp took too long and was stopped"));
        throw std::runtime_error("yt-dlp timed out");
    }
    // Tested before the exit status, because the kill above would otherwise be reported as an
    // ordinary failure.
    if (tooLarge) {
        throw std::runtime_error("yt-dlp answered more than expected");
    }
    // The exit code means something only after a normal exit, so a crash is a failure whatever the
    // code says.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        throw std::runtime_error("yt-dlp failed with exit code " +
                                 std::to_string(process.exitCode()));
    }
    co_return process.readAllStandardOutput();
}
