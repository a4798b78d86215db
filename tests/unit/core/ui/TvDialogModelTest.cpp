/*
 * Sends keys to a TvDialogModel and checks which row reacts, what its callback receives and
 * whether the dialog closes. Apart from the pure option cycling, a test builds its own model, adds
 * rows and then works on it through handleKey. Rows are numbered from 0 in the order they are
 * added, and focusIndex(), data() and the setters use that number. An open dialog answers Handled
 * even to keys that change nothing, so the tests read the callbacks and the closed signal as well
 * as the result.
 */
#include "core/ui/TvDialogModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// The key goes in without modifiers or text, so the text row test builds its own KeyPress.
KeyResult press(TvDialogModel& d, int key, bool repeat = false) {
    return d.handleKey(KeyPress{key, Qt::NoModifier, {}, repeat});
}

struct CycleCase {
    const char* current;
    int direction;
    const char* expected;
};

} // namespace

TEST(TvDialogModel, CycleGoesRoundTheOptions) {
    const QStringList abc{"A", "B", "C"};
    const CycleCase cases[] = {
        {"C", +1, "A"},
        {"C", -1, "B"},
        {"A", -1, "C"},
        {"B", +1, "C"},
        // A value not among the options sits just before the first.
        {"X", +1, "A"},
        {"X", -1, "B"},
    };
    for (const auto& c : cases) {
        // If "X" counts as index -1, a step of -1 gives -2, which wraps round three options to
        // index 1, "B", and not to the last option.
        const auto i = TvDialogModel::cycledOption(abc, c.current, c.direction);
        ASSERT_TRUE(i.has_value());
        EXPECT_EQ(abc[*i], c.expected) << c.current << " " << c.direction;
    }
    // With no options there is no index to give, hence an empty optional instead of 0.
    EXPECT_FALSE(TvDialogModel::cycledOption({}, "A", 1).has_value());
}

TEST(TvDialogModel, OptionRowReportsTheChoiceAndKeepsItsValueUntilToldOtherwise) {
    TvDialogModel d(QStringLiteral("Quality"));
    // Stays attached for the whole test and rechecks the model's invariants as rows are inserted
    // and values change.
    QAbstractItemModelTester tester(&d);
    QStringList chosen;
    const int row =
        d.addOptionRow("Buffer", "", "C", {"A", "B", "C"}, [&](const QString& v) { chosen << v; });
    EXPECT_EQ(press(d, Qt::Key_Right), KeyResult::Handled);
    EXPECT_EQ(press(d, Qt::Key_Left), KeyResult::Handled);
    EXPECT_EQ(press(d, Qt::Key_Return), KeyResult::Handled);
    EXPECT_EQ(press(d, Qt::Key_Right, true), KeyResult::Handled) << "the option row repeats";
    // The shown value stays "C" throughout, so each key counts from there: Right and Return step
    // on to "A", Left steps back to "B".
    EXPECT_EQ(chosen, QStringList({"A", "B", "A", "A"}));
    EXPECT_EQ(d.data(d.index(row), TvDialogModel::ValueRole), "C");
    d.setOptionValue(row, "A");
    press(d, Qt::Key_Right);
    EXPECT_EQ(chosen.last(), "B");
}

TEST(TvDialogModel, BackClosesFromEveryKindOfRowAndOnlyOnce) {
    TvDialogModel d;
    d.addSwitchRow("Lite mode", "Saves memory", false, {});
    d.addButton("Save", {});
    QSignalSpy closed(&d, &TvDialogModel::closed);
    EXPECT_EQ(press(d, Qt::Key_Return), KeyResult::Handled) << "a switch without handler ignores";
    EXPECT_EQ(press(d, Qt::Key_Escape, true), KeyResult::Handled);
    EXPECT_EQ(closed.count(), 0) << "a held Back does not close";
    // Backspace means Back on a switch row; in a text row the same key deletes a character.
    EXPECT_EQ(press(d, Qt::Key_Backspace), KeyResult::Handled);
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(d.isOpen());
    EXPECT_EQ(press(d, Qt::Key_Escape), KeyResult::Unhandled) << "a closed dialog takes nothing";
    EXPECT_EQ(closed.count(), 1);
}

TEST(TvDialogModel, RowsActOnTheirKeysAndADisabledButtonSwallowsSelect) {
    TvDialogModel d;
    QStringList log;
    // Declared ahead of the row because the handler needs the row number, which is known only once
    // addSwitchRow has returned.
    int sw = -1;
    sw = d.addSwitchRow("Subtitles", "", false, [&](bool on) {
        log << QStringLiteral("switch %1").arg(on);
        d.setSwitchValue(sw, on);
    });
    d.addOptionCard("Auto", "", true, [&] { log << "card"; });
    d.addClearActionTile("delete", "Clear history", "", [&] { log << "tile"; });
    d.addButton("Disabled", {});
    d.addButton(
        "Close", [&] { d.close(QStringLiteral("closed by button")); },
        TvDialogModel::ButtonStyle::Secondary);
    QSignalSpy closed(&d, &TvDialogModel::closed);

    press(d, Qt::Key_Right);
    press(d, Qt::Key_Space);
    press(d, Qt::Key_Down);
    press(d, Qt::Key_Return);
    press(d, Qt::Key_Return, true); // a card acts on key-down only
    press(d, Qt::Key_Down);
    press(d, Qt::Key_Enter);
    press(d, Qt::Key_Down);
    EXPECT_EQ(press(d, Qt::Key_Return), KeyResult::Handled);
    EXPECT_EQ(press(d, Qt::Key_A), KeyResult::Handled) << "nothing behind the dialog reacts";
    press(d, Qt::Key_Down);
    press(d, Qt::Key_Down); // stops at the last row
    EXPECT_EQ(d.focusIndex(), 4);
    press(d, Qt::Key_Return);
    EXPECT_EQ(log, QStringList({"switch 1", "switch 0", "card", "tile"}));
    // Must be an ASSERT, since at(0) below needs an emission to read.
    ASSERT_EQ(closed.count(), 1);
    EXPECT_EQ(closed.at(0).at(0).toString(), "closed by button");
}

TEST(TvDialogModel, ButtonsInOneLineTakeLeftAndRight) {
    TvDialogModel d;
    d.setButtonsInRow(true);
    d.addOptionRow("Mode", "", "A", {"A", "B"}, {});
    d.addButton("Cancel", {});
    d.addButton("Edit", {});
    d.addButton("Go", {}, TvDialogModel::ButtonStyle::Primary, true);
    EXPECT_EQ(d.focusIndex(), 3) << "autofocus";
    press(d, Qt::Key_Right);
    EXPECT_EQ(d.focusIndex(), 3);
    // Three steps for two places: focus goes 3, 2, 1 and stays at 1, as Left does not leave the
    // line for the option row at 0.
    press(d, Qt::Key_Left);
    press(d, Qt::Key_Left);
    press(d, Qt::Key_Left);
    EXPECT_EQ(d.focusIndex(), 1);
    press(d, Qt::Key_Down);
    EXPECT_EQ(d.focusIndex(), 1);
    press(d, Qt::Key_Up);
    EXPECT_EQ(d.focusIndex(), 0);
    // Coming from above, focus lands on 1, both the leftmost button and the one last focused.
    press(d, Qt::Key_Down);
    EXPECT_EQ(d.focusIndex(), 1);
}

TEST(TvDialogModel, AnUndismissibleDialogKeepsBack) {
    TvDialogModel d(QStringLiteral("Refreshing"));
    d.setDismissible(false);
    QSignalSpy closed(&d, &TvDialogModel::closed);
    EXPECT_EQ(press(d, Qt::Key_Escape), KeyResult::Handled);
    EXPECT_EQ(press(d, Qt::Key_Return), KeyResult::Handled);
    EXPECT_EQ(closed.count(), 0);
    // No row was added, so this index names nothing.
    d.tap(0);
    // The dismissible flag holds back the keys only; close() called from code still ends the
    // dialog.
    d.close();
    EXPECT_EQ(closed.count(), 1);
}

TEST(TvDialogModel, ATextRowTakesWhatIsTypedAndLeavesTheOtherKeysAlone) {
    TvDialogModel d(QStringLiteral("Guide"));
    QStringList edits;
    const int field = d.addTextRow(QStringLiteral("Guide URL"), {}, QStringLiteral("ht"),
                                   [&](const QString& text) { edits << text; });
    d.addButton(QStringLiteral("Save"), [] {});
    const auto type = [&d](int key, const QString& text, Qt::KeyboardModifiers mods = {}) {
        return d.handleKey(KeyPress{key, mods, text, false});
    };
    EXPECT_EQ(type(Qt::Key_T, "t"), KeyResult::Handled);
    EXPECT_EQ(edits, QStringList{"htt"}) << "the row shows what its owner sets, not each key";
    d.setOptionValue(field, edits.last());
    // Each edit builds on the stored value. "p" reports "http", which is not stored, so the space
    // that follows is added to "htt" and reports "htt ".
    type(Qt::Key_P, "p");
    type(Qt::Key_Space, " ");
    d.setOptionValue(field, QStringLiteral("http "));
    type(Qt::Key_Backspace, {});
    EXPECT_EQ(edits, (QStringList{"htt", "http", "htt ", "http"}));
    // Not typing: a shortcut, Return, the arrows.
    type(Qt::Key_V, "\x16", Qt::ControlModifier);
    // Return carries "\r" as its text, so having text is not enough for a key to count as typing.
    type(Qt::Key_Return, "\r");
    EXPECT_EQ(edits.size(), 4);
    EXPECT_EQ(d.focusIndex(), field);
    type(Qt::Key_Down, {});
    EXPECT_EQ(d.focusIndex(), field + 1);
}
