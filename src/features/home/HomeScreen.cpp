/*
 * Drives the home screen: a header row, three tiles, the continue-watching cards and a quick
 * column. Keys pass through handleKey() to move(), which shifts the focus, or to activate(), which
 * opens a route or starts an action. Routes opened through openAndReload() are awaited, after
 * which the playlist and the cards are read again. The loads are coroutines that check an alive
 * guard after waiting, before they touch the screen. While m_refreshing is set, keys and
 * activation are ignored, and changed() reports new state.
 */
#include "features/home/HomeScreen.h"

#include "core/database/DatabaseHelper.h"
#include "core/database/StorageError.h"
#include "core/router/RouteArguments.h"
#include "core/app/PlaybackChoices.h"
#include "core/app/AppContainer.h"
#include "core/app/CatalogueEvents.h"
#include "core/ui/FocusAreas.h"
#include "core/ui/QmlView.h"
#include "core/app/StoreAccess.h"
#include "core/ui/TimeFormat.h"
#include "core/utils/LogCategories.h"
#include "core/utils/TvKeys.h"
#include "features/home/AppExit.h"
#include "features/home/HomeTexts.h"
#include "features/home/PlaylistExpiry.h"
#include "core/app/ActivePlaylistNotifier.h"
#include "core/services/PlaylistAccountStatusService.h"
#include "core/app/CatalogueImport.h"
#include "core/router/RoutePaths.h"

#include <QDebug>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {
const QString kHeader = QStringLiteral("header");
const QString kTile = QStringLiteral("tile");
using focusarea::kCard;
const QString kQuick = QStringLiteral("quick");

const QString kErrorKind = QStringLiteral("error");
const QString kSuccessKind = QStringLiteral("success");
constexpr qint64 kLeftNoticeMs = 2000;
const QString kInfo = QStringLiteral("info");
const QString kMode = QStringLiteral("mode");

// The values are the focus indexes of the header row from left to right. move() uses Pill and
// ModePill as the left end and Guide as the right end, so a new button must be placed with those
// bounds in mind.
enum Header { Pill, ModePill, Search, Refresh, Settings, Guide };
// Indexed by the focused tile. move() stops at index 2, so its limit has to change together with
// the length of this list.
const QStringList kTileRoutes{routes::kLiveTv, routes::kMovies,
                              routes::kSeries};
} // namespace

HomeScreen::HomeScreen(const ScreenContext& context, QObject* parent)
    : Screen(context, parent),
      m_continueWatching({QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("logo_url"),
                          QStringLiteral("stream_type"), QStringLiteral("badge"),
                          QStringLiteral("share"), QStringLiteral("percent")}),
      m_clockTicker(clock()),
      m_parental(&context.container->get<StoreAccess>().db(), context.arguments) {
    // The focus starts on a tile because the tiles are there even without a playlist or any cards.
    setFocus(kTile, 0);
    connect(&m_clockTicker, &ClockTicker::nowChanged, this, &HomeScreen::clockChanged);
    connect(this, &Screen::closed, &m_clockTicker, &ClockTicker::stop);
    connect(&container().get<TimeFormat>(), &TimeFormat::changed, this, &HomeScreen::clockChanged);
    connect(&container().get<PlaybackChoices>().liteMode().isLiteModeNotifier(),
            &LiteModeNotifier::valueChanged, this, &HomeScreen::liteModeChanged);
}

HomeScreen::~HomeScreen() = default;

void HomeScreen::start() {
    auto& importer = container().get<CatalogueImport>();
    connect(&importer, &CatalogueImport::stateChanged, this, &HomeScreen::onImportState);
    // The signal reports only later changes, so the current state is read once by hand; an import
    // already under way would otherwise stay unnoticed until its next change.
    onImportState();
    qCInfo(lcHome).noquote() << "[Home] playback mode:" << (liteMode() ? "fast" : "quality");
    m_clockTicker.start();
    showLeftNotice();
    reloadActivePlaylist();
    loadContinueWatching();
}

// ---------------------------------------------------------------------------------------------
// Keys

KeyResult HomeScreen::handleKey(const KeyPress& key) {
    if (m_refreshing) {
        // The refresh dialog cannot be dismissed and has nothing to press.
        return KeyResult::Handled;
    }
    if (key.isBack()) {
        requestBack();
        return KeyResult::Handled;
    }
    if (key.isSelect()) {
        activate(focusArea(), focusIndex());
        return KeyResult::Handled;
    }
    // The remote's Guide key opens the programme guide from anywhere on home (ggrid).
    if (TvKeys::isGuide(key.key)) {
        open(routes::kGuide);
        return KeyResult::Handled;
    }
    switch (key.key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
        move(key.key);
        return KeyResult::Handled;
    default:
        return KeyResult::Unhandled;
    }
}

// Where each arrow leads, by where the elements sit: the header row on top (pill in the middle,
// buttons on the right), the tiles below, then continue watching (left, wide) beside the quick
// column (right).
void HomeScreen::move(int key) {
    const QString area = focusArea();
    const int i = focusIndex();
    const int cards = m_continueWatching.count();
    // Without a playlist the arrows skip the pill, and the mode pill becomes the leftmost stop.
    const int firstHeader = hasPlaylist() ? Pill : ModePill;
    if (area == kHeader) {
        if (key == Qt::Key_Left && i > firstHeader) {
            setFocusIndex(i - 1);
        } else if (key == Qt::Key_Right && i < Guide) {
            setFocusIndex(i + 1);
        } else if (key == Qt::Key_Down) {
            // The pill leads down to the middle tile, the other header buttons to the right one.
            setFocus(kTile, i == Pill ? 1 : 2);
        }
    } else if (area == kTile) {
        if (key == Qt::Key_Left && i > 0) {
            setFocusIndex(i - 1);
        } else if (key == Qt::Key_Right && i < 2) {
            setFocusIndex(i + 1);
        } else if (key == Qt::Key_Up) {
            setFocus(kHeader, i < 2 ? firstHeader : ModePill);
        } else if (key == Qt::Key_Down) {
            // The cards lie under the first two tiles and the quick column under the third. With
            // no cards, all three tiles lead to the quick column.
            if (i < 2 && cards > 0) {
                setFocus(kCard, 0);
            } else {
                setFocus(kQuick, 0);
            }
        }
    } else if (area == kCard) {
        if (key == Qt::Key_Left && i > 0) {
            setFocusIndex(i - 1);
        } else if (key == Qt::Key_Right) {
            if (i + 1 < cards) {
                setFocusIndex(i + 1);
            } else {
                setFocus(kQuick, 0);
            }
        } else if (key == Qt::Key_Up) {
            // Cards 0 to 2 lead up to the first tile and later ones to the second; the third tile
            // is reached from the top of the quick column.
            setFocus(kTile, i < 3 ? 0 : 1);
        }
    } else if (area == kQuick) {
        if (key == Qt::Key_Up) {
            if (i > 0) {
                setFocusIndex(i - 1);
            } else {
                setFocus(kTile, 2);
            }
        } else if (key == Qt::Key_Down && i < 2) {
            setFocusIndex(i + 1);
        } else if (key == Qt::Key_Left && cards > 0) {
            // Left enters the card row at its end, next to the quick column: with five cards, at
            // index 4. The branch below covers an empty row, where the middle tile takes the focus
            // instead.
            setFocus(kCard, cards - 1);
        } else if (key == Qt::Key_Left) {
            setFocus(kTile, 1);
        }
    }
}

// Acts on the element named by `area` and `index`, and sets the focus to it first, so the focus
// agrees with what was activated whoever calls. The m_refreshing test covers callers that do not
// come through handleKey(), which has already made it.
void HomeScreen::activate(const QString& area, int index) {
    if (m_refreshing) {
        return;
    }
    setFocus(area, index);
    if (area == kHeader) {
        switch (index) {
        case Pill:
            open(routes::kAuth);
            break;
        case ModePill:
            toggleLiteMode();
            break;
        case Search:
            open(routes::kSearch);
            break;
        case Refresh:
            refreshPlaylist();
            break;
        case Settings:
            // Unlike the other header destinations, this one does not go through open(), so no
            // reload is chained to it here.
            router().go(routes::kSettings);
            break;
        case Guide:
            open(routes::kGuide);
            break;
        default:
            break;
        }
    } else if (area == kTile && index >= 0 && index < kTileRoutes.size()) {
        open(kTileRoutes[index]);
    } else if (area == kCard) {
        const Record item = m_continueWatching.get(index);
        if (item.isEmpty()) {
            return;
        }
        const Record stream = item.value(QStringLiteral("record")).toMap();
        // The route opens inside the callback, so nothing opens until the parental gate runs it,
        // and `stream` is captured by value because that may happen after this function has
        // returned. Live types go to live TV with arguments of their own, series go to the
        // details, and the rest go to the player, as does a row with a blank type, which counts as
        // a movie.
        m_parental.guard(*this, stream, [this, stream] {
            const QString type = record::nonBlankTextOf(stream, QStringLiteral("stream_type"),
                                                        QStringLiteral("movie"));
            if (type == QLatin1String("live") || type == QLatin1String("live_tv")) {
                open(routes::kLiveTv,
                     m_parental.handOver(LiveTvRouteArguments::make(stream), stream));
            } else {
                open(type == QLatin1String("series") ? routes::kSeriesDetails
                                                     : routes::kPlayer,
                     m_parental.handOver(stream, stream));
            }
            run(loadContinueWatching());
        });
    } else if (area == kQuick) {
        if (index == 0) {
            open(routes::kFavorites);
        } else if (index == 1) {
            // The last argument makes openAndReload() announce an updated catalogue once this
            // route is done.
            openAndReload(routes::kAuth, {}, true);
        } else if (index == 2) {
            open(routes::kCatchup);
        }
    }
}

void HomeScreen::open(const QString& path, const Record& arguments) {
    // The returned task is dropped on purpose: QCoro coroutines start at once and run on without
    // it, so the caller does not wait for the route.
    openAndReload(path, arguments, false);
}

// The parameters are copies, so they stay valid while the coroutine is suspended. Once the push
// completes, the steps run in order: the waiting notice, the optional catalogue announcement, the
// playlist, then the cards. The guard is tested again after the playlist reload because the screen
// may be gone by then.
QCoro::Task<> HomeScreen::openAndReload(QString path, Record arguments, bool refreshAfter) {
    const auto alive = aliveGuard();
    auto pushed = router().push(path, arguments);
    co_await std::move(pushed);
    if (!alive) {
        co_return;
    }
    showLeftNotice();
    if (refreshAfter) {
        container().get<CatalogueEvents>().announce(CatalogueEvents::Change::Updated);
    }
    auto active = reloadActivePlaylist();
    co_await std::move(active);
    if (alive) {
        auto cw = loadContinueWatching();
        co_await std::move(cw);
    }
}

void HomeScreen::showLeftNotice() {
    const QString notice = container().get<ActivePlaylistNotifier>().takeNotice();
    if (!notice.isEmpty()) {
        showMessage(notice, kSuccessKind, kLeftNoticeMs);
    }
}

// ---------------------------------------------------------------------------------------------
// Data

QCoro::Task<> HomeScreen::reloadActivePlaylist() {
    const auto alive = aliveGuard();
    auto& active = container().get<ActivePlaylistNotifier>();
    DatabaseHelper& db = container().get<StoreAccess>().db();
    std::optional<Record> fallback;
    bool read = false;
    try {
        auto reload = active.reload();
        co_await std::move(reload);
        auto readActive = db.getActivePlaylist();
        fallback = co_await std::move(readActive);
        read = true;
    } catch (const StorageError& e) {
        qCWarning(lcHome).noquote() << "[Home] cannot read the active playlist:" << e.message();
    }
    // `read` stays false when a storage call throws; the screen then keeps the playlist it had
    // instead of showing none.
    if (!alive || !read) {
        co_return;
    }
    // The notifier's playlist wins; the direct database read fills in when the notifier has none.
    m_playlist = active.playlist() ? active.playlist() : fallback;
    qCInfo(lcHome).noquote() << "[Home] playlist:"
                             << (m_playlist ? playlistName() : QStringLiteral("none"));
    const std::optional<qint64> id =
        m_playlist ? std::optional(record::intOf(*m_playlist, QStringLiteral("id"))) : std::nullopt;
    // The provider is asked only when the playlist id changes, so returning from another screen
    // with the same playlist starts no new check. The id is stored before checkProvider() runs,
    // because that function compares it with its own after waiting and would otherwise throw away
    // its answer.
    if (id != m_checkedPlaylistId) {
        m_checkedPlaylistId = id;
        m_providerNotice.clear();
        if (m_playlist) {
            run(checkProvider(*m_playlist));
        }
    }
    emit changed();
}

QCoro::Task<> HomeScreen::checkProvider(Record playlist) {
    const auto alive = aliveGuard();
    const qint64 id = record::intOf(playlist, QStringLiteral("id"));
    auto check = container().get<PlaylistAccountStatusService>().providerUnreachable(playlist);
    const std::optional<QString> reason = co_await std::move(check);
    // Another playlist may have become current while the provider was asked.
    if (!alive || m_checkedPlaylistId != id) {
        co_return;
    }
    const QString name =
        record::nonBlankTextOf(playlist, QStringLiteral("name"), hometexts::kPlaylist);
    // No reason means the provider was reached, and the notice is emptied.
    m_providerNotice = reason ? hometexts::providerUnreachable(name, *reason) : QString();
    qCInfo(lcHome).noquote() << "[Home] provider of playlist" << id
                             << (reason ? QStringLiteral("unreachable: ") + *reason
                                        : QStringLiteral("reachable"));
    emit changed();
}

QCoro::Task<> HomeScreen::loadContinueWatching() {
    const auto alive = aliveGuard();
    RecordList rows;
    try {
        auto read = container().get<StoreAccess>().db().getAllContinueWatching();
        rows = co_await std::move(read);
    } catch (const StorageError& e) {
        qCWarning(lcHome).noquote() << "[Home] cannot read continue watching:" << e.message();
        co_return;
    }
    if (!alive) {
        co_return;
    }
    RecordList items;
    for (const Record& r : rows) {
        const double share = watchedShare(r.value(QStringLiteral("progress_position")),
                                          r.value(QStringLiteral("progress_duration")));
        // The percentage is rounded down, so a share of 0.999 gives 99 and 100 appears only at a
        // full share. The whole database row travels along under "record", which activate() later
        // passes to the routes.
        items << Record{
            {QStringLiteral("id"), r.value(QStringLiteral("id"))},
            {QStringLiteral("name"),
             record::nonBlankTextOf(r, QStringLiteral("name"), QStringLiteral("Unknown"))},
            {QStringLiteral("logo_url"), record::textOf(r, QStringLiteral("logo_url"))},
            {QStringLiteral("badge"),
             record::nonBlankTextOf(r, QStringLiteral("stream_type"), QStringLiteral("movie"))
                 .toUpper()},
            {QStringLiteral("share"), share},
            {QStringLiteral("percent"), static_cast<int>(std::floor(share * 100.0))},
            {QStringLiteral("record"), r}};
    }
    m_continueWatching.setRows(std::move(items));
    qCInfo(lcHome).noquote() << "[Home] continue watching:" << m_continueWatching.count();
    // A shorter list can leave the focus past its end. With the focus on card 4 and three cards
    // left it moves to card 2; with none left it goes to the first tile.
    if (focusArea() == kCard && focusIndex() >= m_continueWatching.count()) {
        if (m_continueWatching.count() > 0) {
            setFocusIndex(m_continueWatching.count() - 1);
        } else {
            setFocus(kTile, 0);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Refresh, back

void HomeScreen::refreshPlaylist() {
    // An import already under way blocks a refresh as well, so home does not start a second one
    // beside it.
    if (m_importing || m_refreshing) {
        return;
    }
    runRefresh();
}

QCoro::Task<> HomeScreen::runRefresh() {
    const auto alive = aliveGuard();
    // Set before the first wait, so keys and further refresh requests are blocked while the
    // playlist is still being read and no dialog is up. Every way out with the screen still alive
    // has to clear it, or home would go on ignoring keys.
    m_refreshing = true;
    std::optional<Record> playlist;
    try {
        auto read = container().get<StoreAccess>().db().getActivePlaylist();
        playlist = co_await std::move(read);
    } catch (const StorageError& e) {
        qCWarning(lcHome).noquote() << "[Home] cannot read the active playlist:" << e.message();
    }
    if (!alive) {
        co_return;
    }
    if (!playlist) {
        m_refreshing = false;
        showMessage(hometexts::kNoPlaylist, kErrorKind, 4000);
        co_return;
    }
    emit changed();
    showRefreshDialog();
    qCInfo(lcHome).noquote() << "[Home] refresh started";
    auto& importer = container().get<CatalogueImport>();
    auto run = importer.refreshPlaylist(*playlist);
    const bool ok = co_await std::move(run);
    if (!alive) {
        co_return;
    }
    m_refreshing = false;
    if (m_refreshDialog) {
        m_refreshDialog->close();
    }
    emit changed();
    qCInfo(lcHome).noquote() << "[Home] refresh" << (ok ? "succeeded" : "failed");
    // The account check may have stored a new expiry date, even when the download failed later.
    reloadActivePlaylist();
    if (ok) {
        // The catalogue just came from the provider: it is reachable.
        m_providerNotice.clear();
        if (m_playlist) {
            container().get<PlaylistAccountStatusService>().noteReached(
                record::intOf(*m_playlist, QStringLiteral("id")));
        }
        loadContinueWatching();
        container().get<CatalogueEvents>().announce(CatalogueEvents::Change::Updated);
        showMessage(hometexts::kRefreshed, kSuccessKind, 3000);
    } else {
        showMessage(hometexts::kRefreshFailed + importer.state().statusMessage, kErrorKind, 4000);
    }
}

// The download's progress over a dimmed home: it cannot be dismissed and has nothing to press,
// so every key stays with it until the refresh ends.
void HomeScreen::showRefreshDialog() {
    auto dialog = std::make_unique<TvDialogModel>();
    dialog->setDismissible(false);
    dialog->setCardWidth(1264);
    dialog->setBodyView(
        qmlView(QStringLiteral("features/home/RefreshDialogBody.qml")));
    // The body reads m_progress, which onImportState() feeds, so the open dialog follows the
    // import without being updated itself.
    dialog->setBodyModel(&m_progress);
    // Ownership passes to openDialog(); the address kept here is what runRefresh() uses to close
    // the dialog when the import ends.
    m_refreshDialog = &openDialog(std::move(dialog));
}

void HomeScreen::requestBack() {
    const qint64 now = clock().nowMs();
    // A second press within the window, its last millisecond included, quits. A later press counts
    // as a first one again and starts a new window; before any press m_lastBackMs is empty, so the
    // first one cannot quit.
    if (m_lastBackMs && now - *m_lastBackMs <= kExitWindowMs) {
        qCInfo(lcHome).noquote() << "[Home] back twice: closing";
        container().get<AppExit>().quit();
        return;
    }
    m_lastBackMs = now;
    qCInfo(lcHome).noquote() << "[Home] back once: asking for a second";
    showMessage(hometexts::kPressBackAgain, kInfo, 2000);
}

bool HomeScreen::liteMode() const {
    return container().get<PlaybackChoices>().liteMode().isLiteMode();
}

void HomeScreen::toggleLiteMode() {
    // The switch flips before the setting is written, so the message below already names the
    // new mode; the write finishes on its own.
    LiteModeService& mode = container().get<PlaybackChoices>().liteMode();
    mode.toggleLiteMode();
    clearMessage();
    const bool lite = mode.isLiteMode();
    qCInfo(lcHome).noquote() << "[Home] playback mode:" << (lite ? "fast" : "quality");
    showMessage(lite ? hometexts::kFastModeActive : hometexts::kQualityModeActive, kMode, 3000);
}

void HomeScreen::onImportState() {
    const PlaylistImportState& s = container().get<CatalogueImport>().state();
    m_progress.showImportState(s);
    // Progress is passed on at every state change, but changed() is emitted only when an import
    // starts or stops, so progress steps alone do not make the view read the whole screen again.
    if (m_importing != s.isImporting) {
        m_importing = s.isImporting;
        emit changed();
    }
}

// ---------------------------------------------------------------------------------------------
// Formatting

QString HomeScreen::playlistName() const {
    return m_playlist
               ? record::nonBlankTextOf(*m_playlist, QStringLiteral("name"), hometexts::kPlaylist)
               : QString();
}

QString HomeScreen::expiryText() const {
    // Judged against the ticker's time, as in expired(), so the text and the flag use the same
    // clock.
    return m_playlist ? playlistexpiry::text(m_playlist->value(QStringLiteral("exp_date")),
                                             m_clockTicker.now())
                      : QString();
}

bool HomeScreen::expired() const {
    return m_playlist && playlistexpiry::isExpired(m_playlist->value(QStringLiteral("exp_date")),
                                                   m_clockTicker.now());
}

QString HomeScreen::timeText() const {
    return container().get<TimeFormat>().text(m_clockTicker.now().time());
}

QString HomeScreen::formatDate(const QDate& date) {
    // The C locale keeps the month names English whatever the system language: 5 March 2025
    // becomes "Mar 05, 2025".
    return QLocale::c().toString(date, QStringLiteral("MMM dd, yyyy"));
}

// Gives the watched part as 0 to 1: position 5400 of 7200 is 0.75, and a position beyond the
// duration is held at 1. A null duration counts as 1, so position 30 then gives 1. A duration of
// zero or less gives 0, which also keeps the division away from zero.
double HomeScreen::watchedShare(const QVariant& position, const QVariant& duration) {
    const double pos = static_cast<double>(record::toInt(position));
    const double dur =
        record::isNull(duration) ? 1.0 : static_cast<double>(record::toInt(duration));
    if (dur < 1.0) {
        return 0.0;
    }
    return std::clamp(pos / dur, 0.0, 1.0);
}
