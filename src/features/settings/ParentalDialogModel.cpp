/*
 * Assembles the dialog from two switch rows, a masked PIN line and three buttons, and wires them
 * to the supplied actions. Where the current PIN is needed, the action is handed to
 * ParentalPinFlow as a continuation, which runs only after the prompt has granted access.
 */
#include "features/settings/ParentalDialogModel.h"

#include "core/services/ParentalPin.h"

namespace {

// One dot per digit: the digits themselves are never shown (nor kept).
QString maskedPin(const QString& pin) {
    return QString(pin.size(), QChar(0x2022));
}

} // namespace

ParentalDialogModel::ParentalDialogModel(bool lockOn, bool blockAdult, bool reopened,
                                         ParentalPinFlow pins, Actions actions, QObject* parent)
    : TvDialogModel(QStringLiteral("Parental Control & Security"), parent),
      m_actions(std::move(actions)) {
    setIcon(QStringLiteral("lock"));
    addSwitchRow(QStringLiteral("Enable Parental Lock"),
                 QStringLiteral("Require PIN to open locked categories or adult content"), lockOn,
                 [pins, setLock = m_actions.setLock](bool on) {
                     // Turning the lock on needs no PIN. Turning it off only opens the prompt, so
                     // a cancelled prompt never calls setLock(false).
                     if (on) {
                         setLock(true);
                     } else {
                         pins.askCurrent(QStringLiteral("Needed to turn the parental lock off"),
                                         [setLock] { setLock(false); });
                     }
                 });
    // Without a callback the kit draws the switch disabled and ignores its keys.
    std::function<void(bool)> onBlock;
    if (lockOn) {
        onBlock = [this](bool on) {
            m_actions.setBlockAdult(on);
            // Row 1 is this switch, as the lock's row was added first as row 0; changing the order
            // of the rows means changing this index.
            setSwitchValue(1, on);
        };
    }
    addSwitchRow(QStringLiteral("Block 18+ / Adult Channels"),
                 QStringLiteral("Hide adult channels and XXX categories completely"), blockAdult,
                 onBlock);
    // The dots follow from the fixed PIN length; the real PIN is not read here.
    setMessage(QStringLiteral("Current Master PIN: ") +
               maskedPin(QString(ParentalPin::kLength, QLatin1Char('0'))));
    setButtonsInRow(true);
    // The PIN questions open over this dialog and may outlive it: they hold their own copies.
    addButton(
        QStringLiteral("Change PIN"),
        [pins, changePin = m_actions.changePin] {
            // Two questions in a row: the current PIN, then the new one. changePin runs only after
            // the new PIN was entered twice alike.
            pins.askCurrent(QStringLiteral("Needed to change the PIN"), [pins, changePin] {
                pins.chooseNew([changePin](QString pin) { changePin(std::move(pin)); });
            });
        },
        ButtonStyle::Secondary);
    addButton(
        QStringLiteral("Reset to ") + ParentalPin::defaultPin(),
        [pins, resetPin = m_actions.resetPin] {
            // resetPin is itself the continuation, since a reset has no new PIN to ask for.
            pins.askCurrent(QStringLiteral("Needed to reset the PIN to ") +
                                ParentalPin::defaultPin(),
                            resetPin);
        },
        ButtonStyle::Secondary);
    addButton(
        QStringLiteral("Done"), [this] { close(); }, ButtonStyle::Primary, !reopened);
}
