/*
 * Tests the PIN prompt first as a bare model fed with key presses, then as part of the app's real
 * view. The Prompt fixture supplies a checking function that accepts only 2580, notes which PINs
 * were tried and collects the outcomes, so a test can tell an entry that was refused from one that
 * was never checked. The last test draws the dialog in a window, saves pictures of it at two sizes
 * and expects no QML warnings.
 */
#include "core/ui/PinPromptModel.h"

#include "core/router/PlaceholderScreen.h"
#include "core/ui/QmlView.h"
#include "support/QmlWarningCatcher.h"
#include "support/RouterHarness.h"

#include <QDir>
#include <QMetaProperty>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Outcome = PinPromptModel::Outcome;

struct Prompt {
    Prompt()
        : model("Enter Parental PIN", "\"XXX\" is locked",
                [this](QString pin) -> QCoro::Task<PinVerdict> {
                    tried << pin;
                    // The verdict holds whether the PIN was right and how many seconds to wait.
                    // With the default wait of 0 a wrong PIN costs one of the prompt's tries; a
                    // positive wait starts a countdown instead.
                    co_return PinVerdict{pin == "2580", pin == "2580" ? 0 : wait};
                }) {
        QObject::connect(&model, &PinPromptModel::finished,
                         [this](PinPromptModel::Outcome o) { outcomes << o; });
    }
    void keys(std::initializer_list<int> list) {
        for (const int k : list) {
            // The open prompt has to take each key itself, even one that changes nothing.
            EXPECT_EQ(model.handleKey(KeyPress{k, Qt::NoModifier, {}, false}), KeyResult::Handled);
        }
        // A short turn of the event loop lets a check that has been started deliver its result
        // before the test looks.
        QTest::qWait(1);
    }
    void type(const QString& pin) {
        for (const QChar c : pin) {
            keys({Qt::Key_0 + c.digitValue()});
        }
    }

    QStringList tried;
    qint64 wait = 0; // what a wrong PIN makes the user wait
    QList<Outcome> outcomes;
    // Declared last, so the lists and the wait that its callbacks use through the captured pointer
    // are built before it and destroyed after it.
    PinPromptModel model;
};

// Every text the prompt gives its view, to show that the digits typed are none of them.
QStringList shownTexts(const PinPromptModel& model) {
    QStringList texts;
    const QMetaObject* meta = model.metaObject();
    // Starts at 0, so inherited properties are read too. Going through the meta-object means that
    // a property added later is covered without a change here.
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QVariant value = meta->property(i).read(&model);
        if (value.canConvert<QStringList>()) {
            texts << value.toStringList();
        }
        // Numbers convert to text as well, so numeric properties are searched along with the real
        // texts.
        if (value.canConvert<QString>()) {
            texts << value.toString();
        }
    }
    return texts;
}

// Makes the dialog-opening method callable from the test and inherits the constructors, so a route
// can create this page like any other screen.
class DialogPage : public PlaceholderScreen {
public:
    using PlaceholderScreen::PlaceholderScreen;
    using Screen::openDialog;
};

} // namespace

TEST(PinPrompt, StartsEmptyShowsOnlyHowManyDigitsAndChecksTheFourth) {
    Prompt p;
    EXPECT_EQ(p.model.enteredCount(), 0);
    p.type("258");
    EXPECT_EQ(p.model.enteredCount(), 3);
    EXPECT_TRUE(p.tried.isEmpty()) << "nothing is checked before the fourth digit";
    // Looks for the digits as one run, since a lone digit could turn up for other reasons, such as
    // the number of digits entered.
    for (const QString& text : shownTexts(p.model)) {
        EXPECT_FALSE(text.contains("258")) << text.toStdString();
    }
    // Backspace takes the last digit back (and on an empty entry does nothing, as a text row).
    p.keys({Qt::Key_Backspace, Qt::Key_Backspace, Qt::Key_Backspace, Qt::Key_Backspace});
    // Four Backspaces were sent for three digits, so the last one met an empty entry and left the
    // prompt open.
    EXPECT_EQ(p.model.enteredCount(), 0);
    EXPECT_TRUE(p.model.isOpen());

    p.type("1111");
    EXPECT_EQ(p.tried, QStringList({"1111"}));
    // One of the three tries is used up, which leaves two.
    EXPECT_EQ(p.model.message(), "Wrong PIN. 2 tries left.");
    EXPECT_EQ(p.model.enteredCount(), 0) << "a wrong PIN empties the boxes";
    EXPECT_TRUE(p.outcomes.isEmpty());
    p.type("2580");
    EXPECT_EQ(p.outcomes, QList<Outcome>({Outcome::Granted}));
    EXPECT_FALSE(p.model.isOpen());
}

TEST(PinPrompt, ThePadTypesThePinWithArrowsAlone) {
    Prompt p;
    EXPECT_EQ(p.model.padFocus(), 0) << "on 1";
    // 2 (right of 1), 5 (below), 8 (below), 0 (below, the middle of the last row).
    p.keys({Qt::Key_Right, Qt::Key_Return, Qt::Key_Down, Qt::Key_Return, Qt::Key_Down,
            Qt::Key_Return, Qt::Key_Down});
    // Focus has reached 0 but it has not been pressed, so the entry is still "258".
    EXPECT_EQ(p.model.padFocus(), PinPromptModel::PadZero);
    // The confirm key with three digits asks for the fourth and checks nothing.
    p.keys({Qt::Key_Right, Qt::Key_Return});
    EXPECT_EQ(p.model.message(), "Enter all 4 digits.");
    EXPECT_TRUE(p.tried.isEmpty());
    // The pad does not wrap: Right on the last column stays.
    p.keys({Qt::Key_Right});
    EXPECT_EQ(p.model.padFocus(), PinPromptModel::PadConfirm);
    // Left goes back from confirm to 0, and Return types it as the fourth digit. That alone starts
    // the check; confirm is not needed.
    p.keys({Qt::Key_Left, Qt::Key_Return});
    EXPECT_EQ(p.tried, QStringList({"2580"}));
    EXPECT_EQ(p.outcomes, QList<Outcome>({Outcome::Granted}));
}

TEST(PinPrompt, ThreeWrongEntriesCloseItAndBackCancels) {
    Prompt p;
    for (int i = 0; i < 3; ++i) {
        p.type("1111");
    }
    // All three entries reached the check, and only the last one ended the prompt, with a single
    // outcome.
    EXPECT_EQ(p.tried.size(), 3);
    EXPECT_EQ(p.outcomes, QList<Outcome>({Outcome::TooManyAttempts}));
    EXPECT_FALSE(p.model.isOpen());

    Prompt q;
    q.type("25");
    q.keys({Qt::Key_Escape});
    EXPECT_EQ(q.outcomes, QList<Outcome>({Outcome::Cancelled}));
    EXPECT_FALSE(q.model.isOpen());
    // Cancelling also empties the entry, so the two digits typed do not stay behind in the closed
    // prompt.
    EXPECT_EQ(q.model.enteredCount(), 0);
}

TEST(PinPrompt, AWaitIsCountedDownAndNothingIsCheckedMeanwhile) {
    Prompt p;
    p.wait = 30;
    p.type("1111");
    EXPECT_EQ(p.model.message(), "Too many wrong PINs. Try again in 30 s.");
    EXPECT_EQ(p.model.waitLeft(), 30);
    EXPECT_TRUE(p.model.isOpen()) << "a wait is not one of the prompt's three tries";
    // Even the right PIN is dropped during the wait: it is neither checked nor left in the boxes.
    p.type("2580");
    EXPECT_EQ(p.tried, QStringList({"1111"})) << "no PIN is checked while the user waits";
    EXPECT_EQ(p.model.enteredCount(), 0);
    EXPECT_TRUE(p.outcomes.isEmpty());
}

TEST(PinPrompt, IsDrawnWithoutWarnings) {
    RouterHarness harness(
        {RouteDefinition{QStringLiteral("/pin"), PageKind::Default, 0,
                         qmlView(QStringLiteral("core/router/PlaceholderScreenView.qml")),
                         [](const ScreenContext& c) -> Screen* { return new DialogPage(c); }}});
    {
        // Declared first in this block, so it outlives the engine and the window and also hears
        // warnings raised while they are torn down, though the check below reads only those up to
        // that point.
        QmlWarningCatcher warnings;
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQuickWindow window;
        window.resize(1920, 1080);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        harness.router->setViewAttached(true);
        QQmlComponent component(&engine, qmlView(QStringLiteral("main/IptvApp.qml")));
        ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
        std::unique_ptr<QQuickItem> root(
            qobject_cast<QQuickItem*>(component.createWithInitialProperties(
                {{QStringLiteral("router"), QVariant::fromValue(harness.router.get())}})));
        ASSERT_NE(root, nullptr);
        root->setParentItem(window.contentItem());
        // A visual parent does not size its child, so the size is set by hand here and again after
        // the window is resized.
        root->setSize(window.contentItem()->size());
        harness.router->go(QStringLiteral("/pin"));
        QTest::qWait(100);

        auto* page = static_cast<DialogPage*>(harness.router->currentScreen());
        // The checking function is only a filler: two digits are typed, and a check needs four.
        auto& prompt = static_cast<PinPromptModel&>(page->openDialog(PinPromptModel::unlocking(
            QStringLiteral("XXX Night"),
            [](QString) -> QCoro::Task<PinVerdict> { co_return PinVerdict{}; })));
        press(page, Qt::Key_4);
        press(page, Qt::Key_7);
        press(page, Qt::Key_Down);
        QTest::qWait(200);
        EXPECT_EQ(prompt.enteredCount(), 2);
        const QString shots = QStringLiteral(QT_TESTCASE_BUILDDIR "/../e2e-shots");
        QDir().mkpath(shots);
        // The pictures are only saved, not compared with anything, so a change in looks does not
        // fail the test.
        window.grabWindow().save(shots + QStringLiteral("/view-pin-prompt-1920.png"));
        window.resize(1280, 720);
        root->setSize(QSizeF(1280, 720));
        QTest::qWait(200);
        window.grabWindow().save(shots + QStringLiteral("/view-pin-prompt-1280.png"));
        press(page, Qt::Key_Escape);
        QTest::qWait(100);
        EXPECT_EQ(page->activeDialog(), nullptr);
        EXPECT_TRUE(warnings.warnings().isEmpty())
            << warnings.warnings().join(QLatin1Char('\n')).toStdString();
        // The item tree goes first, while the window and the engine it was created with still
        // exist.
        root.reset();
    }
    RouterHarness::settle();
}
