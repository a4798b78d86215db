#include "core/database/DatabaseWorker.h"

#include "core/database/DatabaseSchema.h"
#include "core/database/PlaylistStore.h"
#include "core/database/SearchIndex.h"
#include "core/utils/LogCategories.h"
#include "core/utils/MemoryRelease.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <QStorageInfo>

#include <fcntl.h>

#include <SQLiteCpp/Column.h>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <sqlite3.h>

#include <QDebug>
#include <QFile>
#include <QtConcurrent/qtconcurrenttask.h>

#include <utility>

DatabaseWorker::DatabaseWorker(QString filePath) : m_filePath(std::move(filePath)) {
    m_pool.setMaxThreadCount(1);
    // The connection belongs to this thread for the life of the worker.
    m_pool.setExpiryTimeout(-1);
}

DatabaseWorker::~DatabaseWorker() {
    // A search index left half built is built whole when the file is next opened.
    m_closing = true;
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
// Rows the search index takes in per step after an import: about 40 ms of work, so a job that
// comes in meanwhile waits no longer than that.
constexpr int kSearchStepRows = 10'000;
// Search index steps run only when no other job waits.
constexpr int kSearchStepPriority = -1;
} // namespace

// The engine ends a transaction by itself on some failures (a full disk, for one); slices that
// were already reported as written went with it.
bool DatabaseWorker::bulkLost(SQLite::Database& db) const {
    return m_bulkOpen && sqlite3_get_autocommit(db.getHandle()) != 0;
}

void DatabaseWorker::commitBulk(SQLite::Database& db) {
    const bool lost = bulkLost(db);
    m_bulkOpen = false;
    m_bulkWeight = 0;
    if (lost) {
        m_deferred.forget();
        m_bulkError = QStringLiteral("Storage error: the bulk write was rolled back.");
        qCWarning(lcDatabase).noquote() << "[Database]" << m_bulkError;
        return;
    }
    try {
        // A large new catalogue reaches the user without waiting for its search index: that
        // is filled in steps after the commit, and searches read every row until it is whole.
        const bool searchLater = m_deferred.restore(db, DeferredIndexBuild::Search::Later);
        db.exec("COMMIT");
        if (searchLater) {
            scheduleSearchStep();
        }
    } catch (const std::exception& e) {
        // Rolling back also brings back whatever the bulk write had dropped.
        m_deferred.forget();
        m_bulkError = describe(e);
        qCWarning(lcDatabase).noquote() << "[Database] Bulk write not committed:" << m_bulkError;
        try {
            db.exec("ROLLBACK");
        } catch (const std::exception&) {
            // Nothing left open to roll back.
        }
    }
}

void DatabaseWorker::enterJob(SQLite::Database& db, JobKind kind, qsizetype weight) {
    if (kind == JobKind::Bulk) {
        if (!m_bulkWanted) {
            return;
        }
        if (bulkLost(db)) {
            commitBulk(db); // records the loss for endBulkWrite()
        }
        if (!m_bulkOpen) {
            db.exec("BEGIN");
            m_bulkOpen = true;
        }
        if (m_deferAllowed && !m_deferred.active()) {
            if (m_rowsBefore < 0) {
                SQLite::Statement count(db, "SELECT count(*) FROM channels");
                m_rowsBefore = count.executeStep() ? count.getColumn(0).getInt64() : 0;
            }
            if (DeferredIndexBuild::worthIt(m_bulkRows + weight, m_rowsBefore)) {
                try {
                    m_deferred.suspend(
                        db, DeferredIndexBuild::searchWorthIt(m_bulkRows + weight, m_rowsBefore));
                } catch (const std::exception& e) {
                    // Whatever was dropped is still rebuilt at the commit; the rest stays live.
                    qCInfo(lcDatabase).noquote()
                        << "[Database] Indices kept during bulk write:" << e.what();
                }
            }
        }
        return;
    }
    // Every other job sees the store as if each slice had been committed on its own.
    if (m_bulkOpen) {
        // The rebuild is a pass over the whole table: once per bulk write is enough.
        if (m_deferred.active()) {
            m_deferAllowed = false;
        }
        commitBulk(db);
    }
}

void DatabaseWorker::leaveJob(SQLite::Database& db, JobKind kind, qsizetype weight) {
    if (kind != JobKind::Bulk || !m_bulkOpen) {
        return;
    }
    m_bulkWeight += weight;
    m_bulkRows += weight;
    // Without its indices the table must not be committed; the build at the end commits it.
    if (m_bulkWeight >= kBulkCommitWeight && !m_deferred.active()) {
        commitBulk(db);
    }
}

QCoro::Task<> DatabaseWorker::beginBulkWrite() {
    auto task = submit(
        [this](SQLite::Database& db) {
            pauseMapping(db);
            m_bulkWanted = true;
            m_bulkError.clear();
            m_rowsBefore = -1;
            m_bulkRows = 0;
            m_deferAllowed = true;
        },
        JobKind::Plain, 0);
    co_await std::move(task);
}

void DatabaseWorker::scheduleSearchStep() {
    if (m_searchStepQueued || m_closing) {
        return;
    }
    m_searchStepQueued = true;
    m_pool.start(
        [this] {
            m_searchStepQueued = false;
            if (m_closing) {
                return;
            }
            // A step inside a bulk write would commit it early; the write's end resumes.
            if (m_bulkWanted) {
                m_searchWaitsForBulk = true;
                return;
            }
            try {
                SQLite::Database& db = connection();
                enterJob(db, JobKind::Plain, 0);
                pauseMapping(db);
                if (SearchIndex::buildStep(db, kSearchStepRows)) {
                    qCInfo(lcDatabase).noquote() << "[Database] Search index filled";
                    // The index went through the log as well: the file keeps its size, the log
                    // does not.
                    db.exec("PRAGMA wal_checkpoint(TRUNCATE)");
                    releaseMemory(db);
                } else {
                    scheduleSearchStep();
                }
            } catch (const std::exception& e) {
                qCInfo(lcDatabase).noquote()
                    << "[Database] Search index step failed, building it whole:" << e.what();
                try {
                    SQLite::Database& db = connection();
                    SearchIndex::ensure(db);
                    releaseMemory(db);
                } catch (const std::exception&) {
                    // ensure() logs its own failure; searches read every row meanwhile.
                }
            }
        },
        kSearchStepPriority);
}

void DatabaseWorker::pauseMapping(SQLite::Database& db) {
    try {
        db.exec("PRAGMA mmap_size = 0");
    } catch (const std::exception& e) {
        qCInfo(lcDatabase).noquote() << "[Database] Mapping not paused:" << e.what();
    }
}

void DatabaseWorker::releaseMemory(SQLite::Database& db) {
    sqlite3_db_release_memory(db.getHandle());
    // A new size unmaps the file; reads map again what they touch.
    pauseMapping(db);
    try {
        db.exec(DatabaseSchema::kMmapPragma);
    } catch (const std::exception& e) {
        qCInfo(lcDatabase).noquote() << "[Database] Mapping not resumed:" << e.what();
    }
    MemoryRelease::soon();
}

DatabaseWorker::WholeCatalogue::WholeCatalogue(SQLite::Database& db) : m_db(db) {
    pauseMapping(db);
}

DatabaseWorker::WholeCatalogue::~WholeCatalogue() {
    releaseMemory(m_db);
}

QCoro::Task<> DatabaseWorker::searchIndexSettled() {
    // Below the steps' priority: it runs once no step is queued any more.
    QFuture<void> settled = QtConcurrent::task([] {})
                                .onThreadPool(m_pool)
                                .withPriority(kSearchStepPriority - 1)
                                .spawn();
    co_await settled;
}

QCoro::Task<> DatabaseWorker::endBulkWrite() {
    // A plain job: entering it commits what is open.
    auto task = submit(
        [this](SQLite::Database& db) {
            // The mapping paused at the bulk write's start comes back whether or not it held.
            const auto release = qScopeGuard([&db] { releaseMemory(db); });
            m_bulkWanted = false;
            m_deferAllowed = false;
            if (std::exchange(m_searchWaitsForBulk, false)) {
                scheduleSearchStep();
            }
            if (!m_bulkError.isEmpty()) {
                throw StorageError(std::exchange(m_bulkError, {}));
            }
            // A whole import went through the log in one transaction; without this the -wal
            // file would keep its size (the import's size) on disk for good.
            try {
                db.exec("PRAGMA wal_checkpoint(TRUNCATE)");
            } catch (const std::exception& e) {
                qCInfo(lcDatabase).noquote()
                    << "[Database] Log not truncated after bulk write:" << e.what();
            }
        },
        JobKind::Plain, 0);
    co_await std::move(task);
}

QCoro::Task<QString> DatabaseWorker::setAside(QString suffix) {
    QFuture<Outcome<QString>> future = QtConcurrent::run(&m_pool, [this, suffix] {
        Outcome<QString> outcome;
        m_db.reset();
        m_bulkOpen = false;
        const QString kept = m_filePath + suffix;
        if (QFile::exists(m_filePath) && !QFile::rename(m_filePath, kept)) {
            outcome.error =
                QStringLiteral("The database file could not be moved aside to %1.").arg(kept);
            return outcome;
        }
        // The journals belong to the old file: a new one must not replay them.
        for (const char* journal : {"-wal", "-shm", "-journal"}) {
            const QString path = m_filePath + QLatin1String(journal);
            if (QFile::exists(path)) {
                QFile::rename(path, kept + QLatin1String(journal));
            }
        }
        outcome.value = kept;
        return outcome;
    });
    co_return co_await awaitOutcome<QString>(std::move(future));
}

QString DatabaseWorker::describe(const std::exception& e) const {
    const QString what = QString::fromUtf8(e.what());
    if (isDiskFull(what)) {
        const QString folder = QFileInfo(m_filePath).absolutePath();
        const qint64 freeMb = QStorageInfo(folder).bytesAvailable() / (1024 * 1024);
        return QStringLiteral("The disk is full (%1 MB free in %2): free at least %3 MB and try "
                              "again.")
            .arg(std::max<qint64>(freeMb, 0))
            .arg(folder)
            .arg(kFreeSpaceNeededMb);
    }
    return QStringLiteral("Storage error: %1").arg(what);
}

bool DatabaseWorker::isDiskFull(const QString& error) {
    return error.contains(QLatin1String("database or disk is full")) ||
           error.contains(QLatin1String("The disk is full"));
}

void DatabaseWorker::afterFailure(const QString& error) {
    if (!m_db || !isDiskFull(error) || sqlite3_get_autocommit(m_db->getHandle()) == 0) {
        return;
    }
    QFile::remove(reservePath());
    try {
        m_db->exec("PRAGMA wal_checkpoint(TRUNCATE)");
        qCInfo(lcDatabase).noquote()
            << "[Database] Log emptied after a write the disk had no room for";
    } catch (const std::exception& e) {
        qCInfo(lcDatabase).noquote() << "[Database] Log not emptied after a full disk:" << e.what();
    }
    keepReserve();
}

QString DatabaseWorker::reservePath() const {
    return m_filePath + QStringLiteral(".reserve");
}

void DatabaseWorker::keepReserve() const {
    QFile reserve(reservePath());
    if (reserve.size() == kReserveBytes) {
        return;
    }
    // Allocated, not a sparse file: only blocks that are really taken can be given back.
    if (reserve.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        if (posix_fallocate(reserve.handle(), 0, kReserveBytes) != 0) {
            reserve.close();
            reserve.remove(); // no room for it now; the next start tries again
        }
    }
}

namespace {

// The store holds provider passwords: the file and its journals are the owner's alone, also when
// an older release or a wide umask left them readable. SQLite gives new journal files the mode of
// the database file, so setting that one before opening covers the journals created later.
void restrictToOwner(const QString& filePath) {
    constexpr auto kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (!QFile::exists(filePath)) {
        QFile created(filePath);
        if (created.open(QIODevice::WriteOnly, kOwnerOnly)) {
            created.close();
        }
    }
    for (const QString& suffix :
         {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")}) {
        const QString path = filePath + suffix;
        if (QFile::exists(path)) {
            QFile::setPermissions(path, kOwnerOnly);
        }
    }
}

} // namespace

SQLite::Database& DatabaseWorker::connection() {
    if (m_db) {
        return *m_db;
    }
    // Before the first connection of the process: memory statistics take a global lock around
    // every allocation of the engine, and nothing here reads them. Later calls change nothing.
    static const bool configured = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
    Q_UNUSED(configured);
    try {
        restrictToOwner(m_filePath);
        // Only this worker's thread ever uses the connection, so SQLite's own locking around
        // every call is cost without purpose.
        auto db = std::make_unique<SQLite::Database>(m_filePath.toStdString(),
                                                     SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE |
                                                         SQLite::OPEN_NOMUTEX);
        DatabaseSchema::open(*db);
        try {
            if (PlaylistStore::dropUnfinishedImport(*db)) {
                qCInfo(lcDatabase).noquote()
                    << "[Database] Removed a playlist whose import was cut short";
            }
        } catch (const std::exception& e) {
            qCInfo(lcDatabase).noquote()
                << "[Database] Unfinished import not removed:" << QString::fromUtf8(e.what());
        }
        m_db = std::move(db);
        keepReserve();
    } catch (const std::exception& e) {
        // A later operation tries again; the file itself is left exactly as it was found.
        const QString reason = QString::fromUtf8(e.what());
        qCWarning(lcDatabase).noquote()
            << "[Database] Could not open" << m_filePath << "-" << reason;
        // Opening writes (the log, the shared memory file): on a full disk that fails with an
        // I/O error that says nothing of the cause.
        const QString folder = QFileInfo(m_filePath).absolutePath();
        const qint64 freeBytes = QStorageInfo(folder).bytesAvailable();
        const bool lowOnSpace =
            freeBytes >= 0 && freeBytes < qint64(kFreeSpaceNeededMb) * 1024 * 1024;
        const bool couldNotWrite = reason.contains(QLatin1String("disk I/O error")) ||
                                   reason.contains(QLatin1String("unable to open"));
        if (isDiskFull(reason) || (lowOnSpace && couldNotWrite)) {
            throw StorageError(
                QStringLiteral("The disk is full (%1 MB free in %2): Lumora needs at least %3 MB "
                               "free to open its library.")
                    .arg(std::max<qint64>(freeBytes, 0) / (1024 * 1024))
                    .arg(folder)
                    .arg(kFreeSpaceNeededMb));
        }
        throw StorageError(
            QStringLiteral("The local database could not be opened (%1).").arg(reason));
    }
    return *m_db;
}
