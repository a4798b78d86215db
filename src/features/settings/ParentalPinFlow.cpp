/*
 * Asks the PIN questions as prompts and calls a continuation once they are answered rightly.
 * askCurrent() checks the typed digits against the store in one prompt; chooseNew() opens two
 * prompts in turn, each leaving its digits in a shared string, and starts over when the two
 * differ. The finished signal of each prompt is connected before the prompt is handed to
 * m_openDialog, which takes ownership of it.
 */
#include "features/settings/ParentalPinFlow.h"

#include "core/services/ParentalControl.h"
#include "core/ui/PinPromptModel.h"

#include <QDateTime>

namespace {

using Outcome = PinPromptModel::Outcome;

// A prompt that takes any four digits and hands them over: the new PIN is not checked against
// anything, only against its own second entry.
std::unique_ptr<PinPromptModel> choosing(const QString& title, const QString& subtitle,
                                         std::shared_ptr<QString> chosen) {
    // The digits travel through `chosen` because the finished signal carries only an outcome.
    // Shared ownership keeps the string alive for the lambdas that hold it.
    return std::make_unique<PinPromptModel>(title, subtitle,
                                            [chosen](QString pin) -> QCoro::Task<PinVerdict> {
                                                *chosen = std::move(pin);
                                                co_return PinVerdict{true, 0};
                                            });
}

} // namespace

// The store is kept by address, so it must outlive every copy of this flow and the prompts opened
// from it.
ParentalPinFlow::ParentalPinFlow(DatabaseHelper& store, QObject* context, OpenDialog openDialog,
                                 Notify notifyError)
    : m_store(&store), m_context(context), m_openDialog(std::move(openDialog)),
      m_notifyError(std::move(notifyError)) {}

void ParentalPinFlow::askCurrent(const QString& reason, std::function<void()> then) const {
    // The context receives the finished signal; without it nobody could act on the answer, so no
    // prompt opens.
    if (!m_context) {
        return;
    }
    // A local copy lets the lambda capture the pointer instead of `this`, as the flow object may
    // be gone when the PIN is typed.
    DatabaseHelper* store = m_store;
    auto prompt = std::make_unique<PinPromptModel>(
        kCurrentTitle, reason, [store](QString pin) -> QCoro::Task<PinVerdict> {
            // `check` lives in the coroutine frame, so it lasts until the verdict arrives.
            ParentalControl check(*store);
            auto verifying = check.checkPin(std::move(pin), QDateTime::currentSecsSinceEpoch());
            co_return co_await std::move(verifying);
        });
    QObject::connect(prompt.get(), &PinPromptModel::finished, m_context,
                     [then = std::move(then), notify = m_notifyError](Outcome outcome) {
                         // Outcomes other than these two, such as a cancelled prompt, end quietly
                         // without running `then`.
                         if (outcome == Outcome::Granted) {
                             then();
                         } else if (outcome == Outcome::TooManyAttempts) {
                             notify(PinPromptModel::tooManyText());
                         }
                     });
    m_openDialog(std::move(prompt));
}

void ParentalPinFlow::chooseNew(std::function<void(QString pin)> then,
                                const QString& message) const {
    if (!m_context) {
        return;
    }
    auto first = std::make_shared<QString>();
    auto prompt = choosing(
        kNewTitle, QStringLiteral("Four digits to type whenever something locked opens"), first);
    // On a restart after two different entries this is kMismatch, shown with the first question.
    prompt->setMessage(message);
    // The handlers below run later and use this copy, not the object chooseNew() was called on.
    const ParentalPinFlow flow = *this;
    QObject::connect(prompt.get(), &PinPromptModel::finished, m_context,
                     [flow, first, then = std::move(then)](Outcome outcome) mutable {
                         // The context is tested again because it is the receiver of the next
                         // connection.
                         if (outcome != Outcome::Granted || !flow.m_context) {
                             return;
                         }
                         auto second = std::make_shared<QString>();
                         auto confirm = choosing(
                             kConfirmTitle, QStringLiteral("Type the new PIN once more"), second);
                         QObject::connect(confirm.get(), &PinPromptModel::finished, flow.m_context,
                                          [flow, first, second, then](Outcome again) {
                                              if (again != Outcome::Granted) {
                                                  return;
                                              }
                                              // Typing 1234 and then 1243 delivers nothing:
                                              // chooseNew() begins again with new prompts and new
                                              // strings, so the first entry has to be repeated as
                                              // well.
                                              if (*second == *first) {
                                                  then(*first);
                                              } else {
                                                  flow.chooseNew(then, kMismatch);
                                              }
                                          });
                         flow.m_openDialog(std::move(confirm));
                     });
    m_openDialog(std::move(prompt));
}
