#pragma once

#include "core/player/PlaybackFailure.h"
#include "core/ui/KeyPress.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>

// What a picture shows when its stream cannot be played: what happened to what ("This channel is
// not available right now"), why in plain words (refused, not found, timed out, no network), and
// two buttons, Retry and one the screen names (the next channel, or Back). The playback
// controller shows and hides it; the screen gives it the keys while it shows.
class PlaybackFailurePanel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString reason READ reason NOTIFY changed)
    Q_PROPERTY(QStringList actions READ actions NOTIFY changed)
    Q_PROPERTY(int focusedAction READ focusedAction NOTIFY changed)
    QML_ELEMENT
    QML_UNCREATABLE("Made by the playback controller")

public:
    // What did not play, for the title.
    enum class Subject { Channel, Film, Episode, Programme, Trailer };

    explicit PlaybackFailurePanel(QObject* parent = nullptr) : QObject(parent) {}

    [[nodiscard]] bool shown() const { return m_shown; }
    [[nodiscard]] QString title() const { return titleOf(m_subject); }
    [[nodiscard]] QString reason() const { return reasonOf(m_failure); }
    [[nodiscard]] QStringList actions() const;
    [[nodiscard]] int focusedAction() const { return m_focused; }
    [[nodiscard]] const PlaybackFailure& failure() const { return m_failure; }

    void setSubject(Subject subject);
    // Retry is the first button; the second is `label`, doing `action` (none without a label).
    void setActions(std::function<void()> retry, QString label, std::function<void()> action);

    // Shown with the focus on Retry; a reason learnt later replaces the first one.
    void show(const PlaybackFailure& failure);
    void setFailure(const PlaybackFailure& failure);
    void hide();

    // Left/Right between the buttons, the select keys press one; every other key is left to
    // the screen (Back, zapping, volume).
    KeyResult handleKey(const KeyPress& key);
    // A button pressed (select or a tap).
    Q_INVOKABLE void runAction(int index);

    [[nodiscard]] static QString titleOf(Subject subject);
    [[nodiscard]] static QString reasonOf(const PlaybackFailure& failure);

signals:
    void changed();

private:
    Subject m_subject = Subject::Film;
    PlaybackFailure m_failure;
    bool m_shown = false;
    int m_focused = 0;
    std::function<void()> m_retry;
    QString m_otherLabel;
    std::function<void()> m_other;
};
