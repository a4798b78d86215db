#pragma once

#include "core/utils/Record.h"

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>
#include <utility>

class AppContainer;
class DatabaseHelper;

// Mirrors which playlist is active, for the screens that show it. It decides nothing: the store
// knows the rule (the playlist named by the setting, else the newest one).
class ActivePlaylistNotifier : public QObject {
    Q_OBJECT
public:
    enum class Status { Loading, Error, Data };

    // On the container's store; starts the first load right away.
    explicit ActivePlaylistNotifier(AppContainer& container);
    explicit ActivePlaylistNotifier(DatabaseHelper& db, QObject* parent = nullptr);
    ~ActivePlaylistNotifier() override;

    [[nodiscard]] Status status() const { return m_status; }
    [[nodiscard]] bool isLoading() const { return m_status == Status::Loading; }
    [[nodiscard]] bool hasError() const { return m_status == Status::Error; }
    [[nodiscard]] const QString& error() const { return m_error; }
    // The active playlist once loaded; nothing while loading, on error, or with no playlist.
    [[nodiscard]] const std::optional<Record>& playlist() const { return m_playlist; }

    // Reads the active playlist again. Storage errors reach the caller; the state stays.
    QCoro::Task<> reload();
    // Makes `id` active, then publishes what the store now calls active.
    QCoro::Task<> switchPlaylist(qint64 id);

    // A notice for the screen that comes next ('Switched to "X"' once the manager leaves):
    // the manager's own message would leave with its page. Taking it clears it.
    void leaveNotice(const QString& text) { m_notice = text; }
    [[nodiscard]] QString takeNotice() { return std::exchange(m_notice, {}); }

signals:
    void stateChanged();

private:
    QCoro::Task<> build();
    void publishData(std::optional<Record> playlist);

    DatabaseHelper* m_db = nullptr;
    Status m_status = Status::Loading;
    QString m_error;
    std::optional<Record> m_playlist;
    // Orders publications: a read that started earlier never overwrites a later one.
    quint64 m_requested = 0;
    quint64 m_published = 0;
    QString m_notice;
};
