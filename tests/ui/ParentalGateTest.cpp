/*
 * Drives the app's screens over a seeded store to show that locked content asks for the parental
 * PIN before it plays or opens. World builds the store, the routes and a fake player, then starts
 * on "/". Each table entry pairs a way of choosing a locked thing with a check that it opened, and
 * one test runs the whole table through no PIN, a wrong PIN and the right PIN. The other tests
 * cover how long an unlock lasts and the gate's bare decision. Store reads and PIN checks finish
 * later, so steps settle the router or wait on a condition before looking.
 */
#include "core/ui/ParentalGate.h"

#include "core/database/SettingKeys.h"
#include "core/services/ParentalControl.h"
#include "core/ui/PinPromptModel.h"
#include "features/favorites/FavoritesScreen.h"
#include "shared/media/MediaCardRules.h"
#include "features/home/HomeScreen.h"
#include "features/live_tv/catchup/CatchupScreen.h"
#include "features/live_tv/LiveTvNotifier.h"
#include "features/live_tv/LiveTvScreen.h"
#include "features/search/MasterSearchScreen.h"
#include "features/vod/MovieDetailsScreen.h"
#include "features/vod/VodBrowseScreen.h"
#include "support/FakePlayer.h"
#include "support/RouterHarness.h"
#include "support/TempDataDir.h"
#include "unit/core/database/StoreTestSupport.h"

#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Both PINs hold digits only, because World::type turns each character into a number key.
const QString kPin = QStringLiteral("2468");
const QString kWrongPin = QStringLiteral("1357");

// The app's routes over a store of its own with the parental lock on and one locked thing of each
// kind ("Late Night" in "XXX Night", "Late Film" in "Adult Movies", "Late Series" in
// "XXX Series"; all three favourites, the film and the series half watched) beside harmless ones.
// Live TV plays on a fake player; "/player" only records what it was pushed with.
struct World {
    World() {
        DatabaseHelper& db = fx.store();
        AppContainer& c = harness.container;
        // The container hands out the fixture's own store, so the screens read the rows that are
        // written below.
        c.provide<StoreAccess>([&db](AppContainer&) { return std::make_unique<StoreAccess>(db); });
        const qint64 playlist = storetest::wait(db.insertPlaylist(storetest::playlist("Mine")));
        storetest::wait(db.setActivePlaylistId(playlist));
        const auto row = [playlist](const QString& name, const QString& group, const QString& type,
                                    bool watched) {
            Record r = storetest::stream(playlist, name, group, type);
            r.insert("is_favorite", 1);
            // Live channels keep a week of archive, so catch-up can replay them.
            const bool live = type == QLatin1String("live");
            // Films and series get null archive values, so only the two live rows carry an
            // archive.
            r.insert("tv_archive", live ? QVariant("1") : QVariant());
            r.insert("tv_archive_duration", live ? QVariant("7") : QVariant());
            // A position of 50 out of 100 makes the row half watched. Only the film and the series
            // that are locked get this, which is why the home tests wait for exactly two cards.
            if (watched) {
                r.insert("progress_position", 50);
                r.insert("progress_duration", 100);
                r.insert("last_watched_at", 1000);
            }
            return r;
        };
        storetest::wait(db.insertChannelsBatch({
            row("Morning News", "News", "live", false),
            row("Late Night", "XXX Night", "live", false),
            row("Cartoons", "Kids", "movie", false),
            row("Late Film", "Adult Movies", "movie", true),
            row("Late Series", "XXX Series", "series", true),
        }));
        // The lock and its PIN are stored before the first screen is created at the end of this
        // constructor.
        storetest::wait(db.setSetting(settingkeys::kParentalLock, "On"));
        storetest::wait(ParentalControl(db).setPin(kPin));

        // Works on a copy of the app's route table and swaps the factory of two routes; the other
        // routes keep the screens the app gives them.
        QList<RouteDefinition> routes = AppRoutes::table();
        for (RouteDefinition& r : routes) {
            if (r.path == QStringLiteral("/live-tv")) {
                // The factory captures this World, and so does the player factory inside it, so
                // the World must stay at one address while its routes are in use.
                r.create = [this](const ScreenContext& context) -> Screen* {
                    auto& store = context.container->get<StoreAccess>().db();
                    return new LiveTvScreen(
                        context,
                        LiveTvScreen::Services{&store,
                                               &context.container->get<LiveTvNotifier>(),
                                               &context.container->get<ChannelFontSizeNotifier>(),
                                               [this] {
                                                   // Ownership of the fake goes to the caller; World
                                                   // keeps just a raw pointer to look at. The pointer
                                                   // follows the newest player and is good only while
                                                   // its owner keeps that player.
                                                   auto p = std::make_unique<FakePlayer>();
                                                   player = p.get();
                                                   return p;
                                               },
                                               {}});
                };
            } else if (r.path == QStringLiteral("/player")) {
                r.create = [this](const ScreenContext& context) -> Screen* {
                    playerArguments = context.arguments;
                    return new Screen(context);
                };
            }
        }
        // The harness starts with an empty route list, so the routes have to be set before the
        // router can go anywhere.
        harness.setRoutes(routes);
        harness.router->go(QStringLiteral("/"));
        RouterHarness::settle();
    }
    // Keeps events running for 100 ms while all the members still exist. After that they are
    // destroyed in reverse order, the harness before the store fixture and the data directory
    // last.
    ~World() { QTest::qWait(100); }

    template <class S> S* open(const QString& path) {
        auto pushed = harness.router->push(path);
        RouterHarness::settle();
        return harness.top<S>();
    }
    Screen* top() const { return harness.router->currentScreen(); }
    // The top screen is looked up again for each key, so a key that opens another screen sends the
    // following keys there. Settling happens once, after the last key.
    void keys(std::initializer_list<int> ks) {
        for (const int k : ks) {
            press(top(), k);
        }
        RouterHarness::settle();
    }
    // Null when there is no screen, no dialog, or a dialog of another kind, so tests can use it to
    // ask whether the PIN is being asked for.
    PinPromptModel* prompt() const {
        return top() ? qobject_cast<PinPromptModel*>(top()->activeDialog()) : nullptr;
    }
    // Types a PIN into the prompt on top and waits for its answer.
    void type(const QString& pin) {
        // The gate reads the lock's settings from the store before it asks.
        until([&] { return prompt() != nullptr; });
        // The right PIN closes the prompt and may delete it while this function still waits.
        // QPointer turns null then, and the wait below counts that as an answer.
        const QPointer<PinPromptModel> p = prompt();
        ASSERT_NE(p, nullptr);
        for (const QChar c : pin) {
            // The number keys have consecutive codes, so '2' becomes Key_0 + 2, which is Key_2.
            press(top(), Qt::Key_0 + c.digitValue());
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return !p || !p->checking(); }, 5000));
        RouterHarness::settle();
    }
    // Runs the event loop until the condition holds, and returns false after five seconds instead
    // of failing, so the caller decides what a timeout means.
    static bool until(const std::function<bool()>& done) { return QTest::qWaitFor(done, 5000); }
    LiveTvNotifier& liveTv() { return harness.container.get<LiveTvNotifier>(); }
    // Gives an empty string when nothing is playing, since an empty record stands in for the
    // missing channel.
    QString playingLive() {
        return liveTv().state().playingChannel.value_or(Record()).value("name").toString();
    }
    // Whether the player was opened with `name`'s stream (the store's test address ends in it).
    bool playerOpened(const QString& name) const {
        return player && !player->opened.isEmpty() && player->opened.last().endsWith(name);
    }
    // Whether the player plays any of the locked things ("Late ...").
    bool playsLocked() const {
        return player && !player->opened.isEmpty() && player->opened.last().contains("Late");
    }
    // Matches a whole entry of the log, such as "push /player"; part of a longer path does not
    // count.
    bool pushed(const QString& path) const { return navigations.contains("push " + path); }

    // The order of these members matters: dataDir is set up before the fixture and the harness and
    // outlives both, and navigations refers into harness, so it has to come after it. Clearing
    // navigations clears the harness's own log.
    TempDataDir dataDir;
    storetest::StoreFixture fx;
    RouterHarness harness{QList<RouteDefinition>{}};
    QStringList& navigations = harness.navigations;
    FakePlayer* player = nullptr;
    Record playerArguments;
};

// Matches either "name" or "title", because rows from different screens may use either. Returns
// the first match, or -1 when there is none.
int indexOfName(const RecordList& rows, const QString& name) {
    for (int i = 0; i < rows.size(); ++i) {
        const Record& r = rows.at(i);
        if (r.value("name").toString() == name || r.value("title").toString() == name) {
            return i;
        }
    }
    return -1;
}

LiveTvScreen* openLiveTv(World& w) {
    auto* s = w.open<LiveTvScreen>("/live-tv");
    // Two of the five seeded rows are live, hence the count of 2. This is an EXPECT because
    // gtest's ASSERT macros need a function that returns void.
    EXPECT_TRUE(World::until(
        [&] { return !w.liveTv().state().isLoading && w.liveTv().state().channels.size() == 2; }));
    RouterHarness::settle();
    return s;
}

// Types text into a screen's field the way the view reports it, and lets the debounce pass.
void typeInto(World& w, TextFieldModel* field, const QString& text) {
    // The text grows one character at a time, so "Late" reaches the field as "L", "La", "Lat" and
    // "Late", as if typed.
    for (const QChar c : text) {
        field->setText(field->text() + c);
    }
    // The debounce runs on the harness clock, so it passes without a real wait.
    w.harness.clock.advance(1000);
    RouterHarness::settle();
}

// From a favourites or search screen's tab row: the tab of `tab` (1 films, 2 series, 3 live), its
// first card.
void openFirstCardOfTab(World& w, int tab) {
    // Counts from the first tab, so focus must be there on entry: tab 3 takes three presses of
    // Right. Return then picks the tab, Down moves to its first card and Return chooses that card.
    for (int i = 0; i < tab; ++i) {
        w.keys({Qt::Key_Right});
    }
    w.keys({Qt::Key_Return, Qt::Key_Down, Qt::Key_Return});
}

// One row of the table below. The check is separate from the action because the test asks it three
// times: before a PIN, after a wrong one and after the right one. An ASSERT that fails inside
// choose ends only that function, and the test goes on to look for the prompt.
struct EntryPoint {
    const char* name;
    // Reaches the locked thing through its screen and chooses it.
    std::function<void(World&)> choose;
    // Whether it played or opened.
    std::function<bool(World&)> opened;
};

// Asks both the notifier's state and the player, so a channel that is only marked as playing does
// not pass.
const auto playsLateNight = [](World& w) {
    return w.playingLive() == "Late Night" && w.playerOpened("Late Night");
};
// Builds a check for one route. The returned function keeps just the pointer, which is fine for
// the string literals passed to it here.
const auto pushes = [](const char* path) { return [path](World& w) { return w.pushed(path); }; };

const EntryPoint kEntryPoints[] = {
    {"live tv: a channel row",
     [](World& w) {
         LiveTvScreen* s = openLiveTv(w);
         // The row is looked up by name, so the case does not depend on how the list is sorted.
         s->setFocus("channels", indexOfName(w.liveTv().state().channels, "Late Night"));
         w.keys({Qt::Key_Return});
     },
     playsLateNight},
    {"live tv: its channel number",
     [](World& w) {
         openLiveTv(w);
         // Channel numbers count from 1 and rows from 0, so row 1 is dialled as 2. A single key is
         // pressed, which is enough for a list of two channels.
         const int number = indexOfName(w.liveTv().state().channels, "Late Night") + 1;
         w.keys({Qt::Key_0 + number});
         // A dialled number takes effect only after a pause without further digits, so the clock
         // is moved past it.
         w.harness.clock.advance(ChannelNumberEntry::kPauseMs);
         RouterHarness::settle();
     },
     playsLateNight},
    {"live tv: zapping in full screen",
     [](World& w) {
         LiveTvScreen* s = openLiveTv(w);
         s->setFocus("channels", indexOfName(w.liveTv().state().channels, "Morning News"));
         // The first Return plays the channel and the second goes to full screen. Starting from
         // the harmless channel means that the player is already open, so the zap itself is what
         // has to ask.
         w.keys({Qt::Key_Return, Qt::Key_Return});
         ASSERT_TRUE(s->isFullscreen());
         ASSERT_EQ(w.playingLive(), "Morning News");
         w.harness.clock.advance(5000); // the overlay hides; the next key zaps
         w.keys({Qt::Key_Down});
     },
     playsLateNight},
    {"live tv: search",
     [](World& w) {
         LiveTvScreen* s = openLiveTv(w);
         s->setFocus("search", 0);
         s->setSearchText("Late", 4);
         w.harness.clock.advance(LiveTvScreen::kSearchDebounceMs);
         // Only one of the two live channels has "Late" in its name, so a count of 1 shows that
         // the filter has been applied.
         ASSERT_TRUE(World::until([&] { return s->channels()->count() == 1; }));
         w.keys({Qt::Key_Down, Qt::Key_Return});
     },
     playsLateNight},
    {"live tv: the category",
     [](World& w) {
         LiveTvScreen* s = openLiveTv(w);
         s->setFocus("categories", static_cast<int>(s->categories().indexOf("XXX Night")));
         // Choosing the category is itself the locked act here: success is the selection changing,
         // and no channel has to play.
         w.keys({Qt::Key_Return});
     },
     [](World& w) { return w.liveTv().state().selectedCategory == "XXX Night"; }},
    {"master search: a channel",
     [](World& w) {
         auto* s = w.open<MasterSearchScreen>("/search");
         typeInto(w, s->field(), "Late");
         // The three hits are the locked channel, film and series, one for each tab. Down then
         // leaves the text field for the tab row, where openFirstCardOfTab starts.
         ASSERT_TRUE(World::until([&] { return s->browser()->totalCount() == 3; }));
         w.keys({Qt::Key_Down});
         openFirstCardOfTab(w, 3);
     },
     // A live channel opens Live TV full screen on it, which plays it there.
     [](World& w) { return w.pushed("/live-tv") && w.playsLocked(); }},
    {"master search: a film",
     [](World& w) {
         auto* s = w.open<MasterSearchScreen>("/search");
         typeInto(w, s->field(), "Late");
         ASSERT_TRUE(World::until([&] { return s->browser()->totalCount() == 3; }));
         w.keys({Qt::Key_Down});
         openFirstCardOfTab(w, 1);
     },
     pushes("/movie-details")},
    {"master search: a series",
     [](World& w) {
         auto* s = w.open<MasterSearchScreen>("/search");
         typeInto(w, s->field(), "Late");
         ASSERT_TRUE(World::until([&] { return s->browser()->totalCount() == 3; }));
         w.keys({Qt::Key_Down});
         openFirstCardOfTab(w, 2);
     },
     pushes("/series-details")},
    {"favourites: a channel",
     [](World& w) {
         auto* s = w.open<FavoritesScreen>("/favorites");
         ASSERT_TRUE(World::until([&] { return !s->loading(); }));
         // Puts focus on the first tab, which openFirstCardOfTab counts from.
         s->setFocus("tab", 0);
         openFirstCardOfTab(w, 3);
         // The first card of the live tab may be the harmless channel: go on to the locked one.
         if (!w.prompt() && w.pushed("/live-tv")) {
             w.harness.router->pop();
             RouterHarness::settle();
             ASSERT_TRUE(World::until([&] { return w.top() == s; }));
             // The pop has removed the screen that the player was made for, so the pointer is
             // dropped, and the log is cleared so that the harmless channel's push is not taken
             // for the locked one's. Two channels are favourites; if card 0 was the harmless one,
             // card 1 is the locked one.
             w.player = nullptr;
             w.navigations.clear();
             s->setFocus(MediaCardRules::kLive, 1);
             w.keys({Qt::Key_Return});
         }
     },
     [](World& w) { return w.pushed("/live-tv") && w.playsLocked(); }},
    {"favourites: a film",
     [](World& w) {
         auto* s = w.open<FavoritesScreen>("/favorites");
         ASSERT_TRUE(World::until([&] { return !s->loading(); }));
         s->setFocus("tab", 0);
         openFirstCardOfTab(w, 1);
         // Two films are favourites as well. If the harmless one came first, its details are
         // closed again and its push is forgotten before the second card is chosen.
         if (!w.prompt() && w.pushed("/movie-details")) {
             w.keys({Qt::Key_Escape});
             w.navigations.clear();
             w.keys({Qt::Key_Right, Qt::Key_Return});
         }
     },
     pushes("/movie-details")},
    {"favourites: a series",
     [](World& w) {
         auto* s = w.open<FavoritesScreen>("/favorites");
         ASSERT_TRUE(World::until([&] { return !s->loading(); }));
         s->setFocus("tab", 0);
         // The only seeded series is the locked one, so its tab needs no second attempt.
         openFirstCardOfTab(w, 2);
     },
     pushes("/series-details")},
    {"catch-up: a programme",
     [](World& w) {
         auto* s = w.open<CatchupScreen>("/catchup");
         ASSERT_TRUE(World::until([&] { return !s->isLoading(); }));
         s->setFocus("channels", indexOfName(s->channels()->rows(), "Late Night"));
         // Return picks the channel, Right moves over to its programmes and Return chooses one.
         // The replay goes to the "/player" route and not to the live player, hence the check on
         // the push.
         w.keys({Qt::Key_Return, Qt::Key_Right, Qt::Key_Return});
     },
     pushes("/player")},
    {"home: continue watching a film",
     [](World& w) {
         // World already starts on the home screen, so it is taken from the top and not pushed.
         auto* s = w.harness.top<HomeScreen>();
         ASSERT_TRUE(World::until([&] { return s->continueWatching()->count() == 2; }));
         s->setFocus("card", indexOfName(s->continueWatching()->rows(), "Late Film"));
         w.keys({Qt::Key_Return});
     },
     pushes("/player")},
    {"home: continue watching a series",
     [](World& w) {
         auto* s = w.harness.top<HomeScreen>();
         ASSERT_TRUE(World::until([&] { return s->continueWatching()->count() == 2; }));
         s->setFocus("card", indexOfName(s->continueWatching()->rows(), "Late Series"));
         // Unlike the film above, which goes straight to the player, a series resumes through its
         // details, so a different route is expected.
         w.keys({Qt::Key_Return});
     },
     pushes("/series-details")},
    {"movies: a search result",
     [](World& w) {
         auto* s = w.open<VodBrowseScreen>("/movies");
         s->focusSearchField();
         typeInto(w, s->searchField(), "Late");
         // Of the two seeded films only "Late Film" matches, so a count of 1 means that the search
         // result has arrived.
         ASSERT_TRUE(World::until([&] { return s->grid()->count() == 1; }));
         w.keys({Qt::Key_Down, Qt::Key_Return});
     },
     pushes("/movie-details")},
    {"series: a search result",
     [](World& w) {
         auto* s = w.open<VodBrowseScreen>("/series");
         s->focusSearchField();
         typeInto(w, s->searchField(), "Late");
         ASSERT_TRUE(World::until([&] { return s->grid()->count() == 1; }));
         w.keys({Qt::Key_Down, Qt::Key_Return});
     },
     pushes("/series-details")},
};

} // namespace

// Every way to a locked channel, film or series asks for the PIN before anything plays or opens;
// a wrong PIN keeps it locked and the right one lets it through.
TEST(ParentalGate, EveryEntryPointAsksForThePinFirst) {
    for (const EntryPoint& entry : kEntryPoints) {
        SCOPED_TRACE(entry.name);
        // Each entry gets a fresh World, so an unlock, a player or a logged push cannot carry over
        // from the entry before.
        World w;
        entry.choose(w);
        // A case that fails stops there, not the whole table.
        if (!World::until([&] { return w.prompt() != nullptr; })) {
            ADD_FAILURE() << "no PIN prompt";
            continue;
        }
        EXPECT_FALSE(entry.opened(w)) << "opened before the PIN";
        // Checked apart from opened, since an entry that only looks for a pushed route would miss
        // a locked stream started on the live player.
        EXPECT_FALSE(w.playsLocked()) << "played before the PIN";
        w.type(kWrongPin);
        if (w.prompt() == nullptr) {
            ADD_FAILURE() << "a wrong PIN closed the prompt";
            continue;
        }
        EXPECT_FALSE(entry.opened(w)) << "opened with a wrong PIN";
        EXPECT_FALSE(w.playsLocked()) << "played with a wrong PIN";
        w.type(kPin);
        EXPECT_EQ(w.prompt(), nullptr);
        // Opening may finish some time after the prompt has closed, so this waits and does not
        // check just once.
        EXPECT_TRUE(World::until([&] { return entry.opened(w); }))
            << "the right PIN did not open it";
    }
}

// The details of an unlocked film are part of the same visit: playing it asks nothing more. Back
// on the favourites, the next time asks again.
TEST(ParentalGate, AnUnlockGoesToTheDetailsAndEndsWithTheVisit) {
    World w;
    auto* favorites = w.open<FavoritesScreen>("/favorites");
    ASSERT_TRUE(World::until([&] { return !favorites->loading(); }));
    // The index is into the film rows that activate works on, and it is used again after coming
    // back to this same screen.
    const int card = indexOfName(favorites->browser()->movies()->rows(), "Late Film");
    ASSERT_GE(card, 0);
    favorites->activate("movie", card);
    RouterHarness::settle();
    w.type(kPin);
    auto* details = w.harness.top<MovieDetailsScreen>();
    ASSERT_NE(details, nullptr);
    w.keys({Qt::Key_Return}); // Play
    EXPECT_EQ(w.prompt(), nullptr);
    EXPECT_TRUE(w.pushed("/player"));
    EXPECT_EQ(w.playerArguments.value("name").toString(), "Late Film");

    // Two screens lie on top of the favourites by now, the player and the details, so it takes two
    // pops to get back.
    w.harness.router->pop();
    w.harness.router->pop();
    RouterHarness::settle();
    ASSERT_EQ(w.top(), favorites);
    favorites->activate("movie", card);
    EXPECT_TRUE(World::until([&] { return w.prompt() != nullptr; }))
        << "back on the favourites the film is locked again";
}

// Leaving Live TV locks again what was unlocked there: the next visit does not open on the
// unlocked category, and choosing it asks again.
TEST(ParentalGate, LiveTvLocksAgainOnceLeft) {
    World w;
    LiveTvScreen* s = openLiveTv(w);
    s->selectCategoryRow(static_cast<int>(s->categories().indexOf("XXX Night")));
    RouterHarness::settle();
    w.type(kPin);
    ASSERT_TRUE(World::until([&] { return w.liveTv().state().selectedCategory == "XXX Night"; }));
    // The category holds a single channel, so row 0 is "Late Night".
    s->setFocus("channels", 0);
    w.keys({Qt::Key_Return});
    EXPECT_EQ(w.playingLive(), "Late Night") << "inside the unlocked category nothing asks again";

    w.keys({Qt::Key_Escape});
    ASSERT_NE(w.harness.top<HomeScreen>(), nullptr);
    // The earlier screen has been left, so the pointer is replaced by the newly opened one before
    // it is used again.
    s = w.open<LiveTvScreen>("/live-tv");
    // Waiting for "Favorites" shows that the new visit has settled on a harmless category, so the
    // prompt below can only come from choosing the locked one.
    ASSERT_TRUE(World::until([&] { return w.liveTv().state().selectedCategory == "Favorites"; }));
    s->selectCategoryRow(static_cast<int>(s->categories().indexOf("XXX Night")));
    EXPECT_TRUE(World::until([&] { return w.prompt() != nullptr; }));
}

// Without the lock nothing asks, and harmless things never ask.
TEST(ParentalGate, AnswersFromTheLockAndTheCategory) {
    // No screen or store is needed here: the answers come from the settings passed in and from the
    // categories listed as unlocked in the arguments.
    ParentalGate gate(nullptr, {{ParentalGate::kUnlockedArgument, QStringList{"XXX Open"}}});
    const ParentalSettings on{true, false};
    const ParentalSettings off{false, false};
    // Differs from the plain lock only in the second flag, which does not change the answer for a
    // locked category.
    const ParentalSettings blocking{true, true};
    EXPECT_EQ(gate.answer(on, "XXX Night"), ParentalGate::Answer::AskPin);
    EXPECT_EQ(gate.answer(blocking, "XXX Night"), ParentalGate::Answer::AskPin);
    EXPECT_EQ(gate.answer(off, "XXX Night"), ParentalGate::Answer::Open);
    EXPECT_EQ(gate.answer(on, "News"), ParentalGate::Answer::Open);
    EXPECT_EQ(gate.answer(on, "XXX Open"), ParentalGate::Answer::Open)
        << "unlocked on the way to this screen";
    // The category is read from "group_title" in the record that a screen was opened with.
    EXPECT_EQ(ParentalGate::categoryOf({{"record", Record{{"group_title", "XXX Night"}}}}),
              "XXX Night");
}
