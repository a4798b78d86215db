#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class DatabaseHelper;
class TvDialogModel;

// The PIN questions behind the parental settings: the current PIN before the lock goes off or the
// PIN is changed or reset (checked and throttled like every PIN question, so these are no way
// round the lock), and a new PIN the user chooses by typing it twice.
class ParentalPinFlow {
public:
    using OpenDialog = std::function<void(std::unique_ptr<TvDialogModel>)>;
    using Notify = std::function<void(const QString& text)>;

    static inline const QString kCurrentTitle = QStringLiteral("Enter Current PIN");
    static inline const QString kNewTitle = QStringLiteral("Choose a New PIN");
    static inline const QString kConfirmTitle = QStringLiteral("Confirm New PIN");
    static inline const QString kChanged = QStringLiteral("Parental PIN changed");
    static inline const QString kMismatch =
        QStringLiteral("The two PINs did not match. Choose the new PIN again.");

    // `context` is the screen: nothing goes on once it is gone. `notifyError` shows a notice.
    ParentalPinFlow(DatabaseHelper& store, QObject* context, OpenDialog openDialog,
                    Notify notifyError);

    // Asks for the current PIN, saying what it is needed for; `then` runs once it was right.
    void askCurrent(const QString& reason, std::function<void()> then) const;
    // Asks for a new PIN, then for the same again; `then` gets it once both agree. A mismatch
    // starts over.
    void chooseNew(std::function<void(QString pin)> then, const QString& message = {}) const;

private:
    DatabaseHelper* m_store;
    QPointer<QObject> m_context;
    OpenDialog m_openDialog;
    Notify m_notifyError;
};
