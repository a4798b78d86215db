#pragma once

#include "core/database/DeferredIndexBuild.h"
#include "core/database/StorageError.h"

#include <QFuture>
#include <QString>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

#include <atomic>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <variant>

namespace SQLite {
class Database;
}

// Owns the one SQLite connection and the one thread that ever touches it. Jobs run strictly one
// after another in the order they were submitted; the first job opens (creating or upgrading)
// the file, later jobs reuse the connection. A failure inside a job comes back to the awaiting
// side as a StorageError, never as a crash on the database thread.
class DatabaseWorker {
public:
    // What a full disk is told to leave free: the log of one large write, with room to spare.
    static constexpr int kFreeSpaceNeededMb = 64;
    // Kept beside the store and given up when the disk fills: emptying the log copies its last
    // committed pages into the file first, which needs room that a full disk no longer has.
    static constexpr qint64 kReserveBytes = qint64(4) << 20;

    explicit DatabaseWorker(QString filePath);
    ~DatabaseWorker();
    DatabaseWorker(const DatabaseWorker&) = delete;
    DatabaseWorker& operator=(const DatabaseWorker&) = delete;

    [[nodiscard]] const QString& filePath() const { return m_filePath; }

    // Runs `job(db)` on the database thread and resumes the caller with its result. Not a
    // coroutine itself: the job is handed to the thread right away, so jobs queue in call order.
    template <typename Job>
    auto run(Job job) -> QCoro::Task<std::invoke_result_t<Job&, SQLite::Database&>> {
        return submit(std::move(job), JobKind::Plain, 0);
    }

    // Like run(), for a job that writes `weight` catalogue rows and guards its own work with a
    // savepoint: while a bulk write is on, consecutive such jobs share one transaction,
    // committed once enough rows have gathered, when any other job comes in, or at
    // endBulkWrite(). Each job still writes all or nothing, and its rows are visible to every
    // later job. When the bulk write brings many rows next to few existing ones, the category
    // indices are built once at the commit instead of row by row, and the commit waits until
    // then: another job coming in ends that early.
    template <typename Job>
    auto runBulk(Job job, qsizetype weight)
        -> QCoro::Task<std::invoke_result_t<Job&, SQLite::Database&>> {
        return submit(std::move(job), JobKind::Bulk, weight);
    }

    // Closes the connection and moves the file and its journals aside, each with `suffix`
    // appended to its name (nothing is deleted); the next job opens a new, empty store. Returns
    // the path the file now has. Throws StorageError when the file cannot be moved.
    QCoro::Task<QString> setAside(QString suffix);

    // Many slices of catalogue rows follow: writing them costs far fewer page writes when they
    // share transactions, since each commit otherwise rewrites every index page they touch.
    QCoro::Task<> beginBulkWrite();
    // Resolves once the search index an import left to fill after it is whole (at once when
    // there is none), for callers that look at the index itself.
    QCoro::Task<> searchIndexSettled();
    // Commits what the bulk write gathered; throws StorageError when that (or an earlier
    // commit of it) failed.
    QCoro::Task<> endBulkWrite();

    // For a job that reads or writes a whole catalogue. While it lasts, reads go through the
    // bounded page cache instead of mapping every page of the file into the process (a refresh of
    // 500 000 rows mapped some 150 MB). When it ends, however it ends, what the connection keeps
    // of the catalogue and the allocator's free memory are given back, and the mapping is on
    // again. Without this the app stays a catalogue larger than a fresh start on the same file.
    // Database thread only.
    class WholeCatalogue {
    public:
        explicit WholeCatalogue(SQLite::Database& db);
        ~WholeCatalogue();
        WholeCatalogue(const WholeCatalogue&) = delete;
        WholeCatalogue& operator=(const WholeCatalogue&) = delete;

    private:
        SQLite::Database& m_db;
    };

    // "Storage error: <engine message>", the text a StorageError carries for engine failures.
    [[nodiscard]] QString describe(const std::exception& e) const;
    // After a job failed with `error`: a write that failed for want of space left its pages in
    // the log, which keeps that space taken (16 MB and more) until the next start, and then the
    // start itself fails. The log is emptied at once. Database thread only.
    void afterFailure(const QString& error);
    [[nodiscard]] static bool isDiskFull(const QString& error);
    [[nodiscard]] QString reservePath() const;
    // Writes the reserve file when it is missing and there is room for it.
    void keepReserve() const;

private:
    // Pauses the mapping of the file; releaseMemory() gives back what the connection and the
    // allocator hold and maps again. See WholeCatalogue.
    static void pauseMapping(SQLite::Database& db);
    static void releaseMemory(SQLite::Database& db);

    enum class JobKind { Plain, Bulk };

    template <typename Job>
    auto submit(Job job, JobKind kind, qsizetype weight)
        -> QCoro::Task<std::invoke_result_t<Job&, SQLite::Database&>> {
        using Result = std::invoke_result_t<Job&, SQLite::Database&>;
        using Slot = std::conditional_t<std::is_void_v<Result>, std::monostate, Result>;
        QFuture<Outcome<Slot>> future =
            QtConcurrent::run(&m_pool, [this, kind, weight, job = std::move(job)]() mutable {
                Outcome<Slot> outcome;
                try {
                    SQLite::Database& db = connection();
                    enterJob(db, kind, weight);
                    if constexpr (std::is_void_v<Result>) {
                        job(db);
                        outcome.value.emplace();
                    } else {
                        outcome.value.emplace(job(db));
                    }
                    leaveJob(db, kind, weight);
                } catch (const StorageError& e) {
                    outcome.error = e.message();
                    afterFailure(outcome.error);
                } catch (const std::exception& e) {
                    outcome.error = describe(e);
                    afterFailure(outcome.error);
                } catch (...) {
                    outcome.error = QStringLiteral("Storage error: unexpected failure.");
                }
                return outcome;
            });
        return awaitOutcome<Result>(std::move(future));
    }

    // Exceptions do not cross a QFuture, so the outcome carries the error text back and the
    // awaiting side rethrows it.
    template <typename Slot> struct Outcome {
        std::optional<Slot> value;
        QString error;
    };

    template <typename Result, typename Slot>
    static QCoro::Task<Result> awaitOutcome(QFuture<Outcome<Slot>> future) {
        Outcome<Slot> outcome = co_await future;
        if (!outcome.value) {
            throw StorageError(outcome.error);
        }
        if constexpr (!std::is_void_v<Result>) {
            co_return std::move(*outcome.value);
        }
    }

    // The open connection; opens it on first use. Database thread only.
    SQLite::Database& connection();
    // Bulk transaction bookkeeping around each job. Database thread only.
    void enterJob(SQLite::Database& db, JobKind kind, qsizetype weight);
    void leaveJob(SQLite::Database& db, JobKind kind, qsizetype weight);
    void commitBulk(SQLite::Database& db);
    // Queues the next step of the search index build behind every other job. Database thread.
    void scheduleSearchStep();
    [[nodiscard]] bool bulkLost(SQLite::Database& db) const;

    QString m_filePath;
    QThreadPool m_pool;
    std::unique_ptr<SQLite::Database> m_db;
    // Database thread only.
    bool m_bulkWanted = false;
    bool m_bulkOpen = false;
    qsizetype m_bulkWeight = 0;
    QString m_bulkError;
    // Rows the table held when the bulk write began (-1: not looked at yet), rows it wrote
    // since, and whether it may still hold the category indices back.
    qint64 m_rowsBefore = -1;
    qint64 m_bulkRows = 0;
    bool m_deferAllowed = false;
    DeferredIndexBuild m_deferred;
    // The search index build after an import: a step is queued, or waits for the bulk write
    // under way to end. Database thread only.
    bool m_searchStepQueued = false;
    bool m_searchWaitsForBulk = false;
    // Set by the owner as the worker goes: no further step is queued.
    std::atomic<bool> m_closing{false};
};
