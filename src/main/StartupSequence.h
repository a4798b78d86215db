#pragma once

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>

// The start-up steps in their fixed order, each awaited before the next. A step marked
// `errorsIgnored` cannot stop start-up; any other step that throws ends it (the root is then
// never mounted), so a broken service is seen at once rather than half-working.
class StartupSequence {
public:
    struct Step {
        QString name;
        std::function<QCoro::Task<>()> run;
        bool errorsIgnored = false;
    };

    void add(QString name, std::function<QCoro::Task<>()> run, bool errorsIgnored = false) {
        m_steps.append({std::move(name), std::move(run), errorsIgnored});
    }
    // A step with nothing to await.
    void addSync(QString name, std::function<void()> run, bool errorsIgnored = false);

    [[nodiscard]] QStringList names() const;
    // True when every step that may fail succeeded.
    QCoro::Task<bool> run();

private:
    QList<Step> m_steps;
};
