/*
 * Decides whether something in an adult category opens at once or only after a PIN, and remembers
 * which categories were unlocked. guard() and guardCategory() tie open() to a screen; open() reads
 * the settings and, if needed, shows a prompt whose success records the category and runs the
 * action. carry() and handOver() write an unlock into route arguments, from which a gate built
 * with them starts.
 */
#include "core/ui/ParentalGate.h"

#include "core/ui/PinPromptModel.h"
#include "core/ui/Screen.h"
#include "core/utils/AdultCategoryRule.h"

#include <QDateTime>
#include <QPointer>

ParentalGate::ParentalGate(DatabaseHelper* store, const Record& arguments) : m_store(store) {
    // Without the argument the list is empty and the gate starts with nothing unlocked.
    for (const QString& category : arguments.value(kUnlockedArgument).toStringList()) {
        m_unlocked.insert(category);
    }
}

QString ParentalGate::categoryOf(const Record& item) {
    // A favourites or search card keeps its catalogue row under "record".
    const Record row = item.contains(QStringLiteral("record"))
                           ? item.value(QStringLiteral("record")).toMap()
                           : item;
    const QString group = record::textOf(row, QStringLiteral("group_title"));
    return group.isEmpty() ? record::textOf(row, QStringLiteral("category_name")) : group;
}

ParentalGate::Answer ParentalGate::answer(const ParentalSettings& settings,
                                          const QString& category) const {
    if (!settings.lockOn || !AdultCategoryRule::isAdult(category) || isUnlocked(category)) {
        return Answer::Open;
    }
    return Answer::AskPin;
}

bool ParentalGate::isUnlocked(const QString& category) const {
    return m_unlocked.contains(category);
}

QCoro::Task<bool> ParentalGate::wouldAsk(QString category) {
    // The checks that need no store read come first; without a store the answer is always no.
    if (!m_store || !AdultCategoryRule::isAdult(category) || isUnlocked(category)) {
        co_return false;
    }
    ParentalControl parental(*m_store);
    auto reading = parental.load();
    const ParentalSettings settings = co_await std::move(reading);
    co_return answer(settings, category) == Answer::AskPin;
}

// The arguments are taken by value because the coroutine can outlive the caller's variables while
// it waits.
QCoro::Task<> ParentalGate::open(QString category, QObject* context, Host host,
                                 std::function<void()> then) {
    // Most things are not adult: they open at once, without a store read.
    if (!m_store || !AdultCategoryRule::isAdult(category) || isUnlocked(category)) {
        then();
        co_return;
    }
    // The context may be destroyed during the read. The gate itself is used again after the await
    // with only this check before it, so it must live as long as the context.
    const QPointer<QObject> alive(context);
    DatabaseHelper* store = m_store;
    ParentalControl parental(*store);
    auto reading = parental.load();
    const ParentalSettings settings = co_await std::move(reading);
    if (!alive) {
        co_return;
    }
    // answer() looks at the unlocked set again, so an unlock granted during the read counts.
    if (answer(settings, category) == Answer::Open) {
        then();
        co_return;
    }
    auto prompt =
        PinPromptModel::unlocking(category, [store](QString pin) -> QCoro::Task<PinVerdict> {
            // The prompt outlasts this coroutine and its ParentalControl, so each check builds its
            // own from the store pointer.
            ParentalControl check(*store);
            auto verifying = check.checkPin(std::move(pin), QDateTime::currentSecsSinceEpoch());
            co_return co_await std::move(verifying);
        });
    // Connected before the prompt is moved into openDialog(), after which the local pointer is
    // empty. With the context as receiver, the connection ends when the context is destroyed.
    QObject::connect(prompt.get(), &PinPromptModel::finished, context,
                     [this, category, then = std::move(then),
                      notify = host.notifyError](PinPromptModel::Outcome outcome) {
                         if (outcome == PinPromptModel::Outcome::Granted) {
                             m_unlocked.insert(category);
                             then();
                         } else if (outcome == PinPromptModel::Outcome::TooManyAttempts && notify) {
                             notify(PinPromptModel::tooManyText());
                         }
                     });
    host.openDialog(std::move(prompt));
}

void ParentalGate::guard(Screen& screen, const Record& item, std::function<void()> then) {
    guardCategory(screen, categoryOf(item), std::move(then));
}

void ParentalGate::guardCategory(Screen& screen, const QString& category,
                                 std::function<void()> then) {
    Screen* s = &screen;
    Host host{[s](std::unique_ptr<TvDialogModel> dialog) { s->openDialog(std::move(dialog)); },
              [s](const QString& text) {
                  s->showMessage(text, QStringLiteral("error"), Screen::kErrorMessageMs);
              }};
    // A screen on its way out (its page still animating) opens nothing more.
    screen.run(open(category, s, std::move(host), [s, then = std::move(then)] {
        if (s->isShown()) {
            then();
        }
    }));
}

Record ParentalGate::carry(Record arguments, const Record& item) const {
    const QString category = categoryOf(item);
    // A category still locked here adds nothing, so the arguments go on unchanged.
    if (!isUnlocked(category)) {
        return arguments;
    }
    QStringList unlocked = arguments.value(kUnlockedArgument).toStringList();
    // Categories already in the arguments are kept, and this one is not listed twice.
    if (!unlocked.contains(category)) {
        unlocked << category;
    }
    arguments.insert(kUnlockedArgument, unlocked);
    return arguments;
}

Record ParentalGate::handOver(Record arguments, const Record& item) {
    // Carry first: it copies the category only while it is still unlocked here. After the removal
    // this gate asks for it again.
    arguments = carry(std::move(arguments), item);
    m_unlocked.remove(categoryOf(item));
    return arguments;
}
