#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

// The two YouTube lookups trailers need, behind an interface so that the app can use whichever
// tool is installed and tests use a stand-in that never leaves the machine. Both may throw; the
// caller treats any failure as "nothing found".
class YouTubeResolver {
public:
    // One stream that carries video and audio together.
    struct MuxedStream {
        QString url;
        // Bits per second; 0 when unknown.
        qint64 bitrate = 0;
    };

    virtual ~YouTubeResolver() = default;

    // Ids of the videos a search for `query` finds, in the site's order, at most `limit`.
    virtual QCoro::Task<QStringList> searchVideos(QString query, int limit) = 0;
    // The muxed streams of the video's manifest, in any order.
    virtual QCoro::Task<QList<MuxedStream>> muxedStreams(QString videoId) = 0;
};
