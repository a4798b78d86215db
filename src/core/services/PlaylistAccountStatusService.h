#pragma once

#include "core/utils/Record.h"
#include "core/services/AccountStatusChip.h"

#include <QDateTime>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class AppContainer;
class DatabaseHelper;
class HttpClient;
struct HttpResponse;

// Whether each saved playlist's provider still serves it: the status chip of a stored status,
// the background fetch for playlists that have none yet, and the check run when the user opens
// a playlist. Nothing here ever fails: an unreachable provider is a status, not an error.
class PlaylistAccountStatusService : public QObject {
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    // An Xtream Codes account as far as a playlist row reveals one.
    struct XtreamAccount {
        QString serverUrl;
        QString username;
        QString password;
    };

    // On the container's store.
    explicit PlaylistAccountStatusService(AppContainer& container);
    explicit PlaylistAccountStatusService(DatabaseHelper& store, QObject* parent = nullptr);
    ~PlaylistAccountStatusService() override;

    void setClock(Clock clock);

    // The chip for a stored `exp_date` at `now`.
    [[nodiscard]] static AccountStatusChip statusChip(const QVariant& expDate,
                                                      const QDateTime& now);
    // The same at the service's clock.
    [[nodiscard]] AccountStatusChip statusChip(const QVariant& expDate) const;

    // The account a row stands for, or none when the row is a plain playlist link.
    [[nodiscard]] static std::optional<XtreamAccount> xtreamAccountOf(const Record& playlist);

    // Asks the provider of every row without a status, one row after the other, stores what it
    // learns and announces each row's status as soon as it is known. A row is asked about once in
    // the service's life, however many fetches overlap.
    QCoro::Task<> fetchAndCacheMissingExpDates(RecordList playlists);
    // A warning to show before opening the playlist, or none.
    QCoro::Task<std::optional<QString>> validatePlaylistAccount(Record playlist);
    // Why the playlist's provider could not be reached ("Connection refused (host:port)", "it
    // answered HTTP 503"), or none when it answered. The same request as the check on open.
    QCoro::Task<std::optional<QString>> providerUnreachable(Record playlist);
    [[nodiscard]] static std::optional<QString> unreachableReasonOf(const HttpResponse& response);
    // The playlist's catalogue has just come from its provider: for a short while the provider
    // counts as reached without asking it again.
    void noteReached(qint64 playlistId);

    // What the fetch concludes from a provider's answer (a response without `hasResponse` counts
    // as no answer).
    [[nodiscard]] static QString xtreamStatusOf(const HttpResponse& response);
    [[nodiscard]] static QString linkStatusOf(const HttpResponse& response);
    [[nodiscard]] static std::optional<QString> xtreamWarningOf(const HttpResponse& response);
    [[nodiscard]] static std::optional<QString> linkWarningOf(const HttpResponse& response);

signals:
    // The status of that playlist was fetched and stored.
    void expDateFetched(qint64 playlistId, const QString& status);

private:
    DatabaseHelper& m_store;
    Clock m_clock;
    HttpClient* m_fetchClient = nullptr;
    HttpClient* m_checkClient = nullptr;
    QSet<qint64> m_asked;
    QHash<qint64, QDateTime> m_reachedAt;
};
