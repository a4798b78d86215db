#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>

class UnifiedPlayerController;

// What plays right now, for the desktop's media controls: the player of the screen that shows a
// picture, the item's title and artwork, whether it plays, and its length and position (live
// streams have none). The screen that plays attaches its player and names the item; the session
// forgets both when the player is detached.
class MediaSession : public QObject {
    Q_OBJECT

public:
    struct Item {
        QString title;
        QString artUrl;
        bool live = false;
    };

    explicit MediaSession(QObject* parent = nullptr);

    void attach(UnifiedPlayerController* player);
    // Does nothing unless `player` is the one attached.
    void detach(UnifiedPlayerController* player);
    void setItem(Item item);

    [[nodiscard]] bool active() const { return !m_player.isNull(); }
    [[nodiscard]] const Item& item() const { return m_item; }
    [[nodiscard]] bool playing() const { return active() && m_playing; }
    [[nodiscard]] std::chrono::milliseconds position() const { return m_position; }
    // Zero for a live stream or while unknown.
    [[nodiscard]] std::chrono::milliseconds duration() const;

signals:
    void activeChanged();
    void playingChanged();
    // The item or its length changed.
    void itemChanged();

private:
    QPointer<UnifiedPlayerController> m_player;
    Item m_item;
    bool m_playing = false;
    std::chrono::milliseconds m_position{0};
    std::chrono::milliseconds m_duration{0};
};
