/*
 * Drives the Live TV page: remote keys, row choices and search text become focus moves, playback
 * and full-screen state. Channels, categories, guide and playing channel live in LiveTvNotifier;
 * its stateChanged signal runs onLiveStateChanged(), which refreshes the rows and places the first
 * focus. Keys enter at handleKey(), go to the handler of the focused area and then fall back to
 * Back and Play/Pause. The search delay, the overlay and delayed focus moves each keep one timer
 * id, cancelled before a new timer replaces it. Work that waits for the database checks that the
 * screen still exists before touching it.
 */
#include "features/live_tv/presentation/LiveTvScreen.h"

#include "core/database/DatabaseHelper.h"
#include "core/player/PlayerFactory.h"
#include "core/router/AppRouter.h"
#include "core/services/ParentalControl.h"
#include "core/ui/AppContainer.h"
#include "core/ui/PinPromptModel.h"
#include "core/utils/AdultCategoryRule.h"
#include "features/live_tv/presentation/GuideNowNext.h"
#include "features/live_tv/presentation/LiveTvNotifier.h"

#include <QDebug>
#include <QPointer>
#include <QTimeZone>

#include <cmath>

namespace {

// The focus is an area name plus an index inside that area, and these are the names. kNone holds
// until something loaded can take the focus, or an arrow key forces it.
const QString kSidebar = QStringLiteral("sidebar");
const QString kCategories = QStringLiteral("categories");
const QString kSearch = QStringLiteral("search");
const QString kClear = QStringLiteral("clear");
const QString kChannelRows = QStringLiteral("channels");
const QString kFavorite = QStringLiteral("favorite");
const QString kControls = QStringLiteral("controls");
const QString kDrawer = QStringLiteral("drawer");
const QString kNone = QStringLiteral("none");

// The values are focus indices in the sidebar, so their order is the order Up and Down walk
// through. handleSidebarKey() uses the first and the last as its limits.
enum SidebarEntry { SidebarBack, SidebarLiveTv, SidebarMovies, SidebarSeries, SidebarSettings };

const QString kId = QStringLiteral("id");
const QString kStreamUrl = QStringLiteral("stream_url");
const QString kTitle = QStringLiteral("title");
const QString kDescription = QStringLiteral("description");
const QString kStart = QStringLiteral("start");
const QString kEnd = QStringLiteral("end");

// Ids are compared as text, so the number 42 and the string "42" name the same channel.
QString idOf(const Record& channel) {
    return channel.value(kId).toString();
}

// "2025-01-01 20:00:00" and the ISO forms; no zone means local wall-clock time.
std::optional<QDateTime> parseDateTime(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        return std::nullopt;
    }
    // A layout has to match the whole text: "2025-01-01 20:00" fails the first and passes the
    // second, while "20250101200000" passes the third.
    for (const auto* format : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyyMMddHHmmss"}) {
        QDateTime dt = QDateTime::fromString(t, QString::fromLatin1(format));
        if (dt.isValid()) {
            return dt;
        }
    }
    QDateTime dt = QDateTime::fromString(t, Qt::ISODateWithMs);
    if (!dt.isValid()) {
        dt = QDateTime::fromString(t, Qt::ISODate);
    }
    if (dt.isValid()) {
        // A text with a zone, such as one ending in Z, is moved to local time here, so the HH:mm
        // output agrees with the page's clock.
        return dt.toLocalTime();
    }
    return std::nullopt;
}

// Reads a whole number from the types a guide entry may hold it in. Missing, fractional and
// non-numeric values give nullopt, which sends _calculateEpgProgress() on to the date texts.
std::optional<qint64> integerOf(const QVariant& value) {
    if (!value.isValid() || value.isNull()) {
        return std::nullopt;
    }
    bool ok = false;
    qint64 n = 0;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return value.toLongLong();
    case QMetaType::Double: {
        // Providers that send timestamps as JSON numbers reach us as doubles.
        const double d = value.toDouble();
        // 1735761600.0 passes and 1735761600.5 does not; infinities and NaN fail as well. The
        // bound stays below 2^53, about 9.007e15, up to which a double holds whole numbers
        // exactly.
        if (std::isfinite(d) && std::trunc(d) == d && std::abs(d) < 9.0e15) {
            return static_cast<qint64>(d);
        }
        return std::nullopt;
    }
    case QMetaType::QString:
        n = value.toString().trimmed().toLongLong(&ok);
        return ok ? std::optional<qint64>(n) : std::nullopt;
    default:
        return std::nullopt;
    }
}

QString textOf(const QVariantMap& map, const QString& key) {
    return map.value(key).toString();
}

} // namespace

// Fills Services from the shared database and the container, then hands over to the other
// constructor. The player comes as a factory, so none is created here.
LiveTvScreen::LiveTvScreen(const ScreenContext& context, QObject* parent)
    : LiveTvScreen(context,
                   Services{&DatabaseHelper::instance(), &context.container->get<LiveTvNotifier>(),
                            &context.container->get<ChannelFontSizeNotifier>(),
                            [] { return PlayerFactory::createPlayer(); },
                            [] { return QDateTime::currentDateTime(); }},
                   parent) {}

// liveTv must be set, because the body connects to it and reads its channels through
// refreshVisibleList(). A missing wallClock falls back to the system time.
LiveTvScreen::LiveTvScreen(const ScreenContext& context, Services services, QObject* parent)
    : Screen(context, parent), m_services(std::move(services)),
      m_channels({kId, QStringLiteral("name"), QStringLiteral("logo_url"),
                  QStringLiteral("stream_icon"), QStringLiteral("logo"), kStreamUrl,
                  QStringLiteral("group_title"), QStringLiteral("is_favorite")}) {
    if (!m_services.wallClock) {
        m_services.wallClock = [] { return QDateTime::currentDateTime(); };
    }
    m_clockNow = m_services.wallClock();
    // onLiveStateChanged() places the first focus only while the area is kNone, so this has to be
    // in place before the first state change.
    setFocus(kNone, 0);
    connect(m_services.liveTv, &LiveTvNotifier::stateChanged, this,
            &LiveTvScreen::onLiveStateChanged);
    // Arriving counts as the rows arriving: start() places the focus on them.
    m_wasLoading = true;
    refreshVisibleList();
}

LiveTvScreen::~LiveTvScreen() {
    if (m_player) {
        // Stops playback now; the engine goes with the object.
        m_player->dispose();
        m_player.reset();
    }
}

void LiveTvScreen::start() {
    // The player (and its engine) waits for the first channel: nothing plays on entry, and a
    // visit that only browses never starts an engine.
    _loadSavedAspectRatio();
    m_clockTimer = startTimer(1000, [this] { tickClock(); });
    // Loaded before the screen opened: the rows are there already, so focus them now.
    onLiveStateChanged();
}

// Creates the player on the first call and returns at once on later ones. Without a factory, or
// when the factory returns null, m_player stays empty, which is why _playChannel() and
// togglePlayback() test it.
void LiveTvScreen::ensurePlayer() {
    if (m_player || !m_services.createPlayer) {
        return;
    }
    m_player = m_services.createPlayer();
    if (!m_player) {
        return;
    }
    connect(m_player.get(), &UnifiedPlayerController::playingChanged, this, [this](bool playing) {
        if (m_playerIsPlaying != playing) {
            m_playerIsPlaying = playing;
            emit playerIsPlayingChanged();
        }
        // Outside the change test above on purpose: a repeated "playing" report sends no signal
        // but still gives the bar a full period before it hides.
        if (playing && m_isFullscreen) {
            _startOverlayHideTimer();
        }
    });
    emit playerChanged();
}

void LiveTvScreen::tickClock() {
    // One sampled time serves the clock text, the choice of the programme on air and its progress,
    // so the three agree until the next tick.
    m_clockNow = m_services.wallClock();
    emit clockChanged();
    // The guide's progress bar is drawn from the time, so it moves with the clock.
    emit epgChanged();
    // The timer fires once, so each tick has to arm the next; without this the clock and the
    // progress bar would stop.
    m_clockTimer = startTimer(1000, [this] { tickClock(); });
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

// Returns a reference to the search results or to the notifier's channels. Don't keep it across a
// call that can change either list: leaveSearchMode(), for one, clears m_searchResults.
const RecordList& LiveTvScreen::visibleList() const {
    return m_isSearching ? m_searchResults : m_services.liveTv->state().channels;
}

QString LiveTvScreen::emptyMessage() const {
    if (m_channels.count() > 0 || showSpinner()) {
        return {};
    }
    // Quotes the text now in the field, not the query that produced the rows, so setSearchText()
    // has to emit listChanged while results are shown.
    if (m_isSearching) {
        return QStringLiteral("No channels found for \"%1\"").arg(m_searchText);
    }
    return QStringLiteral("No channels in this category.");
}

bool LiveTvScreen::showSpinner() const {
    // Search results don't wait for the category load, so a load running behind them neither shows
    // the spinner nor holds back the empty message.
    return isLoading() && !m_isSearching;
}

bool LiveTvScreen::hasPlayingChannel() const {
    return m_services.liveTv->state().playingChannel.has_value();
}

QVariantMap LiveTvScreen::playingChannel() const {
    return m_services.liveTv->state().playingChannel.value_or(Record());
}

QString LiveTvScreen::playingId() const {
    const auto& playing = m_services.liveTv->state().playingChannel;
    return playing ? idOf(*playing) : QString();
}

void LiveTvScreen::onLiveStateChanged() {
    const LiveTvState& state = m_services.liveTv->state();
    emit liveStateChanged();
    emit epgChanged();
    // During a search the rows are the results, and a state change must not touch them.
    // leaveSearchMode() picks up the notifier's channels later.
    if (!m_isSearching) {
        refreshVisibleList();
    }
    // The spinner and the empty message follow the loading flag as well as the rows.
    emit listChanged();
    const bool arrived = m_wasLoading && !state.isLoading;
    m_wasLoading = state.isLoading;
    // Nothing has the focus until something loaded can take it.
    if ((arrived || !state.isLoading) && focusArea() == kNone) {
        // If neither rows nor categories are there yet, the area stays kNone and the next state
        // change tries again.
        if (!state.channels.isEmpty()) {
            focusRow(kChannelRows, rememberedChannelRow());
        } else if (!state.categories.isEmpty()) {
            // Nothing to land on in the list: the category keeps the remote useful.
            focusRow(kCategories, rememberedCategoryRow());
        }
    }
}

void LiveTvScreen::refreshVisibleList() {
    const RecordList& list = visibleList();
    // Copied Qt lists share their data, so an equal data pointer proves equal rows cheaply. The
    // records are compared one by one only when the pointers differ.
    const RecordList& shown = m_channels.rows();
    // A guide arriving changes the state but not the list: keep the rows (and the scroll).
    if (list.size() == shown.size() && (list.constData() == shown.constData() || list == shown)) {
        return;
    }
    m_channels.setRows(list);
    if ((focusArea() == kChannelRows || focusArea() == kDrawer) &&
        focusIndex() >= m_channels.count()) {
        // A shorter list pulls the focus back to its last row: index 9 with 4 rows left becomes 3.
        if (m_channels.count() > 0) {
            setFocusIndex(m_channels.count() - 1);
        } else if (focusArea() == kChannelRows) {
            // No row is left to hold the focus, so the search field takes it. In the drawer the
            // focus stays as it is.
            setFocus(kSearch, 0);
        }
    }
    emit listChanged();
}

// Gives the row in the visible list, which may be the search results. -1 means that nothing plays
// or that the playing channel is not among these rows.
int LiveTvScreen::indexOfPlaying() const {
    const QString id = playingId();
    // Asked separately because playingId() is empty when nothing plays, and that empty text would
    // match a row without an id.
    if (!hasPlayingChannel()) {
        return -1;
    }
    const RecordList& list = visibleList();
    for (int i = 0; i < list.size(); ++i) {
        if (idOf(list.at(i)) == id) {
            return i;
        }
    }
    return -1;
}

// Turns "not found" (-1) into row 0. That row exists only in a list with entries, so callers check
// for an empty list themselves. rememberedCategoryRow() follows the same rule.
int LiveTvScreen::rememberedChannelRow() const {
    return std::max(0, indexOfPlaying());
}

int LiveTvScreen::rememberedCategoryRow() const {
    return std::max(0, int(categories().indexOf(selectedCategory())));
}

// ---- guide ---------------------------------------------------------------------------------

RecordList LiveTvScreen::epgEntries() const {
    return m_services.liveTv->state().epgListings.value_or(RecordList());
}

bool LiveTvScreen::hasEpg() const {
    const auto& listings = m_services.liveTv->state().epgListings;
    return listings && !listings->isEmpty();
}

// The card follows the time, not the position in the list: GuideNowNext picks the entry on air at
// m_clockNow, and the card is empty when it finds none. The 0 asks for no upcoming entries.
QVariantMap LiveTvScreen::epgNow() const {
    const RecordList entries = epgEntries();
    const int onAir = GuideNowNext::at(entries, m_clockNow.toSecsSinceEpoch(), 0).onAir;
    if (onAir < 0) {
        return {};
    }
    const QVariantMap entry = _normalizeProgramMap(entries.at(onAir));
    const QString title = textOf(entry, kTitle);
    return {
        {QStringLiteral("timeRange"),
         _formatEpgTimeRange(textOf(entry, kStart), textOf(entry, kEnd))},
        {kTitle, title.isEmpty() ? QStringLiteral("Live Broadcast") : title},
        {kDescription, textOf(entry, kDescription)},
        {QStringLiteral("progress"), _calculateEpgProgress(entry, m_clockNow)},
    };
}

QVariantList LiveTvScreen::epgUpcoming() const {
    const RecordList entries = epgEntries();
    QVariantList out;
    for (const int i :
         GuideNowNext::at(entries, m_clockNow.toSecsSinceEpoch(), kUpcomingCount).upcoming) {
        // upcoming holds indices, so they must be used on the same list that was passed to at().
        const QVariantMap entry = _normalizeProgramMap(entries.at(i));
        const QString range = _formatEpgTimeRange(textOf(entry, kStart), textOf(entry, kEnd));
        const QString title = textOf(entry, kTitle);
        // The card shows the start alone: "20:00 - 21:00" gives "20:00". When the times could not
        // be read, the range is the raw start text, which passes through unless it contains " - ".
        out.append(QVariantMap{
            {QStringLiteral("start"), range.section(QStringLiteral(" - "), 0, 0)},
            {kTitle, title.isEmpty() ? QStringLiteral("Program") : title},
        });
    }
    return out;
}

QString LiveTvScreen::overlayNowTitle() const {
    const RecordList entries = epgEntries();
    const int onAir = GuideNowNext::at(entries, m_clockNow.toSecsSinceEpoch(), 0).onAir;
    if (onAir < 0) {
        return {};
    }
    const QString title = textOf(_normalizeProgramMap(entries.at(onAir)), kTitle);
    // An entry without a title gives no line at all, unlike the cards, which put a default title
    // in its place.
    return title.isEmpty() ? QString() : QStringLiteral("Now: ") + title;
}

// Takes the playing channel's group, then the selected category, then "Live TV", whichever is
// first not empty. A group "News" shows as "• NEWS".
QString LiveTvScreen::overlayCategory() const {
    QString category = playingChannel().value(QStringLiteral("group_title")).toString();
    if (category.isEmpty()) {
        category = selectedCategory();
    }
    if (category.isEmpty()) {
        category = QStringLiteral("Live TV");
    }
    return QStringLiteral("• ") + category.toUpper();
}

QString LiveTvScreen::clockText() const {
    return m_clockNow.toString(QStringLiteral("HH:mm"));
}

// "2025-01-01 20:00:00" and "2025-01-01 21:30:00" give "20:00 - 21:30". If either time can't be
// read, the start text comes back unchanged, and an empty start gives an empty range.
// epgUpcoming() splits at " - ", so the separator has to stay the same in both places.
QString LiveTvScreen::_formatEpgTimeRange(const QString& start, const QString& end) {
    if (start.isEmpty()) {
        return {};
    }
    const auto s = parseDateTime(start);
    const auto e = parseDateTime(end);
    if (!s || !e) {
        return start;
    }
    return s->toString(QStringLiteral("HH:mm")) + QStringLiteral(" - ") +
           e->toString(QStringLiteral("HH:mm"));
}

// Prefers the two timestamps and falls back to the date texts, then to kUnknownProgress. With
// start 1000, stop 4600 and now 1900 the result is 900 / 3600 = 0.25. A time before the start
// gives 0 and one after the end gives 1.
double LiveTvScreen::_calculateEpgProgress(const QVariant& entryValue, const QDateTime& now) {
    const QVariantMap entry = entryValue.toMap();
    const auto startTs = integerOf(entry.value(QStringLiteral("start_timestamp")));
    const auto stopTs = integerOf(entry.value(QStringLiteral("stop_timestamp")));
    // The strict comparison keeps the divisor below above zero; equal or reversed timestamps go on
    // to the date texts.
    if (startTs && stopTs && *startTs < *stopTs) {
        const qint64 nowS = now.toSecsSinceEpoch();
        if (nowS < *startTs) {
            return 0.0;
        }
        if (nowS > *stopTs) {
            return 1.0;
        }
        return double(nowS - *startTs) / double(*stopTs - *startTs);
    }
    const auto s = parseDateTime(textOf(entry, kStart));
    const auto e = parseDateTime(textOf(entry, kEnd));
    if (s && e && *e > *s) {
        if (now < *s) {
            return 0.0;
        }
        if (now > *e) {
            return 1.0;
        }
        const double elapsed = double(s->secsTo(now));
        const double length = double(s->secsTo(*e));
        return std::clamp(elapsed / length, 0.0, 1.0);
    }
    return kUnknownProgress;
}

// Brings an entry into map form so that the readers need just one way to fetch fields. Plain text
// "News" becomes a map with that title alone; its missing times then give an empty range and
// unknown progress.
QVariantMap LiveTvScreen::_normalizeProgramMap(const QVariant& entry) {
    if (entry.typeId() == QMetaType::QVariantMap) {
        return entry.toMap();
    }
    if (entry.typeId() == QMetaType::QVariantHash) {
        QVariantMap out;
        const QVariantHash hash = entry.toHash();
        for (auto it = hash.cbegin(); it != hash.cend(); ++it) {
            out.insert(it.key(), it.value());
        }
        return out;
    }
    // A type can be convertible and still yield an empty map. Such a value is not taken as a map
    // but becomes a title below.
    if (entry.canConvert<QVariantMap>() && !entry.toMap().isEmpty()) {
        return entry.toMap();
    }
    return {{kTitle, entry.toString()}};
}

// ---- keys ----------------------------------------------------------------------------------

KeyResult LiveTvScreen::handleKey(const KeyPress& key) {
    // The handler of the focused area goes first, and what it leaves Unhandled meets the shared
    // rules below. A handler must therefore return Handled for a key that should have no further
    // effect.
    KeyResult result = m_isFullscreen ? handleFullscreenKey(key) : handleBrowsingKey(key);
    if (result == KeyResult::Handled) {
        return result;
    }
    // The focus moves to the controls a little after full screen opens, so the area can still be
    // kSearch by then. That is why the area alone does not prove typing.
    const bool typing = !m_isFullscreen && focusArea() == kSearch;
    // Backspace in the field never gets here: the field's table deletes with it.
    if (TvKeys::isBack(key.key, true)) {
        _navigateBack();
        return KeyResult::Handled;
    }
    if ((key.is(Qt::Key_Space) && !typing) || TvKeys::isPlayPause(key.key)) {
        togglePlayback();
        return KeyResult::Handled;
    }
    return KeyResult::Unhandled;
}

KeyResult LiveTvScreen::handleBrowsingKey(const KeyPress& key) {
    const QString area = focusArea();
    if (area == kSidebar) {
        return handleSidebarKey(key);
    }
    if (area == kCategories) {
        return handleCategoryKey(key);
    }
    if (area == kSearch) {
        return handleSearchKey(key);
    }
    if (area == kClear) {
        return handleClearKey(key);
    }
    if (area == kChannelRows) {
        return handleChannelKey(key);
    }
    if (area == kFavorite) {
        return handleFavoriteKey(key);
    }
    // Nothing focused yet: any arrow lands somewhere useful.
    if (TvKeys::isArrow(key.key)) {
        // Also reached with the area still at the controls or the drawer, in the short delay after
        // full screen is left.
        if (m_channels.count() > 0) {
            focusRow(kChannelRows, rememberedChannelRow());
        } else {
            focusCategoryPane();
        }
        return KeyResult::Handled;
    }
    return KeyResult::Unhandled;
}

KeyResult LiveTvScreen::handleSidebarKey(const KeyPress& key) {
    const int entry = focusIndex();
    if (key.isSelect()) {
        openSidebarEntry(entry);
        return KeyResult::Handled;
    }
    // Up and Down stop at the ends but count as handled there, as does Left, so these presses
    // don't reach the later rules. Right has no effect without categories.
    switch (key.key) {
    case Qt::Key_Up:
        if (entry > SidebarBack) {
            setFocusIndex(entry - 1);
        }
        return KeyResult::Handled;
    case Qt::Key_Down:
        if (entry < SidebarSettings) {
            setFocusIndex(entry + 1);
        }
        return KeyResult::Handled;
    case Qt::Key_Right:
        focusCategoryPane();
        return KeyResult::Handled;
    case Qt::Key_Left:
        return KeyResult::Handled;
    default:
        return KeyResult::Unhandled;
    }
}

KeyResult LiveTvScreen::handleCategoryKey(const KeyPress& key) {
    const int row = focusIndex();
    if (key.isSelect()) {
        selectCategoryRow(row);
        return KeyResult::Handled;
    }
    switch (key.key) {
    case Qt::Key_Up:
        if (row > 0) {
            focusRow(kCategories, row - 1);
        }
        return KeyResult::Handled;
    case Qt::Key_Down:
        if (row + 1 < categories().size()) {
            focusRow(kCategories, row + 1);
        }
        return KeyResult::Handled;
    case Qt::Key_Left:
        // Coming from the categories the focus lands on this page's own entry, so a stray Select
        // there opens nothing else.
        setFocus(kSidebar, SidebarLiveTv);
        return KeyResult::Handled;
    case Qt::Key_Right:
        focusChannelPane();
        return KeyResult::Handled;
    default:
        return KeyResult::Unhandled;
    }
}

KeyResult LiveTvScreen::handleSearchKey(const KeyPress& key) {
    switch (key.key) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        _deleteChannelSearchChar();
        return KeyResult::Handled;
    case Qt::Key_Escape:
    case Qt::Key_Back:
        _navigateBack();
        return KeyResult::Handled;
    case Qt::Key_Down:
        if (m_channels.count() > 0) {
            focusRow(kChannelRows, 0);
        }
        return KeyResult::Handled;
    case Qt::Key_Left:
        // Left leaves the field only from the start of the text or from an empty field. Otherwise
        // Unhandled lets the field move its caret.
        if (m_searchCursor <= 0 || m_searchText.isEmpty()) {
            focusCategoryPane();
            return KeyResult::Handled;
        }
        return KeyResult::Unhandled;
    case Qt::Key_Right:
        // With text in the field the clear button is the next stop. Without it comes the favourite
        // button, which can take the focus only while a channel is playing.
        if (!m_searchText.isEmpty()) {
            setFocus(kClear, 0);
        } else if (hasPlayingChannel()) {
            setFocus(kFavorite, 0);
        }
        return KeyResult::Handled;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Select:
        submitSearch();
        return KeyResult::Handled;
    default:
        // Letters, digits and Space are typing: the field gets them.
        return KeyResult::Unhandled;
    }
}

KeyResult LiveTvScreen::handleClearKey(const KeyPress& key) {
    if (key.isSelect()) {
        // clearSearch() also moves the focus back to the field.
        clearSearch();
        return KeyResult::Handled;
    }
    switch (key.key) {
    case Qt::Key_Left:
        setFocus(kSearch, 0);
        return KeyResult::Handled;
    case Qt::Key_Down:
        if (m_channels.count() > 0) {
            focusRow(kChannelRows, 0);
        }
        return KeyResult::Handled;
    default:
        return KeyResult::Unhandled;
    }
}

KeyResult LiveTvScreen::handleChannelKey(const KeyPress& key) {
    const int row = focusIndex();
    if (key.isSelect()) {
        selectChannelRow(row);
        return KeyResult::Handled;
    }
    switch (key.key) {
    case Qt::Key_Up:
        if (row > 0) {
            focusRow(kChannelRows, row - 1);
        } else {
            // Up from the first row is the way out of the list into the search field; Down on the
            // last row just stops.
            setFocus(kSearch, 0);
        }
        return KeyResult::Handled;
    case Qt::Key_Down:
        if (row + 1 < m_channels.count()) {
            focusRow(kChannelRows, row + 1);
        }
        return KeyResult::Handled;
    case Qt::Key_Left:
        focusCategoryPane();
        return KeyResult::Handled;
    case Qt::Key_Right:
        if (hasPlayingChannel()) {
            setFocus(kFavorite, 0);
        }
        return KeyResult::Handled;
    default:
        return KeyResult::Unhandled;
    }
}

KeyResult LiveTvScreen::handleFavoriteKey(const KeyPress& key) {
    // Space is left out so that it stays Unhandled here and reaches the Play/Pause rule in
    // handleKey().
    if (key.isSelect() && !key.is(Qt::Key_Space)) {
        toggleFavorite();
        return KeyResult::Handled;
    }
    switch (key.key) {
    case Qt::Key_Left:
        focusChannelPane();
        return KeyResult::Handled;
    case Qt::Key_Up:
        setFocus(kSearch, 0);
        return KeyResult::Handled;
    default:
        return KeyResult::Unhandled;
    }
}

KeyResult LiveTvScreen::handleFullscreenKey(const KeyPress& key) {
    // While the bars are hidden their buttons must not act unseen: keys go to the main rule.
    const bool controlsShown = m_showOverlay && !m_isDrawerOpen;
    KeyResult result = KeyResult::Unhandled;
    if (focusArea() == kDrawer && m_isDrawerOpen) {
        result = handleDrawerKey(key);
    } else if (focusArea() == kControls && controlsShown) {
        result = handleControlKey(key);
        // Back has just left full screen and cancelled the timer, so it must not start a new one.
        if (result == KeyResult::Handled && !key.isBack()) {
            // Moving along the bar is activity too: the bar stays while the user works it.
            _startOverlayHideTimer();
        }
    }
    if (result == KeyResult::Handled) {
        return result;
    }
    // Takes what the focused part left over. Left on the first button of the bar, for example,
    // comes here, restarts the hide timer and ends as Unhandled because the bar was visible.
    return handleFullscreenMainKey(key);
}

KeyResult LiveTvScreen::handleControlKey(const KeyPress& key) {
    const int control = focusIndex();
    if (TvKeys::isBack(key.key, true)) {
        _navigateBack();
        return KeyResult::Handled;
    }
    if (key.isSelect()) {
        runControl(control);
        return KeyResult::Handled;
    }
    switch (key.key) {
    case Qt::Key_Left:
        if (control > FsPrev) {
            setFocusIndex(control - 1);
            return KeyResult::Handled;
        }
        return KeyResult::Unhandled;
    case Qt::Key_Right:
        if (control >= FsPrev && control < FsFav) {
            setFocusIndex(control + 1);
            return KeyResult::Handled;
        }
        return KeyResult::Unhandled;
    case Qt::Key_Up:
        // The exit button sits in the top bar; without this it would be reachable by pointer only.
        if (control != FsExit) {
            setFocusIndex(FsExit);
            return KeyResult::Handled;
        }
        return KeyResult::Unhandled;
    case Qt::Key_Down:
        if (control == FsExit) {
            // Down lands on Play/Pause, whichever button the focus was on before Up moved it to
            // the exit button.
            setFocusIndex(FsPlayPause);
            return KeyResult::Handled;
        }
        return KeyResult::Unhandled;
    default:
        return KeyResult::Unhandled;
    }
}

KeyResult LiveTvScreen::handleDrawerKey(const KeyPress& key) {
    const int row = focusIndex();
    if (TvKeys::isBack(key.key, true)) {
        _navigateBack();
        return KeyResult::Handled;
    }
    if (key.isSelect()) {
        // The drawer stays open after a choice, so several channels can be tried in a row; Right
        // or Back closes it.
        selectDrawerRow(row);
        return KeyResult::Handled;
    }
    switch (key.key) {
    case Qt::Key_Up:
        if (row > 0) {
            focusRow(kDrawer, row - 1);
        }
        return KeyResult::Handled;
    case Qt::Key_Down:
        if (row + 1 < m_channels.count()) {
            focusRow(kDrawer, row + 1);
        }
        return KeyResult::Handled;
    case Qt::Key_Right:
        _closeQuickChannelDrawer();
        return KeyResult::Handled;
    default:
        return KeyResult::Unhandled;
    }
}

KeyResult LiveTvScreen::handleFullscreenMainKey(const KeyPress& key) {
    if (TvKeys::isBack(key.key, true)) {
        _navigateBack();
        return KeyResult::Handled;
    }
    // Both flags are read before _triggerOverlayActivity() shows the bar. Read afterwards,
    // wasVisible would be true each time and the channel keys below would never act.
    const bool wasVisible = m_showOverlay;
    const bool drawerOpen = m_isDrawerOpen;
    _triggerOverlayActivity();
    if (wasVisible || drawerOpen) {
        return KeyResult::Unhandled;
    }
    // From here on the bar was hidden and no drawer was open, so the arrows act as shortcuts. Up
    // and channel-up both step to the previous row of the list.
    if (key.is(Qt::Key_Up) || TvKeys::isChannelUp(key.key)) {
        _switchChannelRelative(-1);
        return KeyResult::Handled;
    }
    if (key.is(Qt::Key_Down) || TvKeys::isChannelDown(key.key)) {
        _switchChannelRelative(+1);
        return KeyResult::Handled;
    }
    if (key.isSelect() && !key.is(Qt::Key_Space)) {
        // The overlay is back with Play/Pause focused; the press only woke it.
        return KeyResult::Handled;
    }
    if (key.is(Qt::Key_Left)) {
        _openQuickChannelDrawer();
        return KeyResult::Handled;
    }
    return KeyResult::Unhandled;
}

// ---- focus ---------------------------------------------------------------------------------

void LiveTvScreen::focusRow(const QString& area, int index) {
    // Moves the focus and asks the view to scroll to the row. setFocus() is called alone where no
    // scrolling is requested.
    setFocus(area, index);
    emit ensureVisible(area, index);
}

// Without categories nothing happens and the focus stays where it was.
void LiveTvScreen::focusCategoryPane() {
    if (!categories().isEmpty()) {
        focusRow(kCategories, rememberedCategoryRow());
    }
}

void LiveTvScreen::focusChannelPane() {
    if (m_channels.count() > 0) {
        focusRow(kChannelRows, std::min(rememberedChannelRow(), m_channels.count() - 1));
    } else {
        setFocus(kSearch, 0);
    }
}

// Holds one pending move at a time: a newer request cancels the older, so going in and out of full
// screen quickly ends with the last target. The id is reset once the timer has fired, and the move
// is dropped if the screen is no longer shown.
void LiveTvScreen::focusLater(qint64 delayMs, std::function<void()> move) {
    cancelTimer(m_focusTimer);
    m_focusTimer = startTimer(delayMs, [this, move = std::move(move)] {
        m_focusTimer = 0;
        if (isShown()) {
            move();
        }
    });
}

// ---- actions -------------------------------------------------------------------------------

void LiveTvScreen::openSidebarEntry(int entry) {
    switch (entry) {
    case SidebarBack:
        // Skips _handleBackAction(), so this entry asks to leave the page at once, even with a
        // search on screen, where the Back key would clear the search first.
        navigateBack();
        break;
    case SidebarMovies:
        router().go(QStringLiteral("/movies"));
        break;
    case SidebarSeries:
        router().go(QStringLiteral("/series"));
        break;
    case SidebarSettings:
        router().go(QStringLiteral("/settings"));
        break;
    // SidebarLiveTv ends here, since its page is the one already open.
    default:
        break;
    }
}

void LiveTvScreen::selectCategoryRow(int row) {
    const QStringList names = categories();
    if (row < 0 || row >= names.size()) {
        return;
    }
    setFocus(kCategories, row);
    openCategoryWithPin(names.at(row));
}

// Opens the category at once if there is no store, the name does not count as adult, or it was
// unlocked before. Otherwise the parental settings decide whether a PIN is asked. Unlocked names
// are kept in m_unlockedCategories, so they last no longer than this screen object.
void LiveTvScreen::openCategoryWithPin(const QString& category) {
    if (!m_services.store || !AdultCategoryRule::isAdult(category) ||
        m_unlockedCategories.contains(category)) {
        _onCategorySelected(category);
        return;
    }
    // The lambda captures nothing and gets its values as parameters, because a coroutine keeps its
    // parameters until it ends, while captures would go with the temporary lambda.
    run([](LiveTvScreen* self, QString name) -> QCoro::Task<> {
        const auto alive = self->aliveGuard();
        // Held in a local so that the PIN check below can capture the store without going through
        // the screen.
        DatabaseHelper* store = self->m_services.store;
        ParentalControl parental(*store);
        auto reading = parental.load();
        const ParentalSettings settings = co_await std::move(reading);
        if (!alive) {
            co_return;
        }
        if (!settings.asksPinForAdult()) {
            self->_onCategorySelected(name);
            co_return;
        }
        auto prompt =
            std::make_unique<PinPromptModel>(name, [store](QString pin) -> QCoro::Task<bool> {
                // Built anew for each check: the outer coroutine, and its own ParentalControl with
                // it, has ended by the time a PIN is entered.
                ParentalControl check(*store);
                auto verifying = check.verifyPin(std::move(pin));
                co_return co_await std::move(verifying);
            });
        // With self as the context object, Qt drops this connection when the screen is destroyed.
        QObject::connect(prompt.get(), &PinPromptModel::finished, self,
                         [self, name](PinPromptModel::Outcome outcome) {
                             // A granted PIN is remembered before the category opens, so choosing
                             // it again asks nothing. An outcome handled by neither branch leaves
                             // the list and the selection as they were.
                             if (outcome == PinPromptModel::Outcome::Granted) {
                                 self->m_unlockedCategories.insert(name);
                                 self->_onCategorySelected(name);
                             } else if (outcome == PinPromptModel::Outcome::TooManyAttempts) {
                                 self->showMessage(QStringLiteral("Wrong PIN entered too often"),
                                                   QStringLiteral("error"), 4000);
                             }
                         });
        self->openDialog(std::move(prompt));
    }(this, category));
}

void LiveTvScreen::_onCategorySelected(const QString& category) {
    // Search mode has to end first; otherwise the old results would hide the new category's rows.
    // It also stops a waiting search from bringing results back later.
    leaveSearchMode();
    if (!m_searchText.isEmpty()) {
        m_searchText.clear();
        m_searchCursor = 0;
        emit searchTextChanged();
    }
    // Waits for the load apart from the caller and turns a failure into a log line. The QPointer
    // becomes null if the screen goes away during the wait.
    [](QPointer<LiveTvScreen> self, QCoro::Task<> load) -> QCoro::Task<> {
        try {
            co_await std::move(load);
        } catch (const std::exception& e) {
            if (self) {
                qWarning().noquote() << "[LiveTv] loading the category failed:" << e.what();
            }
        }
    }(this, m_services.liveTv->loadChannels(category));
}

void LiveTvScreen::selectChannelRow(int row) {
    const Record channel = m_channels.get(row);
    if (channel.isEmpty()) {
        return;
    }
    setFocus(kChannelRows, row);
    _handleChannelSelect(channel);
}

// Opens full screen directly, without the timing _handleChannelSelect() applies to two separate
// selects.
void LiveTvScreen::doubleTapChannelRow(int row) {
    const Record channel = m_channels.get(row);
    if (!channel.isEmpty()) {
        setFocus(kChannelRows, row);
        _enterFullscreenForChannel(channel);
    }
}

// The first select plays the channel in the page and the second opens it in full screen. A select
// counts as the second if the same id was selected less than kDoubleSelectMs ago, or if that
// channel is already playing, however long ago it was started.
void LiveTvScreen::_handleChannelSelect(const Record& channel) {
    const QString id = idOf(channel);
    const qint64 now = clock().nowMs();
    const bool again =
        m_lastSelectedId && *m_lastSelectedId == id && now - m_lastSelectMs < kDoubleSelectMs;
    if (again || (hasPlayingChannel() && playingId() == id)) {
        // Forgotten so that this select can't serve as the first half of another pair.
        m_lastSelectedId.reset();
        _enterFullscreenForChannel(channel);
        return;
    }
    _playChannel(channel);
    m_lastSelectedId = id;
    m_lastSelectMs = now;
}

void LiveTvScreen::_playChannel(const Record& channel) {
    m_services.liveTv->playChannel(channel);
    const QString url = channel.value(kStreamUrl).toString().trimmed();
    // The notifier already knows the channel at this point. A blank address ends the work here:
    // m_streamUrl stays as it was and no player is created.
    if (url.isEmpty()) {
        return;
    }
    m_streamUrl = url;
    emit streamUrlChanged();
    // Has to come before open(), because the first channel with an address creates the player
    // here.
    ensurePlayer();
    if (m_player) {
        m_player->open(url);
    }
}

void LiveTvScreen::toggleFavorite() {
    const auto playing = m_services.liveTv->state().playingChannel;
    // The favourite belongs to the playing channel, not to the focused row, so there is nothing to
    // toggle until one plays.
    if (!playing) {
        return;
    }
    [](QPointer<LiveTvScreen> self, QCoro::Task<> toggle) -> QCoro::Task<> {
        try {
            co_await std::move(toggle);
        } catch (const std::exception& e) {
            if (self) {
                qWarning().noquote() << "[LiveTv] the favourite could not be saved:" << e.what();
            }
        }
    }(this, m_services.liveTv->toggleFavorite(*playing));
}

void LiveTvScreen::togglePlayback() {
    // There is no player before the first channel has been opened; the key then has no effect.
    if (m_player) {
        m_player->playOrPause();
    }
}

// ---- search --------------------------------------------------------------------------------

void LiveTvScreen::setSearchText(const QString& text, int cursor) {
    // A negative cursor means the end of the text, and one past the end is cut back. For "news",
    // both -1 and 9 give 4.
    const int caret = cursor < 0 ? int(text.size()) : std::min(cursor, int(text.size()));
    // When only the caret moved, the running search delay is not restarted and nothing is emitted.
    if (m_searchText == text) {
        m_searchCursor = caret;
        return;
    }
    m_searchText = text;
    m_searchCursor = caret;
    // The old selection positions belong to the previous text and would make the next deletion
    // remove the wrong part.
    m_selectionStart = m_selectionEnd = -1;
    emit searchTextChanged();
    // The empty message quotes the field's text while results are shown, so it changes with each
    // edit, before the new search has run.
    if (m_isSearching || text.trimmed().isEmpty()) {
        emit listChanged();
    }

    // Each edit restarts the delay, so a search runs only after a pause in typing. Blank text
    // skips the delay and returns to the category's channels at once.
    cancelTimer(m_searchTimer);
    const QString query = text.trimmed();
    if (query.isEmpty()) {
        leaveSearchMode();
        return;
    }
    m_searchTimer = startTimer(kSearchDebounceMs, [this, query] {
        m_searchTimer = 0;
        runSearch(query);
    });
}

// Stores what _deleteChannelSearchChar() needs to know about the field; -1 for the selection means
// there is none. A text change resets the selection, so for a new text this has to be called after
// setSearchText().
void LiveTvScreen::setSearchSelection(int cursor, int selectionStart, int selectionEnd) {
    m_searchCursor = cursor;
    m_selectionStart = selectionStart;
    m_selectionEnd = selectionEnd;
}

QCoro::Task<> LiveTvScreen::runSearch(QString text) {
    const auto alive = aliveGuard();
    // Each search takes the next number, and leaveSearchMode() raises it as well. If search 5 is
    // still waiting when search 6 starts, it finds 6 in m_searchGeneration on its return and drops
    // its rows.
    const quint64 generation = ++m_searchGeneration;
    RecordList results;
    try {
        auto search = m_services.store->searchVod(LiveTvNotifier::kStreamType, text, kSearchLimit);
        results = co_await std::move(search);
    } catch (const std::exception& e) {
        // The previous list stays.
        if (alive) {
            qWarning().noquote() << "[LiveTv] the search failed:" << e.what();
        }
        co_return;
    }
    // A slower earlier search must not replace a later one, nor revive a cleared field.
    if (!alive || generation != m_searchGeneration) {
        co_return;
    }
    // Results and flag are both set before the refresh, because visibleList() chooses its list by
    // the flag.
    m_searchResults = std::move(results);
    m_isSearching = true;
    refreshVisibleList();
    // Sent even when the refresh found equal rows and returned early: the spinner and the empty
    // message also depend on m_isSearching.
    emit listChanged();
}

void LiveTvScreen::leaveSearchMode() {
    cancelTimer(m_searchTimer);
    // Makes a search that is still waiting for the database out of date, so its results are
    // dropped on arrival.
    ++m_searchGeneration;
    const bool was = m_isSearching;
    m_isSearching = false;
    m_searchResults.clear();
    // The timer and a waiting search are dropped in either case, but the rows change only if
    // results were on screen.
    if (was) {
        refreshVisibleList();
        emit listChanged();
    }
}

// Enter starts no search of its own, since typing does that after the delay. It moves the focus to
// the first row shown at that moment.
void LiveTvScreen::submitSearch() {
    if (m_channels.count() > 0) {
        focusRow(kChannelRows, 0);
    }
}

void LiveTvScreen::clearSearch() {
    setSearchText(QString(), 0);
    // setSearchText() returns early if the field is already empty, so search mode is ended here
    // explicitly for that case.
    leaveSearchMode();
    setFocus(kSearch, 0);
}

void LiveTvScreen::_deleteChannelSearchChar() {
    QString text = m_searchText;
    if (text.isEmpty()) {
        return;
    }
    int caret = m_searchCursor;
    // A selection made from right to left has its start behind its end; sorting the two makes the
    // direction irrelevant.
    const int selStart = std::min(m_selectionStart, m_selectionEnd);
    const int selEnd = std::max(m_selectionStart, m_selectionEnd);
    // A selection goes first: in "hello" with 1 to 3 selected, "el" is removed, which leaves "hlo"
    // and the caret at 1. Without one, a caret at 3 removes the character before it and gives
    // "helo" with the caret at 2.
    if (selStart >= 0 && selEnd > selStart && selEnd <= text.size()) {
        text.remove(selStart, selEnd - selStart);
        caret = selStart;
    } else if (caret > 0 && caret <= text.size()) {
        text.remove(caret - 1, 1);
        --caret;
    } else {
        text.chop(1);
        caret = int(text.size());
    }
    // Goes through setSearchText() so that a deletion restarts the search delay just as typing
    // does.
    setSearchText(text, caret);
}

// ---- back ----------------------------------------------------------------------------------

bool LiveTvScreen::_handleBackAction() {
    // Closes one layer for each press: first the drawer, then full screen, then the search. True
    // means the press was used up inside the page.
    if (m_isFullscreen) {
        if (m_isDrawerOpen) {
            _closeQuickChannelDrawer();
            return true;
        }
        leaveFullscreen();
        return true;
    }
    if (m_isSearching || !m_searchText.isEmpty()) {
        clearSearch();
        return true;
    }
    return false;
}

// Asks to leave the page only when there was no layer left to close.
bool LiveTvScreen::_navigateBack() {
    if (_handleBackAction()) {
        return true;
    }
    return navigateBack();
}

// ---- full screen ---------------------------------------------------------------------------

void LiveTvScreen::setFullscreenState(bool fullscreen, bool overlay, bool drawer) {
    if (m_isFullscreen == fullscreen && m_showOverlay == overlay && m_isDrawerOpen == drawer) {
        return;
    }
    // The three flags are set before the one signal, so a listener never reads a half-changed
    // state.
    m_isFullscreen = fullscreen;
    m_showOverlay = overlay;
    m_isDrawerOpen = drawer;
    qInfo().noquote() << "[LiveTv] full screen:" << (fullscreen ? "on" : "off")
                      << "overlay:" << (overlay ? "shown" : "hidden")
                      << "drawer:" << (drawer ? "open" : "closed");
    emit fullscreenChanged();
}

void LiveTvScreen::_enterFullscreenForChannel(const Record& channel) {
    _playChannel(channel);
    showFullscreen();
}

void LiveTvScreen::_toggleFullscreen() {
    if (m_isFullscreen) {
        leaveFullscreen();
    } else {
        showFullscreen();
    }
}

void LiveTvScreen::showFullscreen() {
    setFullscreenState(true, true, false);
    // Comes after the state change because the timer is not started while m_isDrawerOpen is set.
    _startOverlayHideTimer();
    focusLater(kFocusDelayMs, [this] {
        if (m_isFullscreen) {
            setFocus(kControls, FsPlayPause);
        }
    });
}

void LiveTvScreen::leaveFullscreen() {
    setFullscreenState(false, false, false);
    cancelTimer(m_overlayTimer);
    // Replaces a move to the controls that may still be waiting. The target is the playing
    // channel's row, looked up after the delay, as the channel may have been switched in full
    // screen.
    focusLater(kFocusDelayMs, [this] {
        if (m_channels.count() > 0) {
            focusRow(kChannelRows, rememberedChannelRow());
        } else {
            focusCategoryPane();
        }
    });
}

void LiveTvScreen::tapVideo() {
    if (m_isDrawerOpen) {
        _closeQuickChannelDrawer();
        return;
    }
    // Flips the bar alone and keeps the full-screen flag; m_showOverlay holds the new value from
    // here on.
    setFullscreenState(m_isFullscreen, !m_showOverlay, false);
    if (m_showOverlay) {
        _startOverlayHideTimer();
    }
}

void LiveTvScreen::_triggerOverlayActivity() {
    if (!m_showOverlay) {
        setFullscreenState(m_isFullscreen, true, m_isDrawerOpen);
        // Play/Pause takes the focus only when the bar was hidden; on a visible bar the focus
        // stays on the button in use. The drawer opens together with the bar, so its focus is not
        // taken either.
        setFocus(kControls, FsPlayPause);
    }
    _startOverlayHideTimer();
}

void LiveTvScreen::_startOverlayHideTimer() {
    cancelTimer(m_overlayTimer);
    // The old timer is already cancelled, so with the drawer open the bar stays until the drawer
    // closes.
    if (m_isDrawerOpen) {
        return;
    }
    m_overlayTimer = startTimer(kOverlayHideMs, [this] {
        m_overlayTimer = 0;
        // Checked again when the delay ends, since full screen may have been left or the drawer
        // opened in the meantime.
        if (isShown() && m_isFullscreen && !m_isDrawerOpen) {
            setFullscreenState(true, false, false);
        }
    });
}

void LiveTvScreen::runControl(int control) {
    switch (control) {
    case FsExit:
        _navigateBack();
        break;
    case FsPrev:
        _switchChannelRelative(-1);
        break;
    case FsPlayPause:
        togglePlayback();
        // Playback and favourites don't touch the bar themselves, so the hide timer is restarted
        // here. Switching channels and changing the picture mode do this in their own methods.
        _triggerOverlayActivity();
        break;
    case FsNext:
        _switchChannelRelative(+1);
        break;
    case FsDrawer:
        _openQuickChannelDrawer();
        break;
    case FsAspect:
        _cycleAspectRatio();
        break;
    case FsFav:
        toggleFavorite();
        _triggerOverlayActivity();
        break;
    default:
        break;
    }
}

void LiveTvScreen::_switchChannelRelative(int delta) {
    const RecordList& list = visibleList();
    if (list.isEmpty()) {
        return;
    }
    const int n = int(list.size());
    const int index = indexOfPlaying();
    // Wraps at both ends. With 10 channels, -1 from row 0 gives (-1 + 10) % 10 = 9, and +1 from
    // row 9 gives 0. Adding n is needed because % keeps the minus sign in C++. If the playing
    // channel is not in the list, either direction starts at row 0.
    const int target = index < 0 ? 0 : ((index + delta) % n + n) % n;
    // Copied, because list refers to state that could be replaced while the channel starts.
    const Record channel = list.at(target);
    _playChannel(channel);
    _triggerOverlayActivity();
}

void LiveTvScreen::_openQuickChannelDrawer() {
    // The bar must not hide while the drawer is open, and closing the drawer starts the timer
    // again.
    cancelTimer(m_overlayTimer);
    setFullscreenState(true, true, true);
    const int row = rememberedChannelRow();
    focusLater(kDrawerFocusDelayMs, [this, row] {
        if (m_isDrawerOpen) {
            // The row was chosen before the delay and the list may have shrunk since: row 7 with 5
            // rows left becomes 4, and an empty list gives 0.
            focusRow(kDrawer, std::min(row, std::max(0, m_channels.count() - 1)));
        }
    });
}

void LiveTvScreen::_closeQuickChannelDrawer() {
    // Drops a move into the drawer that is still waiting, so the focus set at the end stays on the
    // drawer button.
    cancelTimer(m_focusTimer);
    setFullscreenState(m_isFullscreen, true, false);
    // Has to follow the state change, because no timer starts while the drawer counts as open.
    _startOverlayHideTimer();
    setFocus(kControls, FsDrawer);
}

void LiveTvScreen::selectDrawerRow(int row) {
    const Record channel = m_channels.get(row);
    if (!channel.isEmpty()) {
        setFocus(kDrawer, row);
        _playChannel(channel);
    }
}

// "16:9" and "4:3" both give "contain", as does a mode it does not know.
QString LiveTvScreen::_getBoxFit(const QString& aspectMode) {
    if (aspectMode == QLatin1String("Fill")) {
        return QStringLiteral("fill");
    }
    if (aspectMode == QLatin1String("Cover")) {
        return QStringLiteral("cover");
    }
    return QStringLiteral("contain");
}

// Maps a stored text to one of the four modes _cycleAspectRatio() steps through. "Stretch to
// Screen" and "Zoom" are accepted as other names for "Fill" and "Cover". Case matters, and
// anything else becomes "16:9".
QString LiveTvScreen::_aspectFromSetting(const QString& stored) {
    const QString mode = stored.trimmed();
    if (mode == QLatin1String("Fill") || mode == QLatin1String("Stretch to Screen")) {
        return QStringLiteral("Fill");
    }
    if (mode == QLatin1String("Cover") || mode == QLatin1String("Zoom")) {
        return QStringLiteral("Cover");
    }
    if (mode == QLatin1String("4:3")) {
        return QStringLiteral("4:3");
    }
    return QStringLiteral("16:9");
}

void LiveTvScreen::_cycleAspectRatio() {
    static const QStringList kCycle = {QStringLiteral("16:9"), QStringLiteral("4:3"),
                                       QStringLiteral("Fill"), QStringLiteral("Cover")};
    const int at = int(kCycle.indexOf(m_aspectMode));
    // "Fill" is followed by "Cover", and "Cover" wraps round to "16:9". A mode that is not in the
    // cycle starts it from the beginning.
    m_aspectMode = at < 0 ? kCycle.first() : kCycle.at((at + 1) % kCycle.size());
    emit aspectModeChanged();
    if (m_services.store) {
        // Gets the store and the text as parameters and no pointer to the screen, so the write
        // does not depend on the screen staying open.
        [](DatabaseHelper* store, QString mode) -> QCoro::Task<> {
            try {
                auto write = store->setSetting(kAspectSetting, mode);
                co_await std::move(write);
            } catch (const std::exception& e) {
                qWarning().noquote() << "[LiveTv] the picture mode was not saved:" << e.what();
            }
        }(m_services.store, m_aspectMode);
    }
    _triggerOverlayActivity();
}

// A setting that is missing, blank or fails to load leaves m_aspectMode at its current value. The
// screen may close during the read, so alive is taken before the wait and tested after it.
QCoro::Task<> LiveTvScreen::_loadSavedAspectRatio() {
    if (!m_services.store) {
        co_return;
    }
    const auto alive = aliveGuard();
    std::optional<QString> stored;
    try {
        auto read = m_services.store->getSetting(kAspectSetting);
        stored = co_await std::move(read);
    } catch (const std::exception&) {
        co_return;
    }
    if (!alive || !stored || stored->trimmed().isEmpty()) {
        co_return;
    }
    m_aspectMode = _aspectFromSetting(*stored);
    emit aspectModeChanged();
}
