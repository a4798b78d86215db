/*
 * Covers the rules that turn rows into cards and routes, and the browser that arranges those cards
 * under tabs. The card tests call MediaCardRules directly with widths and records. The browser
 * tests hand three lists, in the order movies, series, live, to setLists(), then ask where an
 * arrow key leads or where focus settles. A position is a Spot, an area name with an index, and
 * the answers depend on the selected tab, the window width and the lists set before.
 */
#include "shared/media/MediaBrowser.h"
#include "core/router/RouteArguments.h"
#include "shared/media/MediaCardRules.h"

#include <QAbstractItemModelTester>

#include <gtest/gtest.h>

namespace {

using Spot = MediaBrowser::Spot;

// Ids count from 1 but names from 0, so rows("m", 2) holds ids 1 and 2 named "m0" and "m1". The
// number in a name is thus the row's index in a Spot.
RecordList rows(const QString& prefix, int n) {
    RecordList out;
    for (int i = 0; i < n; ++i) {
        out << Record{{"id", qint64(i + 1)}, {"name", prefix + QString::number(i)}};
    }
    return out;
}

// Both lists run movies, series, live. The second supplies the text of an empty grid, so its
// middle entry is what the Series tab shows.
MediaBrowser::Texts texts() {
    return {{"Movies", "TV Series", "Live TV Channels"},
            {"No movie found", "No series found", "No Live TV channels found"}};
}

} // namespace

TEST(MediaCardRules, ColumnsFollowTheWindowWidth) {
    // The widths sit on both sides of the steps. Posters gain a column at 600, 900, 1400 and 2200,
    // live cards at 600, 1100 and 2200, so 1100 changes the live count while posters stay at 4.
    const struct {
        double width;
        int posters;
        int live;
    } cases[] = {{320, 2, 1},  {599, 2, 1},  {600, 3, 2},  {899, 3, 2},  {900, 4, 2},
                 {1000, 4, 2}, {1099, 4, 2}, {1100, 4, 3}, {1399, 4, 3}, {1400, 5, 3},
                 {1920, 5, 3}, {2199, 5, 3}, {2200, 6, 4}, {3840, 6, 4}};
    for (const auto& c : cases) {
        EXPECT_EQ(MediaCardRules::posterColumns(c.width), c.posters) << c.width;
        EXPECT_EQ(MediaCardRules::liveTvColumns(c.width), c.live) << c.width;
    }
    // The argument is the number of columns, not a width: one column gives wider cards than three.
    EXPECT_DOUBLE_EQ(MediaCardRules::liveTvAspect(1), 4.2);
    EXPECT_DOUBLE_EQ(MediaCardRules::liveTvAspect(3), 3.2);
}

TEST(MediaCardRules, CardsFallBackToTheirDefaultTexts) {
    const Record bare{{"id", qint64(4)}};
    const Record poster = MediaCardRules::posterCard(bare, MediaCardRules::kSeries);
    EXPECT_EQ(poster["title"], "Untitled");
    EXPECT_EQ(poster["subtitle"], "");
    EXPECT_EQ(poster["kind"], "series");
    EXPECT_EQ(poster["record"].toMap(), bare);

    const Record live = MediaCardRules::liveCard(bare);
    EXPECT_EQ(live["title"], "Channel");
    EXPECT_EQ(live["subtitle"], "Live TV");

    // Posters fall back to the stream icon; live cards show the logo only.
    const Record iconOnly{{"stream_icon", "http://x/icon.png"}, {"logo_url", "  "}};
    // A logo of blanks counts as missing for a poster, while the live card passes the two spaces
    // on unchanged.
    EXPECT_EQ(MediaCardRules::posterCard(iconOnly, "movie")["image"], "http://x/icon.png");
    EXPECT_EQ(MediaCardRules::liveCard(iconOnly)["image"], "  ");
}

TEST(MediaCardRules, DestinationsOfACard) {
    const Record movie{{"id", qint64(7)}, {"name", "Heat"}, {"stream_type", "movie"}};
    const auto details = MediaCardRules::detailsOf(movie, "movie");
    ASSERT_TRUE(details);
    EXPECT_EQ(details->path, "/movie-details");
    EXPECT_EQ(details->arguments, movie);
    // The kind passed in picks the page, not the row's own stream_type: the same movie row opens
    // the series page here.
    EXPECT_EQ(MediaCardRules::detailsOf(movie, "series")->path, "/series-details");
    EXPECT_FALSE(MediaCardRules::detailsOf(movie, "live"));

    const Record channel{{"id", qint64(9)},
                         {"stream_url", "http://h/live/1.ts"},
                         {"logo_url", "http://h/l.png"},
                         {"group_title", "News"},
                         {"stream_type", "live"},
                         {"http_user_agent", "Agent"},
                         {"http_referrer", QVariant()}};
    const auto play = MediaCardRules::liveChannel(channel, "Favorites");
    EXPECT_EQ(play.path, "/live-tv");
    const LiveTvRouteArguments live = LiveTvRouteArguments::from(play.arguments);
    EXPECT_EQ(live.channel, channel) << "the whole row: Live TV plays it with its own headers";
    EXPECT_EQ(live.category, "Favorites");
    EXPECT_EQ(LiveTvRouteArguments::from(MediaCardRules::destination(channel, "live")->arguments)
                  .category,
              "News")
        << "without a list named, the channel's own category";
    // An empty channel map reads as no channel at all, not as a channel without fields.
    EXPECT_FALSE(LiveTvRouteArguments::from({{"channel", QVariantMap()}}).channel);
}

TEST(MediaBrowser, TabsCountAndSectionsFollowTheLists) {
    MediaBrowser browser(texts());
    // Attached before setLists(), so the tester sees the model go from empty to two rows.
    QAbstractItemModelTester tester(browser.movies());
    browser.setLists(rows("m", 2), {}, rows("l", 1));
    EXPECT_EQ(browser.tabLabels(),
              QStringList({"All (3)", "Movies (2)", "Series (0)", "Live TV (1)"}));
    // An empty list loses its section but keeps its tab, labelled with a count of 0.
    EXPECT_EQ(browser.sections(), QStringList({"movie", "live"}));
    browser.selectTab("Series");
    EXPECT_EQ(browser.gridKind(), "series");
    EXPECT_EQ(browser.gridEmptyText(), "No series found");
    // Sections go by kind ("live") and tabs by name ("Live"); viewAll() goes from one to the
    // other. A name that matches no tab leaves the selection alone.
    browser.viewAll("live");
    EXPECT_EQ(browser.selectedTab(), "Live");
    browser.selectTab("Nonsense");
    EXPECT_EQ(browser.selectedTab(), "Live");
    EXPECT_EQ(browser.recordAt({"live", 0})["name"], "l0");
    // An index past the end gives an empty record, so callers can ask without checking the range
    // first.
    EXPECT_TRUE(browser.recordAt({"live", 1}).isEmpty());
}

TEST(MediaBrowser, ArrowsAmongSectionsLandOnTheNearestCard) {
    MediaBrowser browser(texts());
    browser.setLists(rows("m", 6), {}, rows("l", 3));
    // No tab has been selected, so the movie and live sections are both on screen and Up and Down
    // compare card centres. Movie 5 lies at 88 + 5 * 176 = 968 px, and the closest live centre is
    // the last one, 740. Movie 2 at 440 goes to live 1 at 444, and back again. An empty result
    // means the key leads nowhere.
    const struct {
        Spot from;
        int key;
        std::optional<Spot> to;
    } cases[] = {
        {{"tab", 0}, Qt::Key_Down, Spot{"movie", 0}},
        {{"tab", 0}, Qt::Key_Left, std::nullopt},
        {{"tab", 3}, Qt::Key_Right, std::nullopt},
        {{"tab", 1}, Qt::Key_Right, Spot{"tab", 2}},
        {{"movie", 0}, Qt::Key_Up, Spot{"tab", 0}},
        {{"movie", 0}, Qt::Key_Left, std::nullopt},
        {{"movie", 5}, Qt::Key_Right, std::nullopt},
        {{"movie", 2}, Qt::Key_Right, Spot{"movie", 3}},
        // Poster centres at 88, 264, 440, ... px; live card centres at 148, 444, 740 px.
        {{"movie", 2}, Qt::Key_Down, Spot{"live", 1}},
        {{"movie", 5}, Qt::Key_Down, Spot{"live", 2}},
        {{"live", 1}, Qt::Key_Up, Spot{"movie", 2}},
        {{"live", 0}, Qt::Key_Down, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(browser.step(c.from, c.key), c.to)
            << c.from.area.toStdString() << " " << c.from.index << " key " << c.key;
    }
}

TEST(MediaBrowser, ArrowsInAGridKeepTheColumn) {
    MediaBrowser browser(texts());
    browser.setWindowWidth(1000); // 4 poster columns, 2 live columns
    browser.setLists(rows("m", 6), {}, rows("l", 3));
    browser.selectTab("Movies");
    // With 4 columns, movies 0 to 3 fill the first row and 4 and 5 the second. Down from 1 adds 4
    // and gives 5. Left and Right stop at the ends of a row, so 3 does not run on to 4. Up from
    // the first row goes to the selected tab, 1, whatever the column.
    const struct {
        Spot from;
        int key;
        std::optional<Spot> to;
    } cases[] = {
        {{"tab", 1}, Qt::Key_Down, Spot{"movie", 0}},
        {{"movie", 1}, Qt::Key_Down, Spot{"movie", 5}},
        // Below column 3 the short last row ends at 5: its last card is nearest.
        {{"movie", 3}, Qt::Key_Down, Spot{"movie", 5}},
        {{"movie", 5}, Qt::Key_Down, std::nullopt},
        {{"movie", 4}, Qt::Key_Up, Spot{"movie", 0}},
        {{"movie", 2}, Qt::Key_Up, Spot{"tab", 1}},
        {{"movie", 3}, Qt::Key_Right, std::nullopt},
        {{"movie", 4}, Qt::Key_Left, std::nullopt},
        {{"movie", 4}, Qt::Key_Right, Spot{"movie", 5}},
        {{"live", 0}, Qt::Key_Right, std::nullopt}, // not on screen
    };
    for (const auto& c : cases) {
        EXPECT_EQ(browser.step(c.from, c.key), c.to)
            << c.from.area.toStdString() << " " << c.from.index << " key " << c.key;
    }
    browser.selectTab("Live");
    EXPECT_EQ(browser.step({"live", 0}, Qt::Key_Right), (Spot{"live", 1}));
    // Two live columns put the third channel below the first: 0 + 2 = 2.
    EXPECT_EQ(browser.step({"live", 0}, Qt::Key_Down), (Spot{"live", 2}));
    browser.selectTab("Series");
    EXPECT_EQ(browser.step({"tab", 2}, Qt::Key_Down), std::nullopt) << "nothing to land on";
}

TEST(MediaBrowser, FocusSettlesOnWhatIsLeft) {
    MediaBrowser browser(texts());
    browser.setLists(rows("m", 3), rows("s", 1), {});
    EXPECT_EQ(browser.settle({"movie", 2}), (Spot{"movie", 2}));
    browser.setLists(rows("m", 2), {}, {});
    // Two movies are left, so index 2 moves back to the last one, 1.
    EXPECT_EQ(browser.settle({"movie", 2}), (Spot{"movie", 1}));
    EXPECT_EQ(browser.settle({"series", 0}), (Spot{"tab", 0})) << "its section is gone";
    browser.selectTab("Movies");
    EXPECT_EQ(browser.settle({"movie", 1}), (Spot{"movie", 1}));
    // A spot that is no longer shown falls back to the selected tab, now Movies at index 1, where
    // above it was 0.
    EXPECT_EQ(browser.settle({"live", 0}), (Spot{"tab", 1}));
    EXPECT_EQ(browser.settle({"field", 0}), (Spot{"field", 0})) << "not the browser's";
}
