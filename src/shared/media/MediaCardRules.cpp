/*
 * Stateless rules that turn a window width into a grid layout and a catalogue row into a card or a
 * route. Both card builders keep the whole row under "record", so the code that opens a card still
 * has the full data. Route choice starts in destination(), which splits channels from titles that
 * have a details screen.
 */
#include "shared/media/MediaCardRules.h"

#include "core/router/RouteArguments.h"
#include "shared/media/MediaTexts.h"
#include "core/router/RoutePaths.h"

// The upper bounds are exclusive: 599 gives 2 columns, 600 gives 3, 1399 gives 4 and 2200 gives 6.
int MediaCardRules::posterColumns(double windowWidth) {
    if (windowWidth < 600) {
        return 2;
    }
    if (windowWidth < 900) {
        return 3;
    }
    if (windowWidth < 1400) {
        return 4;
    }
    if (windowWidth < 2200) {
        return 5;
    }
    return 6;
}

// Exclusive bounds here too: 1099 gives 2 columns and 1100 gives 3.
int MediaCardRules::liveTvColumns(double windowWidth) {
    if (windowWidth < 600) {
        return 1;
    }
    if (windowWidth < 1100) {
        return 2;
    }
    if (windowWidth < 2200) {
        return 3;
    }
    return 4;
}

// At one column a card 420 wide is 100 high; with other counts a card 320 wide is 100 high.
double MediaCardRules::liveTvAspect(int columns) {
    return columns == 1 ? 4.2 : 3.2;
}

Record MediaCardRules::posterCard(const Record& row, const QString& kind) {
    // A blank logo counts as missing, so the stream icon takes its place.
    const QString logo = record::nonBlankTextOf(row, QStringLiteral("logo_url"));
    return {{QStringLiteral("title"),
             record::textOf(row, QStringLiteral("name"), mediatexts::kUntitled)},
            {QStringLiteral("subtitle"), record::textOf(row, QStringLiteral("group_title"))},
            {QStringLiteral("image"),
             logo.isEmpty() ? record::textOf(row, QStringLiteral("stream_icon")) : logo},
            {QStringLiteral("kind"), kind},
            {QStringLiteral("record"), row}};
}

Record MediaCardRules::liveCard(const Record& row) {
    return {{QStringLiteral("title"),
             record::textOf(row, QStringLiteral("name"), mediatexts::kChannel)},
            {QStringLiteral("subtitle"),
             record::textOf(row, QStringLiteral("group_title"), mediatexts::kLiveTv)},
            {QStringLiteral("image"), record::textOf(row, QStringLiteral("logo_url"))},
            {QStringLiteral("kind"), kLive},
            {QStringLiteral("record"), row}};
}

// A live kind gives nullopt here, since channels have no details route; callers that may hold a
// channel go through destination().
std::optional<MediaCardRules::Destination> MediaCardRules::detailsOf(const Record& row,
                                                                     const QString& kind) {
    if (kind == kMovie) {
        return Destination{routes::kMovieDetails, row};
    }
    if (kind == kSeries) {
        return Destination{routes::kSeriesDetails, row};
    }
    return std::nullopt;
}

MediaCardRules::Destination MediaCardRules::liveChannel(const Record& row,
                                                        const QString& category) {
    // Live TV's own full screen: the LIVE badge, the guide and zapping through the list.
    return {routes::kLiveTv, LiveTvRouteArguments::make(row, category)};
}

std::optional<MediaCardRules::Destination>
MediaCardRules::destination(const Record& row, const QString& kind, const QString& liveCategory) {
    // The live category matters only for channels; for other kinds it is ignored.
    return kind == kLive ? std::optional<Destination>(liveChannel(row, liveCategory))
                         : detailsOf(row, kind);
}
