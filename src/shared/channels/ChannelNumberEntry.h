#pragma once

#include "core/ui/KeyPress.h"
#include "core/utils/Clock.h"

#include <QObject>
#include <QString>

#include <functional>

// A channel number typed with the remote's digits: the number shows while it is typed and is
// taken 1.5 s after the last digit, as on a television set.
class ChannelNumberEntry : public QObject {
    Q_OBJECT

public:
    static constexpr qint64 kPauseMs = 1500;
    static constexpr int kMaxDigits = 4;

    // `onNumber` gets the typed number once typing pauses.
    ChannelNumberEntry(Clock& clock, std::function<void(int number)> onNumber,
                       QObject* parent = nullptr);
    ~ChannelNumberEntry() override;

    // A digit key (the number row or the keypad) adds to the number; false for any other key.
    bool take(const KeyPress& key);
    // Forgets what was typed without taking it.
    void cancel();
    [[nodiscard]] QString typed() const { return m_typed; }

signals:
    void typedChanged();

private:
    void commit();

    Clock& m_clock;
    std::function<void(int)> m_onNumber;
    QString m_typed;
    Clock::TimerId m_timer = 0;
};
