/*
 * Drives the catch-up screen with key presses and direct calls, on a seeded store and a clock the
 * tests set by hand. Each test builds its own Fixture, which fills the store, registers the
 * routes, pushes the screen and waits until it has loaded. From there a test checks focus, list
 * contents and texts, or presses through to the player route, whose recorded arguments show which
 * archive address was built. The programme days in the tests are generated unless a test puts
 * entries into the fixture's guide table, and what counts as on air follows from the wall time
 * given to the harness.
 */
#include "features/live_tv/catchup/CatchupScreen.h"

#include "unit/core/database/StoreTestSupport.h"
#include "core/ui/QmlView.h"
#include "shared/widgets/CachedImageProvider.h"
#include "support/AwaitTask.h"
#include "support/QmlWarningCatcher.h"
#include "support/RouterHarness.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using testsupport::awaitTask;
using Focus = std::pair<QString, int>;

// A store with "Sports" (ESPN HD, a favourite with a 7-day archive; HBO Sports, without any),
// "News" (Sky News, archived for a length it does not name) and a hidden "Adults" category, plus
// any `extra` live rows, and the screen at "/catchup" under "/" on a manual clock. "/player"
// records the map it was pushed with.
struct Fixture {
    // The order of the steps matters: the clock is set and the rows are stored before the screen
    // is pushed, because the screen loads as soon as it opens and picks its first focus from the
    // time. The defaults give 20:15, in the middle of a slot, and a seven-day archive for ESPN HD.
    explicit Fixture(RecordList extra = {}, QTime at = QTime(20, 15), int espnDays = 7) {
        now = QDateTime(QDate(2025, 3, 20), at);
        harness.clock.setWallTime(now);
        const qint64 playlist = awaitTask(db.store().insertPlaylist(storetest::playlist("Demo")));
        awaitTask(db.store().setActivePlaylistId(playlist));
        Record espn = storetest::stream(playlist, "ESPN HD", "Sports", "live");
        // The archive addresses expected below reuse parts of this one: "live" gives way to
        // "timeshift", "u" and "p" stay, and "123.ts" ends up last, after the minutes and the
        // start time.
        espn.insert("stream_url", "http://provider.example:8080/live/u/p/123.ts");
        espn.insert("logo_url", "http://provider.example/espn.png");
        espn.insert("tv_archive", "1");
        espn.insert("tv_archive_duration", QString::number(espnDays));
        Record hbo = storetest::stream(playlist, "HBO Sports", "Sports", "live");
        hbo.insert("tv_archive", "0");
        hbo.insert("tv_archive_duration", "0");
        Record sky = storetest::stream(playlist, "Sky News", "News", "live");
        sky.insert("tv_archive", "1");
        sky.insert("tv_archive_duration", "");
        // ESPN HD has to stay first. The rows go into a fresh store in this order, so it gets id
        // 1, which the favourite toggle below and the replay test both rely on. The film is there
        // to show that rows of another stream type stay out of the list.
        RecordList rows{espn, hbo, sky, storetest::stream(playlist, "Late Show", "Adults", "live"),
                        storetest::stream(playlist, "A Movie", "Films", "movie")};
        for (Record& row : extra) {
            // A caller can't know the playlist id before the store exists, so whatever id its rows
            // came with is overwritten here.
            row.insert("playlist_id", playlist);
            // Extra rows go after the fixed ones, so the fixed channels keep their ids and their
            // places at the top of the list.
            rows << row;
        }
        awaitTask(db.store().insertChannelsBatch(rows));
        awaitTask(db.store().toggleFavorite(1, true));
        awaitTask(db.store().toggleCategoryVisibility("live", "Adults", true));
        // Has to exist before "/catchup" is pushed, as that route's builder hands its raw pointer
        // to the screen.
        fontSize = std::make_unique<ChannelFontSizeNotifier>(db.store());

        harness.setRoutes(
            QList<RouteDefinition>{
                {QStringLiteral("/"), PageKind::Default, 250, QUrl(),
                 [](const ScreenContext& c) -> Screen* { return new Screen(c); }},
                {QStringLiteral("/catchup"), PageKind::Default, 250, QUrl(),
                 [this](const ScreenContext& c) -> Screen* {
                     return new CatchupScreen(
                         c, CatchupScreen::Services{
                                &db.store(), fontSize.get(),
                                [this](const Record& channel, qint64, qint64) {
                                    // Looked up at call time, so a test may fill the guide table
                                    // after the screen is open. The two time arguments are ignored
                                    // and the channel's whole list is returned; narrowing it to
                                    // the chosen day is left to the screen.
                                    const QString name = channel.value("name").toString();
                                    return guides.contains(name)
                                               ? std::optional<RecordList>(guides.value(name))
                                               : std::nullopt;
                                }});
                 }},
                {QStringLiteral("/player"), PageKind::Fade, 300, QUrl(),
                 [this](const ScreenContext& c) -> Screen* {
                     // The copy outlives the pushed screen, so a test can still read it after
                     // popping. Another push replaces it.
                     playerArguments = c.arguments;
                     return new Screen(c);
                 }}});
        harness.router->go(QStringLiteral("/"));
        auto push = harness.router->push(QStringLiteral("/catchup"));
        screen = harness.top<CatchupScreen>();
        // EXPECT rather than ASSERT, because fatal assertions return from the function and can't
        // be used in a constructor. If loading takes over five seconds the test is marked failed
        // but keeps running.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !screen->isLoading(); }, 5000));
    }

    KeyResult key(int k) { return press(screen, k); }
    // Drops the result of each press; call key() where it matters whether the press was handled.
    void keys(std::initializer_list<int> ks) {
        for (int k : ks) {
            key(k);
        }
    }
    // The area's name and the index inside it, paired so that one comparison checks both.
    [[nodiscard]] Focus focus() const { return {screen->focusArea(), screen->focusIndex()}; }
    [[nodiscard]] QStringList channelNames() const {
        return storetest::names(screen->channels()->rows());
    }

    // Declared first and so destroyed last: the screen living in the harness was given a pointer
    // to this store.
    storetest::StoreFixture db;
    // Starts without routes, because their builders capture the fixture and use its other members;
    // the constructor body sets them once those are ready.
    RouterHarness harness{QList<RouteDefinition>{}};
    // A Thursday evening.
    QDateTime now;
    std::unique_ptr<ChannelFontSizeNotifier> fontSize;
    // Guide entries by channel name; channels without any get the generated day.
    QHash<QString, RecordList> guides;
    Record playerArguments;
    // Not owned here. It points at the screen on top of the router after the push, and is of no
    // use once "/catchup" has been popped.
    CatchupScreen* screen = nullptr;
};

} // namespace

TEST(CatchupScreen, LoadsVisibleLiveChannelsAndOpensOnTheProgrammeOnAir) {
    Fixture f;
    // "Adults" is missing because it was hidden, and "Films" because its only row is a film.
    EXPECT_EQ(f.screen->categories(), QStringList({"All", "Favorites", "Sports", "News"}));
    EXPECT_EQ(f.channelNames(), QStringList({"ESPN HD", "HBO Sports", "Sky News"}));
    // 20:15: the 19:00 - 21:30 slot, the eleventh card, with one press to replay it.
    EXPECT_EQ(f.focus(), Focus("programmes", 10));
    EXPECT_EQ(f.screen->onAirIndex(), 10);
    f.key(Qt::Key_Return);
    RouterHarness::settle();
    EXPECT_EQ(f.harness.navigations.last(), "push /player");
    // 19:00 to 21:30 is 150 minutes, which is the number before the start time.
    EXPECT_EQ(f.playerArguments.value("stream_url").toString(),
              "http://provider.example:8080/timeshift/u/p/150/2025-03-20:19-00/123.ts")
        << "from its start, not live";
    f.harness.router->pop();
    // Lets the pop finish, so that the focus and keys below act on the catch-up screen again.
    RouterHarness::settle();
    // Back to the list from elsewhere lands on it again; another day has nothing on air.
    f.screen->setFocus("channels", 0);
    f.key(Qt::Key_Right);
    EXPECT_EQ(f.focus(), Focus("programmes", 10));
    // Days count backwards from today: 0 is today, 1 is yesterday.
    f.screen->selectDay(1);
    EXPECT_EQ(f.screen->onAirIndex(), -1);
    f.screen->setFocus("channels", 0);
    f.key(Qt::Key_Right);
    EXPECT_EQ(f.focus(), Focus("programmes", 0));
    f.screen->selectDay(0);
    EXPECT_EQ(f.screen->dayLabels().mid(0, 3), QStringList({"Today", "Yesterday", "Tue, Mar 18"}));
    EXPECT_EQ(f.screen->clockText(), "20:15");
    EXPECT_EQ(f.screen->dateText(), "Thu, Mar 20");
    EXPECT_EQ(f.screen->channelTitle(), "ESPN HD");
    // Of the twelve generated cards, 0 to 10 have begun, so the one on air counts as recorded.
    // Only card 11, at 21:30, is still to come.
    EXPECT_EQ(f.screen->archiveSummary(), "Archive for Today \u2022 11 programs recorded, 1 upcoming");
}

TEST(CatchupScreen, YesterdayShowsTwelveProgrammesAllPast) {
    Fixture f;
    f.screen->setFocus("days", 0);
    // Right only moves the focus to the second day chip; Return is what selects it.
    f.keys({Qt::Key_Right, Qt::Key_Return});
    EXPECT_EQ(f.screen->selectedDay(), 1);
    const RecordList programmes = f.screen->programmes()->rows();
    ASSERT_EQ(programmes.size(), 12);
    for (const Record& p : programmes) {
        EXPECT_TRUE(p.value("is_past").toBool());
        EXPECT_FALSE(p.value("is_current").toBool());
        EXPECT_EQ(p.value("genre").toString(), "Sports");
    }
    // With nothing left to come, the "upcoming" part is dropped rather than shown as zero.
    EXPECT_EQ(f.screen->archiveSummary(), "Archive for Yesterday \u2022 12 programs recorded");
}

TEST(CatchupScreen, FavoritesAndSearchFilterTheChannels) {
    Fixture f;
    f.screen->setFocus("days", 0);
    // Down goes from the day bar to the first category, "All"; Right moves to "Favorites" and
    // Return applies it.
    f.keys({Qt::Key_Down, Qt::Key_Right, Qt::Key_Return});
    EXPECT_EQ(f.screen->selectedCategory(), "Favorites");
    EXPECT_EQ(f.channelNames(), QStringList({"ESPN HD"}));

    // Back to "All" first, since a search inside "Favorites" would have only ESPN HD to look
    // through.
    f.screen->selectCategory(0);
    f.screen->focusSearch();
    f.screen->search()->setText("news");
    EXPECT_EQ(f.channelNames(), QStringList({"Sky News"}));
    f.screen->search()->setText("nothing like this");
    EXPECT_EQ(f.screen->channels()->count(), 0);
    // An empty result also drops the selected channel, and its programmes go with it.
    EXPECT_FALSE(f.screen->hasSelectedChannel()) << "the pane asks to select a channel";
    EXPECT_EQ(f.screen->programmes()->count(), 0);
    f.key(Qt::Key_Down);
    EXPECT_EQ(f.focus(), Focus("days", 0)) << "nothing to list: Down goes to the day chip";
}

TEST(CatchupScreen, KeyTable) {
    // 23:30: the day's last slot has ended and no other follows, so the screen opens on the day
    // bar and every way into the list leads to its first card.
    Fixture f({}, QTime(23, 30));
    EXPECT_EQ(f.focus(), Focus("days", 0));
    EXPECT_EQ(f.screen->onAirIndex(), -1);
    // One continuous walk: each row starts where the one above ended, so adding or removing a row
    // changes what the later ones test. It also shows what each area remembers. Down from the days
    // returns to category 3, the last one focused, although "All" is still selected. Up from the
    // programmes goes to day 0, although day 1 had been focused. Left from the programmes goes to
    // channel 0, the selected row, although row 2 was focused last.
    const struct {
        int key;
        Focus after;
    } table[] = {
        {Qt::Key_Left, {"back", 0}},        {Qt::Key_Right, {"search", 0}},
        {Qt::Key_Down, {"channels", 0}},    {Qt::Key_Up, {"categories", 0}},
        {Qt::Key_Up, {"days", 0}},          {Qt::Key_Up, {"search", 0}},
        {Qt::Key_Left, {"back", 0}},        {Qt::Key_Down, {"days", 0}},
        {Qt::Key_Right, {"days", 1}},       {Qt::Key_Down, {"categories", 0}},
        {Qt::Key_Right, {"categories", 1}}, {Qt::Key_Right, {"categories", 2}},
        {Qt::Key_Right, {"categories", 3}}, {Qt::Key_Right, {"programmes", 0}},
        {Qt::Key_Down, {"programmes", 1}},  {Qt::Key_Up, {"programmes", 0}},
        {Qt::Key_Up, {"days", 0}},          {Qt::Key_Down, {"categories", 3}},
        {Qt::Key_Down, {"channels", 0}},    {Qt::Key_Down, {"channels", 1}},
        {Qt::Key_Down, {"channels", 2}},    {Qt::Key_Right, {"programmes", 0}},
        {Qt::Key_Left, {"channels", 0}},    {Qt::Key_Left, {"categories", 3}},
    };
    for (const auto& row : table) {
        EXPECT_EQ(f.key(row.key), KeyResult::Handled) << row.key;
        EXPECT_EQ(f.focus(), row.after) << row.key << " towards " << row.after.first.toStdString();
    }

    // Edges the table leaves alone.
    f.screen->setFocus("days", 6);
    // Index 6 is the last of the seven days. The checks below do the same at the first category,
    // the last of three channels and the last of twelve programmes: the press is reported as
    // unhandled instead of wrapping round.
    EXPECT_EQ(f.key(Qt::Key_Right), KeyResult::Unhandled);
    f.screen->setFocus("categories", 0);
    EXPECT_EQ(f.key(Qt::Key_Left), KeyResult::Unhandled);
    f.screen->setFocus("channels", 2);
    EXPECT_EQ(f.key(Qt::Key_Down), KeyResult::Unhandled);
    f.screen->setFocus("programmes", 11);
    EXPECT_EQ(f.key(Qt::Key_Down), KeyResult::Unhandled);

    // Select on a row makes it the selected channel: its programmes follow.
    f.screen->setFocus("channels", 2);
    f.key(Qt::Key_Return);
    EXPECT_EQ(f.screen->channelTitle(), "Sky News");
    EXPECT_EQ(f.screen->programmes()->get(0).value("genre").toString(), "News");
    // Moves the focus to row 1 without selecting it, so that the Left below can tell the selected
    // row from the last focused one.
    f.key(Qt::Key_Up);
    f.key(Qt::Key_Right);
    EXPECT_EQ(f.focus(), Focus("programmes", 0));
    f.key(Qt::Key_Left);
    EXPECT_EQ(f.focus(), Focus("channels", 2)) << "back to the selected row, not the first";
    // Only the fixture's own two entries: the walk focused the back button several times, but
    // focus alone doesn't leave the screen.
    EXPECT_EQ(f.harness.navigations, QStringList({"go /", "push /catchup"}));
}

TEST(CatchupScreen, BackLeavesTheFieldFirstThenTheScreen) {
    Fixture f;
    f.screen->focusSearch();
    // The second argument puts the caret behind the last letter, so Backspace removes the "y".
    f.screen->search()->setText("sky", 3);
    f.key(Qt::Key_Backspace);
    EXPECT_EQ(f.screen->searchText(), "sk") << "Backspace deletes while there is text";
    EXPECT_EQ(f.focus(), Focus("search", 0));
    f.key(Qt::Key_Left);
    EXPECT_EQ(f.focus(), Focus("search", 0)) << "the caret moves in the field";
    // Moves the caret to the start with nothing selected, the one place in a filled field from
    // which Left leaves it.
    f.screen->search()->setSelection(0, 0, 0);
    f.key(Qt::Key_Left);
    EXPECT_EQ(f.focus(), Focus("back", 0)) << "Left with the caret at the start";
    f.key(Qt::Key_Left);
    EXPECT_EQ(f.focus(), Focus("sidebar", 0));
    f.key(Qt::Key_Right);
    EXPECT_EQ(f.focus(), Focus("back", 0));
    f.screen->search()->clear();

    f.screen->focusSearch();
    // The first Escape only leaves the field, so the navigation count stays at two; the second one
    // pops the screen.
    f.key(Qt::Key_Escape);
    EXPECT_EQ(f.focus(), Focus("channels", 0)) << "the selected channel row";
    EXPECT_EQ(f.harness.navigations.size(), 2);
    f.key(Qt::Key_Escape);
    RouterHarness::settle();
    EXPECT_EQ(f.harness.navigations.last(), "pop /catchup");
}

TEST(CatchupScreen, ReplayPushesThePlayerWithTheArchiveAddress) {
    Fixture f;
    // Yesterday, the 19:00 slot of ESPN HD: "Main Event: Final Showdown LIVE", 150 minutes.
    f.screen->setFocus("days", 0);
    // Right and Return select yesterday, then two Downs pass through the categories to the channel
    // list.
    f.keys({Qt::Key_Right, Qt::Key_Return, Qt::Key_Down, Qt::Key_Down});
    ASSERT_EQ(f.focus(), Focus("channels", 0));
    f.key(Qt::Key_Right);
    // Yesterday has nothing on air, so Right landed on card 0; ten steps down reach card 10, the
    // 19:00 slot.
    for (int i = 0; i < 10; ++i) {
        f.key(Qt::Key_Down);
    }
    f.key(Qt::Key_Return);
    RouterHarness::settle();
    EXPECT_EQ(f.harness.navigations.last(), "push /player");
    EXPECT_EQ(f.playerArguments.value("name").toString(),
              "ESPN HD: Main Event: Final Showdown LIVE");
    EXPECT_EQ(f.playerArguments.value("stream_url").toString(),
              "http://provider.example:8080/timeshift/u/p/150/2025-03-19:19-00/123.ts");
    // The live address travels along unchanged, next to the archive address that is to be played.
    EXPECT_EQ(f.playerArguments.value("live_stream_url").toString(),
              "http://provider.example:8080/live/u/p/123.ts");
    EXPECT_EQ(f.playerArguments.value("logo_url").toString(), "http://provider.example/espn.png");
    EXPECT_EQ(f.playerArguments.value("stream_type").toString(), "catchup");
    EXPECT_EQ(f.playerArguments.value("id").toLongLong(), 1);
}

TEST(CatchupScreen, GuideProgrammesReplaceTheGeneratedDay) {
    Fixture f;
    const QDateTime yesterday(QDate(2025, 3, 19), QTime(0, 0));
    // Builds a guide entry with its times in whole seconds since the epoch; the stop is the start
    // plus the minutes times 60.
    auto entry = [](const QString& title, const QDateTime& start, int minutes) {
        return Record{{"title", title},
                      {"description", "From the guide"},
                      {"start_timestamp", start.toSecsSinceEpoch()},
                      {"stop_timestamp", start.addSecs(qint64(minutes) * 60).toSecsSinceEpoch()}};
    };
    // Given with the later programme first, so the checks below also prove that the screen sorts
    // by start time.
    f.guides.insert("Sky News", {entry("World Tonight", yesterday.addSecs(22 * 3600), 45),
                                 entry("Breakfast", yesterday.addSecs(6 * 3600), 180)});
    f.screen->selectChannel(2);
    f.screen->selectDay(1);
    const RecordList programmes = f.screen->programmes()->rows();
    ASSERT_EQ(programmes.size(), 2);
    EXPECT_EQ(programmes[0].value("title").toString(), "Breakfast");
    EXPECT_EQ(programmes[0].value("description").toString(), "From the guide");
    EXPECT_EQ(programmes[1].value("time_slot").toString(), "22:00 - 22:45");
    EXPECT_EQ(f.screen->archiveSummary(), "Archive for Yesterday \u2022 2 programs recorded");
    // Added while Sky News is selected; selecting ESPN HD afterwards is what reads it. A single
    // entry also checks the singular "program".
    f.guides.insert("ESPN HD", {entry("Match of the Day", yesterday.addSecs(20 * 3600), 90)});
    f.screen->selectChannel(0);
    EXPECT_EQ(f.screen->archiveSummary(), "Archive for Yesterday \u2022 1 program recorded");
    f.screen->selectChannel(2);

    // Index 1 after sorting is "World Tonight". Sky News has no "/live/" address to rewrite, so
    // start and length are appended as a query, with the length in seconds: 45 minutes make 2700.
    f.screen->playProgramme(1);
    RouterHarness::settle();
    EXPECT_EQ(f.playerArguments.value("name").toString(), "Sky News: World Tonight");
    EXPECT_EQ(f.playerArguments.value("stream_url").toString(),
              "http://example.test/Sky News?start=2025-03-19:22-00&duration=2700");

    // A day the guide has nothing for keeps the generated programmes.
    f.screen->selectDay(2);
    // Sky News does have guide entries, but both are for yesterday, so the fallback is decided per
    // day and not per channel.
    EXPECT_EQ(f.screen->programmes()->count(), 12);
}

TEST(CatchupScreen, ViewDrawsWithoutWarnings) {
    Fixture f;
    // Set up before the engine, so that warnings raised while the view loads are caught too.
    QmlWarningCatcher warnings;
    // The test's image provider fetches nothing: the logo falls back to its placeholder.
    warnings.expect("no image fetcher");
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QTemporaryDir images;
    // The engine takes ownership of the provider, so it must not be deleted here.
    engine.addImageProvider(QStringLiteral("cached"), new CachedImageProvider(images.path(), {}));
    QQuickWindow window;
    window.resize(1280, 720);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QQmlComponent component(&engine,
                            qmlView("features/live_tv/catchup/CatchupScreenView.qml"));
    ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
    // Declared after the engine and the window, so the item is destroyed before either of them.
    std::unique_ptr<QQuickItem> item(
        qobject_cast<QQuickItem*>(component.createWithInitialProperties(
            {{"screen", QVariant::fromValue<QObject*>(f.screen)}})));
    ASSERT_NE(item, nullptr);
    // This sets only the visual parent and leaves ownership with the unique_ptr. The size is set
    // by hand because nothing else fits the item to the window.
    item->setParentItem(window.contentItem());
    item->setSize(window.contentItem()->size());
    f.keys({Qt::Key_Right, Qt::Key_Return, Qt::Key_Down, Qt::Key_Down, Qt::Key_Right});
    // Runs the event loop for a moment, so that bindings and drawing catch up and can raise their
    // warnings. The later waits do the same for the message and for the empty search result.
    QTest::qWait(50);
    f.screen->selectChannel(1); // no archive
    f.screen->selectChannel(0);
    f.screen->selectDay(0);
    f.screen->playProgramme(11); // not yet on air: the message
    QTest::qWait(50);
    f.screen->search()->setText("zzz");
    QTest::qWait(50);
    EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join('\n').toStdString();
}

TEST(CatchupScreen, AProgrammeNotYetOnAirSaysWhyInsteadOfPlayingLive) {
    Fixture f;
    // 21:30 - 23:00, later tonight.
    const Record later = f.screen->programmes()->get(11);
    EXPECT_FALSE(later.value("has_started").toBool());
    // Card 10 is the one on air, so a programme counts as started from its beginning and not only
    // once it is over.
    EXPECT_TRUE(f.screen->programmes()->get(10).value("has_started").toBool());
    f.screen->setFocus("programmes", 11);
    f.key(Qt::Key_Return);
    RouterHarness::settle();
    EXPECT_EQ(f.harness.navigations.last(), "push /catchup") << "nothing was played";
    EXPECT_EQ(f.screen->message(),
              "This programme has not started yet: it can be replayed once it is on air.");
    // Judged when pressed: once it has begun, the same card replays it from its start.
    f.harness.clock.setWallTime(QDateTime(QDate(2025, 3, 20), QTime(21, 40)));
    // Nothing was reloaded or selected again; only the clock moved, to ten minutes into the slot.
    // The address asks for the full 90 minutes from 21:30, not for what is left.
    f.key(Qt::Key_Return);
    RouterHarness::settle();
    EXPECT_EQ(f.harness.navigations.last(), "push /player");
    EXPECT_EQ(f.playerArguments.value("stream_url").toString(),
              "http://provider.example:8080/timeshift/u/p/90/2025-03-20:21-30/123.ts");
}

// The header names the longest archive the channels keep, not a fixed week.
TEST(CatchupScreen, TheHeaderNamesTheLongestArchiveKept) {
    const struct {
        int espnDays;
        const char* badge;
        const char* subtitle;
    } cases[] = {
        {7, "7D ARCHIVE", "Browse and replay any missed broadcast from the past 7 days"},
        {3, "3D ARCHIVE", "Browse and replay any missed broadcast from the past 3 days"},
        {1, "1D ARCHIVE", "Browse and replay any missed broadcast from the past day"},
        // Sky News keeps an archive without saying how long.
        {0, "ARCHIVE", "Browse and replay missed broadcasts"},
    };
    for (const auto& c : cases) {
        // A new fixture for each case, because the archive length is written to the store before
        // the screen loads.
        Fixture f({}, QTime(20, 15), c.espnDays);
        EXPECT_EQ(f.screen->archiveBadge(), c.badge) << c.espnDays;
        EXPECT_EQ(f.screen->archiveSubtitle(), c.subtitle) << c.espnDays;
    }
}

// Each channel offers the archive its provider says it keeps: the row's badge, the days of the
// bar that carry the archive mark, and programmes only on those days.
TEST(CatchupScreen, TheArchiveIsTheOneTheChannelHas) {
    // The playlist id 0 is a placeholder that the fixture replaces. This row describes its archive
    // through the "catchup" fields, where the fixed channels use "tv_archive", so the test covers
    // both forms.
    Record twoDays = storetest::stream(0, "Two Day FM", "Music", "live");
    twoDays.insert("catchup", "append");
    twoDays.insert("catchup_days", "2");
    twoDays.insert("catchup_source", "?utc={utc}");
    Fixture f({twoDays});
    const struct {
        const char* name;
        const char* badge;
        bool archived;
        int days;
    } cases[] = {
        {"ESPN HD", "7d", true, 7},
        {"HBO Sports", "", false, 0},
        {"Sky News", "", true, 7}, // archived, length not said: the mark alone, every day
        {"Two Day FM", "2d", true, 2},
    };
    // The cases follow the order of the list, with the extra row last; the name check stops the
    // test if that order changes.
    for (int row = 0; row < 4; ++row) {
        const auto& c = cases[row];
        ASSERT_EQ(f.screen->channels()->get(row).value("name").toString(), c.name);
        const QModelIndex index = f.screen->channels()->index(row);
        // Looks the role number up by its name, so the test reads the same data a QML delegate
        // would without knowing the number.
        EXPECT_EQ(index.data(f.screen->channels()->roleNames().key("archive")).toString(), c.badge)
            << c.name;
        EXPECT_EQ(index.data(f.screen->channels()->roleNames().key("archived")).toBool(),
                  c.archived)
            << c.name;
        f.screen->selectChannel(row);
        EXPECT_EQ(f.screen->channelArchived(), c.archived) << c.name;
        EXPECT_EQ(f.screen->archiveDays(), c.days) << c.name;
        EXPECT_EQ(f.screen->archiveSummary().isEmpty(), !c.archived) << c.name;
        // Day 0 is today, so an archive of two days fills days 0 and 1 and leaves 2 to 6 empty,
        // while a channel without an archive is empty on all seven.
        for (int day = 0; day < 7; ++day) {
            f.screen->selectDay(day);
            EXPECT_EQ(f.screen->programmes()->count() > 0, day < c.days) << c.name << " " << day;
        }
        // Goes back to today, so the next channel's summary isn't checked on the oldest day.
        f.screen->selectDay(0);
    }
}
