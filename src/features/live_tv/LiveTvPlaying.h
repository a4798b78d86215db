#pragma once

#include "core/utils/Record.h"

#include <QObject>
#include <QString>

#include <optional>

class LiveTvNotifier;
class TvPlaybackController;

// What plays in Live TV, with one owner for each half: the channel is the state holder's (it
// outlives the screen, so the next visit plays it again), the stream is the player's. A channel
// without an address becomes the playing one while the picture keeps the stream it had. The
// browsing view and full screen both read and start channels here.
class LiveTvPlaying : public QObject {
    Q_OBJECT

public:
    LiveTvPlaying(LiveTvNotifier& liveTv, TvPlaybackController& playback,
                  QObject* parent = nullptr);

    [[nodiscard]] bool has() const;
    // The playing channel, empty when there is none.
    [[nodiscard]] Record channel() const;
    [[nodiscard]] QString id() const;
    // Whether `channel` is the playing one.
    [[nodiscard]] bool is(const Record& channel) const;
    // The texts the preview and the full-screen bar show, with their defaults for blank fields.
    [[nodiscard]] QString name() const;
    [[nodiscard]] QString fullscreenName() const;
    [[nodiscard]] QString group() const;
    [[nodiscard]] QString logo() const;
    [[nodiscard]] bool isFavorite() const;
    // The playing channel's row in `list`, or -1.
    [[nodiscard]] int indexIn(const RecordList& list) const;

    // The address the player has open, empty before the first channel with one.
    [[nodiscard]] QString streamUrl() const { return m_streamUrl.value_or(QString()); }
    // Whether `channel` is the one the player has open now (full screen then goes on with it).
    [[nodiscard]] bool isOpen(const Record& channel) const;
    // Makes `channel` the playing one and opens its stream (when it has an address). The
    // parental gate is the caller's.
    void start(const Record& channel);

signals:
    void streamUrlChanged();

private:
    LiveTvNotifier& m_liveTv;
    TvPlaybackController& m_playback;
    std::optional<QString> m_streamUrl;
};
