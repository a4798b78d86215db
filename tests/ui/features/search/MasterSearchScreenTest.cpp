/*
 * Drives the search screen through field edits and key presses, and checks what it asks the store,
 * what it shows and where the focus goes. Most tests route the screen to a FakeSearch, which sets
 * the answer and delay for each text, while the router's manual clock decides when a pause in
 * typing is over. The last test uses a MediaScreenFixture with rows in a store instead, to check
 * how texts match.
 */
#include "features/search/MasterSearchScreen.h"
#include "core/database/StorageError.h"
#include "core/ui/QmlView.h"
#include "features/live_tv/LiveTvScreen.h"
#include "support/KeyboardTyping.h"
#include "ui/features/favorites/MediaScreenFixture.h"

#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>

#include <chrono>

namespace {

// The store's search as the screen sees it: records what was asked, answers from a table, and
// can be slow or fail on demand.
struct FakeSearch {
    QStringList asked;
    QMap<QString, QMap<QString, RecordList>> answers;
    QMap<QString, int> delayMs;
    bool fail = false;

    QCoro::Task<QMap<QString, RecordList>> search(QString text) {
        asked << text;
        // Delay and failure are read before the wait, so a test that sets fail while a slow search
        // is under way changes only later searches.
        const int delay = delayMs.value(text);
        const bool failing = fail;
        // With no delay the coroutine runs to its end without suspending, which is why many tests
        // can check results straight after advancing the clock. A delay runs in real time, not on
        // the harness's clock, and needs the event loop.
        if (delay > 0) {
            co_await QCoro::sleepFor(std::chrono::milliseconds(delay));
        }
        if (failing) {
            throw StorageError(QStringLiteral("disk I/O error"));
        }
        // A text with no entry gives an empty map: a search that found nothing, not one that
        // failed.
        co_return answers.value(text);
    }
};

Record row(qint64 id, const QString& name, const QString& type) {
    return {{"id", id}, {"name", name}, {"stream_type", type}, {"stream_url", "http://h/" + name}};
}

// Keeps the app's own routes and replaces only the factory for the search path, so leaving the
// screen or opening a result still reaches real screens. The factory holds the raw pointer, so the
// fake must outlive the router.
QList<RouteDefinition> routesWith(FakeSearch* fake) {
    QList<RouteDefinition> routes = AppRoutes::table();
    for (RouteDefinition& r : routes) {
        if (r.path == QStringLiteral("/search")) {
            r.create = [fake](const ScreenContext& c) -> Screen* {
                return new MasterSearchScreen(
                    c, [fake](QString text) { return fake->search(std::move(text)); });
            };
        }
    }
    return routes;
}

class MasterSearchScreenTest : public ::testing::Test {
protected:
    // Pushes search on top of home, so that backing out has a screen to return to. A null result
    // is reported with EXPECT, since ASSERT cannot be used in a function that returns a value.
    MasterSearchScreen* open() {
        harness.router->go(QStringLiteral("/"));
        auto pushed = harness.router->push(QStringLiteral("/search"));
        auto* screen = harness.top<MasterSearchScreen>();
        EXPECT_NE(screen, nullptr);
        return screen;
    }

    // Types text the way the field reports it: one edit per character.
    static void type(MasterSearchScreen* s, const QString& text) {
        for (const QChar c : text) {
            s->field()->setText(s->field()->text() + c);
        }
    }

    // Declared before the harness, which is built with its address and must be destroyed first.
    FakeSearch fake;
    RouterHarness harness{routesWith(&fake)};
};

} // namespace

TEST_F(MasterSearchScreenTest, TypingSearchesOnceTypingPauses) {
    MasterSearchScreen* s = open();
    EXPECT_EQ(s->focusArea(), "field");
    type(s, "a");
    // The pause is 150 ms: nothing is asked at 149, and one more millisecond sends the query.
    harness.clock.advance(149);
    EXPECT_TRUE(fake.asked.isEmpty());
    harness.clock.advance(1);
    EXPECT_EQ(fake.asked, QStringList({"a"}));

    fake.asked.clear();
    // Letters come 100 ms apart, so each restarts the 150 ms pause before it ends. The field ends
    // as "alien " and the query loses the trailing space.
    for (const QChar c : QStringLiteral("lien ")) {
        s->field()->setText(s->field()->text() + c);
        harness.clock.advance(100);
    }
    harness.clock.advance(150);
    EXPECT_EQ(fake.asked, QStringList({"alien"})) << "five quick letters, one trimmed search";
}

TEST_F(MasterSearchScreenTest, OkOnTheFieldOpensTheKeyboardWhichSearchesAsItTypes) {
    fake.answers["heat"] = {{"movies", {row(1, "Heat", "movie")}}};
    MasterSearchScreen* s = open();
    press(s, Qt::Key_Return);
    ASSERT_NE(s->keyboard(), nullptr);
    typeOnScreenKeyboard(s, "heat");
    harness.clock.advance(150);
    EXPECT_EQ(fake.asked, QStringList({"heat"}));
    ASSERT_TRUE(MediaScreenFixture::until([s] { return s->browser()->totalCount() == 1; }));
    typeOnScreenKeyboard(s, "", true);
    EXPECT_EQ(s->keyboard(), nullptr);
    EXPECT_EQ(s->focusArea(), "tab") << "Done goes to the results, as Enter does";
}

TEST_F(MasterSearchScreenTest, ErasingReturnsToDiscoveryWithoutAStoreCall) {
    fake.answers["heat"] = {{"movies", {row(1, "Heat", "movie")}}};
    MasterSearchScreen* s = open();
    type(s, "heat");
    harness.clock.advance(150);
    ASSERT_EQ(s->browser()->totalCount(), 1);
    fake.asked.clear();

    press(s, Qt::Key_Right);
    EXPECT_EQ(s->focusArea(), "delete");
    // Each press on the delete button removes one letter, so four empty "heat". The clock stands
    // still meanwhile, so no shorter text such as "hea" is searched on the way.
    for (int i = 0; i < 4; ++i) {
        press(s, Qt::Key_Return);
    }
    EXPECT_EQ(s->field()->text(), "");
    EXPECT_EQ(s->browser()->totalCount(), 0) << "results go at once";
    EXPECT_FALSE(s->searching());
    EXPECT_EQ(s->focusArea(), "field") << "the emptied field takes the focus back";
    // Far beyond the 150 ms pause, to show that the erasing left no search pending.
    harness.clock.advance(1000);
    EXPECT_TRUE(fake.asked.isEmpty());
    press(s, Qt::Key_Down);
    EXPECT_EQ(s->focusArea(), "tag") << "the quick tags are below";
}

TEST_F(MasterSearchScreenTest, ResultsByTab) {
    fake.answers["heat"] = {{"movies", {row(2, "Heat", "movie"), row(1, "Heat 2", "movie")}}};
    MasterSearchScreen* s = open();
    type(s, "heat");
    harness.clock.advance(150);
    MediaBrowser* b = s->browser();
    EXPECT_EQ(b->sections(), QStringList({"movie"}));
    EXPECT_EQ(b->tabLabels(), QStringList({"All (2)", "Movies (2)", "Series (0)", "Live TV (0)"}));

    press(s, Qt::Key_Down);
    EXPECT_EQ(s->focusArea(), "tab");
    // Moving along the tabs only shifts the focus; three steps lead from All to Live TV, and
    // Select then picks it.
    press(s, Qt::Key_Right);
    press(s, Qt::Key_Right);
    press(s, Qt::Key_Right);
    press(s, Qt::Key_Select);
    EXPECT_EQ(b->selectedTab(), "Live");
    EXPECT_EQ(b->gridEmptyText(), "No Live TV channels found");

    // Two steps back from Live TV is Movies, which Space picks just as Select does.
    press(s, Qt::Key_Left);
    press(s, Qt::Key_Left);
    press(s, Qt::Key_Space);
    press(s, Qt::Key_Down);
    EXPECT_EQ(s->focusArea(), "movie");
    press(s, Qt::Key_Right);
    press(s, Qt::Key_Return);
    EXPECT_EQ(harness.router->currentPath(), "/movie-details");
    EXPECT_EQ(harness.navigations.last(), "push /movie-details");
}

TEST_F(MasterSearchScreenTest, DeletingWithTheCaretAtTheStartRemovesTheLastCharacter) {
    MasterSearchScreen* s = open();
    // The second argument puts the caret at 0, where nothing precedes it. Backspace then takes the
    // last letter, and the caret ends after "new", at 3.
    s->field()->setText("news", 0);
    press(s, Qt::Key_Backspace);
    EXPECT_EQ(s->field()->text(), "new");
    EXPECT_EQ(s->field()->cursorPosition(), 3);
    // The selection from 1 to 3 covers "ew", so Delete leaves "n".
    s->field()->setSelection(1, 1, 3);
    press(s, Qt::Key_Delete);
    EXPECT_EQ(s->field()->text(), "n");
    s->field()->setText("");
    // The key counts as handled even with nothing to erase, so it does not go on to act as a way
    // back.
    EXPECT_EQ(press(s, Qt::Key_Backspace), KeyResult::Handled);
    EXPECT_EQ(s->field()->text(), "");
    EXPECT_EQ(harness.router->currentPath(), "/search") << "Backspace in the field never leaves";
}

TEST_F(MasterSearchScreenTest, EscapeLeavesTheFieldThenTheScreen) {
    MasterSearchScreen* s = open();
    press(s, Qt::Key_Escape);
    EXPECT_EQ(s->focusArea(), "back");
    EXPECT_EQ(harness.router->currentPath(), "/search");
    press(s, Qt::Key_Escape);
    EXPECT_EQ(harness.router->currentPath(), "/");
}

TEST_F(MasterSearchScreenTest, AQuickTagFillsTheFieldAndSearchesAtOnce) {
    fake.answers["Sports"] = {{"live", {row(5, "Sky Sports", "live")}}};
    MasterSearchScreen* s = open();
    press(s, Qt::Key_Down);
    for (int i = 0; i < 3; ++i) {
        press(s, Qt::Key_Right);
    }
    EXPECT_EQ(s->quickTags().at(s->focusIndex()), "Sports");
    press(s, Qt::Key_Return);
    EXPECT_EQ(s->field()->text(), "Sports");
    // Checked without advancing the clock: a tag does not wait for the typing pause.
    EXPECT_EQ(fake.asked, QStringList({"Sports"}));
    EXPECT_EQ(s->browser()->count("live"), 1);
    harness.clock.advance(500);
    EXPECT_EQ(fake.asked.size(), 1) << "no second search for the same text";

    press(s, Qt::Key_Down);
    press(s, Qt::Key_Return);
    EXPECT_EQ(harness.router->currentPath(), "/live-tv");
    auto* live = harness.top<LiveTvScreen>();
    ASSERT_NE(live, nullptr);
    EXPECT_TRUE(live->isFullscreen()) << "Live TV's own full screen, with zapping";
}

TEST_F(MasterSearchScreenTest, AnOvertakenSearchIsDroppedAndAFailedOneKeepsTheResults) {
    fake.answers["ab"] = {{"movies", {row(1, "Abyss", "movie")}}};
    fake.answers["abc"] = {{"series", {row(2, "ABC Murders", "series")}}};
    // "ab" answers after 300 ms of real time while "abc" answers at once, so the older search
    // finishes last.
    fake.delayMs["ab"] = 300;
    MasterSearchScreen* s = open();
    type(s, "ab");
    harness.clock.advance(150);
    EXPECT_TRUE(s->searching());
    type(s, "c");
    harness.clock.advance(150);
    ASSERT_TRUE(MediaScreenFixture::until([s] { return !s->searching(); }));
    // Outlasts the 300 ms delay, so the late "ab" answer arrives while the screen is still open
    // and has its chance to overwrite the newer results.
    QTest::qWait(400);
    EXPECT_EQ(s->browser()->sections(), QStringList({"series"})) << "the slower older one lost";

    fake.fail = true;
    type(s, "d");
    harness.clock.advance(150);
    EXPECT_FALSE(s->searching());
    // The failed search for "abcd" leaves the "abc" results in place, though the message text
    // already names the new query.
    EXPECT_EQ(s->browser()->sections(), QStringList({"series"}));
    EXPECT_EQ(s->noResultsText(), "No results for \"abcd\"");
}

// Against the real store: the store's matching is a LIKE pattern, so "_" stands for any one
// character and "%" for any run; a very long text simply finds nothing.
TEST(MasterSearchStore, WildcardsAndLongTextsSearchLikeTheStore) {
    MediaScreenFixture f;
    f.add("Abc News", "live", "News", false);
    f.add("Axc Movie", "movie", "Drama", false);
    f.add("Plain", "series", "Kids", false);
    f.harness.router->go(QStringLiteral("/search"));
    auto* s = f.harness.top<MasterSearchScreen>();
    ASSERT_NE(s, nullptr);
    // Advances the manual clock past the pause, then runs the event loop until the store has
    // answered, so the count belongs to this text and not the one before.
    const auto search = [&](const QString& text) {
        s->field()->setText(text);
        f.harness.clock.advance(MasterSearchScreen::kDebounceMs);
        EXPECT_TRUE(MediaScreenFixture::until([s] { return !s->searching(); }));
        return s->browser()->totalCount();
    };
    // Matches "Abc News" and "Axc Movie"; the lower-case "a" also finds the capital.
    EXPECT_EQ(search("a_c"), 2);
    EXPECT_EQ(search("%"), 3);
    // "Plain" has an a but no e after it, so only the other two match.
    EXPECT_EQ(search("a%e"), 2) << "an a, later an e";
    EXPECT_EQ(search(QString(300, QLatin1Char('x'))), 0);
    // The 17 are the characters around the query: 15 in "No results for " with its last space, and
    // the two quotes.
    EXPECT_EQ(s->noResultsText().size(), 300 + 17);
}
