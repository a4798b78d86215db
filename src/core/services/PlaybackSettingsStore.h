/*
 * Holds settings as text in one in-memory map shared by the whole process, so they are gone when
 * it ends. The coroutines finish without suspending, and writeDetached() is the same insert for
 * callers that do not await.
 */
#pragma once

#include <QCoro/QCoroTask>
#include <QHash>
#include <QString>

#include <optional>

// Settings access of the playback services until the database lands.
class PlaybackSettingsStore {
public:
    static QCoro::Task<std::optional<QString>> read(QString key) {
        const auto it = values().constFind(key);
        co_return it == values().cend() ? std::nullopt : std::optional<QString>(*it);
    }
    static QCoro::Task<void> write(QString key, QString value) {
        values().insert(key, value);
        co_return;
    }
    static void writeDetached(const QString& key, const QString& value) {
        values().insert(key, value);
    }
    static QHash<QString, QString>& values() {
        static QHash<QString, QString> map;
        return map;
    }
};
