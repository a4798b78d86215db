#include "SettingsFixture.h"
#include "core/database/SettingKeys.h"
#include "core/services/ParentalControl.h"
#include "core/services/ParentalPin.h"
#include "core/ui/PinPromptModel.h"
#include "features/settings/ParentalPinFlow.h"
#include "features/settings/SettingsScreen.h"

#include <gtest/gtest.h>

namespace {

// The parental dialog's rows.
enum Row { LockSwitch, BlockSwitch, ChangeButton, ResetButton, DoneButton };

const QString kOwnPin = QStringLiteral("4321");
const QString kWrongPin = QStringLiteral("9999");

class ParentalSettingsTest : public ::testing::Test {
public:
    // The settings screen with the lock on and the user's own PIN, the parental dialog open.
    void SetUp() override {
        storetest::wait(f.db().setSetting(settingkeys::kParentalLock, "On"));
        storetest::wait(ParentalControl(f.db()).setPin(kOwnPin));
        screen = f.open<SettingsScreen>(QStringLiteral("/settings"));
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(SettingsFixture::until([&] { return screen->isLoaded(); }));
        screen->tapCard(SettingsScreen::indexOfCard("parental"));
        ASSERT_NE(screen->activeDialog(), nullptr);
    }

    void choose(Row row) {
        screen->activeDialog()->setFocusIndex(row);
        press(screen, Qt::Key_Return);
        RouterHarness::settle();
    }
    // The PIN prompt on top, or null.
    PinPromptModel* prompt() { return qobject_cast<PinPromptModel*>(screen->activeDialog()); }
    // Types four digits into the prompt on top and waits until it has answered.
    void type(const QString& pin) {
        PinPromptModel* p = prompt();
        ASSERT_NE(p, nullptr);
        const QPointer<PinPromptModel> alive(p);
        for (const QChar c : pin) {
            press(screen, Qt::Key_0 + c.digitValue());
        }
        ASSERT_TRUE(SettingsFixture::until([&] { return !alive || !alive->checking(); }));
        RouterHarness::settle();
    }
    bool pinIs(const QString& pin) {
        return storetest::wait(ParentalControl(f.db()).verifyPin(pin));
    }
    QString lock() {
        return storetest::wait(f.db().getSetting(settingkeys::kParentalLock)).value_or("<absent>");
    }

    SettingsFixture f;
    SettingsScreen* screen = nullptr;
};

} // namespace

// Turning the lock off, changing and resetting the PIN each ask for the current PIN first; a
// wrong one changes nothing and leaves the prompt up.
TEST_F(ParentalSettingsTest, LockOffChangeAndResetTakeTheCurrentPin) {
    const struct {
        const char* name;
        Row row;
        // Digits after the current PIN (the new PIN twice for a change).
        QString then;
        std::function<bool(ParentalSettingsTest&)> done;
    } cases[] = {
        {"lock off", LockSwitch, {}, [](ParentalSettingsTest& t) { return t.lock() == "Off"; }},
        {"reset",
         ResetButton,
         {},
         [](ParentalSettingsTest& t) { return t.pinIs(ParentalPin::defaultPin()); }},
        {"change", ChangeButton, "13571357",
         [](ParentalSettingsTest& t) { return t.pinIs("1357"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        choose(c.row);
        ASSERT_NE(prompt(), nullptr);
        EXPECT_EQ(prompt()->title(), ParentalPinFlow::kCurrentTitle);
        EXPECT_EQ(lock(), "On") << "nothing changes before the PIN";
        type(kWrongPin);
        ASSERT_NE(prompt(), nullptr) << "a wrong PIN keeps the prompt up";
        EXPECT_EQ(prompt()->message(), "Wrong PIN. 2 tries left.");
        EXPECT_EQ(lock(), "On");
        EXPECT_TRUE(pinIs(kOwnPin));
        type(kOwnPin);
        if (!c.then.isEmpty()) {
            ASSERT_NE(prompt(), nullptr);
            EXPECT_EQ(prompt()->title(), ParentalPinFlow::kNewTitle);
            EXPECT_EQ(prompt()->enteredCount(), 0) << "the new PIN starts empty";
            type(c.then.left(4));
            ASSERT_NE(prompt(), nullptr);
            EXPECT_EQ(prompt()->title(), ParentalPinFlow::kConfirmTitle);
            type(c.then.mid(4));
        }
        EXPECT_EQ(prompt(), nullptr);
        EXPECT_TRUE(SettingsFixture::until([&] { return c.done(*this); }));
    }
}

TEST_F(ParentalSettingsTest, ANewPinTypedDifferentlyTheSecondTimeIsRefused) {
    choose(ChangeButton);
    type(kOwnPin);
    type("1357");
    type("1358");
    ASSERT_NE(prompt(), nullptr);
    EXPECT_EQ(prompt()->title(), ParentalPinFlow::kNewTitle) << "the choice starts over";
    EXPECT_EQ(prompt()->message(), ParentalPinFlow::kMismatch);
    EXPECT_TRUE(pinIs(kOwnPin));
    // Cancelling there keeps the old PIN.
    press(screen, Qt::Key_Escape);
    RouterHarness::settle();
    EXPECT_EQ(prompt(), nullptr);
    EXPECT_TRUE(pinIs(kOwnPin));
    EXPECT_FALSE(pinIs("1357"));
}

// The prompts of the settings count wrong PINs with the same throttle as every other PIN
// question: past the free tries the user must wait, even after reopening the prompt.
TEST_F(ParentalSettingsTest, TheCurrentPinIsThrottledLikeEveryPinQuestion) {
    for (int i = 0; i < ParentalControl::kFreeAttempts; ++i) {
        if (!prompt()) {
            choose(ResetButton);
        }
        type(kWrongPin);
    }
    if (!prompt()) {
        choose(ResetButton);
    }
    type(kOwnPin);
    ASSERT_NE(prompt(), nullptr);
    EXPECT_TRUE(prompt()->message().startsWith("Too many wrong PINs. Try again in"))
        << prompt()->message().toStdString();
    EXPECT_TRUE(pinIs(kOwnPin)) << "the right PIN is not even checked while the user waits";
}
