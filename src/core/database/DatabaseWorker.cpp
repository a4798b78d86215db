#include "core/database/DatabaseWorker.h"

#include "core/database/DatabaseSchema.h"

#include <SQLiteCpp/Database.h>

#include <QDebug>

#include <utility>

DatabaseWorker::DatabaseWorker(QString filePath) : m_filePath(std::move(filePath)) {
    m_pool.setMaxThreadCount(1);
    // The connection belongs to this thread for the life of the worker.
    m_pool.setExpiryTimeout(-1);
}

DatabaseWorker::~DatabaseWorker() {
    m_pool.waitForDone();
    // No job can run any more, so closing from this thread is safe.
    if (m_db && m_bulkOpen) {
        commitBulk(*m_db);
    }
    m_db.reset();
}

namespace {
// Rows gathered before a bulk transaction is committed: bounds the memory of dirty pages and
// what a crash in the middle of an import could take with it.
constexpr qsizetype kBulkCommitWeight = 50'000;
} // namespace

void DatabaseWorker::commitBulk(SQLite::Database& db) {
    m_bulkOpen = false;
    m_bulkWeight = 0;
    try {
        db.exec("COMMIT");
    } catch (const std::exception& e) {
        m_bulkError = describe(e);
        qWarning().noquote() << "[Database] Bulk write not committed:" << m_bulkError;
        try {
            db.exec("ROLLBACK");
        } catch (const std::exception&) {
            // Nothing left open to roll back.
        }
    }
}

void DatabaseWorker::enterJob(SQLite::Database& db, JobKind kind) {
    if (kind == JobKind::Bulk) {
        if (m_bulkWanted && !m_bulkOpen) {
            db.exec("BEGIN");
            m_bulkOpen = true;
        }
        return;
    }
    // Every other job sees the store as if each slice had been committed on its own.
    if (m_bulkOpen) {
        commitBulk(db);
    }
}

void DatabaseWorker::leaveJob(SQLite::Database& db, JobKind kind, qsizetype weight) {
    if (kind != JobKind::Bulk || !m_bulkOpen) {
        return;
    }
    m_bulkWeight += weight;
    if (m_bulkWeight >= kBulkCommitWeight) {
        commitBulk(db);
    }
}

QCoro::Task<> DatabaseWorker::beginBulkWrite() {
    auto task = submit(
        [this](SQLite::Database&) {
            m_bulkWanted = true;
            m_bulkError.clear();
        },
        JobKind::Plain, 0);
    co_await std::move(task);
}

QCoro::Task<> DatabaseWorker::endBulkWrite() {
    // A plain job: entering it commits what is open.
    auto task = submit(
        [this](SQLite::Database&) {
            m_bulkWanted = false;
            if (!m_bulkError.isEmpty()) {
                throw StorageError(std::exchange(m_bulkError, {}));
            }
        },
        JobKind::Plain, 0);
    co_await std::move(task);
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
