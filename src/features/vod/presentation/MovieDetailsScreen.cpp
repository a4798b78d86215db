/*
 * Drives the page of a single movie from the record it was opened with. Remote keys arrive in
 * handleKey(), which offers them to the trailer modal first, then moves the focus or presses a
 * button; the invokable actions do the same work for clicks. Playing goes to the external player
 * when that is wanted and accepts, otherwise to the "/player" route. The favorite state is the one
 * shown value that changes, held in m_isFavorite after being read once from the record.
 */
#include "features/vod/presentation/MovieDetailsScreen.h"

#include "core/router/AppRouter.h"
#include "core/ui/AppContainer.h"
#include "core/ui/FocusAreas.h"
#include "core/utils/LogCategories.h"
#include "features/vod/presentation/ExternalPlayerHandoff.h"
#include "features/vod/presentation/MovieMetaHelper.h"
#include "features/vod/presentation/MoviesNotifier.h"

#include <QDebug>

namespace {

const QString kButtons = QStringLiteral("buttons");
using focusarea::kBack;

} // namespace

MovieDetailsScreen::MovieDetailsScreen(const ScreenContext& context, QObject* parent)
    : Screen(context, parent),
      m_isFavorite(record::intOf(arguments(), QStringLiteral("is_favorite")) == 1) {
    // Play has the focus at first, so a single Select starts the movie.
    setFocus(kButtons, PlayButton);
}

void MovieDetailsScreen::start() {
    qCInfo(lcVod).noquote() << "[MovieDetails] shown";
}

QString MovieDetailsScreen::title() const {
    const QString name = record::textOf(arguments(), QStringLiteral("name"));
    // The placeholder also reaches the trailer request, which uses title(), while the external
    // player is given the name from the record as it is.
    return name.isEmpty() ? QStringLiteral("Unknown Movie") : name;
}

QString MovieDetailsScreen::categoryName() const {
    return record::textOf(arguments(), QStringLiteral("group_title")).trimmed();
}

QString MovieDetailsScreen::posterUrl() const {
    return record::textOf(arguments(), QStringLiteral("logo_url")).trimmed();
}

QString MovieDetailsScreen::ratingBadge() const {
    // getRating() falls back to a figure derived from the title, so the star is always followed by
    // a number.
    return QStringLiteral("\u2605 ") + MovieMetaHelper::getRating(arguments());
}

QString MovieDetailsScreen::qualityLabel() const {
    return MovieMetaHelper::getQuality(arguments()).label;
}

QString MovieDetailsScreen::description() {
    return QStringLiteral(
        "Experience this high-quality VOD stream directly from your IPTV provider. Enjoy "
        "seamless playback, instant loading, and crystal clear resolution. Add this movie to "
        "your favorites for quick access later.");
}

KeyResult MovieDetailsScreen::handleKey(const KeyPress& key) {
    // Has to stay first: while the modal takes the keys, neither Back nor the arrows may act on
    // the screen beneath it.
    if (m_trailer.handleKey(key) == KeyResult::Handled) {
        return KeyResult::Handled;
    }
    // Holding a key acts once. The test follows the modal, which therefore sees repeats and can
    // treat them its own way.
    if (key.isRepeat) {
        return KeyResult::Handled;
    }
    if (key.isBack()) {
        handleBack();
        return KeyResult::Handled;
    }
    const bool onBack = focusArea() == kBack;
    // Meaningful only when onBack is false: the back button has index 0 too, the same number as
    // PlayButton.
    const int button = focusIndex();
    if (key.isSelect()) {
        if (onBack) {
            // The round button leaves, as a click on it does.
            handleBack();
        } else {
            pressButton(button);
        }
        return KeyResult::Handled;
    }
    switch (key.key) {
    case Qt::Key_Left:
        if (!onBack) {
            // Left from Play leaves the row for the back button; from the others it goes one step,
            // so Favorite (2) moves to Trailer (1).
            if (button == PlayButton) {
                setFocus(kBack, 0);
            } else {
                setFocus(kButtons, button - 1);
            }
        }
        return KeyResult::Handled;
    case Qt::Key_Right:
        if (onBack) {
            // Coming back from the round button lands on Play, whichever button had the focus
            // before.
            setFocus(kButtons, PlayButton);
        } else if (button < FavoriteButton) {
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
            setFocus(kButtons, PlayButton);
        }
        return KeyResult::Handled;
    default:
        return KeyResult::Unhandled;
    }
}

void MovieDetailsScreen::pressButton(int button) {
    // Callable from QML with any integer, so a number outside the enum is ignored.
    switch (button) {
    case PlayButton:
        play();
        break;
    case TrailerButton:
        openTrailer();
        break;
    case FavoriteButton:
        toggleFavorite();
        break;
    default:
        break;
    }
}

void MovieDetailsScreen::play() {
    // A click can come while the focus is elsewhere; moving it here keeps the next arrow key
    // starting from the button just used.
    setFocus(kButtons, PlayButton);
    run(playTask());
}

QCoro::Task<> MovieDetailsScreen::playTask() {
    const auto alive = aliveGuard();
    const QString url = record::textOf(arguments(), QStringLiteral("stream_url")).trimmed();
    const ExternalPlayerHandoff& external = container().get<ExternalPlayerHandoff>();
    // With an empty address there is nothing to hand over, so the movie goes to the player route
    // even when an external player is chosen.
    if (external.isWanted() && !url.isEmpty()) {
        auto launch = external.launch(url, record::textOf(arguments(), QStringLiteral("name")));
        const bool taken = co_await std::move(launch);
        // The screen may have gone during the launch. Returning then keeps the code below from
        // using router() and arguments() of a destroyed object.
        if (taken || !alive) {
            co_return;
        }
        // Nobody took the stream: play it here rather than leave the press unanswered.
        qCInfo(lcVod).noquote() << "[MovieDetails] no external player answered; playing here";
    }
    auto pushed = router().push(QStringLiteral("/player"), arguments());
    co_await std::move(pushed);
}

void MovieDetailsScreen::openTrailer() {
    setFocus(kButtons, TrailerButton);
    const Record& r = arguments();
    // Prefers "youtube_trailer" and takes "trailer" only when the first is null. If both are
    // missing the request still goes out, with a null reference.
    const QVariant reference = record::isNull(r.value(QStringLiteral("youtube_trailer")))
                                   ? r.value(QStringLiteral("trailer"))
                                   : r.value(QStringLiteral("youtube_trailer"));
    const QVariantMap request{{QStringLiteral("youtube_trailer"), reference},
                              {QStringLiteral("is_series"), false},
                              {QStringLiteral("stream_url"), r.value(QStringLiteral("stream_url"))},
                              {QStringLiteral("title"), title()}};
    qCInfo(lcVod).noquote() << "[MovieDetails] trailer requested";
    emit trailerRequested(request);
    // Reads its values back from the request, so the modal and the listeners of the signal get the
    // same data.
    run(m_trailer.show(record::toText(request.value(QStringLiteral("youtube_trailer"))),
                       request.value(QStringLiteral("is_series")).toBool(),
                       record::toText(request.value(QStringLiteral("stream_url"))),
                       record::toText(request.value(QStringLiteral("title")))));
}

void MovieDetailsScreen::toggleFavorite() {
    setFocus(kButtons, FavoriteButton);
    const bool shown = m_isFavorite;
    // The button changes before the store is written. From not favorite it shows true at once and
    // the record goes out with 0; a quick second press shows false and sends 1.
    m_isFavorite = !shown;
    emit isFavoriteChanged();
    // The holder flips what it is given: handing it the state shown before the press makes it
    // store exactly what the button shows now, however quickly the presses come.
    Record record = arguments();
    // Changes a local copy only; arguments() keeps the value the screen was opened with.
    record.insert(QStringLiteral("is_favorite"), QVariant::fromValue<qint64>(shown ? 1 : 0));
    run(container().get<MoviesNotifier>().toggleFavorite(record));
}

void MovieDetailsScreen::handleBack() {
    navigateBack(QStringLiteral("/movies"));
}
