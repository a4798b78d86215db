/*
 * Sends Qt key events to a shown window and checks that the dispatcher offers each press to the
 * current screen first and passes on only what the screen leaves unhandled. The path of a key can
 * be read at both ends: `seen` holds what the screen was given, and typed() what reached the
 * focused text field.
 */
#include "core/ui/KeyDispatcher.h"
#include "support/RouterHarness.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Takes Down only; records everything it is given.
class RecordingScreen : public Screen {
public:
    using Screen::Screen;
    KeyResult handleKey(const KeyPress& key) override {
        // Recorded before the decision, so refused keys are listed too. An entry is the key code
        // in decimal, with "r" added for a repeat.
        seen << QStringLiteral("%1%2").arg(key.key).arg(key.isRepeat ? "r" : "");
        return key.is(Qt::Key_Down) ? KeyResult::Handled : KeyResult::Unhandled;
    }
    QStringList seen;
};

// Member order matters on destruction: the field goes before the window that shows it and the
// engine that made it, and the dispatcher before the harness it asks for the screen.
struct Fixture {
    Fixture()
        : harness({RouteDefinition{
              QStringLiteral("/"), PageKind::Default, 250, QUrl(),
              [](const ScreenContext& c) -> Screen* { return new RecordingScreen(c); }}}),
          dispatcher([this] { return harness.router->currentScreen(); }) {
        // The dispatcher holds a function and not a screen, so it could be built before this
        // creates one.
        harness.router->go(QStringLiteral("/"));
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nTextInput { width: 200; height: 40 }", QUrl());
        // create() hands ownership to the caller, and `field` takes it. Setting the parent item
        // below only places the field in the window.
        field.reset(qobject_cast<QQuickItem*>(component.create()));
        field->setParentItem(window.contentItem());
        window.resize(300, 100);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        field->forceActiveFocus();
        dispatcher.install(&window);
    }
    RecordingScreen* screen() {
        // The cast is unchecked; it holds because the only route in the table builds a
        // RecordingScreen.
        return static_cast<RecordingScreen*>(harness.router->currentScreen());
    }
    QString typed() const { return field->property("text").toString(); }

    RouterHarness harness;
    KeyDispatcher dispatcher;
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> field;
};

} // namespace

TEST(KeyDispatcher, KeyDownAndRepeatReachTheScreenKeyUpNever) {
    Fixture f;
    QTest::keyPress(&f.window, Qt::Key_Down);
    QTest::keyRelease(&f.window, Qt::Key_Down);
    QTest::sendKeyEvent(QTest::Press, &f.window, Qt::Key_Down, QString(), Qt::NoModifier);
    // Built by hand because the last argument marks it as an auto-repeat.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier, QString(), true);
    QCoreApplication::sendEvent(&f.window, &repeat);
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Up, Qt::NoModifier);
    QCoreApplication::sendEvent(&f.window, &up);
    // Five events went in and three entries come out: both releases are missing.
    EXPECT_EQ(f.screen()->seen,
              QStringList({QString::number(Qt::Key_Down), QString::number(Qt::Key_Down),
                           QString::number(Qt::Key_Up) + "r"}));
}

TEST(KeyDispatcher, UnhandledKeysGoOnToTheFocusedTextFieldHandledOnesDoNot) {
    Fixture f;
    QTest::keyClick(&f.window, 'a');
    QTest::keyClick(&f.window, 'b');
    QTest::keyClick(&f.window, Qt::Key_Down); // handled by the screen: the field never sees it
    QTest::keyClick(&f.window, Qt::Key_Backspace);
    QTest::keyClick(&f.window, 'c');
    // "ab" loses its b to Backspace and gains c. Down leaves no trace in the field.
    EXPECT_EQ(f.typed(), "ac");
    // One entry for each of the five clicks, as releases are not offered.
    EXPECT_EQ(f.screen()->seen.size(), 5);
}
