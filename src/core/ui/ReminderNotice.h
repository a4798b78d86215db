#pragma once

#include "core/ui/KeyPress.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class AppContainer;
class Navigator;
class ReminderService;

// The notice over every screen when a reminder falls due: OK switches to the channel (Live TV
// full screen on it), Back dismisses it. While it is up it takes every key before the screen,
// its keyboard and its dialogs (Screen::dispatchKey asks it first), so nothing underneath
// reacts to an answer meant for it. The root view draws it above every page.
class ReminderNotice : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool shown READ isShown NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString channelName READ channelName NOTIFY changed)
    Q_PROPERTY(QString timeText READ timeText NOTIFY changed)
    QML_ELEMENT
    QML_UNCREATABLE("The container makes the reminder notice")

public:
    explicit ReminderNotice(AppContainer& container);
    ReminderNotice(ReminderService& reminders, Navigator* navigator, QObject* parent = nullptr);

    [[nodiscard]] bool isShown() const;
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString channelName() const;
    // "Starts at 21:00" before the start, "Started at 21:00" once on air.
    [[nodiscard]] QString timeText() const;

    KeyResult handleKey(const KeyPress& key);
    // What OK and Back do (a tap reaches the same).
    Q_INVOKABLE void switchToChannel();
    Q_INVOKABLE void dismiss();

signals:
    void changed();

private:
    ReminderService* m_reminders;
    AppContainer* m_container = nullptr;
    Navigator* m_navigator = nullptr;
};
