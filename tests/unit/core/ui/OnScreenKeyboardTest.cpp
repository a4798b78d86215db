/*
 * Drives the on-screen keyboard as a remote control would, with arrows and OK, and checks the text
 * that reaches the field. The fixture opens the keyboard on an empty field, and the focus persists
 * between calls, so every arrow string starts from the key where the previous one ended. Key
 * presses that carry text stand for a real keyboard, which types directly and changes what Enter
 * means.
 */
#include "core/ui/OnScreenKeyboard.h"
#include "core/ui/TextFieldModel.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// The callback captures `this`, so a fixture must stay where it was created. The field is declared
// before the keyboard that types into it and is therefore destroyed after it.
struct Fixture {
    Fixture() {
        keyboard.open(OnScreenKeyboard::typingInto(field, [this] { ++doneCount; }));
    }
    // The text is left empty, as a remote's keys carry none. `repeat` marks the events sent while
    // a key is held down.
    KeyResult press(int key, bool repeat = false) {
        return keyboard.handleKey(KeyPress{key, Qt::NoModifier, {}, repeat});
    }
    // A key of a real keyboard.
    KeyResult typeOnKeyboard(const QString& text) {
        // The key code is Key_A for any text; what gets typed comes from `text` alone.
        return keyboard.handleKey(KeyPress{Qt::Key_A, Qt::NoModifier, text, false});
    }
    [[nodiscard]] QString focused() const { return keyboard.labelOf(keyboard.focusedKey()); }
    // Presses the arrows `keys` ("UDLR") and OK.
    void ok(const char* arrows = "") {
        for (const char* c = arrows; *c; ++c) {
            press(*c == 'U'   ? Qt::Key_Up
                  : *c == 'D' ? Qt::Key_Down
                  : *c == 'L' ? Qt::Key_Left
                              : Qt::Key_Right);
        }
        press(Qt::Key_Return);
    }

    TextFieldModel field;
    OnScreenKeyboard keyboard;
    int doneCount = 0;
};

} // namespace

TEST(OnScreenKeyboard, ArrowsMoveByColumnAcrossWideKeysAndStopAtTheEdges) {
    Fixture f;
    EXPECT_EQ(f.focused(), "a") << "every opening starts on a";
    struct Step {
        int key;
        const char* lands;
    };
    // Wide keys cover several columns. Shift lies under both "u" and "v", and Space begins under
    // "y", so entering Space from the left makes "y" the key above it.
    const Step steps[] = {
        {Qt::Key_Left, "a"},      {Qt::Key_Up, "1"},         {Qt::Key_Up, "1"},
        {Qt::Key_Right, "2"},     {Qt::Key_Down, "b"},       {Qt::Key_Down, "l"},
        {Qt::Key_Down, "v"},      {Qt::Key_Down, "Shift"},   {Qt::Key_Right, "#+="},
        {Qt::Key_Right, "Space"}, {Qt::Key_Up, "y"}, // the column Right chose: Space's first
        {Qt::Key_Down, "Space"},  {Qt::Key_Down, ".com"},    {Qt::Key_Up, "Space"},
        {Qt::Key_Up, "y"}, // passing through a wide key keeps the column
        {Qt::Key_Down, "Space"},  {Qt::Key_Right, "Delete"}, {Qt::Key_Right, "Delete"},
        {Qt::Key_Down, "Done"},   {Qt::Key_Down, "Done"},    {Qt::Key_Up, "Delete"},
        {Qt::Key_Up, "-"},        {Qt::Key_Right, "_"},      {Qt::Key_Right, "@"},
        {Qt::Key_Right, "@"},
    };
    int n = 0;
    for (const Step& s : steps) {
        // Moves refused at an edge are reported as handled too, so the key does not reach anything
        // behind the keyboard.
        EXPECT_EQ(f.press(s.key), KeyResult::Handled);
        EXPECT_EQ(f.focused(), s.lands) << "step " << n;
        ++n;
    }
    EXPECT_EQ(f.field.text(), "") << "moving types nothing";
}

TEST(OnScreenKeyboard, ShiftIsOnceThenLockedThenOffAndOnlyLettersChange) {
    Fixture f;
    f.ok("DDD"); // Shift
    EXPECT_EQ(f.keyboard.shift(), OnScreenKeyboard::Shift::Once);
    EXPECT_EQ(f.keyboard.rows()[1].toList()[0].toMap()["label"], "A") << "capitals are shown";
    f.ok("UUU"); // a
    // A single Shift is used up by the "A", so this letter comes out small.
    f.ok("R");   // b
    EXPECT_EQ(f.field.text(), "Ab");
    f.ok("DDD"); // Shift, twice: locked
    f.ok();
    EXPECT_EQ(f.keyboard.shift(), OnScreenKeyboard::Shift::Locked);
    f.ok("UUU");   // b
    f.ok("U");     // 2
    // Passes b, l, v and Shift on the way down from 2.
    f.ok("DDDDD"); // http://
    EXPECT_EQ(f.field.text(), "AbB2http://") << "digits and quick keys keep their case";
    EXPECT_EQ(f.keyboard.shift(), OnScreenKeyboard::Shift::Locked);
    f.ok("U"); // Shift: off
    EXPECT_EQ(f.keyboard.shift(), OnScreenKeyboard::Shift::Off);
}

TEST(OnScreenKeyboard, TheSymbolsPageHasWhatAddressesNeedAndGivesBackTheLetters) {
    Fixture f;
    f.ok("DDD"); // Shift
    f.ok("R");   // #+=
    EXPECT_EQ(f.keyboard.page(), OnScreenKeyboard::Page::Symbols);
    // Changing the page drops the pending single Shift.
    EXPECT_EQ(f.keyboard.shift(), OnScreenKeyboard::Shift::Off);
    EXPECT_EQ(f.focused(), "abc") << "the page key stays under the focus";
    // Collects only keys that type something, so the labels of control keys cannot satisfy the
    // check.
    QString symbols;
    for (const auto& row : f.keyboard.layout()) {
        for (const auto& key : row) {
            symbols += key.action == OnScreenKeyboard::Action::Type ? key.text : QString();
        }
    }
    for (const QChar c : QStringLiteral(":/.-_@?=&%!\"#$'()*+,;<>[\\]^`{|}~")) {
        EXPECT_TRUE(symbols.contains(c)) << "missing " << QString(c).toStdString();
    }
    f.ok(); // and back: the letters' page key is under the focus again
    EXPECT_EQ(f.keyboard.page(), OnScreenKeyboard::Page::Letters);
    EXPECT_EQ(f.focused(), "#+=");
    // Opens the symbols page once more; the three keys typed next are on it.
    f.ok();
    f.ok("UUU"); // '.'
    f.ok("L");   // '/'
    f.ok("L");   // ':'
    EXPECT_EQ(f.field.text(), "./:");
}

TEST(OnScreenKeyboard, DeleteSpaceDoneAndBack) {
    Fixture f;
    QSignalSpy closed(&f.keyboard, &OnScreenKeyboard::closed);
    // The caret is set between "b" and "c", so the space must go in there and not at the end.
    f.field.setText(QStringLiteral("abcd"), 2);
    f.ok("DDDRR"); // Space, typed at the caret
    EXPECT_EQ(f.field.text(), "ab cd");
    f.ok("R"); // Delete
    // The first Delete took the space and this repeat takes the "b", which leaves the caret after
    // "a".
    f.press(Qt::Key_Return, true);
    EXPECT_EQ(f.field.text(), "acd") << "held OK repeats Delete";
    f.ok("UUUL"); // g
    f.press(Qt::Key_Return, true);
    EXPECT_EQ(f.field.text(), "agcd") << "held OK types a letter once";
    // Backspace deletes; Escape closes and keeps the text without Done.
    f.press(Qt::Key_Backspace);
    EXPECT_EQ(f.field.text(), "acd");
    f.press(Qt::Key_Escape);
    EXPECT_FALSE(f.keyboard.isOpen());
    EXPECT_EQ(f.doneCount, 0);
    EXPECT_EQ(f.field.text(), "acd");
    EXPECT_EQ(f.press(Qt::Key_Return), KeyResult::Unhandled) << "a closed keyboard takes nothing";

    f.keyboard.open(OnScreenKeyboard::typingInto(f.field, [&f] { ++f.doneCount; }));
    EXPECT_EQ(f.keyboard.page(), OnScreenKeyboard::Page::Letters);
    f.ok("DDDDRRRR"); // Done
    EXPECT_FALSE(f.keyboard.isOpen());
    EXPECT_EQ(f.doneCount, 1);
    EXPECT_EQ(closed.count(), 2);
    // The signal's argument is true for this last closing, the one made with Done.
    EXPECT_EQ(closed.last().first().toBool(), true);

    // A remote whose Back sends Backspace: once nothing is left, Backspace closes.
    f.field.clear();
    f.keyboard.open(OnScreenKeyboard::typingInto(f.field));
    f.press(Qt::Key_Backspace, true);
    // Holding Backspace to erase a text must not also close the keyboard on reaching the empty
    // field; that takes a fresh press.
    EXPECT_TRUE(f.keyboard.isOpen()) << "holding Backspace on an empty field stays";
    f.press(Qt::Key_Backspace);
    EXPECT_FALSE(f.keyboard.isOpen());
}

TEST(OnScreenKeyboard, ARealKeyboardTypesDirectlyAndItsEnterIsDone) {
    Fixture f;
    EXPECT_EQ(f.typeOnKeyboard(QStringLiteral("x")), KeyResult::Handled);
    EXPECT_EQ(f.typeOnKeyboard(QStringLiteral(" ")), KeyResult::Handled);
    // Ctrl+V arrives with the control character 0x16 as its text, which must not end up in the
    // field.
    EXPECT_EQ(f.keyboard.handleKey(KeyPress{Qt::Key_V, Qt::ControlModifier, "\x16", false}),
              KeyResult::Handled)
        << "a shortcut types nothing but is kept";
    EXPECT_EQ(f.field.text(), "x ");
    EXPECT_EQ(f.press(Qt::Key_MediaPlay), KeyResult::Handled) << "nothing behind reacts";
    // Typing has not moved the focus, so it is still on "a".
    f.press(Qt::Key_Select);
    EXPECT_EQ(f.field.text(), "x a") << "the remote's OK still presses the key";
    // Return pressed the focused key in the other tests. After text from a real keyboard it means
    // Done, and so no second "a" is typed.
    f.press(Qt::Key_Return);
    EXPECT_FALSE(f.keyboard.isOpen());
    EXPECT_EQ(f.doneCount, 1);
    EXPECT_EQ(f.field.text(), "x a");
}
