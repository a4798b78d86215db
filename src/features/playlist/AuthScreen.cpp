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
#include "core/app/ActivePlaylistNotifier.h"
#include "features/playlist/PlaylistAccountStatusService.h"
#include "features/playlist/import/PlaylistImportNotifier.h"
#include "features/playlist/PlaylistManagerTexts.h"

#include <QDebug>

#include <memory>

namespace {
QString chipKindName(AccountStatusChip::Kind kind) {
    switch (kind) {
    case AccountStatusChip::Kind::Unlimited:
        return QStringLiteral("unlimited");
    case AccountStatusChip::Kind::Expired:
        return QStringLiteral("expired");
    case AccountStatusChip::Kind::Expiry:
        return QStringLiteral("expiry");
    case AccountStatusChip::Kind::None:
        break;
    }
    return {};
}

} // namespace

AuthScreen::AuthScreen(const ScreenContext& context, QObject* parent)
    : Screen(context, parent),
      m_playlists({QStringLiteral("id"), QStringLiteral("displayName"),
                   QStringLiteral("displayType"), QStringLiteral("isXtream"),
                   QStringLiteral("opened"), QStringLiteral("checking"), QStringLiteral("chipText"),
                   QStringLiteral("chipKind")}),
      m_fields(FieldCount), m_fieldErrors(FieldCount) {
    setFocus(kCardSync, 0);
}

AuthScreen::~AuthScreen() = default;

bool AuthScreen::isRowArea(const QString& area) {
    return area == kOpen || area == kEdit || area == focusarea::kDelete;
}

DatabaseHelper& AuthScreen::db() const {
    return container().get<StoreAccess>().db();
}

void AuthScreen::start() {
    auto& importer = container().get<PlaylistImportNotifier>();
    connect(&importer, &PlaylistImportNotifier::stateChanged, this, &AuthScreen::onImportState);
    connect(&container().get<PlaylistAccountStatusService>(),
            &PlaylistAccountStatusService::expDateFetched, this,
            [this](qint64 id, const QString& status) { setRowStatus(id, status); });
    onImportState();
    [](AuthScreen* self) -> QCoro::Task<> {
        const auto alive = self->aliveGuard();
        auto first = self->loadList();
        co_await std::move(first);
        if (!alive) {
            co_return;
        }
        // The first row is where a returning user most likely wants to go.
        const QString area = self->focusArea();
        if ((area == kCardSync || area == kHeaderSync) && !self->m_records.isEmpty()) {
            self->setFocus(kOpen, 0);
        }
        auto identity = self->loadIdentity();
        co_await std::move(identity);
    }(this);
}

// ---------------------------------------------------------------------------------------------
// List

QCoro::Task<> AuthScreen::loadList() {
    const auto alive = aliveGuard();
    m_loading = true;
    emit changed();
    RecordList rows;
    std::optional<qint64> activeId;
    DatabaseHelper& store = db();
    try {
        auto readRows = store.getPlaylists();
        rows = co_await std::move(readRows);
        auto readActive = store.getActivePlaylistId();
        activeId = co_await std::move(readActive);
    } catch (const StorageError& e) {
        qCWarning(lcApp).noquote() << "[Lumora] cannot read playlists:" << e.message();
    }
    if (!alive) {
        co_return;
    }
    m_records = rows;
    m_openedId = activeId;
    m_loading = false;
    rebuildRows();
    emit changed();
    auto& status = container().get<PlaylistAccountStatusService>();
    RecordList missing;
    for (const Record& r : rows) {
        if (record::isNull(r.value(QStringLiteral("exp_date"))) ||
            record::toText(r.value(QStringLiteral("exp_date"))).trimmed().isEmpty()) {
            missing << r;
        }
    }
    if (!missing.isEmpty()) {
        status._fetchAndCacheMissingExpDates(missing);
    }
}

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
    auto again = loadList();
    co_await std::move(again);
}

void AuthScreen::rebuildRows() {
    const auto& status = container().get<PlaylistAccountStatusService>();
    RecordList display;
    display.reserve(m_records.size());
    for (int i = 0; i < m_records.size(); ++i) {
        const Record& r = m_records[i];
        const qint64 id = record::intOf(r, QStringLiteral("id"));
        const AccountStatusChip chip = status.statusChip(r.value(QStringLiteral("exp_date")));
        const QString type =
            record::nonBlankTextOf(r, QStringLiteral("type"), playlisttexts::kDefaultType);
        // With no playlist recorded as active, the first row is the one the app opens.
        const bool opened = m_openedId ? *m_openedId == id : i == 0;
        display << Record{
            {QStringLiteral("id"), id},
            {QStringLiteral("displayName"),
             record::nonBlankTextOf(r, QStringLiteral("name"), playlisttexts::kDefaultName)},
            {QStringLiteral("displayType"), type},
            {QStringLiteral("isXtream"), type == QStringLiteral("Xtream")},
            {QStringLiteral("opened"), opened},
            {QStringLiteral("checking"), m_checkingId && *m_checkingId == id},
            {QStringLiteral("chipText"), chip.text},
            {QStringLiteral("chipKind"), chipKindName(chip.kind)}};
    }
    m_playlists.setRows(std::move(display));
}

void AuthScreen::setRowStatus(qint64 id, const QString& status) {
    for (Record& r : m_records) {
        if (record::intOf(r, QStringLiteral("id")) == id) {
            r.insert(QStringLiteral("exp_date"), status);
        }
    }
    rebuildRows();
}

// ---------------------------------------------------------------------------------------------
// Sync, import, back

void AuthScreen::manualSync() {
    if (!m_syncing && !m_importing) {
        runSync();
    }
}

QCoro::Task<> AuthScreen::runSync() {
    const auto alive = aliveGuard();
    m_syncing = true;
    emit changed();
    auto& api = container().get<LumoraApiService>();
    auto& importer = container().get<PlaylistImportNotifier>();
    // The silent sync reads an unreachable panel as "nothing changed"; asked for by the user,
    // a failure has to say so.
    LumoraApiService::SyncReport report;
    try {
        auto sync = api.syncPlaylistsReporting(importer);
        report = co_await std::move(sync);
    } catch (const std::exception& e) {
        qCWarning(lcApp).noquote() << "[Lumora] web sync failed:" << e.what();
        report.reason = QString::fromUtf8(e.what());
    }
    const bool failed = report.result == LumoraApiService::SyncResult::Failed;
    const bool changedAny = report.result == LumoraApiService::SyncResult::Changed;
    if (!alive) {
        co_return;
    }
    // Even a failed sync may have imported or removed something before it stopped.
    auto load = loadList();
    co_await std::move(load);
    if (!alive) {
        co_return;
    }
    const QString outcome = failed       ? playlisttexts::kSyncFailed
                            : changedAny ? playlisttexts::kSynced
                                         : playlisttexts::kUpToDate;
    // A failure says why, so the user knows whether to check the network or the panel.
    const QString reason = failed ? report.reason.trimmed() : QString();
    qCInfo(lcManager).noquote() << "[Manager] Sync Web:"
                                << (reason.isEmpty()
                                        ? outcome
                                        : QStringLiteral("%1 (%2)").arg(outcome, reason));
    showMessage(reason.isEmpty() ? outcome : outcome + QLatin1Char('\n') + reason,
                failed ? kError : kSuccess, failed ? 6000 : 2000);
    m_syncing = false;
    emit changed();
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
    auto& store = db();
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
