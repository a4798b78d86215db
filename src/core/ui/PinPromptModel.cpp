#include "core/ui/PinPromptModel.h"

#include <QPointer>

#include <algorithm>

namespace {

const QStringList& digitOptions() {
    static const QStringList digits{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                                    QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
                                    QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"),
                                    QStringLiteral("9")};
    return digits;
}

} // namespace

PinPromptModel::PinPromptModel(const QString& subject, Verifier verify, QObject* parent)
    : TvDialogModel(QStringLiteral("Enter Parental PIN"), parent), m_verify(std::move(verify)),
      m_digits(kLength, QLatin1Char('0')) {
    setSubtitle(QStringLiteral("\"%1\" is locked").arg(subject));
    setIcon(QStringLiteral("lock"));
    setCardWidth(560);
    for (int i = 0; i < kLength; ++i) {
        addOptionRow(
            QStringLiteral("Digit %1").arg(i + 1), QStringLiteral("\u25C0 \u25B6 to choose"),
            QStringLiteral("0"), digitOptions(),
            [this, i](const QString& digit) {
                if (m_checking || m_done) {
                    return;
                }
                m_digits[i] = digit.at(0);
                setOptionValue(i, digit);
            },
            i == 0);
    }
    setButtonsInRow(true);
    addButton(QStringLiteral("Unlock"), [this] { unlock(); });
    addButton(
        QStringLiteral("Cancel"), [this] { finish(Outcome::Cancelled); }, ButtonStyle::Secondary);
    m_waitTimer.setInterval(1000);
    connect(&m_waitTimer, &QTimer::timeout, this, [this] {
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
        if (!m_done) {
            m_done = true;
            emit finished(Outcome::Cancelled);
        }
    });
}

KeyResult PinPromptModel::handleKey(const KeyPress& key) {
    const int digit = key.key - Qt::Key_0;
    if (!isOpen() || key.isRepeat || digit < 0 || digit > 9 || focusIndex() >= kLength) {
        return TvDialogModel::handleKey(key);
    }
    if (!m_checking && !m_done) {
        const int row = focusIndex();
        m_digits[row] = QChar(u'0' + digit);
        setOptionValue(row, QString(m_digits[row]));
        setFocusIndex(row + 1);
    }
    return KeyResult::Handled;
}

void PinPromptModel::unlock() {
    if (m_waitLeft > 0) {
        showWait();
        return;
    }
    if (!m_checking && !m_done) {
        check(m_digits);
    }
}

void PinPromptModel::startWaiting(qint64 seconds) {
    m_waitLeft = seconds;
    showWait();
    m_waitTimer.start();
}

void PinPromptModel::showWait() {
    setMessage(QStringLiteral("Too many wrong PINs. Try again in %1.")
                   .arg(m_waitLeft >= 120 ? QStringLiteral("%1 min").arg((m_waitLeft + 59) / 60)
                                          : QStringLiteral("%1 s").arg(m_waitLeft)));
}

QCoro::Task<> PinPromptModel::check(QString pin) {
    const QPointer<PinPromptModel> alive(this);
    m_checking = true;
    PinVerdict verdict;
    try {
        auto verifying = m_verify(pin);
        verdict = co_await std::move(verifying);
    } catch (...) {
        // A check that could not run lets nobody in.
    }
    if (!alive || m_done) {
        co_return;
    }
    m_checking = false;
    if (verdict.granted) {
        finish(Outcome::Granted);
        co_return;
    }
    if (verdict.waitSeconds > 0) {
        resetDigits();
        startWaiting(verdict.waitSeconds);
        co_return;
    }
    ++m_failures;
    if (m_failures >= kAttempts) {
        finish(Outcome::TooManyAttempts);
        co_return;
    }
    resetDigits();
    const int left = kAttempts - m_failures;
    setMessage(QStringLiteral("Wrong PIN. %1 %2 left.")
                   .arg(left)
                   .arg(left == 1 ? QStringLiteral("try") : QStringLiteral("tries")));
}

void PinPromptModel::resetDigits() {
    m_digits = QString(kLength, QLatin1Char('0'));
    for (int i = 0; i < kLength; ++i) {
        setOptionValue(i, QStringLiteral("0"));
    }
    setFocusIndex(0);
}

void PinPromptModel::finish(Outcome outcome) {
    if (m_done) {
        return;
    }
    m_done = true;
    resetDigits();
    emit finished(outcome);
    close();
}
