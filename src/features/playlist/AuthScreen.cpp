/*
 * Connects the add form, the saved list and the layout to the screen's signals, loads the list on
 * start, and follows syncs and imports. Import notifications arrive in onImportState, which
 * mirrors them into the progress model and acts only when importing begins or ends; a successful
 * end opens the stored active playlist, announces the change and goes back. m_importing blocks
 * manual sync and Back, while m_saving marks an import whose follow-up belongs to the save.
 * Coroutines that use the screen after a wait take an alive guard first and check it afterwards.
 */
#include "features/playlist/AuthScreen.h"

#include "core/app/AppContainer.h"
#include "core/app/CatalogueEvents.h"
#include "core/ui/FocusAreas.h"
#include "core/services/PlaylistAccountStatusService.h"
#include "features/playlist/PlaylistManagerTexts.h"
#include "features/playlist/import/PlaylistImportNotifier.h"

AuthScreen::AuthScreen(const ScreenContext& context, QObject* parent)
    : Screen(context, parent), m_form(new PlaylistForm(this)),
      m_list(new SavedPlaylists(*context.container, *context.clock, *this)),
      m_layout(new ManagerLayout(this)) {
    connect(m_form, &PlaylistForm::changed, this, &AuthScreen::changed);
    connect(m_form, &PlaylistForm::fieldsChanged, this, &AuthScreen::fieldsChanged);
    connect(m_list, &SavedPlaylists::changed, this, &AuthScreen::changed);
    connect(m_layout, &ManagerLayout::modeChanged, this, &AuthScreen::layoutChanged);
    // Goes through followWide so that focus has left the card's button before layoutChanged is
    // emitted.
    connect(m_layout, &ManagerLayout::wideChanged, this, &AuthScreen::followWide);
    connect(m_layout, &ManagerLayout::credentialsStackedChanged, this, &AuthScreen::changed);
    setFocus(kCardSync, 0);
}

AuthScreen::~AuthScreen() = default;

// True for areas whose index is a list row. Such a focus can point past the end once rows are
// removed, so closeDialog and runDelete treat it separately.
bool AuthScreen::isRowArea(const QString& area) {
    return area == kOpen || area == kEdit || area == focusarea::kDelete;
}

void AuthScreen::start() {
    auto& importer = container().get<PlaylistImportNotifier>();
    connect(&importer, &PlaylistImportNotifier::stateChanged, this, &AuthScreen::onImportState);
    connect(&container().get<PlaylistAccountStatusService>(),
            &PlaylistAccountStatusService::expDateFetched, m_list, &SavedPlaylists::setStatus);
    // Read once by hand, since an import already running when the screen opens may send no signal
    // for a while.
    onImportState();
    // The screen is passed as a parameter, not captured: the coroutine frame keeps its parameters,
    // whereas captures would vanish with the temporary lambda at the first suspension.
    [](AuthScreen* self) -> QCoro::Task<> {
        const auto alive = self->aliveGuard();
        auto first = self->m_list->load();
        co_await std::move(first);
        if (!alive) {
            co_return;
        }
        // The first row is where a returning user most likely wants to go.
        const QString area = self->focusArea();
        // Focus moves only if it is still on a sync button, so a user who went elsewhere during
        // the load is not pulled away.
        if ((area == kCardSync || area == kHeaderSync) && !self->m_list->isEmpty()) {
            self->setFocus(kOpen, 0);
        }
        auto pairing = self->m_list->loadPairing();
        co_await std::move(pairing);
    }(this);
}

// ---------------------------------------------------------------------------------------------
// Sync, import, back, layout

void AuthScreen::manualSync() {
    if (!m_list->syncing() && !m_importing) {
        runSync();
    }
}

QCoro::Task<> AuthScreen::runSync() {
    const auto alive = aliveGuard();
    auto syncing = m_list->sync();
    const SavedPlaylists::SyncOutcome outcome = co_await std::move(syncing);
    if (alive) {
        showMessage(outcome.text, outcome.failed ? kError : kSuccess, outcome.failed ? 6000 : 2000);
    }
}

void AuthScreen::onImportState() {
    const PlaylistImportState& s = container().get<PlaylistImportNotifier>().state();
    m_progress.showImportState(s);
    if (m_importing == s.isImporting) {
        return;
    }
    // Must be worked out before m_importing is overwritten: true to false means finished, false to
    // true means an import has just begun.
    const bool finished = m_importing && !s.isImporting;
    m_importing = s.isImporting;
    if (m_importing) {
        closeKeyboard(); // the download view has nothing to type into
    }
    emit changed();
    if (finished) {
        onImportFinished(s.statusMessage, s.progress);
    }
}

// The text is taken by value because the state it comes from may change while this coroutine
// waits.
QCoro::Task<> AuthScreen::onImportFinished(QString statusMessage, double progress) {
    if (statusMessage.startsWith(QStringLiteral("Error:"))) {
        showMessage(statusMessage, kError, 5000);
        co_return;
    }
    // A save of this screen finishes its own import (switch, panel copy, home).
    if (m_saving) {
        co_return;
    }
    // Ends that are neither complete nor reported as successful leave the user here: progress 0.4
    // without "successfully" stops, 1.0 goes on whatever the text.
    if (progress < 1.0 && !statusMessage.contains(QStringLiteral("successfully"))) {
        co_return;
    }
    const auto alive = aliveGuard();
    auto switching = m_list->openStoredActive();
    co_await std::move(switching);
    if (!alive) {
        co_return;
    }
    // Announced only once the switch has finished, so listeners do not react before the stored
    // playlist has been opened.
    container().get<CatalogueEvents>().announce(CatalogueEvents::Change::Replaced);
    navigateBack();
}

void AuthScreen::goBack() {
    if (!m_importing) {
        navigateBack();
    }
}

void AuthScreen::setWide(bool wide) {
    m_layout->setWide(wide);
}

void AuthScreen::followWide(bool wide) {
    // The card's button exists only in the wide layout; its twin in the header takes over.
    if (!wide && focusArea() == kCardSync) {
        setFocus(kHeaderSync, 0);
    }
    // A dialog may be holding the card's button as its return focus; without this, closeDialog
    // would put focus on a button the narrow layout lacks.
    if (!wide && m_focusBeforeDialog == kCardSync) {
        m_focusBeforeDialog = kHeaderSync;
    }
    emit layoutChanged();
}
