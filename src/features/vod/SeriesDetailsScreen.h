#pragma once

#include "core/ui/RecordListModel.h"
#include "features/vod/SeriesPlayback.h"
#include "features/vod/VodDetailsScreen.h"
#include "shared/trailer/TrailerModalHost.h"

#include <QMap>
#include <QStringList>
#include <QVariantMap>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class DatabaseHelper;
class SeriesDetailsNotifier;

// "/series-details": one series with its seasons and episodes, the user's progress on each, a
// main action that plays or resumes the right episode, a trailer and a "my list" button.
//
// Focus areas: "back" (the top back button), "main", "trailer", "mylist", "tabs" (one per season),
// "episodes" (one per episode of the selected season) and "retry" (in place of the episodes when
// the provider gave none). Every control is reached from every other by the arrows: the left
// column (back, main, trailer with my list) and the right one (tabs over episodes, or retry)
// meet at Right from the main action or my list, Left from an episode, Up from the first episode
// and Right from the back button.
class SeriesDetailsScreen : public VodDetailsScreen {
    Q_OBJECT
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY detailsChanged)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString posterUrl READ posterUrl CONSTANT)
    Q_PROPERTY(QString year READ year NOTIFY detailsChanged)
    Q_PROPERTY(QString genre READ genre NOTIFY detailsChanged)
    Q_PROPERTY(QString seasonsText READ seasonsText NOTIFY detailsChanged)
    Q_PROPERTY(QString plot READ plot NOTIFY detailsChanged)
    Q_PROPERTY(QString rating READ rating NOTIFY detailsChanged)
    Q_PROPERTY(QString loadError READ loadError NOTIFY detailsChanged)
    Q_PROPERTY(QString mainActionLabel READ mainActionLabel NOTIFY progressChanged)
    Q_PROPERTY(bool mainActionResumes READ mainActionResumes NOTIFY progressChanged)
    Q_PROPERTY(TrailerModalHost* trailer READ trailer CONSTANT)
    Q_PROPERTY(QStringList seasons READ seasons NOTIFY detailsChanged)
    Q_PROPERTY(QString selectedSeason READ selectedSeason NOTIFY detailsChanged)
    Q_PROPERTY(RecordListModel* episodes READ episodes CONSTANT)
    QML_ELEMENT
    QML_UNCREATABLE("Created by the router")

public:
    explicit SeriesDetailsScreen(const ScreenContext& context, QObject* parent = nullptr);
    ~SeriesDetailsScreen() override;

    [[nodiscard]] bool isLoading() const;
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString posterUrl() const;
    [[nodiscard]] QString year() const;
    [[nodiscard]] QString genre() const;
    [[nodiscard]] QString seasonsText() const;
    [[nodiscard]] QString plot() const;
    [[nodiscard]] QString rating() const;
    [[nodiscard]] QString loadError() const;
    [[nodiscard]] QString mainActionLabel() const;
    [[nodiscard]] bool mainActionResumes() const;
    [[nodiscard]] QStringList seasons() const;
    [[nodiscard]] QString selectedSeason() const;
    [[nodiscard]] RecordListModel* episodes() { return &m_episodes; }
    [[nodiscard]] SeriesDetailsNotifier& details() const { return *m_details; }

    void start() override;
    KeyResult handleDetailsKey(const KeyPress& key) override;
    TrailerModalHost& trailerModal() override { return m_trailer; }

    Q_INVOKABLE void runMainAction();
    // Opens the trailer modal over the screen; it takes the keys until it closes.
    Q_INVOKABLE void openTrailer();
    [[nodiscard]] TrailerModalHost* trailer() { return &m_trailer; }
    Q_INVOKABLE void selectSeasonTab(int tab);
    Q_INVOKABLE void playEpisodeRow(int row);
    // Asks the provider again after it gave no episodes.
    Q_INVOKABLE void retry();

    // Reads the watch history again and follows the season last watched.
    QCoro::Task<> loadProgress();

signals:
    void detailsChanged();
    void progressChanged();
    void trailerRequested(const QVariantMap& request);
    // The view scrolls the tab or row into view (200 ms, centred).
    void ensureVisible(const QString& area, int index);

private:
    KeyResult handleFocusedKey(const KeyPress& key);
    void onDetailsChanged();
    void rebuildEpisodes();
    void focusTo(const QString& area, int index);
    // Into the right column: the episode focused last (else the first), else the selected
    // season's tab, else Retry.
    void focusRightColumn();
    void focusSelectedTab();
    [[nodiscard]] Record info() const;
    [[nodiscard]] RecordList selectedEpisodes() const;
    void playEpisode(const QString& season, int index, std::optional<qint64> start);
    QCoro::Task<> playTask(Record arguments, QString externalTitle);
    QCoro::Task<> loadTask();

    std::unique_ptr<SeriesDetailsNotifier> m_details;
    DatabaseHelper* m_store;
    std::optional<qint64> m_seriesId;
    TrailerModalHost m_trailer{container()};
    std::optional<Record> m_lastWatched;
    QMap<QString, Record> m_progress;
    // The active playlist's account, for series whose address does not carry one.
    std::optional<Record> m_account;
    RecordListModel m_episodes;
    // The episode row the right column was left from, so that coming back lands there.
    int m_lastEpisodeRow = 0;
};
