#include "core/database/DatabaseWorker.h"

#include "core/database/DatabaseSchema.h"

#include <SQLiteCpp/Database.h>

#include <QDebug>

DatabaseWorker::DatabaseWorker(QString filePath) : m_filePath(std::move(filePath)) {
    m_pool.setMaxThreadCount(1);
    // The connection belongs to this thread for the life of the worker.
    m_pool.setExpiryTimeout(-1);
}

DatabaseWorker::~DatabaseWorker() {
    m_pool.waitForDone();
    // No job can run any more, so closing from this thread is safe.
    m_db.reset();
}

QString DatabaseWorker::describe(const std::exception& e) {
    return QStringLiteral("Storage error: %1").arg(QString::fromUtf8(e.what()));
}

SQLite::Database& DatabaseWorker::connection() {
    if (m_db) {
        return *m_db;
    }
    try {
        auto db = std::make_unique<SQLite::Database>(m_filePath.toStdString(),
                                                     SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        DatabaseSchema::open(*db);
        m_db = std::move(db);
    } catch (const std::exception& e) {
        // A later operation tries again; the file itself is left exactly as it was found.
        const QString reason = QString::fromUtf8(e.what());
        qWarning().noquote() << "[Database] Could not open" << m_filePath << "-" << reason;
        throw StorageError(
            QStringLiteral("The local database could not be opened (%1).").arg(reason));
    }
    return *m_db;
}
