/*
 * Loads the active playlist from the database and publishes it through stateChanged. Construction
 * starts the first load; later reads come from a reload or from a switch, which stores the new id
 * first. Each read takes a ticket before it waits and publishes only if no later ticket has
 * published, so answers may arrive in any order. A StorageError becomes the Error state in the
 * first load alone.
 */
#include "core/app/ActivePlaylistNotifier.h"

#include "core/database/DatabaseHelper.h"
#include "core/database/StorageError.h"
#include "core/app/AppContainer.h"
#include "core/app/StoreAccess.h"

#include <QPointer>

ActivePlaylistNotifier::ActivePlaylistNotifier(AppContainer& container)
    : ActivePlaylistNotifier(container.get<StoreAccess>().db()) {}

ActivePlaylistNotifier::ActivePlaylistNotifier(DatabaseHelper& db, QObject* parent)
    : QObject(parent), m_db(&db) {
    build();
}

ActivePlaylistNotifier::~ActivePlaylistNotifier() = default;

QCoro::Task<> ActivePlaylistNotifier::build() {
    const QPointer<ActivePlaylistNotifier> self(this);
    const quint64 ticket = ++m_requested;
    DatabaseHelper* db = m_db;
    try {
        auto read = db->getActivePlaylist();
        std::optional<Record> active = co_await std::move(read);
        // If tickets 1 and 2 are both waiting and 2 lands first, m_published is 2 and ticket 1 is
        // dropped. `self` is tested first because the notifier may be deleted during the wait.
        if (self && ticket > m_published) {
            m_published = ticket;
            publishData(std::move(active));
        }
    } catch (const StorageError& e) {
        if (self && ticket > m_published) {
            m_published = ticket;
            m_status = Status::Error;
            m_error = e.message();
            m_playlist.reset();
            emit stateChanged();
        }
    }
}

QCoro::Task<> ActivePlaylistNotifier::reload() {
    const QPointer<ActivePlaylistNotifier> self(this);
    const quint64 ticket = ++m_requested;
    auto read = m_db->getActivePlaylist();
    std::optional<Record> active = co_await std::move(read);
    if (self && ticket > m_published) {
        m_published = ticket;
        publishData(std::move(active));
    }
}

QCoro::Task<> ActivePlaylistNotifier::switchPlaylist(qint64 id) {
    const QPointer<ActivePlaylistNotifier> self(this);
    const quint64 ticket = ++m_requested;
    // Copied because it is used after the first wait, when `this` may be gone.
    DatabaseHelper* db = m_db;
    auto store = db->setActivePlaylistId(id);
    co_await std::move(store);
    auto read = db->getActivePlaylist();
    std::optional<Record> active = co_await std::move(read);
    if (self && ticket > m_published) {
        m_published = ticket;
        publishData(std::move(active));
    }
}

void ActivePlaylistNotifier::publishData(std::optional<Record> playlist) {
    m_status = Status::Data;
    m_error.clear();
    m_playlist = std::move(playlist);
    emit stateChanged();
}
