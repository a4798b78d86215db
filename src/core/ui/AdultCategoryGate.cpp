/*
 * Decides whether a category opens at once or waits behind a PIN prompt. The checks that need no
 * waiting come first, then the parental settings are loaded, and only if they ask for a PIN is a
 * prompt handed to the host. A granted PIN is remembered in m_unlocked, which later calls consult.
 */
#include "core/ui/AdultCategoryGate.h"

#include "core/services/ParentalControl.h"
#include "core/ui/PinPromptModel.h"
#include "core/utils/AdultCategoryRule.h"

#include <QDateTime>
#include <QPointer>

QCoro::Task<> AdultCategoryGate::open(QString category, QObject* context, Host host,
                                      std::function<void()> open) {
    if (!m_store || !AdultCategoryRule::isAdult(category) || m_unlocked.contains(category)) {
        open();
        co_return;
    }
    // The screen may go away during the load and take this gate with it, so members stay untouched
    // after the wait until this guard is checked.
    const QPointer<QObject> alive(context);
    DatabaseHelper* store = m_store;
    ParentalControl parental(*store);
    auto reading = parental.load();
    const ParentalSettings settings = co_await std::move(reading);
    if (!alive) {
        co_return;
    }
    if (!settings.asksPinForAdult()) {
        open();
        co_return;
    }
    auto prompt =
        std::make_unique<PinPromptModel>(category, [store](QString pin) -> QCoro::Task<PinVerdict> {
            // A checker of its own: the one above dies with open()'s frame, which ends once the
            // prompt is shown.
            ParentalControl check(*store);
            auto verifying = check.checkPin(std::move(pin), QDateTime::currentSecsSinceEpoch());
            co_return co_await std::move(verifying);
        });
    // The gate lives in the screen, as long as `context`.
    QObject::connect(prompt.get(), &PinPromptModel::finished, context,
                     [this, category, open = std::move(open),
                      notify = host.notifyError](PinPromptModel::Outcome outcome) {
                         if (outcome == PinPromptModel::Outcome::Granted) {
                             m_unlocked.insert(category);
                             open();
                         } else if (outcome == PinPromptModel::Outcome::TooManyAttempts) {
                             notify(QStringLiteral("Wrong PIN entered too often"));
                         }
                     });
    host.openDialog(std::move(prompt));
}
