#pragma once

#include "features/vod/SeriesDetailsState.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

class AppContainer;
class DatabaseHelper;
class HttpClient;
class ProviderInfoCache;

// Loads the seasons and episodes of one series from the provider for the series details screen.
// It never throws. A series whose account cannot be found (a playlist entry without a provider
// behind it) is shown with one playable entry built from the record itself; when the provider
// was asked and gave no seasons, the state says why (`loadError`) and holds no invented episode.
class SeriesDetailsNotifier : public QObject {
    Q_OBJECT

public:
    explicit SeriesDetailsNotifier(AppContainer& container);
    explicit SeriesDetailsNotifier(DatabaseHelper& store);
    ~SeriesDetailsNotifier() override;

    [[nodiscard]] const SeriesDetailsState& state() const { return m_state; }

    QCoro::Task<> loadSeriesDetails(Record record);
    void selectSeason(const QString& key);
    // Readable answers are kept there and reused; none by default.
    void setCache(ProviderInfoCache* cache) { m_cache = cache; }

    static inline const QString kNotAnswered =
        QStringLiteral("The episodes could not be loaded: the provider did not answer.");
    static inline const QString kUnreadable =
        QStringLiteral("The episodes could not be loaded: the provider's answer could not be read.");
    static inline const QString kNoEpisodes =
        QStringLiteral("The provider lists no episodes for this series.");
    [[nodiscard]] static QString refusedText(int status) {
        return QStringLiteral("The episodes could not be loaded: the provider answered with an "
                              "error (HTTP %1).")
            .arg(status);
    }

    // Whether a playlist record is a server account (its type says so, or it has a user name and
    // a password) rather than an M3U link.
    [[nodiscard]] static bool isXtreamAccount(const Record& playlist);

    // The series' own fields from its record: name, cover, and its plot, category and rating when
    // it has them.
    [[nodiscard]] static Record recordInfo(const Record& record);

    // The stream address of an episode: its own "stream_url" when it has one (an entry that is
    // itself the stream); otherwise the server, user and password come from the series
    // record's address (server/series/user/password/file); when that address has no "series"
    // segment, from `playlist` (url, username, password) if it is an account. Empty when neither
    // serves.
    [[nodiscard]] static QString episodeStreamUrl(const Record& series, const Record& episode,
                                                  const std::optional<Record>& playlist = {});

signals:
    void stateChanged();

private:
    void setState(SeriesDetailsState state);
    // Details from the record alone, with one season of one episode: the record itself, when it
    // is a stream, or the episode the provider would serve under the series id.
    void applyFallback(const Record& record, std::optional<QString> seriesId = std::nullopt);
    void applyLoadError(const Record& record, const std::optional<Record>& info,
                        const QString& reason);
    QCoro::Task<> loadFromProvider(Record record, quint64 generation);

    DatabaseHelper* m_store;
    HttpClient* m_http;
    ProviderInfoCache* m_cache = nullptr;
    SeriesDetailsState m_state;
    quint64 m_generation = 0;
};
