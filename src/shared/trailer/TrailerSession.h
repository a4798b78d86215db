#pragma once

#include "shared/trailer/TrailerPlayback.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <functional>

// One trailer being found and played, as the modal and the screen both show it: loading, the
// not-found message, and the player's position, duration and playing state with their texts.
// The presentation owns the player; the session is handed a way to reach it and listens to it.
class TrailerSession : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged)
    // Loaded without error: the picture and its controls are shown.
    Q_PROPERTY(bool hasVideo READ hasVideo NOTIFY stateChanged)
    Q_PROPERTY(bool playing READ playing NOTIFY playingChanged)
    Q_PROPERTY(QString positionText READ positionText NOTIFY progressChanged)
    Q_PROPERTY(QString durationText READ durationText NOTIFY progressChanged)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    QML_ELEMENT
    QML_UNCREATABLE("Made by the trailer modal and screen")

public:
    struct Request {
        QString reference;
        bool isSeries = false;
        QString streamUrl;
        QString title;
    };
    // The presentation's player, made when first asked for; null when none can be made.
    using PlayerSource = std::function<UnifiedPlayerController*()>;

    TrailerSession(TrailerPlayback& playback, Request request, PlayerSource player,
                   QString notFoundPrefix, bool hoursShown, QObject* parent = nullptr);

    [[nodiscard]] const Request& request() const { return m_request; }
    // The address given to the player once one was found, and the headers it went with.
    [[nodiscard]] QString playedUrl() const { return m_playedUrl; }
    [[nodiscard]] static UnifiedPlayerController::Headers playerHeaders();
    [[nodiscard]] bool loading() const { return m_loading; }
    [[nodiscard]] QString errorMessage() const { return m_errorMessage; }
    [[nodiscard]] bool hasVideo() const { return !m_loading && m_errorMessage.isEmpty(); }
    [[nodiscard]] bool playing() const { return m_playing; }
    [[nodiscard]] qint64 positionMs() const { return m_positionMs; }
    [[nodiscard]] qint64 durationMs() const { return m_durationMs; }
    [[nodiscard]] QString positionText() const;
    [[nodiscard]] QString durationText() const;
    [[nodiscard]] double progress() const;

    // Finds the trailer and starts it; a presentation closed meanwhile is left alone.
    QCoro::Task<> load();
    // The presentation is closing: results still on their way are dropped and the player is no
    // longer listened to.
    void stop();
    [[nodiscard]] bool stopped() const { return m_stopped; }

signals:
    void stateChanged();
    void playingChanged();
    void progressChanged();
    // Playback was started on the player.
    void started();
    // Nothing to play: the not-found message is set.
    void notFound();
    // The player reached the end of the trailer.
    void completed();

private:
    void listenTo(UnifiedPlayerController* player);
    void setLoading(bool loading, const QString& error);
    void setPlaying(bool playing);

    TrailerPlayback& m_playback;
    Request m_request;
    PlayerSource m_player;
    QString m_notFoundPrefix;
    bool m_hoursShown = false;
    bool m_loading = true;
    QString m_errorMessage;
    QString m_playedUrl;
    bool m_playing = false;
    qint64 m_positionMs = 0;
    qint64 m_durationMs = 0;
    bool m_stopped = false;
    QList<QMetaObject::Connection> m_connections;
};
