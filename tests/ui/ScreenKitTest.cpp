/*
 * Exercises the Screen base class without any QML, and ClockTicker on its own. Fixture opens /kit
 * in a router whose routes have no views, and KitScreen makes the Screen members the tests call
 * accessible. Keys enter through press() and are offered to the keyboard first, then to the top
 * dialog, then to the screen's handleKey(), so screenKeys shows what got through both. The task
 * tests wait on the real event loop, while the ticker test moves a ManualClock by hand.
 */
#include "core/database/StorageError.h"
#include "core/ui/ClockTicker.h"
#include "core/ui/GlobalSidebar.h"
#include "support/RouterHarness.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <qcoro/qcorotimer.h>

#include <stdexcept>

namespace {

// A screen that starts whatever the test hands it through the kit's run().
class KitScreen : public Screen {
public:
    using Screen::handleSidebarKey;
    using Screen::openDialog;
    using Screen::run;
    using Screen::Screen;
    // Notes the key before handling it, so screenKeys also holds keys that the sidebar then
    // declines. Movies is passed as the section this screen belongs to, which makes Return on that
    // entry do nothing.
    KeyResult handleKey(const KeyPress& key) override {
        screenKeys << key.key;
        return handleSidebarKey(key, GlobalSidebar::Movies);
    }
    QList<int> screenKeys;
};

// This coroutine has no suspension point, so the task is already finished when run() receives it;
// run() must deliver such a result too.
QCoro::Task<int> answers(int value) {
    co_return value;
}

struct Fixture {
    Fixture()
        : harness(
              {RouteDefinition{QStringLiteral("/kit"), PageKind::Default, 250, QUrl(),
                               [](const ScreenContext& c) -> Screen* { return new KitScreen(c); }},
               RouteDefinition{QStringLiteral("/"), PageKind::Default, 250, QUrl(),
                               [](const ScreenContext& c) -> Screen* { return new Screen(c); }},
               RouteDefinition{QStringLiteral("/series"), PageKind::Default, 250, QUrl(),
                               [](const ScreenContext& c) -> Screen* { return new Screen(c); }}}) {
        harness.router->go(QStringLiteral("/kit"));
        // The cast holds because the /kit factory creates a KitScreen.
        screen = static_cast<KitScreen*>(harness.router->currentScreen());
    }
    RouterHarness harness;
    // Not owned here, and of use only while /kit is open: tests that navigate away do not touch it
    // afterwards.
    KitScreen* screen = nullptr;
};

// A task that throws once the event loop turns.
QCoro::Task<int> throwsSoon(QString message, bool storage) {
    // The sleep puts the throw after run() has returned, so the error has to travel through the
    // waiting task. The message is taken by value because the coroutine still needs it after the
    // caller's temporary is gone.
    co_await QCoro::sleepFor(std::chrono::milliseconds(1));
    if (storage) {
        throw StorageError(message);
    }
    throw std::runtime_error(message.toStdString());
}

// Keeps the event loop turning until the condition holds, for at most two seconds, and returns
// false when time runs out, so callers have to assert the result.
bool waitUntil(const std::function<bool()>& done) {
    return QTest::qWaitFor(done, 2000);
}

} // namespace

TEST(ScreenRun, ATaskErrorReachesOnError) {
    Fixture f;
    QString seen;
    int value = 0;
    f.screen->run(
        throwsSoon(QStringLiteral("disk full"), false), [&](int v) { value = v; },
        [&](const std::exception& e) { seen = QString::fromUtf8(e.what()); });
    ASSERT_TRUE(waitUntil([&] { return !seen.isEmpty(); }));
    EXPECT_EQ(seen, "disk full");
    // Still 0, so the result callback did not run along with the error callback.
    EXPECT_EQ(value, 0);

    // The same screen takes a second task after the failed one, this time without an error
    // callback.
    f.screen->run(answers(7), [&](int v) { value = v; });
    ASSERT_TRUE(waitUntil([&] { return value != 0; }));
    EXPECT_EQ(value, 7);
}

TEST(ScreenRun, WithoutOnErrorAStorageErrorBecomesAnErrorMessage) {
    Fixture f;
    // The lambda is called on the spot and its closure is destroyed at the end of this statement,
    // while the coroutine still sleeps. It must therefore capture nothing.
    f.screen->run(QCoro::Task<>([]() -> QCoro::Task<> {
        co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        throw StorageError(QStringLiteral("The database is locked"));
    }()));
    ASSERT_TRUE(waitUntil([&] { return !f.screen->message().isEmpty(); }));
    EXPECT_EQ(f.screen->message(), "The database is locked");
    EXPECT_EQ(f.screen->messageKind(), "error");
}

TEST(ScreenRun, ALeftScreenHearsNothing) {
    Fixture f;
    bool called = false;
    f.screen->run(
        throwsSoon(QStringLiteral("late"), true), [](int) {},
        [&](const std::exception&) { called = true; });
    // The screen is left before the event loop has turned, so the task is still in its 1 ms sleep
    // and throws only after this.
    f.harness.router->go(QStringLiteral("/"));
    // Nothing signals that a callback stayed away, so the test waits a fixed 30 ms, well past the
    // 1 ms sleep, before it looks.
    QTest::qWait(30);
    EXPECT_FALSE(called);
}

TEST(ScreenDialog, TheTopDialogTakesKeysFirstAndBackClosesOnlyIt) {
    Fixture f;
    QSignalSpy changed(f.screen, &Screen::activeDialogChanged);
    auto& dialog = f.screen->openDialog(std::make_unique<TvDialogModel>(QStringLiteral("Sure?")));
    dialog.addButton(QStringLiteral("OK"), {});
    EXPECT_EQ(f.screen->activeDialog(), &dialog);
    EXPECT_EQ(press(f.screen, Qt::Key_Down), KeyResult::Handled);
    EXPECT_EQ(press(f.screen, Qt::Key_Escape), KeyResult::Handled);
    EXPECT_TRUE(f.screen->screenKeys.isEmpty()) << "the screen saw none of the dialog's keys";
    EXPECT_EQ(f.screen->activeDialog(), nullptr);
    // One signal for the opening and one for the closing; the Down key in between and the added
    // button cause none.
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(f.harness.router->currentPath(), "/kit") << "Back closed the dialog, not the screen";
    press(f.screen, Qt::Key_Down);
    EXPECT_EQ(f.screen->screenKeys, QList<int>({Qt::Key_Down}));
}

TEST(ScreenKeyboard, ADialogTextRowTypesOnTheKeyboardWhichTakesKeysBeforeTheDialog) {
    Fixture f;
    auto& dialog = f.screen->openDialog(std::make_unique<TvDialogModel>(QStringLiteral("Guide")));
    QString url = QStringLiteral("ht");
    // The callback gets the whole text after each edit, here "htk" and then "ht". It keeps a copy
    // in url and writes the text back into the dialog's first row.
    const int row = dialog.addTextRow(QStringLiteral("Guide URL"), {}, url, [&](const QString& t) {
        url = t;
        dialog.setOptionValue(0, t);
    });
    dialog.addButton(QStringLiteral("Save"), {});
    QSignalSpy changed(f.screen, &Screen::keyboardChanged);
    press(f.screen, Qt::Key_Return);
    ASSERT_NE(f.screen->keyboard(), nullptr);
    // The keyboard starts on "a" and Down leads to "k", so Return turns "ht" into "htk". Delete
    // then removes the last character again.
    press(f.screen, Qt::Key_Down); // "k"
    press(f.screen, Qt::Key_Return);
    EXPECT_EQ(url, "htk");
    press(f.screen, Qt::Key_Delete);
    EXPECT_EQ(url, "ht");
    EXPECT_EQ(dialog.focusIndex(), row) << "the dialog saw none of the keyboard's keys";
    press(f.screen, Qt::Key_Escape);
    EXPECT_EQ(f.screen->keyboard(), nullptr);
    EXPECT_EQ(f.screen->activeDialog(), &dialog) << "Back closed the keyboard only";
    EXPECT_EQ(changed.count(), 2);
    // A dialog that goes away takes its keyboard with it.
    press(f.screen, Qt::Key_Return);
    ASSERT_NE(f.screen->keyboard(), nullptr);
    dialog.close();
    EXPECT_EQ(f.screen->keyboard(), nullptr);
    EXPECT_TRUE(f.screen->screenKeys.isEmpty());
}

TEST(ScreenSidebar, TheRailMovesKeepsItsEndsAndOpensOtherSections) {
    Fixture f;
    f.screen->setFocus(QStringLiteral("sidebar"), GlobalSidebar::Back);
    EXPECT_EQ(press(f.screen, Qt::Key_Up), KeyResult::Handled);
    EXPECT_EQ(f.screen->focusIndex(), GlobalSidebar::Back);
    // The rail declines Right, which leaves the key to the screen that called handleSidebarKey().
    EXPECT_EQ(press(f.screen, Qt::Key_Right), KeyResult::Unhandled);
    // Six presses take the focus from Back to Settings at the other end of the rail.
    for (int i = 0; i < 6; ++i) {
        press(f.screen, Qt::Key_Down);
    }
    EXPECT_EQ(f.screen->focusIndex(), GlobalSidebar::Settings);
    f.screen->setFocusIndex(GlobalSidebar::Movies);
    press(f.screen, Qt::Key_Return);
    EXPECT_EQ(f.harness.router->currentPath(), "/kit") << "its own section does nothing";
    // Down moves from Movies to Series, whose Return does navigate because it is not this screen's
    // own section.
    press(f.screen, Qt::Key_Down);
    press(f.screen, Qt::Key_Return);
    EXPECT_EQ(f.harness.router->currentPath(), "/series");
}

TEST(ClockTicker, TicksOnEachNewSecondOfTheInjectedClock) {
    ManualClock clock;
    clock.setWallTime(QDateTime(QDate(2026, 3, 7), QTime(13, 7, 5, 400)));
    ClockTicker ticker(clock);
    QSignalSpy ticks(&ticker, &ClockTicker::nowChanged);
    ticker.start();
    EXPECT_EQ(ticks.count(), 1);
    // The clock starts at 5.400 s, so the next full second is 600 ms away: 599 ms add no tick, one
    // more brings 13:07:06. The first tick came from start() itself, and the 3000 ms below add
    // three, which makes five.
    clock.advance(599);
    EXPECT_EQ(ticks.count(), 1);
    clock.advance(1);
    EXPECT_EQ(ticks.count(), 2);
    EXPECT_EQ(ticker.now().time(), QTime(13, 7, 6));
    clock.advance(3000);
    EXPECT_EQ(ticks.count(), 5);
    ticker.stop();
    clock.advance(5000);
    EXPECT_EQ(ticks.count(), 5);
    // stop() must also withdraw the timer it had waiting, not just ignore it when it fires.
    EXPECT_EQ(clock.pendingCount(), 0);
}
