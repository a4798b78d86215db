/*
 * Drives the series details page: the notifier loads the seasons and episodes, the store supplies
 * the active playlist and the watch history, and the two are joined into rows for the view. Rows
 * are rebuilt on two paths, when the notifier signals a state change and at the end of
 * loadProgress, which runs after the load and again once the awaited push to the player route
 * completes. Keys are dispatched by the focused area and mostly end in the actions the view can
 * also invoke. Coroutines take an alive guard before they first suspend and test it before they
 * touch members again.
 */
#include "features/vod/SeriesDetailsScreen.h"

#include "core/database/CatalogueColumns.h"
#include "core/database/DatabaseHelper.h"
#include "core/app/AppContainer.h"
#include "core/ui/FocusAreas.h"
#include "core/app/StoreAccess.h"
#include "core/utils/LogCategories.h"
#include "features/vod/ExternalPlayerHandoff.h"
#include "features/vod/SeriesDetailsNotifier.h"
#include "features/vod/ProviderInfoCache.h"
#include "features/vod/SeriesNotifier.h"
#include "features/vod/VodTexts.h"
#include "core/router/RoutePaths.h"

#include <QDebug>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <exception>

namespace {

using focusarea::kBack;
// The tabs and episodes names also leave this class through ensureVisible, so whoever listens to
// that signal depends on their spelling.
const QString kMain = QStringLiteral("main");
const QString kTrailer = QStringLiteral("trailer");
const QString kMyList = QStringLiteral("mylist");
const QString kTabs = QStringLiteral("tabs");
const QString kEpisodes = QStringLiteral("episodes");
const QString kRetry = QStringLiteral("retry");


} // namespace

// The favourite callback given to the base uses container(), so it can run only once the base is
// built. The names passed to m_episodes are the fields rebuildEpisodes fills; a new field has to
// be added in both places.
SeriesDetailsScreen::SeriesDetailsScreen(const ScreenContext& context, QObject* parent)
    : VodDetailsScreen(
          context, routes::kSeries,
          [this](Record record) {
              return container().get<SeriesNotifier>().toggleFavorite(std::move(record));
          },
          parent),
      m_details(
          std::make_unique<SeriesDetailsNotifier>(context.container->get<StoreAccess>().db())),
      m_store(&context.container->get<StoreAccess>().db()),
      m_seriesId(SeriesPlayback::seriesIdOf(arguments())),
      m_episodes({QStringLiteral("number"), QStringLiteral("title"), QStringLiteral("date"),
                  QStringLiteral("duration"), QStringLiteral("image"), QStringLiteral("share"),
                  QStringLiteral("watched")}) {
    // Set here, before start() can run, because the notifier has no cache by default and the first
    // load would otherwise go without one.
    m_details->setCache(&context.container->get<ProviderInfoCache>());
    setFocus(kMain, 0);
    connect(m_details.get(), &SeriesDetailsNotifier::stateChanged, this,
            &SeriesDetailsScreen::onDetailsChanged);
}

// Defined here because unique_ptr needs the complete SeriesDetailsNotifier to delete it, and the
// header only declares that class.
SeriesDetailsScreen::~SeriesDetailsScreen() = default;

void SeriesDetailsScreen::start() {
    run(loadTask());
}

// The steps run in order: the seasons must be there before loadProgress, which selects the season
// last watched only if the loaded state lists it.
QCoro::Task<> SeriesDetailsScreen::loadTask() {
    const auto alive = aliveGuard();
    auto load = m_details->loadSeriesDetails(arguments());
    co_await std::move(load);
    if (!alive) {
        co_return;
    }
    qCInfo(lcVod).noquote() << "[SeriesDetails] seasons shown:"
                            << m_details->state().episodesBySeason.size();
    // Read into a local first: the screen may have closed while the store answered.
    std::optional<Record> account;
    // A failed read is not fatal: the account stays empty and the task still goes on to the
    // progress.
    try {
        auto active = m_store->getActivePlaylist();
        account = co_await std::move(active);
    } catch (const std::exception& e) {
        if (alive) {
            qCWarning(lcVod).noquote()
                << "[SeriesDetails] the active playlist could not be read:" << e.what();
        }
    }
    // Reached after success and after a caught failure, so this one test covers both before
    // m_account is written.
    if (!alive) {
        co_return;
    }
    m_account = std::move(account);
    auto progress = loadProgress();
    co_await std::move(progress);
}

// Without a series id there is no history to look up, so the rows keep showing no progress. Both
// reads go into locals and are stored together after the last suspension, so the main action and
// the rows are not left with one new and one old value.
QCoro::Task<> SeriesDetailsScreen::loadProgress() {
    if (!m_seriesId) {
        co_return;
    }
    const auto alive = aliveGuard();
    const qint64 id = *m_seriesId;
    auto lastRead = m_store->getSeriesLastWatched(id);
    std::optional<Record> last = co_await std::move(lastRead);
    if (!alive) {
        co_return;
    }
    auto mapRead = m_store->getEpisodeProgressMap(id);
    QMap<QString, Record> progress = co_await std::move(mapRead);
    if (!alive) {
        co_return;
    }
    m_lastWatched = std::move(last);
    m_progress = std::move(progress);
    if (m_lastWatched) {
        const QString season = record::textOf(*m_lastWatched, QStringLiteral("season_key"));
        // A season the provider does not list leaves the selection as it is.
        if (m_details->state().seasonKeys().contains(season)) {
            m_details->selectSeason(season);
        }
    }
    // Needed even when a season was selected above: if the selection did not change, nothing else
    // brings the new progress into the rows.
    rebuildEpisodes();
    emit progressChanged();
}

// ---- what the view shows -------------------------------------------------------------------

bool SeriesDetailsScreen::isLoading() const {
    return m_details->state().isLoading;
}

Record SeriesDetailsScreen::info() const {
    return m_details->state().info.value_or(Record());
}

// Taken from the route arguments, like the poster, so both can be shown before the provider has
// answered.
QString SeriesDetailsScreen::title() const {
    return record::nonBlankTextOf(arguments(), QStringLiteral("name"), QStringLiteral("Unknown"));
}

QString SeriesDetailsScreen::posterUrl() const {
    return record::textOf(arguments(), QStringLiteral("logo_url")).trimmed();
}

QString SeriesDetailsScreen::year() const {
    // Providers send "releaseDate" in series info far more often than "release_date".
    const QString date = record::nonBlankTextOf(
        info(), QStringLiteral("release_date"), record::textOf(info(), QStringLiteral("releaseDate")));
    return vodtexts::yearOf(date);
}

QString SeriesDetailsScreen::genre() const {
    return record::nonBlankTextOf(info(), QStringLiteral("genre")).trimmed();
}

QString SeriesDetailsScreen::seasonsText() const {
    return vodtexts::seasonCount(m_details->state().episodesBySeason.size());
}

QString SeriesDetailsScreen::plot() const {
    return record::nonBlankTextOf(info(), QStringLiteral("plot")).trimmed();
}

QString SeriesDetailsScreen::rating() const {
    return vodtexts::rating(info().value(QStringLiteral("rating")));
}

QString SeriesDetailsScreen::loadError() const {
    return m_details->state().loadError.value_or(QString());
}

// Depends on the last watched record alone, which is why its property follows progressChanged and
// not detailsChanged.
QString SeriesDetailsScreen::mainActionLabel() const {
    return SeriesPlayback::mainActionLabel(m_lastWatched);
}

bool SeriesDetailsScreen::mainActionResumes() const {
    return SeriesPlayback::isResume(m_lastWatched);
}

QStringList SeriesDetailsScreen::seasons() const {
    return m_details->state().seasonKeys();
}

QString SeriesDetailsScreen::selectedSeason() const {
    return m_details->state().selectedSeason.value_or(QString());
}

// With no season selected the key is an empty string, which gives an empty list unless a season
// really has that key.
RecordList SeriesDetailsScreen::selectedEpisodes() const {
    return m_details->state().episodesOf(selectedSeason());
}

// The rows are replaced before the signal goes out, so a handler that reads the episodes model
// finds it in step with the state.
void SeriesDetailsScreen::onDetailsChanged() {
    rebuildEpisodes();
    emit detailsChanged();
}

// Rebuilds all rows from the selected season and m_progress, then repairs the focus. Row i must
// stay episode i of the season, because playEpisodeRow passes the row number on as the episode
// index.
void SeriesDetailsScreen::rebuildEpisodes() {
    const RecordList episodes = selectedEpisodes();
    RecordList rows;
    rows.reserve(episodes.size());
    for (int i = 0; i < episodes.size(); ++i) {
        const Record& e = episodes.at(i);
        const Record episodeInfo = e.value(QStringLiteral("info")).toMap();
        QString title = record::nonBlankTextOf(e, QStringLiteral("title"));
        // An untitled third episode reads "Episode 3", or "Episode 12" when its episode_num is 12.
        if (title.isEmpty()) {
            title =
                QStringLiteral("Episode ") +
                record::nonBlankTextOf(e, QStringLiteral("episode_num"), QString::number(i + 1));
        }
        const Record stored = m_progress.value(record::textOf(e, QStringLiteral("id")));
        const qint64 position = record::intOf(stored, columns::kProgressPosition);
        // A share of -1 with an empty text marks an episode without a stored position; a started
        // one has a share between 0 and 1.
        double share = -1.0;
        QString watched;
        if (position > 0) {
            // A stored duration below 1 counts as 1, which keeps the division defined; any
            // position is then at least as long and the share is clamped to 1.
            const qint64 duration =
                std::max<qint64>(1, record::intOf(stored, columns::kProgressDuration));
            share =
                std::clamp(static_cast<double>(position) / static_cast<double>(duration), 0.0, 1.0);
            // Rounded down, so 1799 of 1800 seconds shows 99% and not 100% before the end is
            // reached.
            watched = QString::number(static_cast<int>(std::floor(share * 100.0))) +
                      QStringLiteral("% watched");
        }
        rows.append(Record{
            {QStringLiteral("number"), i + 1},
            {QStringLiteral("title"), title},
            {QStringLiteral("date"),
             record::nonBlankTextOf(episodeInfo, QStringLiteral("releasedate"),
                                    record::textOf(episodeInfo, QStringLiteral("air_date")))
                 .trimmed()},
            {QStringLiteral("duration"),
             vodtexts::runningTime(episodeInfo.value(QStringLiteral("duration_secs")),
                                   episodeInfo.value(QStringLiteral("duration")))},
            {QStringLiteral("image"), SeriesPlayback::episodeImage(arguments(), e)},
            {QStringLiteral("share"), share},
            {QStringLiteral("watched"), watched},
        });
    }
    m_episodes.setRows(rows);
    // The remembered row must exist in the new list: row 9 becomes row 5 in a season of six
    // episodes, and 0 when there are none.
    m_lastEpisodeRow = std::clamp(m_lastEpisodeRow, 0, std::max(0, m_episodes.count() - 1));
    // The focus must not rest on a control that is gone, such as a row or tab past the end or
    // Retry without an error; the main action takes it instead.
    if (focusArea() == kEpisodes && focusIndex() >= m_episodes.count()) {
        setFocus(kMain, 0);
    }
    if ((focusArea() == kRetry && loadError().isEmpty()) ||
        (focusArea() == kTabs && focusIndex() >= seasons().size())) {
        setFocus(kMain, 0);
    }
}

// ---- keys ----------------------------------------------------------------------------------

KeyResult SeriesDetailsScreen::handleDetailsKey(const KeyPress& key) {
    // Keys that arrive during a load are consumed without effect, so neither focus nor playback
    // acts on a state that is about to be replaced.
    if (isLoading()) {
        return KeyResult::Handled;
    }
    return handleFocusedKey(key);
}

// The area and index are read once at the start, because the branches below move the focus. A key
// other than select or an arrow goes back to the caller as unhandled.
KeyResult SeriesDetailsScreen::handleFocusedKey(const KeyPress& key) {
    const QString area = focusArea();
    const int at = focusIndex();
    const bool up = key.is(Qt::Key_Up);
    const bool down = key.is(Qt::Key_Down);
    const bool left = key.is(Qt::Key_Left);
    const bool right = key.is(Qt::Key_Right);
    if (!key.isSelect() && !up && !down && !left && !right) {
        return KeyResult::Unhandled;
    }
    // An arrow that leads nowhere is kept, so the focus never leaves the screen.
    if (area == kBack) {
        if (key.isSelect()) {
            handleBack();
        } else if (down) {
            setFocus(kMain, 0);
        } else if (right) {
            // The season tabs lie to the right of the top bar.
            if (!seasons().isEmpty()) {
                focusSelectedTab();
            } else {
                focusRightColumn();
            }
        }
    } else if (area == kMain) {
        if (key.isSelect()) {
            runMainAction();
        } else if (up) {
            setFocus(kBack, 0);
        } else if (down) {
            setFocus(kTrailer, 0);
        } else if (right) {
            focusRightColumn();
        }
    } else if (area == kTrailer) {
        // Trailer and my list share one row: left and right move between them, and up from either
        // leads to the main action.
        if (key.isSelect()) {
            openTrailer();
        } else if (up) {
            setFocus(kMain, 0);
        } else if (right) {
            setFocus(kMyList, 0);
        }
    } else if (area == kMyList) {
        if (key.isSelect()) {
            toggleFavorite();
        } else if (up) {
            setFocus(kMain, 0);
        } else if (left) {
            setFocus(kTrailer, 0);
        } else if (right) {
            focusRightColumn();
        }
    } else if (area == kTabs) {
        // Left and right only move the focus along the tabs; the season changes on select.
        const int tabs = static_cast<int>(seasons().size());
        if (key.isSelect()) {
            selectSeasonTab(at);
        } else if (up) {
            setFocus(kBack, 0);
        } else if (down) {
            if (m_episodes.count() > 0) {
                // Down enters at the first row; returning to the remembered row is left to
                // focusRightColumn.
                focusTo(kEpisodes, 0);
            }
        } else if (left) {
            // The first tab's neighbour on the left is the back button above the poster.
            at > 0 ? focusTo(kTabs, at - 1) : setFocus(kBack, 0);
        } else if (right && at + 1 < tabs) {
            focusTo(kTabs, at + 1);
        }
    } else if (area == kEpisodes) {
        if (key.isSelect()) {
            playEpisodeRow(at);
        } else if (up) {
            if (at > 0) {
                focusTo(kEpisodes, at - 1);
            } else if (!seasons().isEmpty()) {
                focusSelectedTab();
            } else {
                setFocus(kBack, 0);
            }
        } else if (down) {
            if (at + 1 < m_episodes.count()) {
                focusTo(kEpisodes, at + 1);
            }
        } else if (left) {
            // Only this way out is remembered. Leaving upwards from the first row keeps the older
            // value.
            m_lastEpisodeRow = at;
            setFocus(kMain, 0);
        }
    } else if (area == kRetry) {
        if (key.isSelect()) {
            retry();
        } else if (up) {
            setFocus(kBack, 0);
        } else if (left) {
            setFocus(kMain, 0);
        }
    } else {
        return KeyResult::Unhandled;
    }
    return KeyResult::Handled;
}

// For tabs and episode rows, which may lie outside the visible part and have to be scrolled to;
// the fixed buttons use setFocus alone.
void SeriesDetailsScreen::focusTo(const QString& area, int index) {
    setFocus(area, index);
    emit ensureVisible(area, index);
}

// When there are no episodes, no seasons and no error, the focus stays where it is.
void SeriesDetailsScreen::focusRightColumn() {
    if (m_episodes.count() > 0) {
        focusTo(kEpisodes, std::min(m_lastEpisodeRow, m_episodes.count() - 1));
    } else if (!seasons().isEmpty()) {
        focusSelectedTab();
    } else if (!loadError().isEmpty()) {
        setFocus(kRetry, 0);
    }
}

void SeriesDetailsScreen::focusSelectedTab() {
    // indexOf gives -1 when the selected season is not in the list, which becomes the first tab.
    // Callers check beforehand that there are tabs.
    const int tab = std::max(0, static_cast<int>(seasons().indexOf(selectedSeason())));
    focusTo(kTabs, tab);
}

// ---- actions -------------------------------------------------------------------------------

void SeriesDetailsScreen::selectSeasonTab(int tab) {
    const QStringList keys = seasons();
    // The view can call this directly, so an index outside the tabs is ignored.
    if (tab < 0 || tab >= keys.size()) {
        return;
    }
    setFocus(kTabs, tab);
    // Compared before the selection changes: choosing the current season again keeps the
    // remembered row, while another season starts at its first.
    if (keys.at(tab) != selectedSeason()) {
        m_lastEpisodeRow = 0;
    }
    qCInfo(lcVod).noquote() << "[SeriesDetails] season shown:" << keys.at(tab);
    m_details->selectSeason(keys.at(tab));
}

// The choice of season, episode and start position comes from SeriesPlayback; without one the
// button does nothing.
void SeriesDetailsScreen::runMainAction() {
    const auto& state = m_details->state();
    const auto choice =
        SeriesPlayback::mainAction(state.episodesBySeason, state.selectedSeason, m_lastWatched);
    if (!choice) {
        return;
    }
    // Brings the list to the season about to play. This also applies when nothing was selected,
    // since an empty optional differs from any season.
    if (state.selectedSeason != choice->season) {
        m_details->selectSeason(choice->season);
    }
    playEpisode(choice->season, choice->index, choice->start);
}

// No start position is passed for a picked row; playerArguments receives the stored progress
// instead.
void SeriesDetailsScreen::playEpisodeRow(int row) {
    if (row < 0 || row >= m_episodes.count()) {
        return;
    }
    setFocus(kEpisodes, row);
    playEpisode(selectedSeason().isEmpty() ? QStringLiteral("1") : selectedSeason(), row,
                std::nullopt);
}

// The index counts within the given season, which need not be the one selected, so it is checked
// against that season's list and not against the rows.
void SeriesDetailsScreen::playEpisode(const QString& season, int index,
                                      std::optional<qint64> start) {
    const RecordList episodes = m_details->state().episodesOf(season);
    if (index < 0 || index >= episodes.size()) {
        return;
    }
    Record map = SeriesPlayback::playerArguments(arguments(), m_seriesId, season, episodes, index,
                                                 m_progress, start, m_account);
    if (record::textOf(map, QStringLiteral("stream_url")).isEmpty()) {
        // Neither the series address nor the active playlist names a server for the episode.
        qCWarning(lcVod).noquote() << "[SeriesDetails] no address for the episode";
        showMessage(QStringLiteral("This episode has no address to play."), QStringLiteral("error"),
                    3000);
        return;
    }
    // Used only by an external player. It reads the name from map and therefore has to be built
    // before map is moved into the task.
    const QString external =
        record::nonBlankTextOf(arguments(), QStringLiteral("name"), QStringLiteral("Series")) +
        QStringLiteral(" - ") + record::textOf(map, QStringLiteral("name"));
    run(playTask(std::move(map), external));
}

// The parameters are taken by value because the coroutine goes on after playEpisode has returned.
QCoro::Task<> SeriesDetailsScreen::playTask(Record map, QString externalTitle) {
    const auto alive = aliveGuard();
    const ExternalPlayerHandoff& handoff = container().get<ExternalPlayerHandoff>();
    if (handoff.isWanted()) {
        auto launch =
            handoff.launch(record::textOf(map, QStringLiteral("stream_url")), externalTitle);
        const bool taken = co_await std::move(launch);
        // Once an external player has taken the stream, the player route is not opened and the
        // progress is not read again.
        if (taken || !alive) {
            co_return;
        }
        qCInfo(lcVod).noquote() << "[SeriesDetails] no external player answered; playing here";
    }
    auto pushed = router().push(routes::kPlayer, map);
    co_await std::move(pushed);
    if (!alive) {
        co_return;
    }
    // Playback may have changed the stored history, so the rows and the main action are refreshed
    // from it.
    auto reload = loadProgress();
    co_await std::move(reload);
}

// A trailer named in the provider's details wins over the one in the route arguments. The signal
// and the modal are both fed from the same request, so they cannot disagree.
void SeriesDetailsScreen::openTrailer() {
    const QString fromInfo = record::textOf(info(), QStringLiteral("youtube_trailer"));
    const QVariantMap request{
        {QStringLiteral("youtube_trailer"),
         fromInfo.isEmpty() ? arguments().value(QStringLiteral("youtube_trailer")) : fromInfo},
        {QStringLiteral("is_series"), true},
        {QStringLiteral("stream_url"), arguments().value(QStringLiteral("stream_url"))},
        {QStringLiteral("title"),
         record::nonBlankTextOf(arguments(), QStringLiteral("name"), QStringLiteral("Series"))}};
    qCInfo(lcVod).noquote() << "[SeriesDetails] trailer requested";
    emit trailerRequested(request);
    run(m_trailer.show(record::toText(request.value(QStringLiteral("youtube_trailer"))),
                       request.value(QStringLiteral("is_series")).toBool(),
                       record::toText(request.value(QStringLiteral("stream_url"))),
                       record::toText(request.value(QStringLiteral("title")))));
}

void SeriesDetailsScreen::retry() {
    // A load already under way is left alone, so that two load tasks do not run side by side.
    if (isLoading()) {
        return;
    }
    qCInfo(lcVod).noquote() << "[SeriesDetails] asking the provider again";
    // Retry has no place once the error is cleared, so the focus first moves to a control that
    // stays.
    setFocus(kMain, 0);
    run(loadTask());
}
