/*
 * Keeps the saved playlists in memory as records and derives the displayed rows from them. load()
 * reads the store into m_records and m_openedId; rebuildRows() combines these with m_checkingId
 * into the model, so a change to one of the three shows only after it has run. The longer
 * operations are coroutines that fetch their services from the container. An AliveGuard on the
 * screen tells them after a wait whether this object, a child of that screen, is still there to be
 * updated. Storage errors from reading, opening and deleting end as a log line or a returned
 * message.
 */
#include "features/playlist/SavedPlaylists.h"

#include "core/app/AppContainer.h"
#include "core/app/CatalogueEvents.h"
#include "core/app/StoreAccess.h"
#include "core/database/DatabaseHelper.h"
#include "core/database/StorageError.h"
#include "core/router/RouteCompletion.h"
#include "core/services/DeviceIdentityService.h"
#include "core/services/LumoraApiService.h"
#include "core/ui/Screen.h"
#include "core/utils/Clock.h"
#include "core/utils/LogCategories.h"
#include "core/app/ActivePlaylistNotifier.h"
#include "core/services/PlaylistAccountStatusService.h"
#include "features/playlist/PlaylistManagerTexts.h"
#include "features/playlist/import/PlaylistImportNotifier.h"

#include <QDebug>

#include <memory>

namespace {
// None gives an empty string, which the row then carries as its chipKind.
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

// The names given to the model are the keys rebuildRows() fills, so a column added in one place is
// needed in the other too.
SavedPlaylists::SavedPlaylists(AppContainer& container, Clock& clock, Screen& owner)
    : QObject(&owner), m_container(container), m_clock(clock), m_owner(&owner),
      m_model({QStringLiteral("id"), QStringLiteral("displayName"), QStringLiteral("displayType"),
               QStringLiteral("isXtream"), QStringLiteral("opened"), QStringLiteral("checking"),
               QStringLiteral("chipText"), QStringLiteral("chipKind")}) {}

// Hands out a copy, so changing it leaves the list as it was.
std::optional<Record> SavedPlaylists::find(qint64 id) const {
    const int row = rowOf(id);
    return row < 0 ? std::nullopt : std::optional<Record>(m_records[row]);
}

// Searches by stored id from the top. Positions shift when the list is read again or a row is
// removed, so a result should not be kept across either.
int SavedPlaylists::rowOf(qint64 id) const {
    for (int i = 0; i < m_records.size(); ++i) {
        if (record::intOf(m_records[i], QStringLiteral("id")) == id) {
            return i;
        }
    }
    return -1;
}

QCoro::Task<> SavedPlaylists::load() {
    const Screen::AliveGuard alive(m_owner);
    m_loading = true;
    emit changed();
    RecordList rows;
    std::optional<qint64> activeId;
    DatabaseHelper& store = m_container.get<StoreAccess>().db();
    // If the first read fails, `rows` stays empty and an empty list is shown. If only the second
    // fails, the rows are kept without an active id, and rebuildRows() marks the first one as
    // open.
    try {
        auto readRows = store.getPlaylists();
        rows = co_await std::move(readRows);
        auto readActive = store.getActivePlaylistId();
        activeId = co_await std::move(readActive);
    } catch (const StorageError& e) {
        qCWarning(lcApp).noquote() << "[Lumora] cannot read playlists:" << e.message();
    }
    // The screen may have closed during the reads and taken this object with it, so no member is
    // touched before this test.
    if (!alive) {
        co_return;
    }
    m_records = rows;
    m_openedId = activeId;
    m_loading = false;
    rebuildRows();
    emit changed();
    auto& status = m_container.get<PlaylistAccountStatusService>();
    // Rows whose exp_date is null or blank are passed on once the list is already shown. A status
    // stored by check(), such as "INACTIVE", counts as filled in, so that row is not asked about
    // again.
    RecordList missing;
    for (const Record& r : rows) {
        if (record::isNull(r.value(QStringLiteral("exp_date"))) ||
            record::toText(r.value(QStringLiteral("exp_date"))).trimmed().isEmpty()) {
            missing << r;
        }
    }
    if (!missing.isEmpty()) {
        status.fetchAndCacheMissingExpDates(missing);
    }
}

// Publishes in steps: the id and PIN show as soon as they are read, without waiting for the page
// address. The alive test is repeated after both reads because the screen can close during either.
QCoro::Task<> SavedPlaylists::loadPairing() {
    const Screen::AliveGuard alive(m_owner);
    auto& identityService = m_container.get<DeviceIdentityService>();
    auto& api = m_container.get<LumoraApiService>();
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
    auto again = load();
    co_await std::move(again);
}

// Builds all rows anew and leaves emitting changed() to the caller. Blank names and types are
// replaced in the displayed rows only; m_records keeps them as they were read.
void SavedPlaylists::rebuildRows() {
    const auto& status = m_container.get<PlaylistAccountStatusService>();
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
        // With ids 7 and 9 listed, an m_openedId of 9 marks the second row, none marks the first,
        // and 12 marks neither.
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
    m_model.setRows(std::move(display));
}

// Changes the record in memory only; a status that is to outlast the next load() has to be stored
// by the caller too, as check() does.
void SavedPlaylists::setStatus(qint64 id, const QString& status) {
    for (Record& r : m_records) {
        if (record::intOf(r, QStringLiteral("id")) == id) {
            r.insert(QStringLiteral("exp_date"), status);
        }
    }
    rebuildRows();
}

// Looks for case-sensitive fragments, the account refusals first: "HTTP 404" gives kNotFound, a
// text with both 403 and 404 gives kExpiredBlocked, and one with no known fragment, such as "timed
// out", gives kInactive.
QString SavedPlaylists::statusForWarning(const QString& warning) {
    if (warning.contains(QStringLiteral("403")) || warning.contains(QStringLiteral("expired")) ||
        warning.contains(QStringLiteral("401"))) {
        return playlisttexts::kExpiredBlocked;
    }
    if (warning.contains(QStringLiteral("404"))) {
        return playlisttexts::kNotFound;
    }
    return playlisttexts::kInactive;
}

// The record is taken by value, so it lives in the coroutine while the provider answers. One row
// at a time can carry the checking mark, since m_checkingId holds a single id.
QCoro::Task<std::optional<QString>> SavedPlaylists::check(Record playlist) {
    const Screen::AliveGuard alive(m_owner);
    const qint64 id = record::intOf(playlist, QStringLiteral("id"));
    m_checkingId = id;
    rebuildRows();
    auto checking =
        m_container.get<PlaylistAccountStatusService>().validatePlaylistAccount(playlist);
    const std::optional<QString> warning = co_await std::move(checking);
    // With the screen gone the warning is still returned, but no status is stored or shown.
    if (!alive) {
        co_return warning;
    }
    m_checkingId.reset();
    rebuildRows();
    if (warning) {
        const QString status = statusForWarning(*warning);
        // The status goes to the store and to the record in memory, so the chip changes without a
        // reload.
        m_container.get<StoreAccess>().db().updatePlaylistExpDate(id, status);
        setStatus(id, status);
        qCInfo(lcManager).noquote()
            << "[Manager] account warning for playlist" << id << "->" << status;
    }
    co_return warning;
}

// An empty result means that no storage error was caught, which includes the case where the screen
// closed during the switch. A StorageError comes back as its message, with the rows left as they
// were.
QCoro::Task<std::optional<QString>> SavedPlaylists::open(Record playlist) {
    const Screen::AliveGuard alive(m_owner);
    const qint64 id = record::intOf(playlist, QStringLiteral("id"));
    auto& active = m_container.get<ActivePlaylistNotifier>();
    try {
        auto sw = active.switchPlaylist(id);
        co_await std::move(sw);
    } catch (const StorageError& e) {
        co_return e.message();
    }
    if (!alive) {
        co_return std::nullopt;
    }
    // Set only after the switch has returned without an error, so a failed one leaves the old row
    // marked.
    m_openedId = id;
    rebuildRows();
    m_container.get<CatalogueEvents>().announce(CatalogueEvents::Change::Replaced);
    active.leaveNotice(playlisttexts::switchedTo(
        record::nonBlankTextOf(playlist, QStringLiteral("name"), playlisttexts::kPlaylist)));
    co_return std::nullopt;
}

// Needs no AliveGuard, as it uses only locals after each wait. With no active playlist in the
// store it switches nothing.
QCoro::Task<> SavedPlaylists::openStoredActive() {
    auto& store = m_container.get<StoreAccess>().db();
    auto& active = m_container.get<ActivePlaylistNotifier>();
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
}

// Works in memory only: the store still holds the playlist, so a load() before remove() would
// bring the row back. If the row was the recorded open one, no other row is marked until
// m_openedId changes.
void SavedPlaylists::removeRow(qint64 id) {
    m_records.removeIf(
        [id](const Record& r) { return record::intOf(r, QStringLiteral("id")) == id; });
    rebuildRows();
}

// The store comes first, then the panel within a time limit, then the announcement, so listeners
// are told after the local delete was tried. A failed local delete is logged and the steps go on;
// the final load() shows what the store still holds.
QCoro::Task<> SavedPlaylists::remove(Record playlist) {
    const Screen::AliveGuard alive(m_owner);
    const qint64 id = record::intOf(playlist, QStringLiteral("id"));
    AppContainer& c = m_container;
    auto& store = c.get<StoreAccess>().db();
    auto& api = c.get<LumoraApiService>();
    auto& active = c.get<ActivePlaylistNotifier>();
    try {
        auto removing = store.deletePlaylist(id);
        co_await std::move(removing);
    } catch (const StorageError& e) {
        qCWarning(lcApp).noquote() << "[Lumora] cannot delete the playlist:" << e.message();
    }
    // The panel copy goes too, but a slow or absent panel never holds the screen for long.
    auto done = std::make_shared<RouteCompletion>();
    // The lambda captures nothing and takes what it needs as parameters: these live in the
    // coroutine's frame, while captures would vanish with the temporary lambda as the request is
    // still running. The task is started and not awaited, so a request slower than the limit
    // carries on by itself.
    [](LumoraApiService& panel, Record p,
       std::shared_ptr<RouteCompletion> finished) -> QCoro::Task<> {
        auto remote = panel.deletePlaylistRemote(record::textOf(p, QStringLiteral("name")),
                                                 record::textOf(p, QStringLiteral("server_id")),
                                                 record::textOf(p, QStringLiteral("url")),
                                                 record::textOf(p, QStringLiteral("username")));
        co_await std::move(remote);
        finished->finish({});
    }(api, playlist, done);
    // Whichever comes first ends the wait: an answer after 1000 ms resumes then, silence resumes
    // at 4000 ms with a warning logged. A request that finished without suspending needs no timer.
    if (!done->isDone()) {
        // The timer is a child of `done`, so it must not keep `done` alive: the last owner
        // letting go inside the timer's own clean-up would delete the timer twice.
        m_clock.start(
            kRemoteDeleteWaitMs, done.get(), [weak = std::weak_ptr<RouteCompletion>(done)] {
                const auto waiting = weak.lock();
                if (waiting && !waiting->isDone()) {
                    qCWarning(lcManager).noquote() << playlisttexts::kRemoteDeleteTimedOut;
                    waiting->finish({});
                }
            });
        co_await *done;
    }
    // Goes through locals bound at the start and comes before the alive test, because the deletion
    // concerns the rest of the app even when this screen has closed.
    c.get<CatalogueEvents>().announce(CatalogueEvents::Change::Replaced);
    try {
        auto reload = active.reload();
        co_await std::move(reload);
    } catch (const StorageError& e) {
        qCWarning(lcApp).noquote() << "[Lumora] cannot read the active playlist:" << e.message();
    }
    if (!alive) {
        co_return;
    }
    auto reading = load();
    co_await std::move(reading);
}

// m_syncing stays set until the list has been read again, so syncing() covers both steps. If the
// screen closes during either wait, the outcome is empty and not marked as failed.
QCoro::Task<SavedPlaylists::SyncOutcome> SavedPlaylists::sync() {
    const Screen::AliveGuard alive(m_owner);
    m_syncing = true;
    emit changed();
    auto& api = m_container.get<LumoraApiService>();
    auto& importer = m_container.get<PlaylistImportNotifier>();
    // The silent sync reads an unreachable panel as "nothing changed"; asked for by the user,
    // a failure has to say so.
    LumoraApiService::SyncReport report;
    try {
        auto syncing = api.syncPlaylistsReporting(importer);
        report = co_await std::move(syncing);
    } catch (const std::exception& e) {
        qCWarning(lcApp).noquote() << "[Lumora] web sync failed:" << e.what();
        report.reason = QString::fromUtf8(e.what());
    }
    const bool failed = report.result == LumoraApiService::SyncResult::Failed;
    const bool changedAny = report.result == LumoraApiService::SyncResult::Changed;
    if (!alive) {
        co_return {};
    }
    // Even a failed sync may have imported or removed something before it stopped.
    auto reading = load();
    co_await std::move(reading);
    if (!alive) {
        co_return {};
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
    m_syncing = false;
    emit changed();
    // The reason goes on a second line, for example "Connection refused" below kSyncFailed. It is
    // empty unless the sync failed, so the other outcomes stay on one line.
    co_return SyncOutcome{reason.isEmpty() ? outcome : outcome + QLatin1Char('\n') + reason,
                          failed};
}
