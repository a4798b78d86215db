/*
 * Shows one movie and turns its button presses into playback, a trailer or a favorite mark. The
 * record it was opened with gives the first picture; start() then runs two independent loads, one
 * for the stored progress and one for the provider's details, and each signals the view when its
 * fields have changed. The button row is computed from the progress, so its length and positions
 * can change under the focus; code that changes the progress must restore the focused action.
 * Playing waits for the player to return and then reads the progress again.
 */
#include "features/vod/MovieDetailsScreen.h"

#include "core/database/CatalogueColumns.h"
#include "core/database/DatabaseHelper.h"
#include "core/app/AppContainer.h"
#include "core/ui/FocusAreas.h"
#include "core/ui/PlaybackTexts.h"
#include "core/app/StoreAccess.h"
#include "core/utils/LogCategories.h"
#include "features/vod/ExternalPlayerHandoff.h"
#include "features/vod/MovieInfoLoader.h"
#include "features/vod/MovieMetaHelper.h"
#include "features/vod/MoviesNotifier.h"
#include "features/vod/ProviderInfoCache.h"
#include "core/router/RoutePaths.h"

#include <QDebug>

namespace {

const QString kButtons = QStringLiteral("buttons");
using focusarea::kBack;
// The player itself starts from the beginning below this, and treats 90 % as watched.
constexpr qint64 kResumeFromMs = 1001;

} // namespace

// The position and duration start from the opening record, so the row can already offer Resume
// before loadProgress() has read the store.
MovieDetailsScreen::MovieDetailsScreen(const ScreenContext& context, QObject* parent)
    : VodDetailsScreen(
          context, routes::kMovies,
          [this](Record record) {
              return container().get<MoviesNotifier>().toggleFavorite(std::move(record));
          },
          parent),
      m_position(record::intOf(arguments(), columns::kProgressPosition)),
      m_duration(record::intOf(arguments(), columns::kProgressDuration)) {
    setFocus(kButtons, 0);
    // The button's label and icon follow the mark.
    connect(this, &VodDetailsScreen::isFavoriteChanged, this, &MovieDetailsScreen::buttonsChanged);
}

MovieDetailsScreen::~MovieDetailsScreen() = default;

// The two loads may finish in either order: one writes only the position and duration, the other
// only m_info.
void MovieDetailsScreen::start() {
    qCInfo(lcVod).noquote() << "[MovieDetails] shown";
    run(loadProgress());
    run(loadInfo());
}

// ---- what the view shows -------------------------------------------------------------------

QString MovieDetailsScreen::infoText(const char* key) const {
    // Until loadInfo() succeeds m_info is empty, and the getters below then fall back on the
    // record or show nothing.
    return record::textOf(m_info, QString::fromLatin1(key));
}

QString MovieDetailsScreen::title() const {
    const QString name = record::textOf(arguments(), QStringLiteral("name"));
    return name.isEmpty() ? QStringLiteral("Unknown Movie") : name;
}

QString MovieDetailsScreen::categoryName() const {
    return record::textOf(arguments(), QStringLiteral("group_title")).trimmed();
}

// The record's own poster wins and the provider's only fills a gap. For the backdrop it is the
// other way round: the provider's picture first, then whatever this returns.
QString MovieDetailsScreen::posterUrl() const {
    const QString own = record::textOf(arguments(), QStringLiteral("logo_url")).trimmed();
    return own.isEmpty() ? infoText("poster") : own;
}

QString MovieDetailsScreen::backdropUrl() const {
    const QString backdrop = infoText("backdrop");
    return backdrop.isEmpty() ? posterUrl() : backdrop;
}

// The provider's rating goes before the one stated in the record. The star is added only to a
// rating that exists, so the badge is empty rather than a lone star.
QString MovieDetailsScreen::ratingBadge() const {
    QString rating = infoText("rating");
    if (rating.isEmpty()) {
        rating = MovieMetaHelper::statedRating(arguments()).value_or(QString());
    }
    return rating.isEmpty() ? QString() : QStringLiteral("\u2605 ") + rating;
}

QString MovieDetailsScreen::qualityLabel() const {
    const auto quality = MovieMetaHelper::statedQuality(arguments());
    return quality ? quality->label : QString();
}

// Missing parts are left out before joining, so no stray separator appears: a year of 2019 and a
// genre of Drama without a running time give "2019 · Drama".
QString MovieDetailsScreen::metaText() const {
    QStringList parts;
    for (const char* key : {"year", "running_time", "genre"}) {
        const QString part = infoText(key);
        if (!part.isEmpty()) {
            parts << part;
        }
    }
    return parts.join(QStringLiteral(" \u00b7 "));
}

QString MovieDetailsScreen::description() const {
    const QString plot = infoText("plot");
    return plot.isEmpty() ? record::textOf(arguments(), QStringLiteral("plot")).trimmed() : plot;
}

QString MovieDetailsScreen::director() const {
    return infoText("director");
}

QString MovieDetailsScreen::cast() const {
    return infoText("cast");
}

// The 90 % test multiplies instead of dividing, which keeps it in whole numbers. For a film of
// 6,000,000 ms, position 5,400,000 gives 54,000,000 on both sides and counts as watched, while
// 5,399,999 still resumes. With an unknown duration of 0 only the lower bound applies: 1000 starts
// over, 1001 resumes.
std::optional<qint64> MovieDetailsScreen::resumePosition() const {
    if (m_position < kResumeFromMs || (m_duration > 0 && m_position * 10 >= m_duration * 9)) {
        return std::nullopt;
    }
    return m_position;
}

// The order here is the order on screen, and focusIndex() and pressButton() count in it. Start
// over shifts what follows: Trailer is at 1 without it and at 2 with it.
QList<MovieDetailsScreen::Action> MovieDetailsScreen::actions() const {
    if (resumePosition()) {
        return {PlayAction, StartOverAction, TrailerAction, FavoriteAction};
    }
    return {PlayAction, TrailerAction, FavoriteAction};
}

// Goes through actions() so that each map's position matches the index pressButton() takes. The
// label, icon and position all depend on state, so a change of progress or favorite mark needs
// buttonsChanged.
QVariantList MovieDetailsScreen::buttons() const {
    QVariantList out;
    const std::optional<qint64> resume = resumePosition();
    for (const Action action : actions()) {
        QString label;
        QString icon;
        switch (action) {
        case PlayAction:
            label = resume ? QStringLiteral("Resume from ") + playbacktexts::duration(*resume)
                           : QStringLiteral("Play");
            icon = QStringLiteral("play_arrow");
            break;
        case StartOverAction:
            label = QStringLiteral("Start over");
            icon = QStringLiteral("replay");
            break;
        case TrailerAction:
            label = QStringLiteral("Trailer");
            icon = QStringLiteral("movie");
            break;
        case FavoriteAction:
            label = isFavorite() ? QStringLiteral("Favorited") : QStringLiteral("Favorite");
            icon = isFavorite() ? QStringLiteral("favorite") : QStringLiteral("favorite_border");
            break;
        }
        out.append(QVariantMap{{QStringLiteral("action"), int(action)},
                               {QStringLiteral("label"), label},
                               {QStringLiteral("icon"), icon}});
    }
    return out;
}

// ---- loading -------------------------------------------------------------------------------

QCoro::Task<> MovieDetailsScreen::loadProgress() {
    // A record without a usable id has no stored row to look up, so the values from the opening
    // record stay.
    const std::optional<qint64> id = record::optionalId(arguments().value(QStringLiteral("id")));
    if (!id) {
        co_return;
    }
    // Taken before the wait, because the screen may be destroyed while the store is read; no
    // member may be touched afterwards until the guard has been checked.
    const auto alive = aliveGuard();
    auto read = container().get<StoreAccess>().db().getWatchProgress(*id);
    const std::optional<Record> row = co_await std::move(read);
    if (!alive || !row) {
        co_return;
    }
    // The focused action stays the same action when Resume and Start over come or go.
    const QList<Action> before = actions();
    // Read with the old list, before the new progress changes it. With focus on Trailer at index
    // 1, a newly resumable film inserts Start over and the focus must move to 2. An index beyond
    // the list counts as Play.
    const Action focused = focusArea() == kButtons && focusIndex() < before.size()
                               ? before.at(focusIndex())
                               : PlayAction;
    m_position = record::intOf(*row, columns::kProgressPosition);
    m_duration = record::intOf(*row, columns::kProgressDuration);
    qCInfo(lcVod).noquote() << "[MovieDetails] stored progress:" << m_position << "of"
                            << m_duration << "ms";
    emit buttonsChanged();
    // Focus on the back button is left alone. If the focused action has gone, as Start over does
    // once the film counts as watched, Play takes the focus.
    if (focusArea() == kButtons) {
        focusAction(actions().contains(focused) ? focused : PlayAction);
    }
}

QCoro::Task<> MovieDetailsScreen::loadInfo() {
    const auto alive = aliveGuard();
    // Created at the first load and owned by the screen as its QObject parent, so the raw pointer
    // needs no delete.
    if (!m_loader) {
        m_loader = new MovieInfoLoader(container().get<StoreAccess>().db(),
                                       &container().get<ProviderInfoCache>(), this);
    }
    auto load = m_loader->load(arguments());
    std::optional<Record> info = co_await std::move(load);
    // Without an answer m_info stays as it was, and the view keeps showing what the record says.
    if (!alive || !info) {
        co_return;
    }
    m_info = std::move(*info);
    qCInfo(lcVod).noquote() << "[MovieDetails] provider details shown";
    emit detailsChanged();
}

// ---- keys ----------------------------------------------------------------------------------

KeyResult MovieDetailsScreen::handleDetailsKey(const KeyPress& key) {
    const bool onBack = focusArea() == kBack;
    const int button = focusIndex();
    // Computed for each key, since the row has three or four actions depending on the progress.
    const int last = static_cast<int>(actions().size()) - 1;
    if (key.isSelect()) {
        if (onBack) {
            // The round button leaves, as a click on it does.
            handleBack();
        } else {
            pressButton(button);
        }
        return KeyResult::Handled;
    }
    // Arrows are reported as handled even where they move nothing, such as Right on the last
    // action or Left on the back button.
    switch (key.key) {
    case Qt::Key_Left:
        if (!onBack) {
            button == 0 ? setFocus(kBack, 0) : setFocus(kButtons, button - 1);
        }
        return KeyResult::Handled;
    case Qt::Key_Right:
        if (onBack) {
            setFocus(kButtons, 0);
        } else if (button < last) {
            setFocus(kButtons, button + 1);
        }
        return KeyResult::Handled;
    case Qt::Key_Up:
        if (!onBack) {
            setFocus(kBack, 0);
        }
        return KeyResult::Handled;
    case Qt::Key_Down:
        if (onBack) {
            setFocus(kButtons, 0);
        }
        return KeyResult::Handled;
    default:
        return KeyResult::Unhandled;
    }
}

// ---- actions -------------------------------------------------------------------------------

void MovieDetailsScreen::focusAction(Action action) {
    // indexOf gives -1 for an action that is not in the row; the max turns that into 0, which is
    // Play.
    setFocus(kButtons, std::max(0, static_cast<int>(actions().indexOf(action))));
}

void MovieDetailsScreen::pressButton(int button) {
    const QList<Action> list = actions();
    // The view passes a plain index that may come from a longer row shown earlier, so it is
    // checked against the present list.
    if (button < 0 || button >= list.size()) {
        return;
    }
    switch (list.at(button)) {
    case PlayAction:
        play();
        break;
    case StartOverAction:
        startOver();
        break;
    case TrailerAction:
        openTrailer();
        break;
    case FavoriteAction:
        toggleFavorite();
        break;
    }
}

// Setting the focus first makes a click leave it on the same button as a key press would. Without
// a resume point the film starts at 0.
void MovieDetailsScreen::play() {
    focusAction(PlayAction);
    run(playTask(resumePosition().value_or(0)));
}

// Only the start passed on is 0; m_position stays until the store is read again after playback, so
// Resume is not lost by the press itself.
void MovieDetailsScreen::startOver() {
    focusAction(StartOverAction);
    run(playTask(0));
}

QCoro::Task<> MovieDetailsScreen::playTask(qint64 fromMs) {
    const auto alive = aliveGuard();
    const QString url = record::textOf(arguments(), QStringLiteral("stream_url")).trimmed();
    if (url.isEmpty()) {
        // An entry the provider lists without a stream (an Xtream id of "N/A"): the player would
        // open on nothing.
        qCWarning(lcVod).noquote() << "[MovieDetails] no address for the film";
        showMessage(QStringLiteral("This film has no address to play."), QStringLiteral("error"),
                    3000);
        co_return;
    }
    const ExternalPlayerHandoff& external = container().get<ExternalPlayerHandoff>();
    // The external player gets just the address and the title, not the resume position. When it
    // takes the stream the task ends here, without reading the progress again.
    if (external.isWanted()) {
        auto launch = external.launch(url, record::textOf(arguments(), QStringLiteral("name")));
        const bool taken = co_await std::move(launch);
        if (taken || !alive) {
            co_return;
        }
        // Nobody took the stream: play it here rather than leave the press unanswered.
        qCInfo(lcVod).noquote() << "[MovieDetails] no external player answered; playing here";
    }
    // The player reads where to start from the record; it gets the progress stored now, not
    // the one the screen was opened with.
    Record record = arguments();
    // Written into a copy, so the record the screen was opened with keeps its values. The position
    // is the pressed button's start: the resume point, or 0 for Start over.
    record.insert(columns::kProgressPosition, QVariant::fromValue<qint64>(fromMs));
    record.insert(columns::kProgressDuration, QVariant::fromValue<qint64>(m_duration));
    qCInfo(lcVod).noquote() << "[MovieDetails] playing from" << fromMs << "ms";
    // The wait lasts until the player returns, perhaps much later, so the guard is checked again
    // before loadProgress() updates the buttons and focus.
    auto pushed = router().push(routes::kPlayer, record);
    co_await std::move(pushed);
    if (!alive) {
        co_return;
    }
    co_await loadProgress();
}

void MovieDetailsScreen::openTrailer() {
    focusAction(TrailerAction);
    const Record& r = arguments();
    // The record's youtube_trailer is taken unless it is null, and its trailer field otherwise.
    // The provider's reference is used only when the chosen value is blank.
    QVariant reference = record::isNull(r.value(QStringLiteral("youtube_trailer")))
                             ? r.value(QStringLiteral("trailer"))
                             : r.value(QStringLiteral("youtube_trailer"));
    if (record::toText(reference).trimmed().isEmpty() && !infoText("trailer").isEmpty()) {
        // The provider's own trailer spares a search.
        reference = infoText("trailer");
    }
    const QVariantMap request{{QStringLiteral("youtube_trailer"), reference},
                              {QStringLiteral("is_series"), false},
                              {QStringLiteral("stream_url"), r.value(QStringLiteral("stream_url"))},
                              {QStringLiteral("title"), title()}};
    qCInfo(lcVod).noquote() << "[MovieDetails] trailer requested";
    // The signal and the modal are fed from the same map, so a listener sees exactly what the
    // modal is asked to show.
    emit trailerRequested(request);
    run(m_trailer.show(record::toText(request.value(QStringLiteral("youtube_trailer"))),
                       request.value(QStringLiteral("is_series")).toBool(),
                       record::toText(request.value(QStringLiteral("stream_url"))),
                       record::toText(request.value(QStringLiteral("title")))));
}

// Adds only the focus move; the base class does the toggling through the function given to it in
// the constructor.
void MovieDetailsScreen::toggleFavorite() {
    focusAction(FavoriteAction);
    VodDetailsScreen::toggleFavorite();
}
