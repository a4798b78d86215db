#pragma once

#include "core/player/AppTrack.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>

class UnifiedPlayerController;

// What the player last reported to its on-screen controls: position, duration, buffer, playing,
// buffering, volume and tracks. The controls draw from these values; where a decision needs the
// player's value of this instant (a seek's start, a menu's tracks) the live reads ask the player
// and fall back to the last report without one.
class TvPlayerReadings : public QObject {
    Q_OBJECT

public:
    explicit TvPlayerReadings(QObject* parent = nullptr);
    ~TvPlayerReadings() override;

    // Follows `player` from now on (null: keeps the last values); announces every value once.
    void setPlayer(UnifiedPlayerController* player);
    [[nodiscard]] UnifiedPlayerController* player() const { return m_player; }

    [[nodiscard]] qint64 positionMs() const { return m_positionMs; }
    [[nodiscard]] qint64 durationMs() const { return m_durationMs; }
    [[nodiscard]] qint64 bufferMs() const { return m_bufferMs; }
    [[nodiscard]] bool playing() const { return m_playing; }
    [[nodiscard]] bool buffering() const { return m_buffering; }
    [[nodiscard]] double volume() const { return m_volume; }
    // Sets the level here and on the player.
    void setVolume(double volume);

    // The timeline as drawn: the share of the duration at `atMs` and up to the buffer's end
    // (0 without a duration), the duration as text, the time at a share of it (for the pointer,
    // with hours on long videos), and "target  /  duration" with hours.
    [[nodiscard]] double fractionAt(qint64 atMs) const;
    [[nodiscard]] double bufferedFraction() const;
    [[nodiscard]] QString totalText() const;
    [[nodiscard]] QString timeAt(double fraction) const;
    [[nodiscard]] QString timesText(qint64 targetMs) const;

    [[nodiscard]] qint64 livePositionMs() const;
    [[nodiscard]] qint64 liveDurationMs() const;
    [[nodiscard]] AppTracks liveTracks() const;
    [[nodiscard]] AppCurrentTrack liveCurrentTrack() const;

signals:
    void positionChanged();
    // The duration or the buffer.
    void timelineChanged();
    void playingChanged();
    void bufferingChanged();
    void volumeChanged();
    void currentTrackChanged(const AppCurrentTrack& track);

private:
    void readAll();

    QPointer<UnifiedPlayerController> m_player;
    QList<QMetaObject::Connection> m_connections;
    qint64 m_positionMs = 0;
    qint64 m_durationMs = 0;
    qint64 m_bufferMs = 0;
    bool m_playing = false;
    bool m_buffering = false;
    double m_volume = 100;
    AppTracks m_tracks;
    AppCurrentTrack m_currentTrack;
};
