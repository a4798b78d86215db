/*
 * Checks a text field's editing, caret and selection by writing its whole state as a short string.
 * make() builds a field from such a string, the test applies one edit by name, and shape() turns
 * the result back into a string for comparison. The last test covers what the table cannot show:
 * positions out of range and the number of signals sent.
 */
#include "core/ui/TextFieldModel.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// A field with text, caret and selection written as "ab[cd]|ef" style: "|" is the caret, and
// "[...]" a selection (the caret then sits at its end).
TextFieldModel* make(const QString& shape) {
    // The field has no parent, so the caller owns it; the table test puts it in a unique_ptr.
    auto* field = new TextFieldModel;
    QString text = shape;
    const int open = static_cast<int>(text.indexOf('['));
    int start = -1;
    int end = -1;
    if (open >= 0) {
        // Each mark is removed before the next is looked up, so the positions found are those in
        // the final text. "a[bc]d" gives start 1, then "abc]d" gives end 3, and the text is
        // "abcd".
        text.remove(open, 1);
        start = open;
        end = static_cast<int>(text.indexOf(']'));
        text.remove(end, 1);
    }
    const int caret = static_cast<int>(text.indexOf('|'));
    if (caret >= 0) {
        text.remove(caret, 1);
    }
    field->setText(text, caret >= 0 ? caret : static_cast<int>(text.size()));
    if (start >= 0) {
        // This has to follow setText(), since the positions are only valid once the text is there.
        // The caret is put at the selection's end.
        field->setSelection(end, start, end);
    }
    return field;
}

QString shape(const TextFieldModel& f) {
    QString out = f.text();
    if (f.hasSelection()) {
        // The closing mark goes in first, because inserting the opening one would shift the end by
        // one. With a selection the caret is not written at all.
        out.insert(f.selectionEnd(), ']');
        out.insert(f.selectionStart(), '[');
        return out;
    }
    out.insert(f.cursorPosition(), '|');
    return out;
}

struct EditCase {
    const char* before;
    const char* edit;
    const char* after;
    bool taken;
};

} // namespace

TEST(TextFieldModel, EditsByTable) {
    // With a selection, both deletions and insert work on the selected text as a whole, while left
    // and right only drop it and put the caret at that side: "a[bc]d" becomes "a|bcd" or "abc|d".
    // `taken` is false where the edit had nothing to do.
    const EditCase cases[] = {
        {"abc|", "backspace", "ab|", true},
        {"a|bc", "backspace", "|bc", true},
        // The caret at the start: the last character goes and the caret moves to the end.
        {"|abc", "backspace", "ab|", true},
        {"a[bc]d", "backspace", "a|d", true},
        {"|", "backspace", "|", false},
        {"a|bc", "deleteForward", "a|c", true},
        {"abc|", "deleteForward", "abc|", false},
        {"[ab]c", "deleteForward", "|c", true},
        {"a|c", "insert", "aX|c", true},
        {"a[bc]d", "insert", "aX|d", true},
        {"|ab", "moveLeft", "|ab", false},
        {"ab|", "moveRight", "ab|", false},
        {"a|b", "moveLeft", "|ab", true},
        {"a[bc]d", "moveLeft", "a|bcd", true},
        {"a[bc]d", "moveRight", "abc|d", true},
        {"ab|c", "moveHome", "|abc", true},
        {"|abc", "moveHome", "|abc", false},
        {"a|bc", "moveEnd", "abc|", true},
    };
    for (const auto& c : cases) {
        std::unique_ptr<TextFieldModel> field(make(c.before));
        const QString edit = c.edit;
        // insert() is the one edit whose result is not read, so its rows expect true.
        bool taken = true;
        if (edit == "backspace") {
            taken = field->backspace();
        } else if (edit == "deleteForward") {
            taken = field->deleteForward();
        } else if (edit == "insert") {
            field->insert(QStringLiteral("X"));
        } else if (edit == "moveLeft") {
            taken = field->moveLeft();
        } else if (edit == "moveRight") {
            taken = field->moveRight();
        } else if (edit == "moveHome") {
            taken = field->moveHome();
        } else if (edit == "moveEnd") {
            taken = field->moveEnd();
        }
        EXPECT_EQ(shape(*field), c.after) << c.before << " " << c.edit;
        EXPECT_EQ(taken, c.taken) << c.before << " " << c.edit;
    }
}

TEST(TextFieldModel, TheViewsReportsAreClampedAndAnnouncedOnce) {
    TextFieldModel field;
    QSignalSpy text(&field, &TextFieldModel::textChanged);
    QSignalSpy caret(&field, &TextFieldModel::cursorPositionChanged);
    // A caret of 99 is cut to the text's length, 4.
    field.setText(QStringLiteral("news"), 99);
    EXPECT_EQ(field.cursorPosition(), 4);
    field.setText(QStringLiteral("news"), 2);
    EXPECT_EQ(text.count(), 1) << "the same text is no change";
    // The caret is announced apart from the text: once for the move to 4, once for the move to 2.
    EXPECT_EQ(caret.count(), 2);
    // The ends may come reversed and out of range: 7 is cut to 4 and -3 to 0, then they are put in
    // order.
    field.setSelection(2, 7, -3);
    EXPECT_EQ(field.selectionStart(), 0);
    EXPECT_EQ(field.selectionEnd(), 4);
    // Clearing drops the selection with the text and sends the second textChanged.
    field.clear();
    EXPECT_TRUE(field.isEmpty());
    EXPECT_FALSE(field.hasSelection());
    EXPECT_EQ(text.count(), 2);
}
