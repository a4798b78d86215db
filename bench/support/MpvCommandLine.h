#pragma once

#include <QLocalSocket>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <optional>

// The engine's own command-line player, driven over its JSON socket: the floor the app's player
// is measured against. It runs in a window of its own on the same display, with the same clip,
// the same address and no sound output; each figure is from a command to the "playback-restart"
// event, which the player sends when the first frame after an open or a seek is on screen.
class MpvCommandLine {
public:
    MpvCommandLine();
    ~MpvCommandLine();
    MpvCommandLine(const MpvCommandLine&) = delete;
    MpvCommandLine& operator=(const MpvCommandLine&) = delete;

    // Empty when the player runs and answers; otherwise why it does not.
    [[nodiscard]] const QString& error() const { return m_error; }

    // Milliseconds from opening `url` (at `startSeconds`) to its first frame, or nothing on
    // failure or after `timeoutMs`.
    std::optional<double> openToFirstFrame(const QString& url, double startSeconds = 0,
                                           int timeoutMs = 15000);
    // Milliseconds from an absolute seek in the open file to the first frame there.
    std::optional<double> seekToFirstFrame(double seconds, int timeoutMs = 15000);
    void stop();

private:
    std::optional<double> commandToRestart(const QByteArray& command, int timeoutMs);
    void send(const QByteArray& command);

    QTemporaryDir m_dir;
    QProcess m_process;
    QLocalSocket m_socket;
    QByteArray m_pending;
    QString m_error;
};
