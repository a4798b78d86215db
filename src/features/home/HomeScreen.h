#pragma once

#include "core/ui/ClockTicker.h"
#include "core/ui/ParentalGate.h"
#include "core/ui/RecordListModel.h"
#include "core/ui/Screen.h"
#include "shared/widgets/DownloadProgressModel.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QVariantMap>
#include <qcoro/qcorotask.h>

#include <optional>

// The hub at "/": header (playlist pill, search, refresh, settings, clock), the three area tiles,
// continue watching and the quick-access column. Back never leaves it; a second Back within two
// seconds closes the application.
//
// Focus areas, with arrows following an explicit map of where things sit on screen:
//   "header" 0 playlist pill, 1 playback-mode pill, 2 search, 3 refresh, 4 settings
//   "tile"   0 Live TV, 1 Movies, 2 Series
//   "card"   continue-watching cards
//   "quick"  0 Favorites, 1 Playlists, 2 Catch Up
class HomeScreen : public Screen {
    Q_OBJECT
    Q_PROPERTY(RecordListModel* continueWatching READ continueWatching CONSTANT)
    Q_PROPERTY(DownloadProgressModel* progress READ progress CONSTANT)
    Q_PROPERTY(bool hasPlaylist READ hasPlaylist NOTIFY changed)
    Q_PROPERTY(QString playlistName READ playlistName NOTIFY changed)
    Q_PROPERTY(QString expiryText READ expiryText NOTIFY changed)
    Q_PROPERTY(bool expired READ expired NOTIFY changed)
    Q_PROPERTY(QString providerNotice READ providerNotice NOTIFY changed)
    Q_PROPERTY(QString timeText READ timeText NOTIFY clockChanged)
    Q_PROPERTY(QString dateText READ dateText NOTIFY clockChanged)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY changed)
    Q_PROPERTY(bool importing READ importing NOTIFY changed)
    Q_PROPERTY(bool liteMode READ liteMode NOTIFY liteModeChanged)
    QML_ELEMENT
    QML_UNCREATABLE("Created by the router")

public:
    static constexpr qint64 kExitWindowMs = 2000;

    explicit HomeScreen(const ScreenContext& context, QObject* parent = nullptr);
    ~HomeScreen() override;

    [[nodiscard]] RecordListModel* continueWatching() { return &m_continueWatching; }
    [[nodiscard]] DownloadProgressModel* progress() { return &m_progress; }
    [[nodiscard]] bool hasPlaylist() const { return m_playlist.has_value(); }
    [[nodiscard]] QString playlistName() const;
    [[nodiscard]] QString expiryText() const;
    [[nodiscard]] bool expired() const;
    // Why the current playlist's provider could not be reached, when it could not: shown until a
    // later check or refresh reaches it.
    [[nodiscard]] QString providerNotice() const { return m_providerNotice; }
    [[nodiscard]] QString timeText() const;
    [[nodiscard]] QString dateText() const { return formatDate(m_clockTicker.now().date()); }
    [[nodiscard]] bool refreshing() const { return m_refreshing; }
    [[nodiscard]] bool importing() const { return m_importing; }
    [[nodiscard]] bool liteMode() const;

    void start() override;
    KeyResult handleKey(const KeyPress& key) override;

    Q_INVOKABLE void activate(const QString& area, int index);
    Q_INVOKABLE void refreshPlaylist();
    Q_INVOKABLE void requestBack();
    Q_INVOKABLE void toggleLiteMode();

    // "1:07 PM" and "Mar 07, 2026".
    [[nodiscard]] static QString formatDate(const QDate& date);
    // A card's watched share, 0 to 1.
    [[nodiscard]] static double watchedShare(const QVariant& position, const QVariant& duration);

signals:
    void changed();
    void clockChanged();
    void liteModeChanged();

private:
    void move(int key);
    void open(const QString& path, const Record& arguments = {});
    QCoro::Task<> openAndReload(QString path, Record arguments, bool refreshHolders);
    QCoro::Task<> reloadActivePlaylist();
    // Shows what the screen left behind said (the playlist it switched to), if anything.
    void showLeftNotice();
    QCoro::Task<> loadContinueWatching();
    QCoro::Task<> checkProvider(Record playlist);
    QCoro::Task<> runRefresh();
    void onImportState();
    void showRefreshDialog();

    RecordListModel m_continueWatching;
    DownloadProgressModel m_progress;
    std::optional<Record> m_playlist;
    ClockTicker m_clockTicker;
    ParentalGate m_parental;
    QPointer<TvDialogModel> m_refreshDialog;
    bool m_refreshing = false;
    bool m_importing = false;
    std::optional<qint64> m_lastBackMs;
    // The playlist whose provider was last asked about: asked once per playlist shown, so home
    // does not call the provider every time it comes back into view.
    std::optional<qint64> m_checkedPlaylistId;
    QString m_providerNotice;
};
