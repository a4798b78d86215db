#pragma once

#include "core/player/UnifiedPlayerController.h"
#include "core/router/RouteArguments.h"
#include "core/ui/ParentalGate.h"
#include "core/ui/RecordListModel.h"
#include "core/ui/Screen.h"
#include "core/ui/TvPlaybackController.h"
#include "core/utils/EpgFormat.h"
#include "shared/channels/ChannelFontSizeNotifier.h"
#include "features/live_tv/ChannelNumberEntry.h"
#include "features/live_tv/LiveTvFullscreen.h"
#include "features/live_tv/LiveTvSearch.h"

#include <QDateTime>
#include <QSet>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class DatabaseHelper;
class LiveTvNotifier;
class TimeFormat;

// Live channels by category with a preview, the playing channel's guide, a search over every live
// channel, and a full-screen mode (overlay, zapping, quick channel drawer; LiveTvFullscreen) on
// the same player, which the playback controller owns.
//
// Focus areas of the browsing view:
//   "sidebar"     0 back, 1 Live TV, 2 Movies, 3 Series, 4 Settings
//   "categories"  one row per category
//   "search"      the search field (typing goes to the field)
//   "clear"       the clear button, present while the field has text
//   "channels"    one row per channel of the visible list
//   "favorite"    the favourite button of the details pane
// and of full screen:
//   "controls"    0 exit, 1 prev, 2 play/pause, 3 next, 4 channels, 5 aspect, 6 fav
//   "drawer"      one row per channel of the visible list
class LiveTvScreen : public Screen {
    Q_OBJECT
    Q_PROPERTY(QStringList categories READ categories NOTIFY liveStateChanged)
    Q_PROPERTY(QString selectedCategory READ selectedCategory NOTIFY liveStateChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY liveStateChanged)
    Q_PROPERTY(RecordListModel* channels READ channels CONSTANT)
    Q_PROPERTY(QString emptyMessage READ emptyMessage NOTIFY listChanged)
    Q_PROPERTY(bool showSpinner READ showSpinner NOTIFY listChanged)
    Q_PROPERTY(QString searchText READ searchText NOTIFY searchTextChanged)
    Q_PROPERTY(int searchCursor READ searchCursor NOTIFY searchTextChanged)
    Q_PROPERTY(bool isSearching READ isSearching NOTIFY listChanged)
    Q_PROPERTY(bool hasPlayingChannel READ hasPlayingChannel NOTIFY liveStateChanged)
    // The playing channel as the preview and the full-screen bar show it.
    Q_PROPERTY(QString playingName READ playingName NOTIFY liveStateChanged)
    Q_PROPERTY(QString playingFullscreenName READ playingFullscreenName NOTIFY liveStateChanged)
    Q_PROPERTY(QString playingGroup READ playingGroup NOTIFY liveStateChanged)
    Q_PROPERTY(QString playingLogo READ playingLogo NOTIFY liveStateChanged)
    Q_PROPERTY(bool playingIsFavorite READ playingIsFavorite NOTIFY liveStateChanged)
    Q_PROPERTY(QString playingId READ playingId NOTIFY liveStateChanged)
    // The details pane's heart marks the channel row it was reached from (the playing channel
    // when reached otherwise, or by pointer); the caption names that channel when it is not the
    // playing one.
    Q_PROPERTY(bool heartIsFavorite READ heartIsFavorite NOTIFY heartChanged)
    Q_PROPERTY(QString heartCaption READ heartCaption NOTIFY heartChanged)
    // The row the focused heart marks (drawn as focused), or -1.
    Q_PROPERTY(int heartRow READ heartRow NOTIFY heartChanged)
    Q_PROPERTY(QString streamUrl READ streamUrl NOTIFY streamUrlChanged)
    Q_PROPERTY(UnifiedPlayerController* player READ player NOTIFY playerChanged)
    Q_PROPERTY(TvPlaybackController* playback READ playback CONSTANT)
    Q_PROPERTY(bool hasEpg READ hasEpg NOTIFY epgChanged)
    Q_PROPERTY(QVariantMap epgNow READ epgNow NOTIFY epgChanged)
    Q_PROPERTY(QVariantList epgUpcoming READ epgUpcoming NOTIFY epgChanged)
    Q_PROPERTY(bool isFullscreen READ isFullscreen NOTIFY fullscreenChanged)
    Q_PROPERTY(bool showOverlay READ showOverlay NOTIFY fullscreenChanged)
    Q_PROPERTY(bool isDrawerOpen READ isDrawerOpen NOTIFY fullscreenChanged)
    Q_PROPERTY(QString aspectMode READ aspectMode NOTIFY aspectModeChanged)
    Q_PROPERTY(QString boxFit READ boxFit NOTIFY aspectModeChanged)
    Q_PROPERTY(bool playerIsPlaying READ playerIsPlaying NOTIFY playerIsPlayingChanged)
    Q_PROPERTY(QString clockText READ clockText NOTIFY clockChanged)
    Q_PROPERTY(QString overlayCategory READ overlayCategory NOTIFY liveStateChanged)
    Q_PROPERTY(QString overlayNowTitle READ overlayNowTitle NOTIFY epgChanged)
    // "Next: 21:00 Weather" for the full-screen bar; empty without a programme after this one.
    Q_PROPERTY(QString overlayNextTitle READ overlayNextTitle NOTIFY epgChanged)
    // The playing channel's number in the list shown (1 for the first); 0 when it is not in it.
    Q_PROPERTY(int playingNumber READ playingNumber NOTIFY playingNumberChanged)
    Q_PROPERTY(ChannelFontSizeNotifier* fontSize READ fontSize CONSTANT)
    // Digits typed so far of a channel number (its position in the list shown), or "".
    Q_PROPERTY(QString typedChannelNumber READ typedChannelNumber NOTIFY typedChannelNumberChanged)
    QML_ELEMENT
    QML_UNCREATABLE("Created by the router")

public:
    static constexpr qint64 kDoubleSelectMs = 600;
    static constexpr qint64 kSearchDebounceMs = LiveTvSearch::kDebounceMs;
    static constexpr int kSearchLimit = 300;
    static constexpr int kUpcomingCount = 6;

    enum Control { FsExit, FsPrev, FsPlayPause, FsNext, FsDrawer, FsAspect, FsFav };
    Q_ENUM(Control)

    // What the screen reaches outside itself; tests give a fake player and their own store.
    struct Services {
        DatabaseHelper* store = nullptr;
        LiveTvNotifier* liveTv = nullptr;
        ChannelFontSizeNotifier* fontSize = nullptr;
        std::function<std::unique_ptr<UnifiedPlayerController>()> createPlayer;
        std::function<QDateTime()> wallClock;
    };

    explicit LiveTvScreen(const ScreenContext& context, QObject* parent = nullptr);
    LiveTvScreen(const ScreenContext& context, Services services, QObject* parent = nullptr);
    ~LiveTvScreen() override;

    [[nodiscard]] QStringList categories() const;
    [[nodiscard]] QString selectedCategory() const;
    [[nodiscard]] bool isLoading() const;
    [[nodiscard]] RecordListModel* channels() { return &m_channels; }
    [[nodiscard]] QString emptyMessage() const;
    [[nodiscard]] bool showSpinner() const;
    [[nodiscard]] QString searchText() const { return m_search.text(); }
    [[nodiscard]] int searchCursor() const { return m_search.cursor(); }
    [[nodiscard]] bool isSearching() const { return m_search.isSearching(); }
    [[nodiscard]] bool hasPlayingChannel() const;
    [[nodiscard]] QVariantMap playingChannel() const;
    [[nodiscard]] QString playingName() const;
    [[nodiscard]] QString playingFullscreenName() const;
    [[nodiscard]] QString playingGroup() const;
    [[nodiscard]] QString playingLogo() const;
    [[nodiscard]] bool playingIsFavorite() const;
    [[nodiscard]] QString playingId() const;
    [[nodiscard]] bool heartIsFavorite() const;
    [[nodiscard]] QString heartCaption() const;
    [[nodiscard]] int heartRow() const;
    [[nodiscard]] QString streamUrl() const { return m_streamUrl.value_or(QString()); }
    [[nodiscard]] UnifiedPlayerController* player() const { return m_playback.player(); }
    [[nodiscard]] TvPlaybackController* playback() { return &m_playback; }
    [[nodiscard]] bool hasEpg() const;
    [[nodiscard]] QVariantMap epgNow() const;
    [[nodiscard]] QVariantList epgUpcoming() const;
    [[nodiscard]] bool isFullscreen() const { return m_fullscreen.isFullscreen(); }
    [[nodiscard]] bool showOverlay() const { return m_fullscreen.showOverlay(); }
    [[nodiscard]] bool isDrawerOpen() const { return m_fullscreen.isDrawerOpen(); }
    [[nodiscard]] QString aspectMode() const { return m_playback.aspectMode(); }
    [[nodiscard]] QString boxFit() const { return m_playback.fit(); }
    [[nodiscard]] bool playerIsPlaying() const { return m_playback.playing(); }
    [[nodiscard]] QString clockText() const;
    [[nodiscard]] QString overlayCategory() const;
    [[nodiscard]] QString overlayNowTitle() const;
    [[nodiscard]] QString overlayNextTitle() const;
    [[nodiscard]] int playingNumber() const { return indexOfPlaying() + 1; }
    [[nodiscard]] ChannelFontSizeNotifier* fontSize() const { return m_services.fontSize; }
    [[nodiscard]] QString typedChannelNumber() const { return m_channelNumber.typed(); }

    void start() override;
    KeyResult handleKey(const KeyPress& key) override;

    // Arriving with a channel (favourites, a search, the home screen): its category's list is
    // loaded for zapping and the channel opens full screen; Back from there returns to where the
    // channel was chosen.
    void openChannelFromRoute(const Record& channel, const QString& category);
    // Arriving without one: the channel that played on the last visit plays again in the
    // preview.
    void resumeLastChannel();

    // The field reports every edit with its caret; the screen owns the text.
    Q_INVOKABLE void setSearchText(const QString& text, int cursor = -1) {
        m_search.setText(text, cursor);
    }
    Q_INVOKABLE void setSearchSelection(int cursor, int selectionStart, int selectionEnd) {
        m_search.setSelection(cursor, selectionStart, selectionEnd);
    }
    Q_INVOKABLE void submitSearch();
    Q_INVOKABLE void clearSearch();
    Q_INVOKABLE void selectCategoryRow(int row);
    Q_INVOKABLE void selectChannelRow(int row);
    Q_INVOKABLE void doubleTapChannelRow(int row);
    Q_INVOKABLE void selectDrawerRow(int row) { m_fullscreen.selectDrawerRow(row); }
    Q_INVOKABLE void toggleFavorite();
    Q_INVOKABLE void openSidebarEntry(int entry);
    Q_INVOKABLE void runControl(int control) { m_fullscreen.runControl(control); }
    Q_INVOKABLE void _toggleFullscreen() { m_fullscreen.toggle(); }
    Q_INVOKABLE void tapVideo() { m_fullscreen.tapVideo(); }
    Q_INVOKABLE void _closeQuickChannelDrawer() { m_fullscreen.closeDrawer(); }
    Q_INVOKABLE bool _navigateBack();

    void _playChannel(const Record& channel);
    // The channel at `number` (1 for the first) of the list shown: played, and focused while
    // browsing; a number past the end says so.
    void _playChannelNumber(int number);
    void _handleChannelSelect(const Record& channel);
    // Both ask for the parental PIN first for a channel of a locked category.
    void _enterFullscreenForChannel(const Record& channel);
    // Whether `channel` is the one the player has open now (full screen then goes on with it).
    [[nodiscard]] bool isOpenInPlayer(const Record& channel) const;
    void _onCategorySelected(const QString& category);
    // An adult category asks for the parental PIN first while the lock is on without blocking.
    void openCategoryWithPin(const QString& category);
    void _deleteChannelSearchChar() { m_search.deleteChar(); }
    bool _handleBackAction();
    void _triggerOverlayActivity() { m_fullscreen.triggerOverlayActivity(); }
    void _startOverlayHideTimer() { m_fullscreen.startOverlayHideTimer(); }
    void _switchChannelRelative(int delta) { m_fullscreen.switchChannelRelative(delta); }
    void _openQuickChannelDrawer() { m_fullscreen.openDrawer(); }
    void _cycleAspectRatio() { m_fullscreen.cycleAspectRatio(); }

    [[nodiscard]] static QString _formatEpgTimeRange(const QString& start, const QString& end) {
        return EpgFormat::timeRange(start, end);
    }
    [[nodiscard]] static double _calculateEpgProgress(const QVariant& entry, const QDateTime& now) {
        return EpgFormat::progress(entry, now);
    }
    [[nodiscard]] static QVariantMap _normalizeProgramMap(const QVariant& entry) {
        return EpgFormat::normalizeProgram(entry);
    }
    [[nodiscard]] static QString _getBoxFit(const QString& aspectMode) {
        return TvPlaybackController::liveAspects().fitOf(aspectMode);
    }
    [[nodiscard]] static QString _aspectFromSetting(const QString& stored) {
        return TvPlaybackController::liveAspects().fromSetting(stored);
    }

signals:
    void typedChannelNumberChanged();
    void liveStateChanged();
    void listChanged();
    void searchTextChanged();
    void streamUrlChanged();
    void playerChanged();
    void epgChanged();
    void fullscreenChanged();
    void aspectModeChanged();
    void playerIsPlayingChanged();
    void clockChanged();
    void heartChanged();
    void playingNumberChanged();
    // The view scrolls the row into view (150 ms, 30 % from the top).
    void ensureVisible(const QString& area, int index);

private:
    // Full screen is this screen's other half, split off to keep each readable.
    friend class LiveTvFullscreen;

    // The channel rows of the browsing view, an area both the key table and the actions move to.
    static inline const QString kChannelRows = QStringLiteral("channels");

    KeyResult handleBrowsingKey(const KeyPress& key);
    KeyResult handleSidebarKey(const KeyPress& key);
    KeyResult handleCategoryKey(const KeyPress& key);
    KeyResult handleSearchKey(const KeyPress& key);
    void openSearchKeyboard();
    KeyResult handleClearKey(const KeyPress& key);
    KeyResult handleChannelKey(const KeyPress& key);
    KeyResult handleFavoriteKey(const KeyPress& key);

    void onLiveStateChanged();
    void refreshVisibleList();
    void fixFocusPastTheEnd();
    // What the heart marks now, and aiming it at a row's channel when the focus moves onto it.
    [[nodiscard]] Record favoriteTarget() const;
    void focusHeart(std::optional<Record> target);
    void focusRow(const QString& area, int index);
    void focusCategoryPane();
    void focusChannelPane();
    // After full screen: the remembered channel row, else the remembered category.
    void focusChannelsOrCategory();
    [[nodiscard]] int rememberedChannelRow() const;
    [[nodiscard]] int rememberedCategoryRow() const;
    [[nodiscard]] int indexOfPlaying() const;
    [[nodiscard]] const RecordList& visibleList() const;
    [[nodiscard]] RecordList epgEntries() const;
    void focusLater(qint64 delayMs, std::function<void()> move);
    void cancelFocusLater() { cancelTimer(m_focusTimer); }
    void tickClock();
    void togglePlayback();
    // _playChannel once the parental gate let the channel through.
    void startChannel(const Record& channel);

    Services m_services;
    LiveTvRouteArguments m_route;
    ParentalGate m_parental;
    ChannelNumberEntry m_channelNumber;
    TvPlaybackController m_playback;
    LiveTvFullscreen m_fullscreen;
    LiveTvSearch m_search;
    RecordListModel m_channels;
    std::optional<QString> m_streamUrl;
    std::optional<Record> m_heartTarget;
    // Full screen was opened by the route: Back leaves the screen rather than to browsing.
    bool m_fullscreenFromRoute = false;
    QDateTime m_clockNow;
    // The clock's dial (12 or 24 hours), shared with every other clock.
    TimeFormat* m_timeFormat = nullptr;
    std::optional<QString> m_lastSelectedId;
    qint64 m_lastSelectMs = 0;
    bool m_wasLoading = true;
    Clock::TimerId m_clockTimer = 0;
    Clock::TimerId m_focusTimer = 0;
};
