#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

class AppContainer;
class Clock;

// The provider's answers about one film or one series (its details, seasons and episodes), kept
// for a while so that opening the same details again, or coming back to them from the player,
// shows them at once without asking the provider again. Only answers that could be read are
// kept: a failure is asked again next time. Lives in the container for the whole run.
class ProviderInfoCache {
public:
    static constexpr qint64 kKeepMs = 30 * 60 * 1000;
    static constexpr int kMaxEntries = 64;

    explicit ProviderInfoCache(AppContainer& container);
    explicit ProviderInfoCache(Clock& clock);

    // The key of one answer: the server, the account, the action and the item's id. No
    // password goes into it.
    [[nodiscard]] static QString keyOf(const QString& server, const QString& user,
                                       const QString& action, const QString& id);

    [[nodiscard]] std::optional<QByteArray> find(const QString& key) const;
    void store(const QString& key, QByteArray body);

private:
    struct Entry {
        QByteArray body;
        qint64 storedAtMs = 0;
    };

    Clock* m_clock;
    QHash<QString, Entry> m_entries;
};
