/*
 * Offers a tile for each clear action plus one button for everything, and routes them all through
 * confirm(), which opens a question over the dialog. On a yes, the dialog closes and the callback
 * given to the constructor receives the kind as a string. The static clear() maps such a kind to a
 * store call and returns the message for the user; nothing in the dialog itself touches the store.
 */
#include "features/settings/ClearDataDialogModel.h"

#include "core/database/DatabaseHelper.h"
#include "core/ui/ConfirmDialog.h"
#include "features/settings/SettingsTexts.h"

#include <QPointer>

namespace st = settingstexts;

ClearDataDialogModel::ClearDataDialogModel(OpenDialog openOver, Clear clear, QObject* parent)
    : TvDialogModel(QStringLiteral("Clear History & Favorites"), parent),
      m_openOver(std::move(openOver)), m_clear(std::move(clear)) {
    setSubtitle(QStringLiteral("Choose specific data to clean or perform a full wipe"));
    setIcon(QStringLiteral("delete_sweep"));
    bool first = true;
    for (const st::ClearAction& action : st::clearActions()) {
        // The action is captured by value, so the tile keeps its own copy of the texts and the
        // kind after the loop has ended.
        addClearActionTile(
            QStringLiteral("delete_outline"), action.title, action.subtitle,
            [this, action] {
                confirm(action.title, action.subtitle + st::kCannotBeUndone, action.kind);
            },
            first);
        first = false;
    }
    setButtonsInRow(true);
    addButton(
        QStringLiteral("Cancel"), [this] { close(); }, ButtonStyle::Secondary);
    addButton(
        QStringLiteral("Clear All Data"),
        [this] {
            confirm(QStringLiteral("Clear All Data"), st::kClearAllQuestion, QStringLiteral("all"));
        },
        ButtonStyle::Destructive);
}

void ClearDataDialogModel::confirm(const QString& title, const QString& question,
                                   const QString& kind) {
    // The choices stay underneath: a cancelled question returns to them where it was asked.
    const QPointer<ClearDataDialogModel> choices(this);
    // The answer handler holds its own copy of the callback and only a guarded pointer to this
    // dialog. It can therefore still run the clearing when the dialog is already gone.
    m_openOver(ConfirmDialog::create(title, question, QStringLiteral("Clear"),
                                     [choices, clear = m_clear, kind] {
                                         // Closing comes before clearing, so the callback starts
                                         // with the choices already dismissed.
                                         if (choices) {
                                             choices->close();
                                         }
                                         clear(kind);
                                     }));
}

// The kind is taken by value because the coroutine may outlast the caller's string. The store is
// held by reference and must live until the task ends.
QCoro::Task<QString> ClearDataDialogModel::clear(DatabaseHelper& store, QString kind) {
    // Stays in place for "all" and for a kind that matches no action, in step with the last branch
    // of the chain below.
    QString message = st::kClearAllMessage;
    for (const st::ClearAction& action : st::clearActions()) {
        if (action.kind == kind) {
            message = action.message;
        }
    }
    // Only the chosen branch is evaluated, so one store call starts. "live" passes an argument to
    // clearFavorites(), while "favorites" calls it without one. A new kind needs its own branch
    // here, or it falls through to clearAllData().
    QCoro::Task<> clearing = kind == QLatin1String("continue")    ? store.clearContinueWatching()
                             : kind == QLatin1String("favorites") ? store.clearFavorites()
                             : kind == QLatin1String("movies")    ? store.clearMoviesHistory()
                             : kind == QLatin1String("series")    ? store.clearSeriesHistory()
                             : kind == QLatin1String("live")
                                 ? store.clearFavorites(QStringLiteral("live"))
                                 : store.clearAllData();
    // An exception from the store is rethrown here, so the message is returned only after the
    // clearing succeeded.
    co_await std::move(clearing);
    co_return message;
}
