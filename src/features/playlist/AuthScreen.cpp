#include "features/playlist/AuthScreen.h"

#include "core/database/DatabaseHelper.h"
#include "core/database/StorageError.h"
#include "core/services/DeviceIdentityService.h"
#include "core/services/LumoraApiService.h"
#include "core/app/AppContainer.h"
#include "core/app/CatalogueEvents.h"
#include "core/ui/FocusAreas.h"
#include "core/app/StoreAccess.h"
#include "core/utils/LogCategories.h"
#include "features/playlist/ActivePlaylistNotifier.h"
#include "features/playlist/PlaylistAccountStatusService.h"
#include "features/playlist/import/PlaylistImportNotifier.h"
#include "features/playlist/PlaylistManagerTexts.h"

#include <QDebug>

AuthScreen::AuthScreen(const ScreenContext& context, QObject* parent)
    : Screen(context, parent), m_form(new PlaylistForm(this)),
      m_list(new SavedPlaylists(*context.container, *context.clock, *this)) {
    connect(m_form, &PlaylistForm::changed, this, &AuthScreen::changed);
    connect(m_form, &PlaylistForm::fieldsChanged, this, &AuthScreen::fieldsChanged);
    connect(m_list, &SavedPlaylists::changed, this, &AuthScreen::changed);
    setFocus(kCardSync, 0);
}

AuthScreen::~AuthScreen() = default;

bool AuthScreen::isRowArea(const QString& area) {
    return area == kOpen || area == kEdit || area == focusarea::kDelete;
}

void AuthScreen::start() {
    auto& importer = container().get<PlaylistImportNotifier>();
    connect(&importer, &PlaylistImportNotifier::stateChanged, this, &AuthScreen::onImportState);
    connect(&container().get<PlaylistAccountStatusService>(),
            &PlaylistAccountStatusService::expDateFetched, m_list, &SavedPlaylists::setStatus);
    onImportState();
    [](AuthScreen* self) -> QCoro::Task<> {
        const auto alive = self->aliveGuard();
        auto first = self->m_list->load();
        co_await std::move(first);
        if (!alive) {
            co_return;
        }
        // The first row is where a returning user most likely wants to go.
        const QString area = self->focusArea();
        if ((area == kCardSync || area == kHeaderSync) && !self->m_list->isEmpty()) {
            self->setFocus(kOpen, 0);
        }
        auto identity = self->loadIdentity();
        co_await std::move(identity);
    }(this);
}

// ---------------------------------------------------------------------------------------------
// Identity, sync, import, back

QCoro::Task<> AuthScreen::loadIdentity() {
    const auto alive = aliveGuard();
    auto& identityService = container().get<DeviceIdentityService>();
    auto& api = container().get<LumoraApiService>();
    auto readIdentity = identityService.getIdentity();
    const PairingIdentity identity = co_await std::move(readIdentity);
    if (!alive) {
        co_return;
    }
    m_pairingId = identity.mac;
    m_pin = identity.pin;
    emit changed();
    auto readPage = api.playlistPageAddress();
    const QString page = co_await std::move(readPage);
    if (!alive) {
        co_return;
    }
    m_playlistPage = page;
    emit changed();
    auto again = m_list->load();
    co_await std::move(again);
}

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

QCoro::Task<> AuthScreen::onImportFinished(QString statusMessage, double progress) {
    if (statusMessage.startsWith(QStringLiteral("Error:"))) {
        showMessage(statusMessage, kError, 5000);
        co_return;
    }
    // A save of this screen finishes its own import (switch, panel copy, home).
    if (m_saving) {
        co_return;
    }
    if (progress < 1.0 && !statusMessage.contains(QStringLiteral("successfully"))) {
        co_return;
    }
    const auto alive = aliveGuard();
    auto& store = container().get<StoreAccess>().db();
    auto& active = container().get<ActivePlaylistNotifier>();
    try {
        auto read = store.getActivePlaylist();
        const std::optional<Record> current = co_await std::move(read);
        if (current) {
            auto sw = active.switchPlaylist(record::intOf(*current, QStringLiteral("id")));
            co_await std::move(sw);
        }
    } catch (const StorageError& e) {
        qCWarning(lcApp).noquote() << "[Lumora] cannot switch to the new playlist:" << e.message();
    }
    if (!alive) {
        co_return;
    }
    container().get<CatalogueEvents>().announce(CatalogueEvents::Change::Replaced);
    navigateBack();
}

void AuthScreen::goBack() {
    if (!m_importing) {
        navigateBack();
    }
}

void AuthScreen::setWide(bool wide) {
    if (m_wide == wide) {
        return;
    }
    m_wide = wide;
    // The card's button exists only in the wide layout; its twin in the header takes over.
    if (!wide && focusArea() == kCardSync) {
        setFocus(kHeaderSync, 0);
    }
    if (!wide && m_focusBeforeDialog == kCardSync) {
        m_focusBeforeDialog = kHeaderSync;
    }
    emit layoutChanged();
}

QString AuthScreen::layoutModeFor(qreal width, qreal height, bool keyboardVisible) {
    if (width >= 900 || (width > height && width >= 650)) {
        return QStringLiteral("wide");
    }
    return width >= 720 && !keyboardVisible ? QStringLiteral("side") : QStringLiteral("single");
}

void AuthScreen::setViewSize(qreal width, qreal height, bool keyboardVisible) {
    // Before the view has a size it would look narrow; only real sizes count.
    if (width <= 0 || height <= 0) {
        return;
    }
    const QString mode = layoutModeFor(width, height, keyboardVisible);
    if (mode != m_layoutMode) {
        m_layoutMode = mode;
        emit layoutChanged();
    }
    setWide(mode == QLatin1String("wide"));
}

void AuthScreen::setCredentialsStacked(bool stacked) {
    if (m_credentialsStacked != stacked) {
        m_credentialsStacked = stacked;
        emit changed();
    }
}
