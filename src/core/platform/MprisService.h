#pragma once

#include <QObject>

#include <functional>

class MediaSession;
class MprisPlayerAdaptor;

// Publishes the media session on the session bus as an MPRIS player, so desktop media widgets
// and keyboard media keys reach Lumora. The name is held only while something plays; without a
// session bus this does nothing.
class MprisService : public QObject {
    Q_OBJECT

public:
    static constexpr const char* kServiceName = "org.mpris.MediaPlayer2.lumora";
    static constexpr const char* kObjectPath = "/org/mpris/MediaPlayer2";

    using KeySender = std::function<void(int qtKey)>;

    MprisService(MediaSession& session, KeySender sendKey, std::function<void()> raise,
                 QObject* parent = nullptr);
    ~MprisService() override;

    [[nodiscard]] bool published() const { return m_published; }

private:
    void onActiveChanged();
    // org.freedesktop.DBus.Properties.PropertiesChanged for the player interface.
    void announce(const QStringList& properties);

    MediaSession& m_session;
    QObject m_exported;
    MprisPlayerAdaptor* m_player = nullptr;
    bool m_registered = false;
    bool m_published = false;
};
