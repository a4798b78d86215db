/*
 * Runs the registered start-up steps one after another and reports whether start-up may go on.
 * Plain functions are wrapped as coroutines, so run() awaits and checks all steps in one way.
 */
#include "main/StartupSequence.h"

#include "core/utils/LogCategories.h"

#include <QDebug>

#include <exception>

void StartupSequence::addSync(QString name, std::function<void()> run, bool errorsIgnored) {
    add(
        std::move(name),
        [run = std::move(run)]() -> QCoro::Task<> {
            // Since the lambda is a coroutine, an exception from here is kept in its task and
            // rethrown at the co_await in run().
            run();
            co_return;
        },
        errorsIgnored);
}

QStringList StartupSequence::names() const {
    QStringList out;
    for (const Step& s : m_steps) {
        out << s.name;
    }
    return out;
}

QCoro::Task<bool> StartupSequence::run() {
    // Copied: a step may not add steps while the sequence runs.
    const QList<Step> steps = m_steps;
    for (const Step& step : steps) {
        try {
            co_await step.run();
        } catch (const std::exception& e) {
            if (!step.errorsIgnored) {
                qCCritical(lcApp).noquote()
                    << "[Lumora] start-up stopped at" << step.name << ":" << e.what();
                co_return false;
            }
        } catch (...) {
            // Catches thrown values that do not derive from std::exception, which carry no message
            // to log.
            if (!step.errorsIgnored) {
                qCCritical(lcApp).noquote() << "[Lumora] start-up stopped at" << step.name;
                co_return false;
            }
        }
    }
    co_return true;
}
