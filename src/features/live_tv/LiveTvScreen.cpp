/*
 * Joins the parts of the Live TV screen: the notifier supplies categories and channels, the
 * parental gate stands before a channel the viewer picks, LiveTvPlaying starts the streams, and
 * keys go to the browsing or the full-screen handler. Changes in the notifier's state, or in the
 * results during a search, reach the rows through refreshVisibleList(), which also keeps the focus
 * on a row that exists. The constructor wires the parts and fills the rows without playing
 * anything. start() has to follow it, as it places the first focus and plays the routed or
 * remembered channel.
 */
#include "features/live_tv/LiveTvScreen.h"

#include "core/database/DatabaseHelper.h"
#include "core/player/PlayerFactory.h"
#include "core/player/MediaSession.h"
#include "core/app/AppContainer.h"
#include "core/ui/FocusAreas.h"
#include "core/ui/GlobalSidebar.h"
#include "core/app/StoreAccess.h"
#include "core/app/PlaybackChoices.h"
#include "core/ui/TimeFormat.h"
#include "core/utils/LogCategories.h"
#include "core/utils/TvKeys.h"
#include "features/live_tv/LiveTvNotifier.h"
#include "features/live_tv/LiveTvRowSync.h"
#include "features/live_tv/LiveTvTexts.h"

#include <QDebug>

namespace {

using focusarea::kCategories;
using focusarea::kDrawer;
using focusarea::kNone;
using focusarea::kSearch;
// The rows of the browsing view, which the actions focus too.
const QString& kChannelRows = LiveTvBrowsingKeys::kChannelRows;

const QString kId = QStringLiteral("id");
const QString kStreamUrl = QStringLiteral("stream_url");

QString idOf(const Record& channel) {
    return record::textOf(channel, kId);
}

} // namespace

// Takes the services from the container, which must be set here; the other constructor receives
// them ready made and allows for a null container. The player settings are read inside the lambda,
// so each player gets the settings in force when it is created.
LiveTvScreen::LiveTvScreen(const ScreenContext& context, QObject* parent)
    : LiveTvScreen(context,
                   Services{&context.container->get<StoreAccess>().db(),
                            &context.container->get<LiveTvNotifier>(),
                            &context.container->get<ChannelFontSizeNotifier>(),
                            [choices = &context.container->get<PlaybackChoices>()] {
                                return PlayerFactory::createPlayer({AppPlayerEngine::mpv,
                                                                    std::nullopt,
                                                                    choices->playerSettings()});
                            },
                            [] { return QDateTime::currentDateTime(); }},
                   parent) {}

// m_services has to be initialised before the members that read their store, notifier or clock
// from it. That order follows the declarations in the class, not this list.
LiveTvScreen::LiveTvScreen(const ScreenContext& context, Services services, QObject* parent)
    : Screen(context, parent), m_services(std::move(services)),
      m_route(LiveTvRouteArguments::from(context.arguments)),
      m_parental(m_services.store, context.arguments),
      m_channelNumber(*context.clock, [this](int number) { playChannelNumber(number); }),
      m_playback(*context.clock,
                 TvPlaybackController::Options{m_services.createPlayer,
                                               m_services.store,
                                               TvPlaybackController::liveAspects(),
                                               [this] { return isShown(); },
                                               {},
                                               false},
                 this),
      m_playing(*m_services.liveTv, m_playback, this),
      m_search(
          *context.clock,
          [this](QString text) {
              return m_services.store->searchLiveChannels(std::move(text), kSearchLimit);
          },
          this),
      m_channels({kId, QStringLiteral("name"), QStringLiteral("logo_url"),
                  QStringLiteral("stream_icon"), QStringLiteral("logo"), kStreamUrl,
                  QStringLiteral("group_title"), QStringLiteral("is_favorite")}),
      m_heart(*m_services.liveTv, m_search, m_playing, this),
      m_guide(*context.clock, *m_services.liveTv, m_services.wallClock,
              context.container ? &context.container->get<TimeFormat>() : nullptr, this),
      m_browsing({*this, *this, *m_services.liveTv, m_playing, m_search, m_heart, m_channels,
                  m_categoryRows, m_channelRows}),
      m_fullscreen({*this, *this, m_playback, m_playing, m_channelRows}, this) {
    if (context.container) {
        m_playback.setMediaSession(&context.container->get<MediaSession>());
    }
    connect(&m_guide, &LiveTvGuidePane::clockChanged, this, &LiveTvScreen::clockChanged);
    connect(&m_guide, &LiveTvGuidePane::epgChanged, this, &LiveTvScreen::epgChanged);
    connect(this, &Screen::closed, &m_guide, &LiveTvGuidePane::stop);
    // onLiveStateChanged() places the first focus only while the area is kNone, so this leaves the
    // choice open until something has loaded.
    setFocus(kNone, 0);
    connect(&m_channelNumber, &ChannelNumberEntry::typedChanged, this,
            &LiveTvScreen::typedChannelNumberChanged);
    connect(m_services.liveTv, &LiveTvNotifier::stateChanged, this,
            &LiveTvScreen::onLiveStateChanged);
    // Live streams drop; the picture comes back by itself.
    m_playback.setReconnectEnabled(true);
    // A channel that stays dead says so, with Retry and the next channel.
    m_playback.failure()->setSubject(PlaybackFailurePanel::Subject::Channel);
    m_playback.failure()->setActions([this] { m_playback.retry(); }, QStringLiteral("Next channel"),
                                     [this] { m_fullscreen.switchChannelRelative(+1); });
    connect(&m_playback, &TvPlaybackController::playerChanged, this, &LiveTvScreen::playerChanged);
    connect(&m_playing, &LiveTvPlaying::streamUrlChanged, this, &LiveTvScreen::streamUrlChanged);
    connect(&m_fullscreen, &LiveTvFullscreen::changed, this, &LiveTvScreen::fullscreenChanged);
    // Connected ahead of the refreshVisibleList() that ends the constructor, so that the first
    // filling can set the row count too.
    connect(&m_channels, &RecordListModel::countChanged, this,
            [this] { m_channelRows.setCount(m_channels.count()); });
    connect(&m_search, &LiveTvSearch::textChanged, this, [this] {
        emit searchTextChanged();
        // The empty message quotes the text.
        emit listChanged();
    });
    // listChanged is sent even if the rows came out the same, because the empty message also
    // depends on whether a search is on.
    connect(&m_search, &LiveTvSearch::resultsChanged, this, [this] {
        refreshVisibleList();
        emit listChanged();
    });
    connect(&m_playback, &TvPlaybackController::aspectModeChanged, this,
            &LiveTvScreen::aspectModeChanged);
    // The heart's target shows only while the heart has the focus.
    connect(this, &Screen::focusAreaChanged, this, &LiveTvScreen::heartChanged);
    connect(&m_heart, &LiveTvHeart::changed, this, &LiveTvScreen::heartChanged);
    // Once full screen is left, the route has no more say in it: a later full screen entered from
    // the rows goes back to the rows, not out of the screen.
    connect(this, &LiveTvScreen::fullscreenChanged, this, [this] {
        if (!isFullscreen()) {
            m_fullscreenFromRoute = false;
        }
    });
    connect(&m_playback, &TvPlaybackController::playingChanged, this, [this] {
        emit playerIsPlayingChanged();
        m_fullscreen.playingChanged(m_playback.playing());
    });
    // Arriving counts as the rows arriving: start() places the focus on them.
    m_wasLoading = true;
    refreshVisibleList();
}

LiveTvScreen::~LiveTvScreen() = default;

void LiveTvScreen::start() {
    // The player (and its engine) waits for the first channel: nothing plays on entry, and a
    // visit that only browses never starts an engine.
    run(m_playback.loadSavedAspectRatio());
    m_guide.start();
    // Loaded before the screen opened: the rows are there already, so focus them now.
    onLiveStateChanged();
    // The state outlives the screen: a locked category unlocked on an earlier visit is locked
    // again, and the visit starts on the favourites instead.
    if (const auto selected = m_services.liveTv->state().selectedCategory) {
        // The answer can arrive after the viewer has picked something else. The category is
        // therefore compared again, and only the one that was asked about is replaced by the
        // favourites.
        run(m_parental.wouldAsk(*selected), [this, category = *selected](bool asks) {
            if (asks && selectedCategory() == category) {
                run(m_services.liveTv->loadChannels(LiveTvNotifier::kFavorites));
            }
        });
    }
    // A channel named by the route takes the place of the remembered one, so only one of the two
    // is started.
    if (m_route.channel) {
        openChannelFromRoute(*m_route.channel, m_route.category);
    } else {
        resumeLastChannel();
    }
}

void LiveTvScreen::openChannelFromRoute(const Record& channel, const QString& category) {
    const LiveTvState& state = m_services.liveTv->state();
    // The load is skipped only if the wanted category is already selected and nothing is loading.
    // An empty category leaves the list as it is.
    if (!category.isEmpty() && (state.selectedCategory != category || state.isLoading)) {
        run(m_services.liveTv->loadChannels(category));
    }
    enterFullscreen(channel);
    // Lets Back leave the screen from here instead of dropping to the browsing view; see
    // backStep().
    m_fullscreenFromRoute = true;
}

void LiveTvScreen::resumeLastChannel() {
    // A locked channel is not played again on its own: its unlock ended with the last visit, and
    // a PIN prompt nobody asked for is no welcome.
    if (const auto playing = m_services.liveTv->state().playingChannel) {
        run(m_parental.wouldAsk(ParentalGate::categoryOf(*playing)),
            [this, channel = *playing](bool asks) {
                // Goes straight to m_playing rather than through playChannel(), since the gate has
                // just answered for this channel.
                if (!asks) {
                    m_playing.start(channel);
                }
            });
    }
}

// ---- state ---------------------------------------------------------------------------------

QStringList LiveTvScreen::categories() const {
    return m_services.liveTv->state().categories;
}

QString LiveTvScreen::selectedCategory() const {
    return m_services.liveTv->state().selectedCategory.value_or(QString());
}

bool LiveTvScreen::isLoading() const {
    return m_services.liveTv->state().isLoading;
}

// Both the rows on screen and the typed channel numbers are taken from this list, so number 3
// means the third row during a search as well. The reference points into the results or the
// notifier's state, so copy a record before calling anything that may change them.
const RecordList& LiveTvScreen::visibleList() const {
    return isSearching() ? m_search.results() : m_services.liveTv->state().channels;
}

QString LiveTvScreen::emptyMessage() const {
    // No message while there are rows, nor while the spinner stands in for them.
    if (m_channels.count() > 0 || showSpinner()) {
        return {};
    }
    if (isSearching()) {
        return QStringLiteral("No channels found for \"%1\"").arg(searchText());
    }
    return QStringLiteral("No channels in this category.");
}

// A category loading behind a search shows no spinner, because the rows are then the results and
// not what is being loaded.
bool LiveTvScreen::showSpinner() const {
    return isLoading() && !isSearching();
}

void LiveTvScreen::onLiveStateChanged() {
    const LiveTvState& state = m_services.liveTv->state();
    m_categoryRows.setCount(int(state.categories.size()));
    emit liveStateChanged();
    emit heartChanged();
    emit playingNumberChanged();
    emit epgChanged();
    // During a search the rows come from the results, which a change in the notifier's state does
    // not touch.
    if (!isSearching()) {
        refreshVisibleList();
    }
    // The spinner and the empty message follow the loading flag as well as the rows.
    emit listChanged();
    const bool arrived = m_wasLoading && !state.isLoading;
    m_wasLoading = state.isLoading;
    // Nothing has the focus until something loaded can take it.
    if ((arrived || !state.isLoading) && focusArea() == kNone) {
        if (!state.channels.isEmpty()) {
            // Reached only while nothing has the focus, so a later load does not pull the viewer
            // away from where they are.
            focusRow(kChannelRows, m_browsing.rememberedChannelRow());
        } else if (!state.categories.isEmpty()) {
            // Nothing to land on in the list: the category keeps the remote useful.
            focusRow(kCategories, m_browsing.rememberedCategoryRow());
        }
    }
}

void LiveTvScreen::refreshVisibleList() {
    const livetvrows::Change change = livetvrows::sync(m_channels, visibleList());
    if (change.kind == livetvrows::Change::Removed &&
        (focusArea() == kChannelRows || focusArea() == kDrawer) &&
        focusIndex() > change.removedAt) {
        // With the focus on row 5 and row 2 taken out, the focused channel has become row 4. A
        // focus on row 2 itself stays at 2, which is now the channel that came after.
        setFocusIndex(focusIndex() - 1);
    }
    if (change.kind == livetvrows::Change::Removed ||
        change.kind == livetvrows::Change::Replaced) {
        // Taking out the last row while it has the focus, or replacing the rows with a shorter
        // list, can leave the index beyond the end.
        fixFocusPastTheEnd();
        emit listChanged();
        emit playingNumberChanged();
    }
}

// With five rows left and the focus at 6, it moves to 4, the last row. With no rows left, the
// browsing list hands the focus to the search field, while the drawer keeps its area and index.
void LiveTvScreen::fixFocusPastTheEnd() {
    if ((focusArea() == kChannelRows || focusArea() == kDrawer) &&
        focusIndex() >= m_channels.count()) {
        if (m_channels.count() > 0) {
            setFocusIndex(m_channels.count() - 1);
        } else if (focusArea() == kChannelRows) {
            setFocus(kSearch, 0);
        }
    }
}

// ---- the full-screen bar -------------------------------------------------------------------

QString LiveTvScreen::overlayCategory() const {
    // The channel's own group wins over the category it was opened from: a channel of the group
    // "News" started from the favourites reads "• NEWS". The fixed text is used only when both are
    // empty.
    QString category = record::textOf(m_playing.channel(), QStringLiteral("group_title"));
    if (category.isEmpty()) {
        category = selectedCategory();
    }
    if (category.isEmpty()) {
        category = QStringLiteral("Live TV");
    }
    return QStringLiteral("• ") + category.toUpper();
}

// ---- focus ---------------------------------------------------------------------------------

void LiveTvScreen::focusRow(const QString& area, int index) {
    setFocus(area, index);
    emit ensureVisible(area, index);
}

bool LiveTvScreen::stepRow(FocusListModel& rows, const QString& area, int delta) {
    if (!stepFocus(rows, delta)) {
        return false;
    }
    // Sent only after a step that moved, with the index read afterwards so that it is the new row.
    emit ensureVisible(area, focusIndex());
    return true;
}

void LiveTvScreen::focusLater(qint64 delayMs, std::function<void()> move) {
    // At most one delayed move is pending: a new request replaces the one before it, so two quick
    // calls give one move, the later one.
    cancelTimer(m_focusTimer);
    m_focusTimer = startTimer(delayMs, [this, move = std::move(move)] {
        m_focusTimer = 0;
        // The screen may have been covered during the delay, and its focus is then left alone.
        if (isShown()) {
            move();
        }
    });
}

// ---- actions -------------------------------------------------------------------------------

void LiveTvScreen::openSidebarEntry(int entry) {
    Screen::openSidebarEntry(entry, GlobalSidebar::LiveTv);
}

KeyResult LiveTvScreen::sidebarKey(const KeyPress& key) {
    return handleSidebarKey(key, GlobalSidebar::LiveTv);
}

bool LiveTvScreen::offerKeyboard(const KeyPress& key, OnScreenKeyboard::Target target) {
    if (!opensKeyboard(key)) {
        return false;
    }
    openKeyboard(std::move(target));
    return true;
}

void LiveTvScreen::selectCategoryRow(int row) {
    const QStringList names = categories();
    if (row < 0 || row >= names.size()) {
        return;
    }
    // The focus goes to the row before the PIN question, so it rests there even if the category
    // stays shut.
    setFocus(kCategories, row);
    openCategoryWithPin(names.at(row));
}

void LiveTvScreen::openCategoryWithPin(const QString& category) {
    m_parental.guardCategory(*this, category, [this, category] { openCategory(category); });
}

void LiveTvScreen::openCategory(const QString& category) {
    // visibleList() prefers the results while a search is on, so the search has to end for the
    // rows of the category to show.
    m_search.leave();
    m_search.setText(QString(), 0);
    run(m_services.liveTv->loadChannels(category));
}

void LiveTvScreen::selectChannelRow(int row) {
    const Record channel = m_channels.get(row);
    if (channel.isEmpty()) {
        return;
    }
    setFocus(kChannelRows, row);
    selectChannel(channel);
}

void LiveTvScreen::doubleTapChannelRow(int row) {
    const Record channel = m_channels.get(row);
    if (!channel.isEmpty()) {
        setFocus(kChannelRows, row);
        enterFullscreen(channel);
    }
}

// The first pick plays a channel in the browsing view and the second takes it to full screen. A
// second pick is the same id within kDoubleSelectMs, or the playing channel at any time. The timed
// check also covers a channel that has not become the playing one yet, for instance while the gate
// still waits for a PIN.
void LiveTvScreen::selectChannel(const Record& channel) {
    const QString id = idOf(channel);
    const qint64 now = clock().nowMs();
    const bool again =
        m_lastSelectedId && *m_lastSelectedId == id && now - m_lastSelectMs < kDoubleSelectMs;
    if (again || m_playing.is(channel)) {
        // Forgotten, so that a further pick starts a new pair instead of joining this one.
        m_lastSelectedId.reset();
        enterFullscreen(channel);
        return;
    }
    playChannel(channel);
    m_lastSelectedId = id;
    m_lastSelectMs = now;
}

void LiveTvScreen::enterFullscreen(const Record& channel) {
    // The gate runs the callback when the channel may be shown, which can be after this method has
    // returned, so the channel is captured by value.
    m_parental.guard(*this, channel, [this, channel] { m_fullscreen.enterForChannel(channel); });
}

void LiveTvScreen::playChannel(const Record& channel) {
    m_parental.guard(*this, channel, [this, channel] { m_playing.start(channel); });
}

void LiveTvScreen::playChannelNumber(int number) {
    const RecordList& list = visibleList();
    // Channel numbers count from 1: in a list of 20, number 20 is the row at index 19, while 0 and
    // 21 get the message.
    if (number < 1 || number > list.size()) {
        showMessage(QStringLiteral("No channel %1 in this list").arg(number),
                    QStringLiteral("error"), 2500);
        return;
    }
    // Copied because the list refers into the results or the notifier's state, and playing a
    // channel changes that state.
    const Record channel = list.at(number - 1);
    qCInfo(lcLiveTv).noquote() << "[LiveTv] channel number" << number << "is"
                               << record::textOf(channel, QStringLiteral("name"));
    // In full screen the focus of the rows is left alone, and the overlay is told of the activity
    // instead.
    if (isFullscreen()) {
        playChannel(channel);
        m_fullscreen.triggerOverlayActivity();
        return;
    }
    focusRow(kChannelRows, number - 1);
    playChannel(channel);
}

void LiveTvScreen::toggleFavorite() {
    run(m_heart.toggle(m_browsing.heartFocused()));
}

// ---- keys and back -------------------------------------------------------------------------

KeyResult LiveTvScreen::handleKey(const KeyPress& key) {
    // A key is offered in a fixed order: the guide key, channel digits, the handler of the current
    // view, then the defaults for Back and play or pause. A view can therefore give those keys its
    // own meaning by answering Handled. The mode is read once, so a view that changes it does not
    // alter how the rest of this key press is treated.
    const bool fullscreen = isFullscreen();
    if (TvKeys::isGuide(key.key)) {
        openGuide();
        return KeyResult::Handled;
    }
    // Digits are a channel number everywhere but in the search field, which types them.
    if ((fullscreen || focusArea() != kSearch) && m_channelNumber.take(key)) {
        return KeyResult::Handled;
    }
    KeyResult result = fullscreen ? m_fullscreen.handleKey(key) : m_browsing.handleKey(key);
    if (result == KeyResult::Handled) {
        return result;
    }
    const bool typing = !fullscreen && focusArea() == kSearch;
    // Backspace in the field never gets here: the field's table deletes with it.
    if (TvKeys::isBack(key.key, true)) {
        goBack();
        return KeyResult::Handled;
    }
    // Space is a character while the search field has the focus, but a play/pause key works there
    // too.
    if ((key.is(Qt::Key_Space) && !typing) || TvKeys::isPlayPause(key.key)) {
        m_playback.playOrPause();
        return KeyResult::Handled;
    }
    return KeyResult::Unhandled;
}

// Uses up Back inside the screen, one layer per press: full screen first, then the search. False
// means there was nothing to undo, and goBack() then leaves the screen.
bool LiveTvScreen::backStep() {
    if (isFullscreen()) {
        // Full screen opened by the route is itself the first layer, so Back goes out of the
        // screen. An open drawer still takes the press first.
        if (m_fullscreenFromRoute && !isDrawerOpen()) {
            return false;
        }
        m_fullscreen.back();
        return true;
    }
    // Text can remain without a search running, so either of the two is reason enough to clear.
    if (isSearching() || !searchText().isEmpty()) {
        clearSearch();
        return true;
    }
    return false;
}

void LiveTvScreen::goBack() {
    if (!backStep()) {
        navigateBack();
    }
}

// ---- the programme guide (ggrid) ------------------------------------------------------------

void LiveTvScreen::openGuide() {
    const Record channel = m_playing.channel();
    // One stream at a time: the guide plays the channel in its own picture, and it comes back
    // here when the guide closes, in the mode it was left in.
    m_playback.close();
    // The lambda captures nothing and gets everything as parameters. Parameters are kept in the
    // coroutine's frame, whereas captures would be gone with the temporary lambda once the
    // coroutine suspends.
    run([](LiveTvScreen* self, QCoro::Task<QVariant> shown, Record channel) -> QCoro::Task<> {
        // Taken before the wait, because the screen may be destroyed while the guide is open; self
        // may be used afterwards only if the guard still holds.
        const auto alive = self->aliveGuard();
        co_await std::move(shown);
        // If nothing was playing when the guide opened, the record is empty and nothing is started
        // on return.
        if (alive && !channel.isEmpty()) {
            self->m_playing.start(channel);
        }
    }(this,
                                          router().push(routes::kGuide,
                                                        LiveTvRouteArguments::make(
                                                            channel, selectedCategory())),
                                          channel));
}
