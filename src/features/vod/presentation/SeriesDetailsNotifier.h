#pragma once

#include "features/vod/presentation/SeriesDetailsState.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

class AppContainer;
class DatabaseHelper;
class HttpClient;

// Loads the seasons and episodes of one series from the provider for the series details screen.
// It never fails: when the server cannot be asked, or answers nothing usable, the series is
// shown with one playable episode built from the record itself.
class SeriesDetailsNotifier : public QObject {
    Q_OBJECT

public:
    explicit SeriesDetailsNotifier(AppContainer& container);
    explicit SeriesDetailsNotifier(DatabaseHelper& store);
    ~SeriesDetailsNotifier() override;

    [[nodiscard]] const SeriesDetailsState& state() const { return m_state; }

    QCoro::Task<> loadSeriesDetails(Record record);
    void selectSeason(const QString& key);
    void _applyFallback(const Record& record, std::optional<QString> seriesId = std::nullopt);

    // The stream address of an episode: the server, user and password come from the series
    // record's address (server/series/user/password/file); when that address has no "series"
    // segment, from `playlist` (url, username, password) if given. Empty when neither serves.
    [[nodiscard]] static QString episodeStreamUrl(const Record& series, const Record& episode,
                                                  const std::optional<Record>& playlist = {});

signals:
    void stateChanged();

private:
    void setState(SeriesDetailsState state);
    QCoro::Task<> _load(Record record, quint64 generation);

    DatabaseHelper* m_store;
    HttpClient* m_http;
    SeriesDetailsState m_state;
    quint64 m_generation = 0;
};
