// What the manager does with a playlist: save the form, open, edit and delete a row.
#include "features/playlist/AuthScreen.h"

#include "core/app/AppContainer.h"
#include "core/app/CatalogueEvents.h"
#include "core/router/RoutePaths.h"
#include "core/ui/FocusAreas.h"
#include "features/playlist/PlaylistManagerTexts.h"
#include "features/playlist/PlaylistQuestionDialog.h"


namespace {
using focusarea::kDelete;
using focusarea::kField;
} // namespace

// ---------------------------------------------------------------------------------------------
// Form

void AuthScreen::setFieldText(int field, const QString& text) {
    m_form->setFieldText(field, text);
}

void AuthScreen::selectTab(int tab) {
    m_form->selectTab(tab);
}

void AuthScreen::focusField(int field) {
    if (field >= 0 && field < FieldCount && !m_importing) {
        // The tab is chosen first so that the field belongs to the current tab when it gets focus.
        selectTab(PlaylistForm::tabOf(field));
        setFocus(kField, field);
    }
}

void AuthScreen::clearFields() {
    m_form->clear();
}

void AuthScreen::savePlaylist() {
    // QCoro tasks start running at once, so runSave has already set m_saving when the first call
    // returns, and a second press ends here.
    if (m_saving || m_importing) {
        return;
    }
    if (m_form->validate()) {
        runSave();
    }
}

// Empty when the form would add a new playlist, or when the one it saves onto is no longer in the
// list.
QString AuthScreen::editingNotice() const {
    const std::optional<qint64> id = m_form->savesOnto();
    const std::optional<Record> playlist = id ? m_list->find(*id) : std::nullopt;
    return playlist ? playlisttexts::editingNotice(record::nonBlankTextOf(
                          *playlist, QStringLiteral("name"), playlisttexts::kPlaylist))
                    : QString();
}

QCoro::Task<> AuthScreen::runSave() {
    // The form filled by edit saves onto that playlist; its other tab describes another one.
    std::optional<Record> editing;
    if (const std::optional<qint64> id = m_form->savesOnto()) {
        editing = m_list->find(*id);
        if (!editing) {
            m_form->stopEditing(); // gone meanwhile (deleted, or removed by a sync): added again
        }
    }
    // Also tells onImportFinished to leave the follow-up of this save's import to this coroutine.
    m_saving = true;
    const auto alive = aliveGuard();
    auto saving = m_form->save(container(), editing);
    const PlaylistForm::SaveResult result = co_await std::move(saving);
    if (!alive) {
        co_return;
    }
    // Cleared before the result is looked at, so a failed save can be tried again; the fields are
    // emptied only on success and keep what was typed otherwise.
    m_saving = false;
    if (!result.ok) {
        showMessage(result.error, kError, 5000);
        co_return;
    }
    clearFields();
    // No editedId means a playlist was added: the change is announced and the screen goes home. An
    // edit stays here and focuses its row.
    if (!result.editedId) {
        container().get<CatalogueEvents>().announce(CatalogueEvents::Change::Replaced);
    }
    auto reload = m_list->load();
    co_await std::move(reload);
    if (!alive) {
        co_return;
    }
    if (!result.editedId) {
        router().go(routes::kHome);
        co_return;
    }
    // Looked up after the reload, as the row may have moved; a negative row leaves focus where it
    // is.
    if (const int row = m_list->rowOf(*result.editedId); row >= 0) {
        setFocus(kOpen, row);
    }
    showMessage(playlisttexts::updated(result.name), kSuccess, 2000);
}

// ---------------------------------------------------------------------------------------------
// Open, edit, delete

void AuthScreen::openPlaylist(int row) {
    // A check still in progress blocks another opening, so two rows cannot be checked at the same
    // time from here.
    if (row < 0 || row >= m_list->size() || m_list->checking() || m_importing) {
        return;
    }
    setFocus(kOpen, row);
    runOpen(m_list->records()[row]);
}

// Checks the playlist first. No warning means it is opened straight away; otherwise the warning
// dialog is shown and chooseDialogButton carries on from there. The record is a copy, so a list
// reload during the wait cannot change it.
QCoro::Task<> AuthScreen::runOpen(Record playlist) {
    const auto alive = aliveGuard();
    auto check = m_list->check(playlist);
    const std::optional<QString> warning = co_await std::move(check);
    if (!alive) {
        co_return;
    }
    if (!warning) {
        auto finish = finishOpen(playlist);
        co_await std::move(finish);
        co_return;
    }
    m_dialog = kWarningDialog;
    m_dialogText = playlisttexts::warningText(
        record::nonBlankTextOf(playlist, QStringLiteral("name"), playlisttexts::kPlaylist),
        *warning);
    m_dialogPlaylist = playlist;
    // Read after the wait, so closing the dialog returns to where the user is now, not to where
    // the check began.
    m_focusBeforeDialog = focusArea();
    m_indexBeforeDialog = focusIndex();
    showDialog();
}

// Reached directly from runOpen or by the warning dialog's button 2. A failure is shown and the
// screen stays; success leaves it.
QCoro::Task<> AuthScreen::finishOpen(Record playlist) {
    const auto alive = aliveGuard();
    auto opening = m_list->open(playlist);
    const std::optional<QString> failure = co_await std::move(opening);
    if (!alive) {
        co_return;
    }
    if (failure) {
        showMessage(*failure, kError, 4000);
        co_return;
    }
    navigateBack();
}

void AuthScreen::editPlaylist(int row) {
    // Also catches the negative row chooseDialogButton passes when the playlist has left the list
    // during the dialog.
    if (row < 0 || row >= m_list->size() || m_importing) {
        return;
    }
    m_form->fillFrom(m_list->records()[row]);
    setFocus(kField, m_form->firstField());
}

void AuthScreen::askDeletePlaylist(int row) {
    if (row < 0 || row >= m_list->size() || m_importing) {
        return;
    }
    // Returns to this row's delete button wherever focus was before, since the view can call this
    // without focus being there.
    m_focusBeforeDialog = kDelete;
    m_indexBeforeDialog = row;
    m_dialog = kDeleteDialog;
    m_dialogPlaylist = m_list->records()[row];
    m_dialogRow = row;
    m_dialogText = playlisttexts::deleteQuestion(
        record::nonBlankTextOf(m_dialogPlaylist, QStringLiteral("name"), playlisttexts::kPlaylist));
    showDialog();
}

void AuthScreen::showDialog() {
    // Callers must have set m_dialog, its text and the return focus already; the kind of dialog
    // and its answer to a dismissal both follow from m_dialog.
    const bool isDelete = m_dialog == kDeleteDialog;
    using Kind = PlaylistQuestionDialog::Kind;
    TvDialogModel& shown =
        openDialog(PlaylistQuestionDialog::build(isDelete ? Kind::Delete : Kind::Warning,
                                                 m_dialogText,
                                                 [this](int button) { chooseDialogButton(button); }));
    m_dialogModel = &shown;
    // The screen's focus follows the dialog's, so "dialog"/button index stays what it reads.
    connect(&shown, &TvDialogModel::focusIndexChanged, this, [this, d = &shown] {
        if (focusArea() == kDialog) {
            setFocusIndex(d->focusIndex());
        }
    });
    // Dismissing chooses nothing: the delete is not made, the warning stops the opening.
    connect(&shown, &TvDialogModel::closed, this, [this, isDelete] {
        m_dialogModel = nullptr;
        // An empty m_dialog means closeDialog closed the model after a choice, so there is nothing
        // left to answer. Otherwise the user dismissed it, and the value passed on matches no
        // action in chooseDialogButton.
        if (!m_dialog.isEmpty()) {
            chooseDialogButton(isDelete ? 1 : 0);
        }
    });
    setFocus(kDialog, 0);
    emit changed();
}

void AuthScreen::chooseDialogButton(int button) {
    // Copied first because closeDialog clears all three members.
    const QString dialog = m_dialog;
    const Record playlist = m_dialogPlaylist;
    const int row = m_dialogRow;
    closeDialog();
    if (dialog == kDeleteDialog) {
        if (button == 0) {
            runDelete(playlist, row);
        }
    } else if (dialog == kWarningDialog) {
        // Button 1 edits and 2 opens despite the warning; any other only closes. The row is looked
        // up by id because the list may have changed while the dialog was up.
        if (button == 1) {
            editPlaylist(m_list->rowOf(record::intOf(playlist, QStringLiteral("id"))));
        } else if (button == 2) {
            finishOpen(playlist);
        }
    }
}

void AuthScreen::closeDialog() {
    if (m_dialog.isEmpty()) {
        return;
    }
    // Emptied before close() is called, otherwise the closed handler would take this for a
    // dismissal and choose a button a second time.
    m_dialog.clear();
    m_dialogText.clear();
    m_dialogRow = -1;
    m_dialogPlaylist.clear();
    if (TvDialogModel* shown = m_dialogModel) {
        m_dialogModel = nullptr;
        shown->close();
    }
    const int rows = m_list->size();
    // The list may have shrunk meanwhile, so the row is capped: a stored index of 3 with 3 rows
    // left becomes 2. With no rows left, focus goes to the sync button instead.
    if (isRowArea(m_focusBeforeDialog) && rows > 0) {
        setFocus(m_focusBeforeDialog, std::min(m_indexBeforeDialog, rows - 1));
    } else if (isRowArea(m_focusBeforeDialog)) {
        focusSyncWeb();
    } else {
        setFocus(m_focusBeforeDialog, m_indexBeforeDialog);
    }
    emit changed();
}

QCoro::Task<> AuthScreen::runDelete(Record playlist, int row) {
    const auto alive = aliveGuard();
    const qint64 id = record::intOf(playlist, QStringLiteral("id"));
    // The form must not go on saving onto a playlist that is about to disappear.
    if (m_form->editingId() == id) {
        m_form->stopEditing();
    }
    // The row leaves the list before the removal itself is awaited, so the screen responds at
    // once.
    m_list->removeRow(id);
    // Focus must not stay on the row that just went while the panel is waited for.
    if (m_list->isEmpty()) {
        focusSyncWeb();
    } else if (isRowArea(focusArea())) {
        // The next row moves up into the gap, and the last one falls back by one: deleting row 2
        // of 3 leaves two rows, and min(2, 1) gives row 1.
        setFocus(kOpen, std::min(row, m_list->size() - 1));
    }
    auto removing = m_list->remove(playlist);
    co_await std::move(removing);
    if (!alive) {
        co_return;
    }
    // Decided again because the list may have changed during the wait. Unlike the step before it,
    // this moves focus to a row wherever it was.
    if (m_list->isEmpty()) {
        focusSyncWeb();
    } else {
        setFocus(kOpen, std::min(row, m_list->size() - 1));
    }
}
