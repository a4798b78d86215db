#pragma once

#include "core/ui/KeyPress.h"
#include "core/utils/Clock.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

// What the player shows once a film or an episode has played to its end, in place of the last
// frame: "Watch again" and "Back to details", and for an episode with another after it the next
// episode first, with a countdown that plays it when it runs out (OK plays it at once; moving to
// another choice stops the count). Keys reach it from the player screen while it is shown; the
// countdown runs on the screen's clock.
class PlayerEndPanel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)
    Q_PROPERTY(QString title READ title NOTIFY shownChanged)
    Q_PROPERTY(QString nextTitle READ nextTitle NOTIFY shownChanged)
    Q_PROPERTY(int secondsLeft READ secondsLeft NOTIFY secondsLeftChanged)
    Q_PROPERTY(QVariantList choices READ choices NOTIFY choicesChanged)
    Q_PROPERTY(int focusIndex READ focusIndex NOTIFY choicesChanged)
    QML_ELEMENT
    QML_UNCREATABLE("Made by the player screen")

public:
    enum Choice { NextEpisode, WatchAgain, Back };
    Q_ENUM(Choice)

    static constexpr int kCountdownSeconds = 10;

    struct Callbacks {
        std::function<void()> onNext;
        std::function<void()> onWatchAgain;
        std::function<void()> onBack;
    };

    PlayerEndPanel(Clock& clock, QObject* parent = nullptr);
    ~PlayerEndPanel() override;

    void setCallbacks(Callbacks callbacks) { m_callbacks = std::move(callbacks); }

    struct Content {
        QString title;
        // Empty when nothing follows.
        QString nextTitle;
        // Whether the next episode plays by itself when the count runs out.
        bool countdown = false;
        // "Back to details" when the player was opened from them, else "Back".
        QString backLabel = QStringLiteral("Back to details");
    };
    void show(const Content& content);
    void hide();

    [[nodiscard]] bool shown() const { return m_shown; }
    [[nodiscard]] QString title() const { return m_content.title; }
    [[nodiscard]] QString nextTitle() const { return m_content.nextTitle; }
    // Seconds until the next episode plays; 0 when nothing counts down.
    [[nodiscard]] int secondsLeft() const { return m_secondsLeft; }
    // One map per choice: "choice" (Choice), "label", "icon".
    [[nodiscard]] QVariantList choices() const;
    [[nodiscard]] QList<Choice> choiceList() const;
    [[nodiscard]] int focusIndex() const { return m_focus; }

    // Left/Right (and Up/Down) move between the choices, OK takes the focused one, Back leaves
    // the player. Every other key is kept while the panel is shown.
    KeyResult handleKey(const KeyPress& key);
    Q_INVOKABLE void choose(int index);

signals:
    void shownChanged();
    void secondsLeftChanged();
    void choicesChanged();

private:
    void tick();
    void stopCountdown();
    void moveFocus(int delta);

    Clock& m_clock;
    Callbacks m_callbacks;
    Content m_content;
    bool m_shown = false;
    int m_focus = 0;
    int m_secondsLeft = 0;
    Clock::TimerId m_timer = 0;
};
