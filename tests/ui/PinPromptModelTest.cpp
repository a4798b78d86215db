#include "core/ui/PinPromptModel.h"

#include "support/RouterHarness.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

struct Prompt {
    Prompt()
        : model("XXX", [this](QString pin) -> QCoro::Task<PinVerdict> {
              tried << pin;
              co_return PinVerdict{pin == "2580", pin == "2580" ? 0 : wait};
          }) {
        QObject::connect(&model, &PinPromptModel::finished,
                         [this](PinPromptModel::Outcome o) { outcomes << o; });
    }
    void keys(std::initializer_list<int> list) {
        for (const int k : list) {
            EXPECT_EQ(model.handleKey(KeyPress{k, Qt::NoModifier, {}, false}), KeyResult::Handled);
        }
        QTest::qWait(1);
    }
    // Turns each digit row with Right (or Left for 9), then Unlock.
    void enter(const QString& pin) {
        for (const QChar c : pin) {
            const int d = c.digitValue();
            for (int i = 0; i < d; ++i) {
                keys({Qt::Key_Right});
            }
            keys({Qt::Key_Down});
        }
        keys({Qt::Key_Return});
    }

    QStringList tried;
    qint64 wait = 0; // what a wrong PIN makes the user wait
    QList<PinPromptModel::Outcome> outcomes;
    PinPromptModel model;
};

} // namespace

TEST(PinPrompt, TheRowsSpellThePinAndUnlockChecksIt) {
    Prompt p;
    p.keys({Qt::Key_Left}); // 0 turns round to 9
    EXPECT_EQ(p.model.entered(), "9000");
    p.keys({Qt::Key_Right}); // back to 0
    p.enter("1111");
    EXPECT_EQ(p.tried, QStringList({"1111"}));
    EXPECT_TRUE(p.outcomes.isEmpty());
    EXPECT_EQ(p.model.message(), "Wrong PIN. 2 tries left.");
    // A wrong PIN puts every digit back to 0 and the focus on the first.
    EXPECT_EQ(p.model.entered(), "0000");
    EXPECT_EQ(p.model.focusIndex(), 0);
    p.enter("2580");
    EXPECT_EQ(p.tried.last(), "2580");
    EXPECT_EQ(p.outcomes, QList<PinPromptModel::Outcome>({PinPromptModel::Outcome::Granted}));
    EXPECT_FALSE(p.model.isOpen());
}

TEST(PinPrompt, NumberKeysTypeThePinAndEndOnUnlock) {
    Prompt p;
    p.keys({Qt::Key_Down, Qt::Key_7}); // the second digit first: typing starts where the focus is
    EXPECT_EQ(p.model.entered(), "0700");
    p.keys({Qt::Key_Up, Qt::Key_Up, Qt::Key_2, Qt::Key_5, Qt::Key_8, Qt::Key_0});
    EXPECT_EQ(p.model.entered(), "2580");
    EXPECT_EQ(p.model.focusIndex(), PinPromptModel::kLength) << "on Unlock";
    // On the buttons a number key changes nothing.
    p.keys({Qt::Key_9});
    EXPECT_EQ(p.model.entered(), "2580");
    p.keys({Qt::Key_Return});
    EXPECT_EQ(p.outcomes, QList<PinPromptModel::Outcome>({PinPromptModel::Outcome::Granted}));
}

TEST(PinPrompt, ThreeWrongEntriesCloseIt) {
    Prompt p;
    for (int i = 0; i < 3; ++i) {
        p.enter("1111");
    }
    EXPECT_EQ(p.tried.size(), 3);
    EXPECT_EQ(p.outcomes,
              QList<PinPromptModel::Outcome>({PinPromptModel::Outcome::TooManyAttempts}));
    EXPECT_FALSE(p.model.isOpen());
}

TEST(PinPrompt, BackCancels) {
    Prompt p;
    p.keys({Qt::Key_Escape});
    EXPECT_EQ(p.outcomes, QList<PinPromptModel::Outcome>({PinPromptModel::Outcome::Cancelled}));
    EXPECT_FALSE(p.model.isOpen());
}

TEST(PinPrompt, AWaitIsCountedDownAndNothingIsCheckedMeanwhile) {
    Prompt p;
    p.wait = 30;
    p.enter("1111");
    EXPECT_EQ(p.model.message(), "Too many wrong PINs. Try again in 30 s.");
    EXPECT_EQ(p.model.waitLeft(), 30);
    EXPECT_TRUE(p.model.isOpen()) << "a wait is not one of the prompt's three tries";
    p.enter("2580");
    EXPECT_EQ(p.tried, QStringList({"1111"})) << "no PIN is checked while the user waits";
    EXPECT_EQ(p.model.message(), "Too many wrong PINs. Try again in 30 s.");
    EXPECT_TRUE(p.outcomes.isEmpty());
}
