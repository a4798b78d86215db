/*
 * Runs the mpv player as a separate process and measures over its JSON socket how long it takes to
 * show a picture after an open or a seek. Both requests become one JSON line and share the same
 * wait for mpv's "playback-restart" event. The first failure is stored in m_error, and from then
 * on measurements return nothing at once.
 */
#include "support/MpvCommandLine.h"

#include "support/WindowBench.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

MpvCommandLine::MpvCommandLine() {
    const QString socket = m_dir.filePath(QStringLiteral("mpv.sock"));
    m_process.setProgram(QStringLiteral("mpv"));
    // Idle mode keeps mpv running with no file loaded, and the forced window exists before the
    // first open, so creating it need not fall into a measurement.
    m_process.setArguments({"--no-config", "--idle=yes", "--force-window=yes", "--vo=gpu",
                            // probing on its own it passes over a software renderer (Mesa's)
                            "--gpu-context=x11egl", "--ao=null", "--really-quiet",
                            "--geometry=1920x1080", "--input-ipc-server=" + socket});
    m_process.start();
    if (!m_process.waitForStarted(5000)) {
        m_error = QStringLiteral("the mpv command-line player is not installed");
        return;
    }
    // mpv creates its socket some time after the process has started, so connecting is retried for
    // up to 10 s.
    const bool connected = windowbench::spinUntil(
        [&] {
            if (m_socket.state() != QLocalSocket::ConnectedState) {
                m_socket.connectToServer(socket);
                m_socket.waitForConnected(50);
            }
            return m_socket.state() == QLocalSocket::ConnectedState;
        },
        10000);
    if (!connected) {
        m_error = QStringLiteral("the mpv command-line player did not open its socket");
    }
}

// Asks mpv to quit first and kills it only if it is still there after 3 s.
MpvCommandLine::~MpvCommandLine() {
    if (m_socket.state() == QLocalSocket::ConnectedState) {
        send(R"({"command":["quit"]})");
        m_socket.waitForBytesWritten(1000);
    }
    if (!m_process.waitForFinished(3000)) {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
}

std::optional<double> MpvCommandLine::openToFirstFrame(const QString& url, double startSeconds,
                                                       int timeoutMs) {
    QJsonArray command{QStringLiteral("loadfile"), url, QStringLiteral("replace")};
    // A start of zero or less sends no option; 12.5 is sent as "start=12.500".
    if (startSeconds > 0) {
        command.append(QStringLiteral("start=%1").arg(startSeconds, 0, 'f', 3));
    }
    return commandToRestart(QJsonDocument(QJsonObject{{QStringLiteral("command"), command}})
                                .toJson(QJsonDocument::Compact),
                            timeoutMs);
}

std::optional<double> MpvCommandLine::seekToFirstFrame(double seconds, int timeoutMs) {
    const QJsonArray command{QStringLiteral("seek"), seconds, QStringLiteral("absolute")};
    return commandToRestart(QJsonDocument(QJsonObject{{QStringLiteral("command"), command}})
                                .toJson(QJsonDocument::Compact),
                            timeoutMs);
}

void MpvCommandLine::stop() {
    send(R"({"command":["stop"]})");
    // The condition is never true, so this simply lets 100 ms pass. Whatever mpv sent by then is
    // thrown away, along with any half-received line.
    windowbench::spinUntil([] { return false; }, 100);
    m_socket.readAll();
    m_pending.clear();
}

void MpvCommandLine::send(const QByteArray& command) {
    // mpv reads one command per line, so the newline is what completes it.
    m_socket.write(command + '\n');
    m_socket.flush();
}

// Returns the milliseconds from sending the command to the restart event, or nothing on a timeout
// or after an earlier failure.
std::optional<double> MpvCommandLine::commandToRestart(const QByteArray& command, int timeoutMs) {
    if (!m_error.isEmpty()) {
        return std::nullopt;
    }
    // Events from before the command are not its answer.
    m_pending += m_socket.readAll();
    m_pending.clear();
    QElapsedTimer clock;
    // Started before sending, so the trip through the socket counts too.
    clock.start();
    send(command);
    bool restarted = false;
    const bool ok = windowbench::spinUntil(
        [&] {
            m_pending += m_socket.readAll();
            qsizetype end = 0;
            // One read may bring several messages or only part of one. Complete lines are parsed
            // and removed, while an unfinished tail stays in m_pending until the next poll.
            while ((end = m_pending.indexOf('\n')) >= 0) {
                const QJsonObject message = QJsonDocument::fromJson(m_pending.left(end)).object();
                m_pending.remove(0, end + 1);
                // Command replies and other events are passed over. Once set, the flag survives
                // the remaining lines of the same read.
                restarted = restarted || message.value(QStringLiteral("event")) ==
                                             QLatin1String("playback-restart");
            }
            return restarted;
        },
        timeoutMs);
    if (!ok) {
        // One failure says the rest would fail too; the figures go without a floor.
        m_error = QStringLiteral("the mpv command-line player showed nothing within %1 ms")
                      .arg(timeoutMs);
        return std::nullopt;
    }
    return double(clock.nsecsElapsed()) / 1e6;
}
