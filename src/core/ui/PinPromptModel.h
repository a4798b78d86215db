#pragma once

#include "core/services/ParentalControl.h"
#include "core/ui/TvDialogModel.h"

#include <QString>
#include <QTimer>
#include <qcoro/qcorotask.h>

#include <functional>

// Asks for the four-digit parental PIN before something locked opens: a kit dialog with one row
// per digit (Left/Right turn it, Up/Down move between digits, number keys type it), "Unlock" and
// "Cancel". The digits
// are never shown once the prompt closes; three wrong PINs close it. After too many wrong PINs in
// a row the verifier makes the user wait: the prompt counts the wait down and checks nothing
// until it is over.
class PinPromptModel : public TvDialogModel {
    Q_OBJECT

public:
    static constexpr int kLength = 4;
    static constexpr int kAttempts = 3;
    enum class Outcome { Granted, Cancelled, TooManyAttempts };
    // Whether the PIN is right, or how long the user must wait; may take a while (it hashes off
    // the UI thread).
    using Verifier = std::function<QCoro::Task<PinVerdict>(QString pin)>;

    PinPromptModel(const QString& subject, Verifier verify, QObject* parent = nullptr);

    // The PIN the rows show now.
    [[nodiscard]] QString entered() const { return m_digits; }
    [[nodiscard]] bool checking() const { return m_checking; }
    // Seconds left before the next PIN is checked; 0 when the user may try.
    [[nodiscard]] qint64 waitLeft() const { return m_waitLeft; }
    // Checks the PIN the rows show (what "Unlock" does).
    void unlock();
    // Number keys type the PIN: each sets the focused digit and moves on, the last to "Unlock".
    KeyResult handleKey(const KeyPress& key) override;

signals:
    // Once, right before the prompt closes.
    void finished(PinPromptModel::Outcome outcome);

private:
    QCoro::Task<> check(QString pin);
    void finish(Outcome outcome);
    void resetDigits();
    void startWaiting(qint64 seconds);
    void showWait();

    Verifier m_verify;
    QString m_digits;
    int m_failures = 0;
    qint64 m_waitLeft = 0;
    QTimer m_waitTimer;
    bool m_checking = false;
    bool m_done = false;
};
