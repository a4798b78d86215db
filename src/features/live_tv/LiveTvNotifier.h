#pragma once

#include "features/live_tv/LiveTvState.h"
#include "shared/channels/ChannelCategories.h"

#include <QHash>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class AppContainer;
class Clock;
class DatabaseHelper;
class HttpClient;

// The live TV state: categories with their counts, the channels of the selected category, the
// playing channel and its programme guide. Guides come from the custom guide first, then from the
// provider's short guide (Xtream playlists), and are kept in memory so that zapping back and
// forth does not ask the provider each time: a guide up to 5 minutes old is served as it is, one
// of 6 to 29 minutes is served and refreshed in the background, an older one is fetched again.
class LiveTvNotifier : public QObject {
    Q_OBJECT

public:
    // The custom guide's answer for a channel (nothing when it does not know the channel).
    using EpgLookup = std::function<std::optional<RecordList>(const Record& channel)>;

    static inline const QString kFavorites = channelcategories::kFavorites;
    static inline const QString kStreamType = QStringLiteral("live");
    static constexpr int kHttpTimeoutMs = 4000;

    explicit LiveTvNotifier(AppContainer& container);
    LiveTvNotifier(DatabaseHelper& store, Clock& clock, EpgLookup lookup);
    ~LiveTvNotifier() override;

    [[nodiscard]] const LiveTvState& state() const { return m_state; }

    QCoro::Task<> refresh();
    QCoro::Task<> loadChannels(QString category);
    QCoro::Task<> toggleFavorite(Record channel);
    // Returns at once; the guide follows through the state.
    void playChannel(const Record& channel);
    void clearAllEpgCache();

    // Completes when every guide fetch started so far has finished (tests, shutdown).
    QCoro::Task<> waitForEpgFetches();
    [[nodiscard]] int pendingEpgFetches() const { return m_pendingFetches; }

    [[nodiscard]] static QString decodeEpgString(const QString& text);
    [[nodiscard]] static QString extractStreamId(const QString& url);
    [[nodiscard]] static QString channelCacheKey(const Record& channel);
    // Where Live TV opens: the remembered category while it is listed and has channels, else the
    // first category that has channels (Favorites counts), else Favorites.
    [[nodiscard]] static QString openingCategory(const QStringList& categories,
                                                  const QMap<QString, qint64>& counts,
                                                  const std::optional<QString>& last);

signals:
    void stateChanged();
    // A guide fetch finished (whatever it found).
    void epgFetchFinished();

private:
    struct CacheEntry {
        qint64 cachedAtMs = 0;
        RecordList listings;
    };

    QCoro::Task<> _loadCategories();
    QCoro::Task<> _fetchEpg(Record channel);
    QCoro::Task<bool> _fetchShortEpg(Record channel);
    void _fallbackOrEmpty(const Record& channel);
    void _markEmptyEpg(const Record& channel);
    // Caches the listings and shows them when the channel is still the playing one.
    void _store(const Record& channel, const RecordList& listings);
    [[nodiscard]] bool isPlaying(const Record& channel) const;
    void setState(LiveTvState state);

    DatabaseHelper* m_store;
    Clock* m_clock;
    EpgLookup m_lookup;
    HttpClient* m_http;
    LiveTvState m_state;
    QHash<QString, CacheEntry> m_epgCache;
    quint64 m_generation = 0;
    int m_pendingFetches = 0;
};
