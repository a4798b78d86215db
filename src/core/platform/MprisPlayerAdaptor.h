#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusObjectPath>
#include <QVariantMap>

#include <functional>

class MediaSession;

// org.mpris.MediaPlayer2.Player over the media session. Every command becomes the key a remote
// would send (play/pause, stop, next, previous), so the screen that plays decides what it means,
// exactly as for a key press: next is the next channel in Live TV.
class MprisPlayerAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
    Q_PROPERTY(double Rate READ rate)
    Q_PROPERTY(double MinimumRate READ rate)
    Q_PROPERTY(double MaximumRate READ rate)
    Q_PROPERTY(QVariantMap Metadata READ metadata)
    Q_PROPERTY(double Volume READ volume)
    Q_PROPERTY(qlonglong Position READ position)
    Q_PROPERTY(bool CanGoNext READ canControl)
    Q_PROPERTY(bool CanGoPrevious READ canControl)
    Q_PROPERTY(bool CanPlay READ canControl)
    Q_PROPERTY(bool CanPause READ canControl)
    Q_PROPERTY(bool CanSeek READ canSeek)
    Q_PROPERTY(bool CanControl READ canControl)

public:
    using KeySender = std::function<void(int qtKey)>;

    MprisPlayerAdaptor(QObject* exported, MediaSession& session, KeySender sendKey);

    [[nodiscard]] QString playbackStatus() const;
    [[nodiscard]] double rate() const { return 1.0; }
    [[nodiscard]] QVariantMap metadata() const;
    [[nodiscard]] double volume() const { return 1.0; }
    // Microseconds, as the interface counts.
    [[nodiscard]] qlonglong position() const;
    [[nodiscard]] bool canControl() const;
    // Seeking goes through the player's own controls.
    [[nodiscard]] bool canSeek() const { return false; }

public slots:
    void Next();
    void Previous();
    void Pause();
    void PlayPause();
    void Stop();
    void Play();
    void Seek(qlonglong) {}
    void SetPosition(const QDBusObjectPath&, qlonglong) {}
    void OpenUri(const QString&) {}

signals:
    void Seeked(qlonglong position);

private:
    MediaSession& m_session;
    KeySender m_sendKey;
};
