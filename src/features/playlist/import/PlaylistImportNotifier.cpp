/*
 * Sets up the HTTP client, catalogue reader and slice writer for playlist downloads, publishes
 * their progress and turns failures into an error state with a false result. The steps of a new
 * import run under finish(), which closes the bulk write and then deletes a half-made playlist. A
 * refresh works on an existing playlist, so its failures are reported without deleting the record.
 * captureUserState() has to run before the old rows are replaced, because restoreUserState() reads
 * the index it fills.
 */
#include "features/playlist/import/PlaylistImportNotifier.h"

#include "core/database/DatabaseHelper.h"
#include "core/database/SettingKeys.h"
#include "core/database/StorageError.h"
#include "core/network/AnswerBounds.h"
#include "core/network/HttpClient.h"
#include "core/services/CustomEpgService.h"
#include "core/app/AppContainer.h"
#include "core/app/GuideServiceAccess.h"
#include "core/app/StoreAccess.h"
#include "core/utils/LogCategories.h"
#include "core/utils/MemoryRelease.h"
#include "features/playlist/import/PlaylistImportError.h"
#include "features/playlist/import/PlaylistImportTexts.h"
#include "features/playlist/import/UnreadableListError.h"
#include "features/playlist/import/UserStateIndex.h"
#include "features/playlist/import/XtreamCatalogueReader.h"

#include <QDebug>
#include <QScopeGuard>

#include <exception>
#include <utility>

namespace {

namespace text = playlistimport::text;

} // namespace

// The callback keeps a plain pointer to the guide service, so that service must outlive this
// notifier.
PlaylistImportNotifier::PlaylistImportNotifier(AppContainer& container)
    : PlaylistImportNotifier(
          container.get<StoreAccess>().db(),
          [guide = &container.get<GuideServiceAccess>().guide()](const QString& url) {
              // Started, not awaited: the import does not wait for the guide.
              (void)guide->syncCustomEpg(url);
          }) {}

PlaylistImportNotifier::PlaylistImportNotifier(DatabaseHelper& db, GuideSyncStarter guideSync,
                                               QObject* parent)
    : CatalogueImport(parent), m_db(&db), m_guideSync(std::move(guideSync)), m_writer(db) {
    HttpClientOptions options;
    options.connectTimeoutMs = 15000;
    options.receiveTimeoutMs = 45000;
    options.defaultHeaders = {
        {QByteArrayLiteral("User-Agent"), QByteArrayLiteral("REZAZiduzoreViv")},
        {QByteArrayLiteral("Accept"), QByteArrayLiteral("*/*")}};
    // A 404 comes back as an ordinary response under this policy, so the import steps have to look
    // at the status themselves.
    options.statusPolicy = HttpStatusPolicy::EveryStatusIsResponse;
    options.maxBodyBytes = AnswerBounds::kCatalogue;
    // The client and the reader get this object as parent, so Qt deletes them with it and no
    // destructor code is needed.
    m_client = new HttpClient(std::move(options), this);
    m_catalogue = new XtreamCatalogueReader(*m_client, this);
}

PlaylistImportNotifier::~PlaylistImportNotifier() = default;

void PlaylistImportNotifier::setSliceObserver(SliceObserver observer) {
    m_writer.setSliceObserver(std::move(observer));
}

// The new state is in place before the signal, so a listener calling state() reads it. An equal
// state emits nothing, which spares listeners repeated progress steps.
void PlaylistImportNotifier::publish(PlaylistImportState next) {
    if (next == m_state) {
        return;
    }
    m_state = std::move(next);
    emit stateChanged();
}

// Removes the marker wherever it stands and trims the rest: "Exception: No answer " is published
// as "Error: No answer". Progress goes back to 0, and the constant false lets callers return the
// call directly.
bool PlaylistImportNotifier::fail(const QString& message) {
    QString reason = message;
    reason.remove(QStringLiteral("Exception:"));
    reason = reason.trimmed();
    publish(m_state.copyWith(0.0, false, QStringLiteral("Error: ") + reason));
    qCInfo(lcImport).noquote() << "[PlaylistImport] Failed:" << reason;
    return false;
}

void PlaylistImportNotifier::restoreUserState(RecordList& rows) const {
    m_userState.restore(rows);
}

// Address and mode are both stored before the download starts. A StorageError goes on to the
// caller, and then the guide is not started.
QCoro::Task<> PlaylistImportNotifier::applyGuideAddress(QString epgUrl) {
    const QString guide = epgUrl.trimmed();
    if (guide.isEmpty()) {
        co_return;
    }
    auto storeUrl = m_db->setSetting(settingkeys::kCustomEpgUrl, guide);
    co_await std::move(storeUrl);
    auto storeMode = m_db->setSetting(settingkeys::kEpgSourceMode, text::kCustomMode);
    co_await std::move(storeMode);
    if (m_guideSync) {
        m_guideSync(guide);
    }
}

// `run` is shared with the steps, which record the new playlist's id in it, so the clean-up can
// find the record after the steps have thrown. A plain false from the steps is passed on without
// any clean-up.
QCoro::Task<bool> PlaylistImportNotifier::finish(QCoro::Task<bool> steps, RunHandle run) {
    // The catalogue's copies are gone by the end, whichever way it ends.
    const auto release = qScopeGuard([] { MemoryRelease::soon(); });
    // The handlers only note the text, because C++ forbids co_await inside a catch block; the
    // clean-up that has to wait follows after them.
    QString failure;
    try {
        const bool done = co_await std::move(steps);
        co_return done;
    } catch (const PlaylistImportError& e) {
        failure = e.message();
    } catch (const StorageError& e) {
        failure = e.message();
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    // A failed step can leave the bulk write open, so it is closed before the record is deleted.
    // An error here is only logged, and the user still sees the failure that stopped the import.
    try {
        auto end = m_writer.end();
        co_await std::move(end);
    } catch (const StorageError& e) {
        qCInfo(lcImport).noquote() << "[PlaylistImport] Written slices not kept:" << e.message();
    }
    // A record without its catalogue would be an empty playlist the user never asked for, and
    // each retry would add another.
    if (run->playlistId) {
        try {
            auto drop = m_db->deletePlaylist(*run->playlistId);
            co_await std::move(drop);
        } catch (const StorageError& e) {
            qCInfo(lcImport).noquote()
                << "[PlaylistImport] Unfinished playlist not removed:" << e.message();
        }
    }
    co_return fail(failure);
}

// ---- Refresh ----

QCoro::Task<bool> PlaylistImportNotifier::refreshPlaylist(Record playlist) {
    const auto release = qScopeGuard([] { MemoryRelease::soon(); });
    try {
        publish(m_state.copyWith(0.05, true, text::kConnecting));
        const qint64 playlistId = record::intOf(playlist, QStringLiteral("id"));
        const QString user = record::textOf(playlist, QStringLiteral("username")).trimmed();
        const QString pass = record::textOf(playlist, QStringLiteral("password")).trimmed();
        // Either the type or a full set of credentials decides: a blank type with both username
        // and password counts as Xtream, while "M3U Link" with a blank password is read as M3U.
        // Values are trimmed first, so spaces alone are no credentials.
        const bool xtream = record::textOf(playlist, QStringLiteral("type"))
                                .toLower()
                                .contains(QLatin1String("xtream")) ||
                            (!user.isEmpty() && !pass.isEmpty());
        if (xtream) {
            auto run = refreshXtream(playlistId, record::textOf(playlist, QStringLiteral("url")),
                                     user, pass);
            co_await std::move(run);
        } else {
            auto run = refreshM3u(playlistId, record::textOf(playlist, QStringLiteral("url")));
            co_await std::move(run);
        }
        publish(m_state.copyWith(1.0, false, text::kRefreshed, std::nullopt, std::nullopt,
                                 std::nullopt, text::kReady));
        co_return true;
    } catch (const UnreadableListError& e) {
        co_return fail(text::refreshUnreadableList(e.list()));
    } catch (const PlaylistImportError& e) {
        // Has to stand before the std::exception handler, which would also match this type but
        // show only the fixed "import failed" from what().
        co_return fail(e.message());
    } catch (const StorageError& e) {
        co_return fail(e.message());
    } catch (const std::exception& e) {
        co_return fail(QString::fromUtf8(e.what()));
    }
}

// Both indexes come from the same captured rows and replace those of the previous refresh, so
// state from another playlist is not carried over. If the read throws, the earlier indexes stay as
// they were.
QCoro::Task<> PlaylistImportNotifier::captureUserState(qint64 playlistId) {
    auto reading = m_db->getUserStateForPlaylist(playlistId);
    const RecordList captured = co_await std::move(reading);
    m_userState = UserStateIndex(captured);
    m_seriesIndex = UserStateIndex::seriesKeys(captured);
}
