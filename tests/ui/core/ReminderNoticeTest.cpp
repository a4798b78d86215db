/*
 * Runs the reminder service, its notice and its list dialog against a real database file in a
 * temporary folder, with the wall clock fixed at kNow. Tests toggle reminders through the service
 * and then look both at its own list and at the stored rows. Database work finishes on the real
 * event loop, so stored rows are awaited with eventually(), while lead times pass only when a test
 * advances the harness clock. The notice has to be fetched from the container before it can show
 * anything.
 */
#include "core/ui/ReminderNotice.h"
#include "core/app/ReminderService.h"
#include "core/database/DatabaseHelper.h"
#include "core/router/RouteArguments.h"
#include "core/router/RoutePaths.h"
#include "core/ui/ReminderListDialog.h"
#include "support/AwaitTask.h"
#include "support/RouterHarness.h"

#include <QDeadlineTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

template <class T> T settled(QCoro::Task<T>&& task) {
    return testsupport::awaitTask(std::move(task));
}

// Keeps processing events until the condition holds, for up to five seconds of real time, which
// the harness clock does not affect. The condition is tested before the deadline, so one that
// already holds returns at once. A timeout gives false, not a failure, so the caller has to check
// it.
bool eventually(const std::function<bool()>& done) {
    QDeadlineTimer deadline(5000);
    while (!done()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// A home screen that records the keys it is given, and a Live TV that keeps what it was opened
// with.
class KeyCountingScreen : public Screen {
public:
    using Screen::Screen;
    // Counts before the base class acts, so any key that reaches this screen shows, even one that
    // Screen does not handle.
    KeyResult handleKey(const KeyPress& key) override {
        ++keys;
        return Screen::handleKey(key);
    }
    int keys = 0;
};

class ArrivalScreen : public Screen {
public:
    // Copies the arguments, so a test can still read them after the navigation is over.
    explicit ArrivalScreen(const ScreenContext& c) : Screen(c), opened(c.arguments) {}
    Record opened;
};

// Home, a store with one live channel on the active playlist, and the wall clock at a fixed
// evening.
struct Fixture {
    Fixture()
        : db(dir.filePath(QStringLiteral("iptv_data.db"))),
          harness({RouteDefinition{
                       routes::kHome, PageKind::Default, 250, QUrl(),
                       [](const ScreenContext& c) -> Screen* { return new KeyCountingScreen(c); }},
                   RouteDefinition{
                       routes::kLiveTv, PageKind::Default, 250, QUrl(),
                       [](const ScreenContext& c) -> Screen* { return new ArrivalScreen(c); }}}) {
        // The services in the container reach the fixture's database through this, so it is
        // registered before a test first asks for one of them.
        harness.container.provide<StoreAccess>(
            [this](AppContainer&) { return std::make_unique<StoreAccess>(db); });
        harness.clock.setWallTime(QDateTime::fromSecsSinceEpoch(kNow));
        playlistId = settled(db.insertPlaylist(
            Record{{"name", "P"}, {"type", "m3u"}, {"url", "http://sim.test/list.m3u"}}));
        settled(db.setActivePlaylistId(playlistId));
        settled(db.insertChannelsBatch({Record{{"playlist_id", playlistId},
                                               {"name", "News"},
                                               {"stream_url", "http://sim.test/news.ts"},
                                               {"group_title", "General"},
                                               {"stream_type", "live"}}}));
        // Read back from the store because the inserted record carries no id, and the reminders
        // need the channel's.
        channel = settled(db.getChannelsByType(QStringLiteral("live"), playlistId)).value(0);
        harness.router->go(routes::kHome);
    }

    ReminderService& reminders() { return harness.container.get<ReminderService>(); }
    ReminderNotice& notice() { return harness.container.get<ReminderNotice>(); }
    Screen* top() { return harness.router->currentScreen(); }
    // A programme on the channel starting `in` seconds from the fixture's now.
    static Record programmeIn(const QString& title, qint64 in) {
        return Record{
            {"title", title}, {"start_timestamp", kNow + in}, {"stop_timestamp", kNow + in + 1800}};
    }
    // Reads the database afresh on each call, which is what lets eventually() poll it.
    QList<Reminder> stored() { return settled(db.getReminders(playlistId)); }
    static constexpr qint64 kNow = 1'710'000'000;
    // The order of these members matters: db opens its file inside dir, and the harness holds
    // services that use db. Destruction runs the other way, so the services go first and the
    // folder last.
    QTemporaryDir dir;
    DatabaseHelper db;
    RouterHarness harness;
    qint64 playlistId = 0;
    Record channel;
};

} // namespace

TEST(ReminderNotice, ComesAtTheLeadTimeTakesEveryKeyAndOkSwitchesToTheChannel) {
    Fixture f;
    // Called for its effect: it brings the notice into being before there is a reminder to show.
    f.notice();
    const Record show = Fixture::programmeIn("Evening News", 120);
    f.reminders().toggle(f.channel, show);
    EXPECT_TRUE(f.reminders().has(show));
    // Waiting for the row to be written gives the later check for an empty store its meaning: the
    // row was there and has been removed.
    ASSERT_TRUE(eventually([&] { return f.stored().size() == 1; }));

    // The programme starts in 120 s and the default lead is 60 s, so the notice is due at 60 s. At
    // 59 s it must be absent, and at 61 s it must be shown.
    f.harness.clock.advance(59'000);
    EXPECT_FALSE(f.notice().isShown()) << "one minute before by default, not earlier";
    f.harness.clock.advance(2'000);
    ASSERT_TRUE(f.notice().isShown());
    EXPECT_EQ(f.notice().title(), "Evening News");
    EXPECT_EQ(f.notice().channelName(), "News");

    auto* home = static_cast<KeyCountingScreen*>(f.top());
    EXPECT_EQ(press(home, Qt::Key_Down), KeyResult::Handled);
    EXPECT_EQ(home->keys, 0) << "the screen under the notice never sees its keys";

    press(home, Qt::Key_Return);
    EXPECT_FALSE(f.notice().isShown());
    // The switch to the channel does not finish within the key press, so the test waits for the
    // push before it looks at the top screen.
    ASSERT_TRUE(eventually([&] { return f.harness.navigations.contains("push /live-tv"); }));
    auto* live = dynamic_cast<ArrivalScreen*>(f.top());
    ASSERT_NE(live, nullptr);
    const auto arrival = LiveTvRouteArguments::from(live->opened);
    ASSERT_TRUE(arrival.channel.has_value());
    EXPECT_EQ(arrival.channel->value("name").toString(), "News");
    EXPECT_TRUE(eventually([&] { return f.stored().isEmpty(); })) << "answered, so done";
    EXPECT_FALSE(f.reminders().has(show));
}

TEST(ReminderNotice, BackDismissesWithoutLeavingTheScreenAndItNeverComesBack) {
    Fixture f;
    f.notice();
    RouterHarness::settle();
    // Only 30 s ahead, which is already inside the 60 s lead, so the notice comes with the next
    // second instead of waiting for a lead time that has passed.
    f.reminders().toggle(f.channel, Fixture::programmeIn("Film", 30));
    ASSERT_TRUE(eventually([&] { return f.stored().size() == 1; }));
    f.harness.clock.advance(1'000);
    ASSERT_TRUE(f.notice().isShown()) << "inside the lead time already";

    press(f.top(), Qt::Key_Escape);
    EXPECT_FALSE(f.notice().isShown());
    EXPECT_TRUE(eventually([&] { return f.stored().isEmpty(); }));
    // Two minutes carry the clock past the programme's start, so neither the lead time nor the
    // start itself brings a dismissed notice back.
    f.harness.clock.advance(120'000);
    EXPECT_FALSE(f.notice().isShown());
    EXPECT_EQ(f.harness.navigations, QStringList{"go /"});
    EXPECT_EQ(f.top()->path(), routes::kHome);
}

TEST(ReminderNotice, TheLeadTimeSettingIsReadAndAppliedAndPastProgrammesAreDropped) {
    Fixture f;
    Reminder ended;
    ended.playlistId = f.playlistId;
    ended.channelId = f.channel.value("id").toLongLong();
    ended.channelName = "News";
    ended.title = "Yesterday";
    ended.start = Fixture::kNow - 86'400;
    ended.stop = ended.start + 1800;
    // The rows and the setting are written straight to the database before the service is created,
    // so this tests what it does on loading.
    settled(f.db.addReminder(ended));
    Reminder later = ended;
    later.title = "Later";
    later.start = Fixture::kNow + 290;
    later.stop = later.start + 1800;
    settled(f.db.addReminder(later));
    settled(f.db.setSetting(QStringLiteral("reminder_lead_minutes"), QStringLiteral("2")));

    f.notice();
    ASSERT_TRUE(eventually([&] { return f.reminders().reminders().size() == 1; }))
        << "the ended one is dropped at load";
    EXPECT_EQ(f.reminders().leadMinutes(), 2);
    EXPECT_TRUE(eventually([&] { return f.stored().size() == 1; }));
    EXPECT_FALSE(f.notice().isShown());

    // With the stored lead of 2 minutes, 290 s is more than 120 s and nothing shows. With 5
    // minutes it is less than 300 s, so the notice must appear at once, without the clock moving.
    f.reminders().setLeadMinutes(5);
    EXPECT_TRUE(f.notice().isShown()) << "290 s ahead is inside five minutes";
    EXPECT_EQ(settled(f.db.getSetting(QStringLiteral("reminder_lead_minutes"))).value_or(""), "5");
}

TEST(ReminderNotice, ToggleClearsAndRefusesWhatHasEnded) {
    Fixture f;
    f.notice();
    RouterHarness::settle();
    const Record show = Fixture::programmeIn("Quiz", 3600);
    f.reminders().toggle(f.channel, show);
    // The second toggle follows with no event loop turn between them, so the reminder is cleared
    // while its write may still be under way.
    f.reminders().toggle(f.channel, show);
    EXPECT_FALSE(f.reminders().has(show));
    f.reminders().toggle(f.channel, Fixture::programmeIn("Over", -7200));
    EXPECT_TRUE(f.reminders().reminders().isEmpty());
    RouterHarness::settle();
    EXPECT_TRUE(eventually([&] { return f.stored().isEmpty(); }))
        << "a reminder cleared before its write landed is not left in the store";
}

TEST(ReminderListDialog, OkRemovesTheFocusedReminderAndTheLeadRowStoresItsChoice) {
    Fixture f;
    f.notice();
    RouterHarness::settle();
    f.reminders().toggle(f.channel, Fixture::programmeIn("First", 3600));
    f.reminders().toggle(f.channel, Fixture::programmeIn("Second", 7200));
    ASSERT_TRUE(eventually([&] { return f.stored().size() == 2; }));

    ReminderListDialog list(f.reminders());
    // Three rows: the lead time first, then the two reminders.
    ASSERT_EQ(list.count(), 3);
    // Right on the lead row changes the default of one minute to two. The two Downs then pass
    // "First" and stop on "Second", which Return removes.
    list.handleKey(KeyPress{Qt::Key_Right, Qt::NoModifier, {}, false});
    EXPECT_EQ(f.reminders().leadMinutes(), 2);
    list.handleKey(KeyPress{Qt::Key_Down, Qt::NoModifier, {}, false});
    list.handleKey(KeyPress{Qt::Key_Down, Qt::NoModifier, {}, false});
    list.handleKey(KeyPress{Qt::Key_Return, Qt::NoModifier, {}, false});
    ASSERT_TRUE(eventually([&] { return f.stored().size() == 1; }));
    EXPECT_EQ(f.stored().value(0).title, "First");
    EXPECT_EQ(list.count(), 3) << "the removed row stays, so the focus stays put";
}
