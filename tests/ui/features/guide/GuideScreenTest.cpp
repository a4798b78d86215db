/*
 * Runs the guide screen against a real store, a made-up evening of programmes, fake players and a
 * fake reminder book. The Fixture fills the store, sets the clock to 20:15 and opens the guide, so
 * tests start with the focus on the programme on air. Keys then move through channels, times,
 * categories and dialogs, and the outcome is read from the screen, the recorded navigations and
 * the arguments of the routes it opened. Typing pauses need the manual clock to be advanced, while
 * store answers are waited for in real time.
 */
#include "features/guide/GuideScreen.h"

#include "core/app/ReminderBook.h"
#include "core/app/ReminderService.h"
#include "core/ui/TvDialogModel.h"
#include "features/guide/GuideTexts.h"
#include "support/AwaitTask.h"
#include "support/FakePlayer.h"
#include "support/RouterHarness.h"
#include "support/ViewStage.h"
#include "unit/core/database/StoreTestSupport.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

using testsupport::awaitTask;

// Keeps reminders as a plain list of programme titles. Titles serve as keys, which works here
// because the fixture's titles contain both channel and time.
class FakeReminders final : public ReminderBook {
public:
    [[nodiscard]] bool has(const Record& programme) const override {
        return set.contains(programme.value("title").toString());
    }
    // Adds the title if it is absent and removes it otherwise, so a second toggle undoes the
    // first. The channel's name is noted in both cases.
    void toggle(const Record& channel, const Record& programme) override {
        const QString title = programme.value("title").toString();
        toggledOn = channel.value("name").toString();
        // removeAll returns a count while append returns nothing; the cast gives both branches the
        // same type.
        set.contains(title) ? void(set.removeAll(title)) : set.append(title);
    }
    QStringList set;
    QString toggledOn;
};

// Three "Sports" channels and one "News" one; the guide of each is an evening of hour-long
// programmes named "<channel> <hh>" (ESPN's half-hour ones), seen at 20:15 local time on a
// manual clock. ESPN keeps a 7-day archive. "/player" and "/live-tv" record their arguments.
struct Fixture {
    Fixture() {
        now = QDateTime(QDate(2025, 3, 20), QTime(20, 15));
        // Set before the screen exists, since the guide opens on the clock's current time.
        harness.clock.setWallTime(now);
        const qint64 playlist = awaitTask(db.store().insertPlaylist(storetest::playlist("Demo")));
        awaitTask(db.store().setActivePlaylistId(playlist));
        Record espn = storetest::stream(playlist, "ESPN", "Sports", "live");
        // The replay addresses expected further down are built from this one: "/live/u/p/123.ts"
        // becomes "/timeshift/u/p/30/<start>/123.ts".
        espn.insert("stream_url", "http://provider.example:8080/live/u/p/123.ts");
        espn.insert("tv_archive", "1");
        espn.insert("tv_archive_duration", "7");
        Record hbo = storetest::stream(playlist, "HBO", "Sports", "live");
        hbo.insert("stream_url", "http://provider.example:8080/live/u/p/124.ts");
        Record fox = storetest::stream(playlist, "FOX", "Sports", "live");
        fox.insert("stream_url", "http://provider.example:8080/live/u/p/125.ts");
        Record sky = storetest::stream(playlist, "Sky News", "News", "live");
        // The guide is expected to list the Sports channels in this order, so ESPN is row 0, HBO
        // row 1 and FOX row 2. Tests that count key presses rely on it.
        awaitTask(db.store().insertChannelsBatch({espn, hbo, fox, sky}));

        // The routes are set here rather than in the member's initialiser because their factories
        // capture this fixture and use its other members.
        harness.setRoutes(QList<RouteDefinition>{
            {QStringLiteral("/"), PageKind::Default, 250, QUrl(),
             [](const ScreenContext& c) -> Screen* { return new Screen(c); }},
            {routes::kGuide, PageKind::Default, 250, QUrl(),
             [this](const ScreenContext& c) -> Screen* {
                 return new GuideScreen(
                     c, GuideScreen::Services{&db.store(),
                                              [this](const Record& channel, qint64, qint64) {
                                                  // The requested time range is ignored: the same
                                                  // evening is returned whichever day is asked for.
                                                  // That is why yesterday shows no information in the
                                                  // tests.
                                                  return programmesOf(channel);
                                              },
                                              [this] {
                                                  auto player = std::make_unique<FakePlayer>();
                                                  // The screen takes ownership of the player and the
                                                  // list keeps a bare pointer. Its size counts the
                                                  // players made, but an entry must not be used after
                                                  // the screen has dropped that player.
                                                  players << player.get();
                                                  return player;
                                              },
                                              &reminders});
             }},
            {routes::kPlayer, PageKind::Fade, 300, QUrl(),
             [this](const ScreenContext& c) -> Screen* {
                 // Holds the arguments of the latest player or Live TV route; each new opening
                 // overwrites them.
                 pushedWith = c.arguments;
                 return new Screen(c);
             }},
            {routes::kLiveTv, PageKind::Fade, 300, QUrl(),
             [this](const ScreenContext& c) -> Screen* {
                 pushedWith = c.arguments;
                 return new Screen(c);
             }}});
        harness.router->go(QStringLiteral("/"));
        auto push = harness.router->push(routes::kGuide);
        screen = harness.top<GuideScreen>();
        // Channels come from the store asynchronously; tests can send keys straight away because
        // the constructor waits for them.
        EXPECT_TRUE(QTest::qWaitFor([&] { return screen->channels()->count() > 0; }, 5000));
    }

    [[nodiscard]] std::optional<RecordList> programmesOf(const Record& channel) const {
        const QString name = channel.value("name").toString();
        if (name == "Sky News") {
            // No value means that the guide does not know the channel, as opposed to an empty list
            // of programmes.
            return std::nullopt;
        }
        const int step = name == "ESPN" ? 30 : 60;
        RecordList list;
        // The end is exclusive: ESPN gets ten half-hour programmes from 18:00 to 22:30, the others
        // five from 18:00 to 22:00. In both cases the last one stops at 23:00.
        for (QDateTime t(now.date(), QTime(18, 0)); t < QDateTime(now.date(), QTime(23, 0));
             t = t.addSecs(step * 60)) {
            list << Record{{"title", name + t.toString(" HH:mm")},
                           {"description", "About " + name},
                           {"start_timestamp", t.toSecsSinceEpoch()},
                           {"stop_timestamp", t.addSecs(step * 60).toSecsSinceEpoch()}};
        }
        return list;
    }

    // Sends the keys to the guide itself, even if another screen is on top, and ignores whether
    // they were handled.
    void keys(std::initializer_list<int> ks) {
        for (int k : ks) {
            press(screen, k);
        }
    }
    [[nodiscard]] QString focusedTitle() const {
        return screen->focusedProgramme().value("title").toString();
    }

    // First member, so it is destroyed last; the screens in the harness hold a pointer to its
    // store.
    storetest::StoreFixture db;
    RouterHarness harness{QList<RouteDefinition>{}};
    QDateTime now;
    FakeReminders reminders;
    QList<FakePlayer*> players;
    Record pushedWith;
    GuideScreen* screen = nullptr;
};

} // namespace

TEST(GuideScreen, OpensOnNowAndMovesByProgrammeKeepingTheTime) {
    Fixture f;
    EXPECT_EQ(f.screen->selectedCategory(), "Sports");
    EXPECT_EQ(storetest::names(f.screen->channels()->rows()), QStringList({"ESPN", "HBO", "FOX"}));
    EXPECT_EQ(f.focusedTitle(), "ESPN 20:00");
    // From 20:00 the half-hour steps lead to 20:30, 21:00 and 21:30.
    f.keys({Qt::Key_Right, Qt::Key_Right, Qt::Key_Right});
    EXPECT_EQ(f.focusedTitle(), "ESPN 21:30");
    // 21:30 is kept: on the hour-long rows the 21:00 programme holds it.
    f.keys({Qt::Key_Down, Qt::Key_Down});
    EXPECT_EQ(f.focusedTitle(), "FOX 21:00");
    EXPECT_EQ(f.screen->focusArea(), "grid");
    EXPECT_EQ(f.screen->focusIndex(), 2);
    f.keys({Qt::Key_MediaTogglePlayPause});
    EXPECT_EQ(f.focusedTitle(), "FOX 20:00") << "Play goes back to now";
    // Rewind: the same time yesterday, with the row kept.
    f.keys({Qt::Key_AudioRewind});
    EXPECT_EQ(f.screen->shownDate(), f.now.date().addDays(-1));
    EXPECT_EQ(f.screen->details().value("title").toString(), guidetexts::kNoInformation)
        << "the guide has nothing for that day";
    f.keys({Qt::Key_AudioForward});
    EXPECT_EQ(f.focusedTitle(), "FOX 20:00");
    // A channel number, typed with the digits, taken once typing pauses.
    f.keys({Qt::Key_1});
    // A digit takes effect only after the typing pause. Channel 1 is row 0, so the focus leaves
    // FOX for ESPN.
    f.harness.clock.advance(2000);
    EXPECT_EQ(f.screen->focusIndex(), 0);
    f.keys({Qt::Key_ChannelDown});
    EXPECT_EQ(f.screen->focusIndex(), 2) << "a page is cut to the last row";
}

TEST(GuideScreen, LeftFromTheFirstCellOpensTheCategories) {
    Fixture f;
    // Four steps back from 20:00: 19:30, 19:00, 18:30 and 18:00, the first programme of the
    // evening.
    f.keys({Qt::Key_Left, Qt::Key_Left, Qt::Key_Left, Qt::Key_Left});
    EXPECT_EQ(f.screen->focusArea(), "grid");
    EXPECT_EQ(f.focusedTitle(), "ESPN 18:00");
    f.keys({Qt::Key_Left});
    EXPECT_EQ(f.focusedTitle(), "") << "before 18:00 the guide says nothing";
    // The gap before 18:00 is a cell of its own, so it takes one more Left to leave the grid.
    f.keys({Qt::Key_Left});
    EXPECT_EQ(f.screen->focusArea(), "categories");
    EXPECT_EQ(f.screen->categories(), QStringList({"Favorites", "Sports", "News"}));
    // The focus enters the list on the selected "Sports", so one Down reaches "News".
    f.keys({Qt::Key_Down, Qt::Key_Return});
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.screen->selectedCategory() == "News"; }, 5000));
    EXPECT_EQ(f.screen->focusArea(), "grid");
    EXPECT_EQ(storetest::names(f.screen->channels()->rows()), QStringList({"Sky News"}));
    const QVariantList cells = f.screen->cellsFor(0);
    ASSERT_EQ(cells.size(), 1) << "a channel the guide does not know is one gap";
    EXPECT_EQ(cells.first().toMap().value("title").toString(), guidetexts::kNoInformation);
}

// Below the categories sits the reminder list, where reminders are removed and their lead time
// set; with reminders kept, Down from the last category reaches it and OK opens it.
TEST(GuideScreen, BelowTheCategoriesTheReminderListOpens) {
    Fixture f;
    // The fixture has already opened the guide, so the service has to be picked up after the
    // screen was built.
    f.harness.container.provide<ReminderService>([&f](AppContainer&) {
        return std::make_unique<ReminderService>(f.db.store(), nullptr, f.harness.clock);
    });
    f.harness.container.get<ReminderService>();
    // Four presses to 18:00, one into the gap before it and one into the categories.
    f.keys({Qt::Key_Left, Qt::Key_Left, Qt::Key_Left, Qt::Key_Left, Qt::Key_Left, Qt::Key_Left});
    ASSERT_EQ(f.screen->focusArea(), "categories");
    EXPECT_EQ(f.screen->remindersLabel(), guidetexts::kReminders);
    // From "Sports" the first Down reaches "News" and the second the button; the other two must
    // change nothing.
    f.keys({Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down});
    EXPECT_EQ(f.screen->focusArea(), "reminders") << "Down stops at the button";
    f.keys({Qt::Key_Return});
    ASSERT_NE(f.screen->activeDialog(), nullptr);
    EXPECT_EQ(f.screen->activeDialog()->title(), "Reminders");
    f.keys({Qt::Key_Escape});
    EXPECT_EQ(f.screen->activeDialog(), nullptr);
    f.keys({Qt::Key_Up});
    EXPECT_EQ(f.screen->focusArea(), "categories");
    // Up returns to the bottom category, "News" at index 2, not to the selected "Sports".
    EXPECT_EQ(f.screen->focusIndex(), f.screen->categories().size() - 1);
    f.keys({Qt::Key_Down, Qt::Key_Right});
    EXPECT_EQ(f.screen->focusArea(), "grid");
}

// OK by the programme's time: on air plays in the picture (and again goes full screen), past
// replays from its start where the channel keeps an archive, ahead offers a reminder.
TEST(GuideScreen, OkDependsOnWhenTheProgrammeIs) {
    Fixture f;
    // HBO 20:00, on air, no archive: straight into the picture.
    f.keys({Qt::Key_Down, Qt::Key_Return});
    // The first OK makes a single player and opens HBO's stream in it. The second OK, on the
    // channel already playing, goes full screen.
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.players.size() == 1; }, 5000));
    EXPECT_EQ(f.players.first()->opened,
              QStringList({"http://provider.example:8080/live/u/p/124.ts"}));
    EXPECT_EQ(f.screen->playingName(), "HBO");
    f.keys({Qt::Key_Return});
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return f.harness.navigations.last() == "push /live-tv"; }, 5000));
    EXPECT_EQ(f.pushedWith.value("channel").toMap().value("name").toString(), "HBO");
    f.harness.router->pop();
    RouterHarness::settle();
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.screen->playingName() == "HBO"; }, 5000))
        << "back from full screen, the picture plays again";

    // HBO 19:00, past, no archive: said, nothing opened.
    const qsizetype before = f.harness.navigations.size();
    f.keys({Qt::Key_Left, Qt::Key_Return});
    EXPECT_EQ(f.screen->message(), guidetexts::kNoArchive);
    EXPECT_EQ(f.harness.navigations.size(), before);

    // ESPN 19:00, past, archived: the player replays it from its start.
    f.keys({Qt::Key_Up, Qt::Key_Return});
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return f.harness.navigations.last() == "push /player"; }, 5000));
    // The address carries the programme's length in minutes, 30 for an ESPN half hour, and its
    // local start, 19:00 written as 19-00.
    EXPECT_EQ(f.pushedWith.value("stream_url").toString(),
              "http://provider.example:8080/timeshift/u/p/30/2025-03-20:19-00/123.ts");
    f.harness.router->pop();
    RouterHarness::settle();

    // ESPN 20:00, on air on an archive channel: watch, or watch from its start.
    f.keys({Qt::Key_MediaTogglePlayPause, Qt::Key_Return});
    ASSERT_NE(f.screen->activeDialog(), nullptr);
    f.keys({Qt::Key_Down, Qt::Key_Return});
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return f.harness.navigations.last() == "push /player"; }, 5000));
    EXPECT_EQ(f.pushedWith.value("stream_url").toString(),
              "http://provider.example:8080/timeshift/u/p/30/2025-03-20:20-00/123.ts");
    f.harness.router->pop();
    RouterHarness::settle();

    // FOX 22:00, ahead: a reminder, and the mark in the details.
    f.keys({Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Right});
    EXPECT_EQ(f.focusedTitle(), "FOX 22:00");
    f.keys({Qt::Key_Return});
    ASSERT_NE(f.screen->activeDialog(), nullptr);
    f.keys({Qt::Key_Return});
    EXPECT_EQ(f.reminders.set, QStringList({"FOX 22:00"}));
    EXPECT_EQ(f.reminders.toggledOn, "FOX");
    // The details have to pick up the new reminder without the focus moving.
    EXPECT_TRUE(f.screen->details().value("reminder").toBool());
}

TEST(GuideScreen, ViewDrawsWithoutWarnings) {
    ViewStage<Fixture> stage;
    stage.load(QStringLiteral("features/guide/GuideScreenView.qml"), stage.f.screen);
    // Ends on FOX 21:00: ESPN 20:30, then down to FOX 20:00, which holds that time, and one step
    // right.
    stage.f.keys({Qt::Key_Right, Qt::Key_Down, Qt::Key_Down, Qt::Key_Right});
    stage.snapshot(QStringLiteral("guide-grid"));
    // Three presses reach FOX 18:00, the fourth the gap and the fifth the categories; the
    // remaining two are spare.
    stage.f.keys({Qt::Key_Left, Qt::Key_Left, Qt::Key_Left, Qt::Key_Left, Qt::Key_Left,
                  Qt::Key_Left, Qt::Key_Left});
    stage.snapshot(QStringLiteral("guide-categories"));
    EXPECT_TRUE(stage.qmlWarnings().isEmpty()) << stage.qmlWarnings().join('\n').toStdString();
}
