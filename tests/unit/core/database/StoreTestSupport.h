/*
 * Gives database tests a real store on a temporary file, with small builders for channel and
 * playlist records. A test gets the store from the fixture and runs its operations through a
 * blocking wait. It can close the store, change the file over a direct connection, and ask for the
 * store again, which reopens the file and runs whatever the store does on opening.
 */
#pragma once

#include "core/database/DatabaseHelper.h"
#include "core/database/StorageError.h"

#include <SQLiteCpp/Column.h>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

#include <qcoro/qcorotask.h>

#include "support/AwaitTask.h"

#include <exception>
#include <memory>
#include <optional>
#include <utility>

namespace storetest {

// Waits for a store operation and rethrows what it threw.
template <typename T> T wait(QCoro::Task<T>&& task) {
    return testsupport::awaitTask(std::move(task));
}

// A store on its own file in a fresh folder; `raw()` opens the same file directly for setting up
// old layouts and for looking at what the store wrote.
class StoreFixture {
public:
    StoreFixture() : m_path(m_dir.filePath(QStringLiteral("iptv_data.db"))) {}

    [[nodiscard]] const QString& path() const { return m_path; }
    [[nodiscard]] QString folder() const { return m_dir.path(); }

    // Opens the store on first use and again after closeStore(). A reference kept from before
    // closeStore() is dangling, so call this again instead.
    DatabaseHelper& store() {
        if (!m_store) {
            m_store = std::make_unique<DatabaseHelper>(m_path);
            // Each reading is one higher than the last, starting at 1000001, so times are distinct
            // and repeatable. The counter belongs to the fixture and keeps rising when the store
            // is reopened.
            m_store->setClock([this] { return ++m_now; });
        }
        return *m_store;
    }
    // Closes the store so the file can be inspected or changed behind its back.
    void closeStore() { m_store.reset(); }

    // Each call opens a new connection that the caller owns, and creates the file if it is not
    // there yet.
    [[nodiscard]] std::unique_ptr<SQLite::Database> raw() const {
        return std::make_unique<SQLite::Database>(m_path.toStdString(),
                                                  SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    }
    void exec(const char* sql) const { raw()->exec(sql); }

    [[nodiscard]] qint64 scalar(const std::string& sql) const {
        auto db = raw();
        SQLite::Statement query(*db, sql);
        // Gives the first column of the first row, or -1 when there is no row, which a count can't
        // return.
        return query.executeStep() ? query.getColumn(0).getInt64() : -1;
    }
    [[nodiscard]] QStringList columns(const char* table) const {
        auto db = raw();
        SQLite::Statement query(*db, std::string("PRAGMA table_info(") + table + ")");
        QStringList names;
        while (query.executeStep()) {
            names.append(QString::fromUtf8(query.getColumn(1).getText()));
        }
        return names;
    }
    [[nodiscard]] QStringList schemaNames(const char* type) const {
        auto db = raw();
        // Leaves out SQLite's internal objects and sorts by name, so the result can be compared
        // with a fixed list.
        SQLite::Statement query(*db, "SELECT name FROM sqlite_master WHERE type = ? AND name "
                                     "NOT LIKE 'sqlite_%' ORDER BY name");
        query.bind(1, type);
        QStringList names;
        while (query.executeStep()) {
            names.append(QString::fromUtf8(query.getColumn(0).getText()));
        }
        return names;
    }

    qint64 m_now = 1'000'000;

private:
    // Members are destroyed in reverse order, so the store closes before its folder is removed.
    // The folder also has to come before m_path, which is built from it.
    QTemporaryDir m_dir;
    QString m_path;
    std::unique_ptr<DatabaseHelper> m_store;
};

// Sets no favourite or progress fields, so those columns take their defaults unless a test adds
// them.
inline Record stream(qint64 playlistId, const QString& name, const QString& group,
                     const QString& type) {
    return Record{{QStringLiteral("playlist_id"), QVariant::fromValue<qint64>(playlistId)},
                  {QStringLiteral("name"), name},
                  {QStringLiteral("stream_url"), QStringLiteral("http://example.test/") + name},
                  {QStringLiteral("logo_url"), QVariant()},
                  {QStringLiteral("group_title"), group},
                  {QStringLiteral("stream_type"), type}};
}

inline Record playlist(const QString& name) {
    return Record{{QStringLiteral("name"), name},
                  {QStringLiteral("type"), QStringLiteral("M3U")},
                  {QStringLiteral("url"), QStringLiteral("http://example.test/") + name}};
}

inline QStringList names(const RecordList& rows) {
    QStringList out;
    for (const Record& row : rows) {
        out.append(row.value(QStringLiteral("name")).toString());
    }
    return out;
}

} // namespace storetest
