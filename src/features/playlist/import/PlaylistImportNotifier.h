#pragma once

#include "core/app/CatalogueImport.h"
#include "core/app/PlaylistImportState.h"
#include "core/network/XtreamAccountAnswer.h"
#include "core/network/XtreamAddress.h"
#include "core/utils/Record.h"
#include "features/playlist/import/CatalogueSliceWriter.h"
#include "features/playlist/import/UserStateIndex.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class AppContainer;
class DatabaseHelper;
class HttpClient;
class XtreamCatalogueReader;

// The one holder that adds and refreshes playlists: it downloads a provider's catalogue, writes
// it into the store and publishes its progress as PlaylistImportState. Imports never throw: a
// failure ends with "Error: ..." in the state and a false result. Other features reach it as
// CatalogueImport.
class PlaylistImportNotifier : public CatalogueImport {
    Q_OBJECT
public:
    // Starts the custom guide download for an address without waiting for it.
    using GuideSyncStarter = std::function<void(const QString& url)>;
    using SliceObserver = CatalogueSliceWriter::SliceObserver;

    // On the container's store and guide service.
    explicit PlaylistImportNotifier(AppContainer& container);
    explicit PlaylistImportNotifier(DatabaseHelper& db, GuideSyncStarter guideSync = {},
                                    QObject* parent = nullptr);
    ~PlaylistImportNotifier() override;

    [[nodiscard]] const PlaylistImportState& state() const override { return m_state; }
    // The playlist the last successful import added, so its caller can make it current.
    [[nodiscard]] std::optional<qint64> lastImportedPlaylistId() const { return m_lastImported; }
    void setSliceObserver(SliceObserver observer);

    QCoro::Task<bool> importM3u(QString name, QString url, QString epgUrl,
                                QString serverId = {}) override;
    QCoro::Task<bool> importXtream(QString name, QString username, QString password,
                                   QString serverUrl, QString epgUrl,
                                   QString serverId = {}) override;
    QCoro::Task<bool> refreshPlaylist(Record playlist) override;

    // Makes a playlist's guide address the custom guide (stored, and its download started), as an
    // import does with the address it is given. An empty address changes nothing.
    QCoro::Task<> applyGuideAddress(QString epgUrl);

    // Copies the favourite flag, progress and last-watched time captured before a refresh onto
    // freshly built rows, matched by type and address, else by type and name.
    void restoreUserState(RecordList& rows) const;

private:
    void publish(PlaylistImportState next);
    bool fail(const QString& message);
    // What one import has written so far: a playlist exists only with its catalogue, so a
    // failed import takes away the record it made.
    struct ImportRun {
        std::optional<qint64> playlistId;
    };
    using RunHandle = std::shared_ptr<ImportRun>;
    // Runs the steps of an import; a failure ends it as the state's error.
    QCoro::Task<bool> finish(QCoro::Task<bool> steps, RunHandle run);
    QCoro::Task<bool> runM3uImport(QString name, QString link, QString epgUrl, QString serverId,
                                   RunHandle run);
    QCoro::Task<bool> runXtreamImport(QString name, QString username, QString password,
                                      QString serverUrl, QString epgUrl, QString serverId,
                                      RunHandle run);
    // What an account check fails with; adding and refreshing word it differently.
    struct AccountCheckTexts {
        QString (*blocked)(int status);
        QString notFound;
        QString tooManyConnections;
        QString unreadable;
    };
    // Asks the server about the account; an answer that shuts the account out throws.
    QCoro::Task<XtreamAccountAnswer> checkAccount(XtreamAddress address, AccountCheckTexts texts);
    QCoro::Task<> captureUserState(qint64 playlistId);
    QCoro::Task<> refreshXtream(qint64 playlistId, QString url, QString user, QString pass);
    QCoro::Task<> refreshM3u(qint64 playlistId, QString url);

    DatabaseHelper* m_db = nullptr;
    GuideSyncStarter m_guideSync;
    HttpClient* m_client = nullptr;
    XtreamCatalogueReader* m_catalogue = nullptr;
    PlaylistImportState m_state;
    CatalogueSliceWriter m_writer;
    std::optional<qint64> m_lastImported;
    // Captured before a refresh replaces the rows: user state by type and address or name, and
    // each old series row id with the key that finds its new row.
    UserStateIndex m_userState;
    QList<std::pair<qint64, QString>> m_seriesIndex;
};
