#pragma once

#include <QObject>
#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

class DatabaseHelper;
class TvDialogModel;

// The parental PIN in front of adult categories, for every screen that lists categories: with
// the lock on and adult blocking off, opening a category whose name marks it adult asks for the
// PIN first (blocking on, such categories are not listed at all). A category unlocked once stays
// open while the screen lives.
class AdultCategoryGate {
public:
    // What the gate asks of its screen: to show the PIN prompt, and a short notice.
    struct Host {
        std::function<void(std::unique_ptr<TvDialogModel>)> openDialog;
        std::function<void(const QString& text)> notifyError;
    };

    explicit AdultCategoryGate(DatabaseHelper* store) : m_store(store) {}

    // Runs `open` at once for a category that needs no PIN, else once the PIN was right; nothing
    // when the prompt is cancelled or `context` (the screen) is gone meanwhile.
    QCoro::Task<> open(QString category, QObject* context, Host host, std::function<void()> open);

private:
    DatabaseHelper* m_store;
    QSet<QString> m_unlocked;
};
