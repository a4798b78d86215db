/*
 * Collects four digits from the number keys or the on-screen pad and passes them to the verifier
 * in a coroutine. Each key press ends in type(), erase(), confirm() or a focus move, and
 * accepting() shuts out input while a check runs, a wait counts down or the prompt is done.
 * check() turns the verdict into a grant, a wait or a counted failure. The flag m_done makes
 * finished go out once, whether the prompt ends by a verdict or by being closed.
 */
#include "core/ui/PinPromptModel.h"

#include "core/ui/QmlView.h"
#include "core/utils/LogCategories.h"

#include <QPointer>

#include <algorithm>

PinPromptModel::PinPromptModel(const QString& title, const QString& subtitle, Verifier verify,
                               QObject* parent)
    : TvDialogModel(title, parent), m_verify(std::move(verify)) {
    setSubtitle(subtitle);
    setIcon(QStringLiteral("lock"));
    setCardWidth(560);
    setBodyView(qmlView(QStringLiteral("shared/widgets/PinEntryBody.qml")));
    // The prompt is its own body model, so the QML body reads the digit count, the pad focus and
    // the checking state from this object.
    setBodyModel(this);
    m_waitTimer.setInterval(1000);
    connect(&m_waitTimer, &QTimer::timeout, this, [this] {
        // One tick a second: a wait of 3 goes 2, 1, 0, and at 0 the timer stops and accepting()
        // lets digits in again.
        m_waitLeft = std::max<qint64>(m_waitLeft - 1, 0);
        if (m_waitLeft == 0) {
            m_waitTimer.stop();
            setMessage(QStringLiteral("Enter the PIN again."));
        } else {
            showWait();
        }
    });
    // Back and the close button cancel too.
    connect(this, &TvDialogModel::closed, this, [this] {
        // finish() sets m_done before it calls close(), so a prompt closed after its verdict does
        // not report Cancelled as well.
        if (!m_done) {
            m_done = true;
            clearDigits();
            qCInfo(lcParental).noquote() << "[Parental] PIN prompt cancelled";
            emit finished(Outcome::Cancelled);
        }
    });
    // What is asked, never what is typed.
    qCInfo(lcParental).noquote() << "[Parental] PIN asked:" << title;
}

std::unique_ptr<PinPromptModel> PinPromptModel::unlocking(const QString& subject, Verifier verify) {
    return std::make_unique<PinPromptModel>(QStringLiteral("Enter Parental PIN"),
                                            QStringLiteral("\"%1\" is locked").arg(subject),
                                            std::move(verify));
}

QString PinPromptModel::tooManyText() {
    return QStringLiteral("Wrong PIN entered too often");
}

QStringList PinPromptModel::padLabels() const {
    // The erase and confirm keys are drawn as icons; their labels name the icons.
    return {QStringLiteral("1"),         QStringLiteral("2"), QStringLiteral("3"),
            QStringLiteral("4"),         QStringLiteral("5"), QStringLiteral("6"),
            QStringLiteral("7"),         QStringLiteral("8"), QStringLiteral("9"),
            QStringLiteral("backspace"), QStringLiteral("0"), QStringLiteral("check")};
}

KeyResult PinPromptModel::handleKey(const KeyPress& key) {
    if (!isOpen()) {
        return KeyResult::Unhandled;
    }
    // Qt numbers Key_0 to Key_9 in sequence, so Key_7 gives 7 and a key outside that run falls
    // outside 0 to 9.
    const int digit = key.key - Qt::Key_0;
    if (digit >= 0 && digit <= 9) {
        // A held number key is taken but types once; its repeats would otherwise fill the boxes
        // and send a PIN.
        if (!key.isRepeat) {
            type(digit);
        }
        return KeyResult::Handled;
    }
    // Before Back: Backspace erases, the other back keys close.
    if (key.is(Qt::Key_Backspace)) {
        // Repeats count here, so holding Backspace empties the boxes one by one.
        erase();
        return KeyResult::Handled;
    }
    if (key.isBack()) {
        return TvDialogModel::handleKey(key);
    }
    if (key.isSelect()) {
        if (!key.isRepeat) {
            tapPad(m_padFocus);
        }
        return KeyResult::Handled;
    }
    // Keys the pad has no use for are reported as handled too, so they go no further while the
    // prompt is open.
    movePad(key.key);
    return KeyResult::Handled;
}

void PinPromptModel::movePad(int key) {
    // The pad index is row * 3 + column: index 7 is row 2, column 1, and Down leads to 3 * 3 + 1 =
    // 10, the zero key. The moves stop at the edges and do not wrap round.
    const int row = m_padFocus / kPadColumns;
    const int column = m_padFocus % kPadColumns;
    const int rows = PadCount / kPadColumns;
    switch (key) {
    case Qt::Key_Up:
        setPadFocus(std::max(row - 1, 0) * kPadColumns + column);
        break;
    case Qt::Key_Down:
        setPadFocus(std::min(row + 1, rows - 1) * kPadColumns + column);
        break;
    case Qt::Key_Left:
        setPadFocus(row * kPadColumns + std::max(column - 1, 0));
        break;
    case Qt::Key_Right:
        setPadFocus(row * kPadColumns + std::min(column + 1, kPadColumns - 1));
        break;
    default:
        break;
    }
}

void PinPromptModel::tapPad(int index) {
    // QML can call this with an index of its own, so the range is checked before the focus moves.
    if (!isOpen() || index < 0 || index >= PadCount) {
        return;
    }
    setPadFocus(index);
    if (index == PadErase) {
        erase();
    } else if (index == PadConfirm) {
        confirm();
    } else {
        // The keys 1 to 9 sit at indexes 0 to 8, so index 4 types 5; zero sits at 10 and needs its
        // own case.
        type(index == PadZero ? 0 : index + 1);
    }
}

void PinPromptModel::type(int digit) {
    // Tested before accepting(), which is also false during a wait but would drop the key without
    // telling the user why.
    if (m_waitLeft > 0) {
        showWait();
        return;
    }
    if (!accepting() || m_digits.size() >= kLength) {
        return;
    }
    m_digits.append(QChar(u'0' + digit));
    emit enteredChanged();
    if (m_digits.size() == kLength) {
        // The task is not awaited: it runs on by itself, and the digits stay in their boxes until
        // the verdict clears them.
        check(m_digits);
    }
}

void PinPromptModel::erase() {
    if (!accepting() || m_digits.isEmpty()) {
        return;
    }
    m_digits.chop(1);
    emit enteredChanged();
}

void PinPromptModel::confirm() {
    if (m_waitLeft > 0) {
        showWait();
        return;
    }
    if (!accepting()) {
        return;
    }
    if (m_digits.size() < kLength) {
        setMessage(QStringLiteral("Enter all %1 digits.").arg(kLength));
        return;
    }
    check(m_digits);
}

void PinPromptModel::setPadFocus(int index) {
    if (index != m_padFocus) {
        m_padFocus = index;
        emit padFocusChanged();
    }
}

void PinPromptModel::setChecking(bool checking) {
    if (checking != m_checking) {
        m_checking = checking;
        emit checkingChanged();
    }
}

void PinPromptModel::startWaiting(qint64 seconds) {
    m_waitLeft = seconds;
    // Shown at once, because the first tick comes only a second later.
    showWait();
    m_waitTimer.start();
}

void PinPromptModel::showWait() {
    // Minutes are rounded up so the text does not promise too short a wait: 150 s gives (150 + 59)
    // / 60 = 3 min. Below 120 the seconds are shown as they are.
    setMessage(QStringLiteral("Too many wrong PINs. Try again in %1.")
                   .arg(m_waitLeft >= 120 ? QStringLiteral("%1 min").arg((m_waitLeft + 59) / 60)
                                          : QStringLiteral("%1 s").arg(m_waitLeft)));
}

// The PIN is taken by value because the coroutine may outlive the caller's string, and m_digits
// can be cleared while the check runs.
QCoro::Task<> PinPromptModel::check(QString pin) {
    const QPointer<PinPromptModel> alive(this);
    setChecking(true);
    PinVerdict verdict;
    try {
        auto verifying = m_verify(std::move(pin));
        verdict = co_await std::move(verifying);
    } catch (...) {
        // A check that could not run lets nobody in.
    }
    // The prompt may have been destroyed during the await, so the pointer is tested before any
    // member is read. One that was closed meanwhile has already reported Cancelled, and a late
    // grant must not change that.
    if (!alive || m_done) {
        co_return;
    }
    setChecking(false);
    if (verdict.granted) {
        qCInfo(lcParental).noquote() << "[Parental] PIN accepted";
        finish(Outcome::Granted);
        co_return;
    }
    clearDigits();
    // A verdict that asks for a wait does not add to m_failures, so the prompt stays open and the
    // tries left are the same afterwards.
    if (verdict.waitSeconds > 0) {
        qCInfo(lcParental).noquote()
            << "[Parental] PIN refused: wait" << verdict.waitSeconds << "s";
        startWaiting(verdict.waitSeconds);
        co_return;
    }
    ++m_failures;
    qCInfo(lcParental).noquote() << "[Parental] PIN refused:" << m_failures << "of" << kAttempts;
    if (m_failures >= kAttempts) {
        finish(Outcome::TooManyAttempts);
        co_return;
    }
    // The first wrong PIN leaves 3 - 1 = 2 tries, the second 1 try; the third has already ended
    // the prompt above.
    const int left = kAttempts - m_failures;
    setMessage(QStringLiteral("Wrong PIN. %1 %2 left.")
                   .arg(left)
                   .arg(left == 1 ? QStringLiteral("try") : QStringLiteral("tries")));
}

void PinPromptModel::clearDigits() {
    if (!m_digits.isEmpty()) {
        m_digits.clear();
        emit enteredChanged();
    }
}

void PinPromptModel::finish(Outcome outcome) {
    if (m_done) {
        return;
    }
    // Set before the signal and close(), so neither a slot that closes the prompt nor the closed
    // handler can report a second outcome.
    m_done = true;
    clearDigits();
    emit finished(outcome);
    close();
}
