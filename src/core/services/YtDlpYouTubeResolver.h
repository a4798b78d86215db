#pragma once

#include "core/services/YouTubeResolver.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>

// YouTube lookups through the yt-dlp program. It is started directly with an argument list (no
// shell ever sees a title), with the user's yt-dlp configuration ignored, and is killed when it
// runs past its time-out. Without the program every lookup finds nothing.
class YtDlpYouTubeResolver : public YouTubeResolver {
public:
    static constexpr std::chrono::milliseconds kDefaultTimeout{20000};

    // `program` is the yt-dlp executable; empty means it is not installed.
    explicit YtDlpYouTubeResolver(QString program,
                                  std::chrono::milliseconds timeout = kDefaultTimeout);

    // The installed yt-dlp: $LUMORA_YT_DLP when set, else the one on the PATH.
    [[nodiscard]] static std::unique_ptr<YouTubeResolver> installed();

    QCoro::Task<QStringList> searchVideos(QString query, int limit) override;
    QCoro::Task<QList<MuxedStream>> muxedStreams(QString videoId) override;

    // The arguments of each lookup, exposed for tests.
    [[nodiscard]] static QStringList searchArguments(const QString& query, int limit);
    [[nodiscard]] static QStringList manifestArguments(const QString& videoId);
    // The muxed streams listed in yt-dlp's JSON description of a video.
    [[nodiscard]] static QList<MuxedStream> parseManifest(const QByteArray& json);

private:
    // yt-dlp's standard output; throws when it cannot start, fails, or runs too long.
    QCoro::Task<QByteArray> run(QStringList arguments);

    QString m_program;
    std::chrono::milliseconds m_timeout;
};
