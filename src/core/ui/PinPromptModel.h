#pragma once

#include "core/services/ParentalControl.h"
#include "core/ui/TvDialogModel.h"

#include <QString>
#include <QStringList>
#include <QTimer>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

// Asks for a four-digit PIN: a kit dialog whose body shows one box per digit, empty at first and
// a dot for each digit typed (the digits themselves are never shown), over a pad of keys
// 1-9, erase, 0 and confirm. The remote's number keys type a digit, Backspace erases the last one
// (as a text row of the kit does), Back closes, and the arrows move on the pad for a remote
// without number keys. The fourth digit sends the PIN to the verifier; a wrong one empties the
// boxes, and three wrong ones close the prompt. After too many wrong PINs in a row the verifier
// makes the user wait: the prompt counts the wait down and checks nothing until it is over.
class PinPromptModel : public TvDialogModel {
    Q_OBJECT
    Q_PROPERTY(int length READ length CONSTANT)
    Q_PROPERTY(int enteredCount READ enteredCount NOTIFY enteredChanged)
    // The pad key with the focus, 0..11 in reading order (9 erase, 10 zero, 11 confirm).
    Q_PROPERTY(int padFocus READ padFocus NOTIFY padFocusChanged)
    Q_PROPERTY(QStringList padLabels READ padLabels CONSTANT)
    Q_PROPERTY(bool checking READ checking NOTIFY checkingChanged)
    QML_ELEMENT
    QML_UNCREATABLE("Opened by the parental gate")

public:
    static constexpr int kLength = 4;
    static constexpr int kAttempts = 3;
    static constexpr int kPadColumns = 3;
    enum PadKey { PadErase = 9, PadZero = 10, PadConfirm = 11, PadCount = 12 };
    Q_ENUM(PadKey)
    enum class Outcome { Granted, Cancelled, TooManyAttempts };
    // Whether the PIN is right, or how long the user must wait; may take a while (it hashes off
    // the UI thread).
    using Verifier = std::function<QCoro::Task<PinVerdict>(QString pin)>;

    PinPromptModel(const QString& title, const QString& subtitle, Verifier verify,
                   QObject* parent = nullptr);
    // The prompt in front of something locked: "Enter Parental PIN", naming what it unlocks.
    [[nodiscard]] static std::unique_ptr<PinPromptModel> unlocking(const QString& subject,
                                                                   Verifier verify);
    // The notice once the prompt gave up after its wrong tries.
    [[nodiscard]] static QString tooManyText();

    [[nodiscard]] int length() const { return kLength; }
    [[nodiscard]] int enteredCount() const { return static_cast<int>(m_digits.size()); }
    [[nodiscard]] int padFocus() const { return m_padFocus; }
    [[nodiscard]] QStringList padLabels() const;
    [[nodiscard]] bool checking() const { return m_checking; }
    // Seconds left before the next PIN is checked; 0 when the user may try.
    [[nodiscard]] qint64 waitLeft() const { return m_waitLeft; }

    // What the pad keys do; a tap on the pad does the same.
    void type(int digit);
    void erase();
    // Checks the digits typed so far (the confirm key).
    void confirm();
    Q_INVOKABLE void tapPad(int index);

    KeyResult handleKey(const KeyPress& key) override;

signals:
    // Once, right before the prompt closes.
    void finished(PinPromptModel::Outcome outcome);
    void enteredChanged();
    void padFocusChanged();
    void checkingChanged();

private:
    QCoro::Task<> check(QString pin);
    void finish(Outcome outcome);
    void clearDigits();
    void setPadFocus(int index);
    void movePad(int key);
    void setChecking(bool checking);
    void startWaiting(qint64 seconds);
    void showWait();
    [[nodiscard]] bool accepting() const { return !m_checking && !m_done && m_waitLeft == 0; }

    Verifier m_verify;
    QString m_digits;
    int m_padFocus = 0;
    int m_failures = 0;
    qint64 m_waitLeft = 0;
    QTimer m_waitTimer;
    bool m_checking = false;
    bool m_done = false;
};
