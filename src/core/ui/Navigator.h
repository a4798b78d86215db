#pragma once

#include "core/utils/Record.h"

#include <QString>
#include <QVariant>
#include <qcoro/qcorotask.h>

// What a screen may ask of navigation. The app's router implements it; a screen never needs to
// know how routes are built, animated or torn down.
class Navigator {
public:
    virtual ~Navigator() = default;

    // Replaces the whole stack by the route at `path`.
    virtual void go(const QString& path) = 0;
    // Puts the route on top; the task completes with pop()'s result when that route leaves the
    // stack (popped, or cleared by go()). The push happens at once even if nobody awaits.
    virtual QCoro::Task<QVariant> push(QString path, Record arguments = {}) = 0;
    // Whether a route lies below the current one.
    [[nodiscard]] virtual bool canPop() const = 0;
    // Removes the top route; refused on the last one.
    virtual void pop(const QVariant& result = {}) = 0;

    // The route on top, and the one right below it (empty when there is none).
    [[nodiscard]] virtual QString currentPath() const = 0;
    [[nodiscard]] virtual QString previousPath() const = 0;

protected:
    Navigator() = default;
    Navigator(const Navigator&) = default;
    Navigator& operator=(const Navigator&) = default;
};
