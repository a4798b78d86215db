#pragma once

#include "core/player/UnifiedPlayerController.h"
#include "core/router/RouteArguments.h"
#include "core/ui/ParentalGate.h"
#include "core/ui/RecordListModel.h"
#include "core/ui/Screen.h"
#include "core/ui/FocusListModel.h"
#include "core/ui/TvPlaybackController.h"
#include "shared/channels/ChannelFontSizeNotifier.h"
#include "shared/channels/ChannelNumberEntry.h"
#include "features/live_tv/LiveTvBrowsingHost.h"
#include "features/live_tv/LiveTvBrowsingKeys.h"
#include "features/live_tv/LiveTvFullscreen.h"
#include "features/live_tv/LiveTvFullscreenHost.h"
#include "features/live_tv/LiveTvGuidePane.h"
#include "features/live_tv/LiveTvHeart.h"
#include "features/live_tv/LiveTvPlaying.h"
#include "features/live_tv/LiveTvSearch.h"

#include <QDateTime>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class DatabaseHelper;
class LiveTvNotifier;

// Live channels by category with a preview, the playing channel's guide (LiveTvGuidePane), a
// search over every live channel, and a full-screen mode (overlay, zapping, quick channel drawer;
// LiveTvFullscreen) on the same player, which the playback controller owns. The browsing view's
// keys are LiveTvBrowsingKeys'; the screen holds the parts both views share and the actions
// behind a row, a number, Back and the heart.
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
class LiveTvScreen : public Screen, private LiveTvFullscreenHost, private LiveTvBrowsingHost {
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
    static constexpr int kUpcomingCount = LiveTvGuidePane::kUpcomingCount;

    using enum LiveTvFullscreen::Control;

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
    [[nodiscard]] bool hasPlayingChannel() const { return m_playing.has(); }
    [[nodiscard]] QString playingName() const { return m_playing.name(); }
    [[nodiscard]] QString playingFullscreenName() const { return m_playing.fullscreenName(); }
    [[nodiscard]] QString playingGroup() const { return m_playing.group(); }
    [[nodiscard]] QString playingLogo() const { return m_playing.logo(); }
    [[nodiscard]] bool playingIsFavorite() const { return m_playing.isFavorite(); }
    [[nodiscard]] QString playingId() const { return m_playing.id(); }
    [[nodiscard]] bool heartIsFavorite() const {
        return m_heart.isFavorite(m_browsing.heartFocused());
    }
    [[nodiscard]] QString heartCaption() const {
        return m_heart.caption(m_browsing.heartFocused());
    }
    [[nodiscard]] int heartRow() const {
        return m_heart.row(m_browsing.heartFocused(), m_channels.rows());
    }
    [[nodiscard]] QString streamUrl() const { return m_playing.streamUrl(); }
    [[nodiscard]] UnifiedPlayerController* player() const { return m_playback.player(); }
    [[nodiscard]] TvPlaybackController* playback() { return &m_playback; }
    [[nodiscard]] bool hasEpg() const { return m_guide.hasEpg(); }
    [[nodiscard]] QVariantMap epgNow() const { return m_guide.now(); }
    [[nodiscard]] QVariantList epgUpcoming() const { return m_guide.upcoming(); }
    [[nodiscard]] bool isFullscreen() const { return m_fullscreen.isFullscreen(); }
    // The programme guide over this screen, with the playing channel in its picture (ggrid).
    Q_INVOKABLE void openGuide();
    [[nodiscard]] bool showOverlay() const { return m_fullscreen.showOverlay(); }
    [[nodiscard]] bool isDrawerOpen() const { return m_fullscreen.isDrawerOpen(); }
    [[nodiscard]] QString aspectMode() const { return m_playback.aspectMode(); }
    [[nodiscard]] QString boxFit() const { return m_playback.fit(); }
    [[nodiscard]] bool playerIsPlaying() const { return m_playback.playing(); }
    [[nodiscard]] QString clockText() const { return m_guide.clockText(); }
    // "• " and the playing channel's category in capitals (else the selected one, else "Live TV").
    [[nodiscard]] QString overlayCategory() const;
    [[nodiscard]] QString overlayNowTitle() const { return m_guide.overlayNowTitle(); }
    [[nodiscard]] QString overlayNextTitle() const { return m_guide.overlayNextTitle(); }
    [[nodiscard]] int playingNumber() const { return m_playing.indexIn(visibleList()) + 1; }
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
    Q_INVOKABLE void submitSearch() { m_browsing.submitSearch(); }
    Q_INVOKABLE void clearSearch() { m_browsing.clearSearch(); }
    Q_INVOKABLE void selectCategoryRow(int row) override;
    Q_INVOKABLE void selectChannelRow(int row) override;
    Q_INVOKABLE void doubleTapChannelRow(int row);
    Q_INVOKABLE void selectDrawerRow(int row) { m_fullscreen.selectDrawerRow(row); }
    Q_INVOKABLE void toggleFavorite() override;
    Q_INVOKABLE void openSidebarEntry(int entry);
    Q_INVOKABLE void runControl(int control) { m_fullscreen.runControl(control); }
    Q_INVOKABLE void toggleFullscreen() { m_fullscreen.toggle(); }
    Q_INVOKABLE void tapVideo() { m_fullscreen.tapVideo(); }
    Q_INVOKABLE void closeDrawer() { m_fullscreen.closeDrawer(); }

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
    // ---- what full screen and the browsing key table ask of the screen
    [[nodiscard]] const RecordList& shownChannels() const override { return visibleList(); }
    KeyResult sidebarKey(const KeyPress& key) override;
    bool stepRow(FocusListModel& rows, const QString& area, int delta) override;
    bool offerKeyboard(const KeyPress& key, OnScreenKeyboard::Target target) override;
    // Every way to play a channel here comes through this: a row, a number, zapping, the drawer.
    void playChannel(const Record& channel) override;
    // Back by the screen's rule: the full-screen step, the search, then the back rule.
    void goBack() override;
    void focusRow(const QString& area, int index) override;
    void focusBrowsing() override { m_browsing.focusBrowsing(); }
    void focusLater(qint64 delayMs, std::function<void()> move) override;
    void cancelFocusLater() override { cancelTimer(m_focusTimer); }

    // The channel at `number` (1 for the first) of the list shown: played, and focused while
    // browsing; a number past the end says so.
    void playChannelNumber(int number);
    // A second select of the same row within 600 ms, or of the playing channel, opens full
    // screen; another row previews.
    void selectChannel(const Record& channel);
    // Both ask for the parental PIN first for a channel of a locked category.
    void enterFullscreen(const Record& channel);
    // An adult category asks for the parental PIN first while the lock is on without blocking.
    void openCategoryWithPin(const QString& category);
    void openCategory(const QString& category);
    // What Back does before the back rule; false when it leaves the screen.
    bool backStep();

    void onLiveStateChanged();
    void refreshVisibleList();
    void fixFocusPastTheEnd();
    [[nodiscard]] const RecordList& visibleList() const;

    Services m_services;
    LiveTvRouteArguments m_route;
    ParentalGate m_parental;
    ChannelNumberEntry m_channelNumber;
    TvPlaybackController m_playback;
    LiveTvPlaying m_playing;
    LiveTvSearch m_search;
    RecordListModel m_channels;
    // The focus over the category and channel rows (the drawer's too: the same rows).
    FocusListModel m_categoryRows;
    FocusListModel m_channelRows;
    LiveTvHeart m_heart;
    LiveTvGuidePane m_guide;
    LiveTvBrowsingKeys m_browsing;
    LiveTvFullscreen m_fullscreen;
    // Full screen was opened by the route: Back leaves the screen rather than to browsing.
    bool m_fullscreenFromRoute = false;
    std::optional<QString> m_lastSelectedId;
    qint64 m_lastSelectMs = 0;
    bool m_wasLoading = true;
    Clock::TimerId m_focusTimer = 0;
};
